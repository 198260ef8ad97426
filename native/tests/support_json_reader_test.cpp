// The JSON reader that sees repeated keys: the value it builds, the repeats it records
// by object pointer, the keys in text order, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_fixture.h"
#include "support/json_reader.h"

namespace vw {
namespace {

using nlohmann::json;

using fixture::parse;

TEST(ParseIpcPayload, KeepsTheLastValueAndRecordsTheRepeatedKey) {
  IpcPayload p = parse(R"({"a": {"x": 1, "y": 0, "x": 2}, "b": [{}, {"k": 1, "k": 2}]})");
  EXPECT_EQ(p.value, json::parse(R"({"a": {"x": 2, "y": 0}, "b": [{}, {"k": 2}]})"));
  EXPECT_TRUE(p.duplicates.contains("/a", "x"));
  EXPECT_FALSE(p.duplicates.contains("/a", "y"));
  EXPECT_TRUE(p.duplicates.contains("/b/1", "k"));
  EXPECT_FALSE(p.duplicates.contains("/b/0", "k"));
  EXPECT_FALSE(p.duplicates.contains("", "a"));
}

TEST(ParseIpcPayload, WithoutRepeatsRecordsNothing) {
  EXPECT_TRUE(parse(R"({"a": {"x": 1}, "b": [{"x": 1}, {"x": 1}]})").duplicates.empty());
}

TEST(ParseIpcPayload, NamesObjectsByEscapedPointer) {
  IpcPayload p = parse(R"([{"a/b~": {"k": 1, "k": 1}}, {"z": 0, "z": 1}])");
  EXPECT_TRUE(p.duplicates.contains("/0/a~1b~0", "k"));
  EXPECT_TRUE(p.duplicates.contains("/1", "z"));
}

TEST(ParseIpcPayload, AReplacedValueTakesItsRepeatsAlong) {
  IpcPayload p = parse(R"({"r": [{"k": 1, "k": 2}], "r-x": {"k": 0, "k": 0}, "r": [{"k": 3}]})");
  EXPECT_EQ(p.value["r"], json::parse(R"([{"k": 3}])"));
  EXPECT_TRUE(p.duplicates.contains("", "r"));
  EXPECT_FALSE(p.duplicates.contains("/r/0", "k"));
  EXPECT_TRUE(p.duplicates.contains("/r-x", "k"));  // a sibling whose name merely starts alike
  // Keys in text order, repeats included; the replaced object's keys went with it.
  using Keys = std::vector<std::string>;
  EXPECT_EQ(*p.duplicates.keys_in_order(""), (Keys{"r", "r-x", "r"}));
  EXPECT_EQ(*p.duplicates.keys_in_order("/r/0"), (Keys{"k"}));
  EXPECT_EQ(*p.duplicates.keys_in_order("/r-x"), (Keys{"k", "k"}));
}

TEST(ParseIpcPayload, RefusesWhatIsNotOneJsonText) {
  for (const char* text : {"", "{", R"({"a":1} x)", "[1,]", "\"\xff\""}) {
    auto parsed = parse_ipc_payload(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_NE(parsed.error().find("parse error"), std::string::npos) << parsed.error();
  }
}

}  // namespace
}  // namespace vw
