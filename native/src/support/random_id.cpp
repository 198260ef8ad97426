// Random ids from libcrypto's generator: a version 4 UUID written as 32 hex digits.
#include "support/random_id.h"

#include <openssl/rand.h>

#include <array>

#include "support/hex.h"

namespace vw {

Result<std::string> random_uuid_hex() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    return make_error("Could not make a random id");
  }
  // Version 4 in the high nibble of byte 6, the RFC 4122 variant in byte 8.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
  return lower_hex(bytes);
}

}  // namespace vw
