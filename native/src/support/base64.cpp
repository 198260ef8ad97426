// Base64 encoding and the strict decoder: one table maps characters to their 6-bit
// values, and the decoder refuses everything the encoder would not have written.
#include "support/base64.h"

#include <array>
#include <cstdint>

namespace vw {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kNotInAlphabet = -1;

constexpr std::array<std::int8_t, 256> kValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(kNotInAlphabet);
  for (int i = 0; i < 64; ++i)
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return values;
}();

}  // namespace

std::string base64_encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16 |
                                static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 63];
    out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

Result<std::string> base64_decode(std::string_view text, std::size_t max_decoded_size) {
  if (text.size() % 4 != 0) {
    return make_error("Base64 text length " + std::to_string(text.size()) +
                      " is not a multiple of 4");
  }
  // Only the last few characters are read before the size is known to fit, so a huge
  // text costs nothing to refuse.
  size_t padding = 0;
  while (padding < 3 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
    ++padding;
  }
  if (padding > 2) return make_error("Base64 text ends in more than two '='");
  const size_t decoded_size = text.size() / 4 * 3 - padding;
  if (decoded_size > max_decoded_size) {
    return make_error("Base64 text decodes to " + std::to_string(decoded_size) +
                      " bytes, more than the limit of " + std::to_string(max_decoded_size));
  }

  std::string out;
  out.reserve(decoded_size);
  std::uint32_t bits = 0;
  int bit_count = 0;
  const size_t data_size = text.size() - padding;
  for (size_t i = 0; i < data_size; ++i) {
    const char c = text[i];
    if (c == '=') {
      return make_error("Base64 text has '=' before the end, at offset " + std::to_string(i));
    }
    const std::int8_t value = kValues[static_cast<unsigned char>(c)];
    if (value == kNotInAlphabet) {
      return make_error("Base64 text has a character outside the alphabet at offset " +
                        std::to_string(i));
    }
    bits = (bits << 6 | static_cast<std::uint32_t>(value)) & 0xfff;
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      out += static_cast<char>(bits >> bit_count);
      bits &= (1u << bit_count) - 1;
    }
  }
  // Padding leaves 2 or 4 bits unused; an encoder writes them as zero, and accepting
  // others would let two texts decode to the same bytes.
  if (bits != 0) return make_error("Base64 text has non-zero bits after the last byte");
  return out;
}

}  // namespace vw
