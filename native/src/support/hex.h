// Lower-case hexadecimal text of raw bytes, as ids and digests are written.
#pragma once

#include <span>
#include <string>

namespace vw {

// Two characters per byte, high nibble first: {0x0f, 0xa0} is "0fa0".
std::string lower_hex(std::span<const unsigned char> bytes);

}  // namespace vw
