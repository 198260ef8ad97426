// The one UTF-8 scan: well-formedness of file text, lossy display of file names and
// paths, and the length of one character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vw {

// The length of the well-formed sequence that starts at `bytes[i]` (1 to 4), or 0
// when the bytes there are ill-formed or cut short. `i` must be below bytes.size().
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t i);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `bytes` with every ill-formed sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

}  // namespace vw
