// The test host's token: 32 random bytes from libcrypto as hex, compared in constant
// time.
#include "host/testhost/token.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>

#include "support/hex.h"

namespace vw::testhost {

Result<std::string> make_token() {
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    return Error{"the system's random generator gave no bytes for the token"};
  }
  return lower_hex(bytes);
}

bool token_matches(std::string_view given, std::string_view token) {
  return !token.empty() && given.size() == token.size() &&
         CRYPTO_memcmp(given.data(), token.data(), token.size()) == 0;
}

}  // namespace vw::testhost
