// Refusal texts of argument and record decoding.
#include "lib/decode_errors.h"

#include <charconv>
#include <cstdio>

namespace vw {

// Builds the texts that say why a JSON value was refused. The type and value refusals both go
// through describe_json_value, which hands strings to quote_debug and floats to
// format_floating_point, so a change in either helper alters those messages too. The functions
// share no state and each returns a new string.
std::string format_floating_point(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating null, so the length has to come from its end pointer.
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // A float that happens to be whole must not read as an integer in a message.
  if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
  return text;
}

std::string quote_debug(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  auto hex_escape = [&out](unsigned code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u{%x}", code);
    out += buffer;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Each `continue` moves on to the next byte of the loop, so an escape by name skips the tests
    // below the switch.
    switch (byte) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\0': out += "\\0"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7f) {
      hex_escape(byte);
    } else if (byte == 0xc2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // U+0080..U+009F, the C1 controls, are two bytes in UTF-8.
      hex_escape(static_cast<unsigned char>(text[i + 1]));
      ++i;
    } else {
      // Longer UTF-8 sequences pass through here byte by byte and so stay intact.
      out += static_cast<char>(byte);
    }
  }
  out += '"';
  return out;
}

std::string describe_json_value(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case nlohmann::json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    // Kept apart from the signed case because values above INT64_MAX would not survive a read as
    // int64_t.
    case nlohmann::json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case nlohmann::json::value_t::number_float:
      return "floating point `" + format_floating_point(value.get<double>()) + "`";
    case nlohmann::json::value_t::string:
      return "string " + quote_debug(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    // Parsed text never holds these; name them plainly rather than guess.
    case nlohmann::json::value_t::binary: return "byte array";
    case nlohmann::json::value_t::discarded: return "discarded value";
  }
  return "unknown value";
}

std::string invalid_type(const nlohmann::json& found, std::string_view expected) {
  return "invalid type: " + describe_json_value(found) + ", expected " + std::string(expected);
}

// Pass only integers: the wording fits any value, but the kind named comes from `found` itself.
std::string invalid_integer_value(const nlohmann::json& found, std::string_view expected) {
  return "invalid value: " + describe_json_value(found) + ", expected " + std::string(expected);
}

std::string invalid_length(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string missing_field(std::string_view name) {
  return "missing field `" + std::string(name) + "`";
}

std::string duplicate_field(std::string_view name) {
  return "duplicate field `" + std::string(name) + "`";
}

}  // namespace vw
