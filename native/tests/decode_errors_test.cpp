// The refusal texts of argument and record decoding, and how they name the value found.
#include <gtest/gtest.h>

#include <string>

#include "lib/decode_errors.h"

namespace vw {
namespace {

using nlohmann::json;

// ---- Descriptions of the value found ---------------------------------------------

struct DescribeCase {
  // The case holds JSON source, so the parser picks the number type: `5` is parsed as an integer,
  // while `2.0` stays a double and must be described with its fraction.
  const char* json_text;
  const char* expected;
};

class DescribeJsonValue : public testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeJsonValue, NamesTheValueFound) {
  EXPECT_EQ(describe_json_value(json::parse(GetParam().json_text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DescribeJsonValue,
    testing::Values(DescribeCase{"null", "null"}, DescribeCase{"true", "boolean `true`"},
                    DescribeCase{"false", "boolean `false`"}, DescribeCase{"5", "integer `5`"},
                    DescribeCase{"-5", "integer `-5`"},
                    DescribeCase{"-9223372036854775808", "integer `-9223372036854775808`"},
                    DescribeCase{"18446744073709551615", "integer `18446744073709551615`"},
                    DescribeCase{"1.5", "floating point `1.5`"},
                    DescribeCase{"0.1", "floating point `0.1`"},
                    DescribeCase{"1e300", "floating point `1e+300`"},
                    DescribeCase{"2.0", "floating point `2.0`"},
                    DescribeCase{"-0.0", "floating point `-0.0`"},
                    // One past the largest unsigned integer reads as a double.
                    DescribeCase{"18446744073709551616", "floating point `18446744073709551616.0`"},
                    DescribeCase{R"("plain")", R"(string "plain")"},
                    DescribeCase{R"("a\"b")", R"(string "a\"b")"},
                    DescribeCase{R"("back\\slash")", R"(string "back\\slash")"},
                    DescribeCase{R"("l1\nl2\tt\r\u0000")", R"(string "l1\nl2\tt\r\0")"},
                    DescribeCase{R"("\u001b\u007f\u0085")", R"(string "\u{1b}\u{7f}\u{85}")"},
                    DescribeCase{R"("caf\u00e9 \u2013 'q'")", "string \"caf\u00e9 \u2013 'q'\""},
                    DescribeCase{"[1]", "sequence"}, DescribeCase{"{}", "map"}));

TEST(DecodeErrors, Texts) {
  EXPECT_EQ(invalid_type(json(5), "a borrowed string"),
            "invalid type: integer `5`, expected a borrowed string");
  // -1 has the right type but lies outside u32, so the text says "invalid value" where a wrong
  // type says "invalid type".
  EXPECT_EQ(invalid_integer_value(json(-1), "u32"), "invalid value: integer `-1`, expected u32");
  // The number is the count of elements found and the text states the count wanted, so a
  // one-element array for a two-field record reads as length 1 against 2 elements.
  EXPECT_EQ(invalid_length(1, "struct ExistingHash with 2 elements"),
            "invalid length 1, expected struct ExistingHash with 2 elements");
  EXPECT_EQ(missing_field("tags"), "missing field `tags`");
  EXPECT_EQ(duplicate_field("contents"), "duplicate field `contents`");
}

}  // namespace
}  // namespace vw
