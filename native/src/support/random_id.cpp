// Random ids from libcrypto's generator: a version 4 UUID written as 32 hex digits.
#include "support/random_id.h"

#include <openssl/rand.h>

#include <array>
#include <cstddef>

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

Result<std::string> random_uuid() {
  ASSIGN_OR_RETURN(std::string hex, random_uuid_hex());
  // The hyphens go after digits 8, 12, 16 and 20, right to left so the offsets hold.
  constexpr std::array<std::size_t, 4> kHyphens{20, 16, 12, 8};
  for (std::size_t at : kHyphens) hex.insert(at, 1, '-');
  return hex;
}

}  // namespace vw
