// Base64 encoding and the strict decoder: one table maps characters to their 6-bit
// values, and the decoder refuses everything the encoder would not have written.
#include "support/base64.h"

#include <array>
#include <cstdint>
#include <string>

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

// The refusal of the first character from `from` on that is not in the alphabet ("="
// is not); the caller knows that one follows.
Error refusal_in(std::string_view text, size_t from) {
  size_t i = from;
  while (kValues[static_cast<unsigned char>(text[i])] != kNotInAlphabet) ++i;
  if (text[i] == '=')
    return make_error("Base64 text has '=' before the end, at offset " + std::to_string(i));
  return make_error("Base64 text has a character outside the alphabet at offset " +
                    std::to_string(i));
}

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

  // Four characters make three bytes; a group holding anything outside the alphabet
  // (also an early "=") is read again one character at a time for the exact refusal.
  std::string out(decoded_size, '\0');
  char* to = out.data();
  const size_t data_size = text.size() - padding;
  const size_t whole = data_size / 4 * 4;
  for (size_t i = 0; i < whole; i += 4) {
    const std::int32_t a = kValues[static_cast<unsigned char>(text[i])];
    const std::int32_t b = kValues[static_cast<unsigned char>(text[i + 1])];
    const std::int32_t c = kValues[static_cast<unsigned char>(text[i + 2])];
    const std::int32_t d = kValues[static_cast<unsigned char>(text[i + 3])];
    if ((a | b | c | d) < 0) return refusal_in(text, i);
    const std::uint32_t group = static_cast<std::uint32_t>(a << 18 | b << 12 | c << 6 | d);
    *to++ = static_cast<char>(group >> 16);
    *to++ = static_cast<char>(group >> 8);
    *to++ = static_cast<char>(group);
  }
  // Two or three characters before the padding.
  std::uint32_t bits = 0;
  for (size_t i = whole; i < data_size; ++i) {
    const std::int8_t value = kValues[static_cast<unsigned char>(text[i])];
    if (value == kNotInAlphabet) return refusal_in(text, i);
    bits = bits << 6 | static_cast<std::uint32_t>(value);
  }
  const size_t rest = data_size - whole;
  if (rest == 3) {
    *to++ = static_cast<char>(bits >> 10);
    *to++ = static_cast<char>(bits >> 2);
    bits &= 3;
  } else if (rest == 2) {
    *to++ = static_cast<char>(bits >> 4);
    bits &= 15;
  }
  // Padding leaves 2 or 4 bits unused; an encoder writes them as zero, and accepting
  // others would let two texts decode to the same bytes.
  if (bits != 0) return make_error("Base64 text has non-zero bits after the last byte");
  return out;
}

}  // namespace vw
