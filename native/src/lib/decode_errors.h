// The texts with which argument and record decoding refuses a value. They follow the
// wording of serde's decoders, which the page's error handling and the record readers
// of the front end were written against: "invalid type: {found}, expected {kind}",
// "missing field `{}`", and so on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vw {

// The value found, as the refusal names it:
//   null                 "null"
//   true / false         "boolean `true`" / "boolean `false`"
//   integer              "integer `-5`" (signed and unsigned 64-bit alike)
//   other number         "floating point `1.5`" (see format_floating_point)
//   string               "string \"a\\\"b\"" (see quote_debug)
//   array / object       "sequence" / "map"
std::string describe_json_value(const nlohmann::json& value);

// The shortest decimal text that reads back to the same double (std::to_chars, so 1e300
// is "1e+300"), with ".0" appended when that text would read as an integer ("2.0").
std::string format_floating_point(double value);

// The text in double quotes with `"`, `\` and control characters escaped: \0 \t \r \n
// by name, any other C0 or C1 control and DEL as \u{hex}. Other characters stay.
std::string quote_debug(std::string_view text);

// "invalid type: {describe_json_value(found)}, expected {expected}"
std::string invalid_type(const nlohmann::json& found, std::string_view expected);
// "invalid value: integer `{found}`, expected {expected}": an integer outside the
// expected type's range, e.g. "invalid value: integer `-1`, expected u32".
std::string invalid_integer_value(const nlohmann::json& found, std::string_view expected);
// "invalid length {length}, expected {expected}"
std::string invalid_length(std::size_t length, std::string_view expected);
// "missing field `{name}`"
std::string missing_field(std::string_view name);
// "duplicate field `{name}`"
std::string duplicate_field(std::string_view name);

}  // namespace vw
