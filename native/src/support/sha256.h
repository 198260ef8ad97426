// SHA-256 digests through libcrypto's EVP interface: a one-shot call for data in
// memory and an incremental hasher for files too large to hold at once. Failures of
// libcrypto come back as error texts; nothing here aborts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "support/result.h"

struct evp_md_ctx_st;

namespace vw {

// The SHA-256 digest of `bytes` as 64 lower-case hexadecimal digits. Fails only when
// libcrypto fails, with the texts of Sha256Hasher.
Result<std::string> sha256_hex(std::string_view bytes);

// Hashes data fed in pieces. Each hasher gives one digest: after finish (or after a
// failed step) every further call fails with "The SHA-256 hash is already finished".
class Sha256Hasher {
 public:
  // Fails when libcrypto cannot set up the digest: "Could not start a SHA-256 hash"
  // followed by libcrypto's reason, when it gives one.
  static Result<Sha256Hasher> create();

  // Adds `bytes` to the data hashed. A libcrypto failure gives
  // "Could not add data to a SHA-256 hash" (with its reason).
  Status update(std::string_view bytes);

  // The digest of everything added, as 64 lower-case hexadecimal digits. A libcrypto
  // failure gives "Could not finish a SHA-256 hash" (with its reason).
  Result<std::string> finish();

 private:
  struct ContextFree {
    void operator()(evp_md_ctx_st* ctx) const;
  };
  explicit Sha256Hasher(std::unique_ptr<evp_md_ctx_st, ContextFree> ctx) : ctx_(std::move(ctx)) {}

  // Null once the hash is finished or a step has failed.
  std::unique_ptr<evp_md_ctx_st, ContextFree> ctx_;
};

}  // namespace vw
