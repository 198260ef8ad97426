// Strict base64 with the standard alphabet and "=" padding (RFC 4648). The decoder
// accepts exactly the texts the encoder gives, so a decoded value always encodes back
// to the same text, and it bounds the decoded size before it allocates anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/result.h"

namespace vw {

// `bytes` in base64, padded with "=" to a multiple of 4 characters.
std::string base64_encode(std::string_view bytes);

// The bytes that `text` encodes, at most `max_decoded_size` of them. The checks run in
// this order, each with its exact text:
//   - the length is a multiple of 4: "Base64 text length 5 is not a multiple of 4";
//   - at most two "=" end it: "Base64 text ends in more than two '='";
//   - the decoded size fits, checked before any allocation:
//     "Base64 text decodes to 6 bytes, more than the limit of 4";
//   - no "=" before the padding: "Base64 text has '=' before the end, at offset 2";
//   - every other character is in the alphabet (so no whitespace and no URL-safe
//     "-" or "_"): "Base64 text has a character outside the alphabet at offset 3";
//   - the bits after the last byte are zero: "Base64 text has non-zero bits after the
//     last byte".
Result<std::string> base64_decode(std::string_view text, std::size_t max_decoded_size);

}  // namespace vw
