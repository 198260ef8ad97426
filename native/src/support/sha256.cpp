// SHA-256 on libcrypto's EVP digest calls; the context is owned by a unique_ptr so
// that every path out of a hasher frees it.
#include "support/sha256.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>

#include "support/hex.h"

namespace vw {
namespace {

constexpr const char* kFinished = "The SHA-256 hash is already finished";

// `what`, followed by the reason libcrypto queued for the failure, if any. The queue
// is cleared so that a later failure does not report this one's reason.
Error libcrypto_failure(const char* what) {
  std::string text = what;
  if (unsigned long code = ERR_get_error(); code != 0) {
    std::array<char, 256> reason{};
    ERR_error_string_n(code, reason.data(), reason.size());
    text += ": ";
    text += reason.data();
  }
  ERR_clear_error();
  return make_error(std::move(text));
}

}  // namespace

void Sha256Hasher::ContextFree::operator()(evp_md_ctx_st* ctx) const { EVP_MD_CTX_free(ctx); }

Result<Sha256Hasher> Sha256Hasher::create() {
  std::unique_ptr<evp_md_ctx_st, ContextFree> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
    return libcrypto_failure("Could not start a SHA-256 hash");
  }
  return Sha256Hasher(std::move(ctx));
}

Status Sha256Hasher::update(std::string_view bytes) {
  if (!ctx_) return make_error(kFinished);
  if (EVP_DigestUpdate(ctx_.get(), bytes.data(), bytes.size()) != 1) {
    // A context that failed part-way holds an unknown state; no digest may come of it.
    ctx_.reset();
    return libcrypto_failure("Could not add data to a SHA-256 hash");
  }
  return {};
}

Result<std::string> Sha256Hasher::finish() {
  if (!ctx_) return make_error(kFinished);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  const bool ok = EVP_DigestFinal_ex(ctx_.get(), digest.data(), &size) == 1;
  ctx_.reset();
  if (!ok) return libcrypto_failure("Could not finish a SHA-256 hash");
  return lower_hex(std::span<const unsigned char>(digest.data(), size));
}

Result<std::string> sha256_hex(std::string_view bytes) {
  ASSIGN_OR_RETURN(Sha256Hasher hasher, Sha256Hasher::create());
  RETURN_IF_ERROR(hasher.update(bytes));
  return hasher.finish();
}

}  // namespace vw
