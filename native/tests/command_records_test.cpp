// Argument records, their refusal texts and the payload parser that sees repeated keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/command_records.h"
#include "lib/decode_errors.h"
#include "lib/ipc_json.h"

namespace vw {
namespace {

using nlohmann::json;

// Parses text that the calling test needs to be valid. A failure is recorded without ending the
// test, because gtest's fatal assertions cannot be used in a function that returns a value, and an
// empty payload is handed back so the caller's own checks still run. The result carries two halves
// that belong together: the value, and the record of repeated keys that the value alone can no
// longer show.
IpcPayload parse(std::string_view text) {
  auto parsed = parse_ipc_payload(text);
  EXPECT_TRUE(parsed.ok()) << text << ": " << (parsed.ok() ? "" : parsed.error());
  return parsed.ok() ? std::move(parsed).value() : IpcPayload{};
}

// ---- Descriptions of the value found ---------------------------------------------

struct DescribeCase {
  // Goes through plain json::parse, so the library's choice of signed, unsigned or floating type
  // is part of what a case pins down.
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

// Two refusals are easy to mix up: "invalid type" is for a value of the wrong kind, "invalid
// value" for an integer of the right kind that does not fit, such as -1 for u32. The other tests
// compare whole messages, so a change of wording here shows up there too.
TEST(DecodeErrors, Texts) {
  EXPECT_EQ(invalid_type(json(5), "a borrowed string"),
            "invalid type: integer `5`, expected a borrowed string");
  EXPECT_EQ(invalid_integer_value(json(-1), "u32"), "invalid value: integer `-1`, expected u32");
  EXPECT_EQ(invalid_length(1, "struct ExistingHash with 2 elements"),
            "invalid length 1, expected struct ExistingHash with 2 elements");
  EXPECT_EQ(missing_field("tags"), "missing field `tags`");
  EXPECT_EQ(duplicate_field("contents"), "duplicate field `contents`");
}

// ---- Parsing with repeated keys ----------------------------------------------------

TEST(ParseIpcPayload, KeepsTheLastValueAndRecordsTheRepeatedKey) {
  // The repeats sit one level down and inside an array element, so the record has to name the
  // object as well as the key: "/a" for the first, "/b/1" for the second.
  IpcPayload p = parse(R"({"a": {"x": 1, "y": 0, "x": 2}, "b": [{}, {"k": 1, "k": 2}]})");
  EXPECT_EQ(p.value, json::parse(R"({"a": {"x": 2, "y": 0}, "b": [{}, {"k": 2}]})"));
  EXPECT_TRUE(p.duplicates.contains("/a", "x"));
  EXPECT_FALSE(p.duplicates.contains("/a", "y"));
  EXPECT_TRUE(p.duplicates.contains("/b/1", "k"));
  EXPECT_FALSE(p.duplicates.contains("/b/0", "k"));
  // The empty pointer is the outermost object, where "a" occurs once. A repeat inside a member
  // does not count against the object that holds it.
  EXPECT_FALSE(p.duplicates.contains("", "a"));
}

// The key "x" occurs three times in the text but once per object. Repeats are counted within one
// object, so siblings in an array may share their key names.
TEST(ParseIpcPayload, WithoutRepeatsRecordsNothing) {
  EXPECT_TRUE(parse(R"({"a": {"x": 1}, "b": [{"x": 1}, {"x": 1}]})").duplicates.empty());
}

TEST(ParseIpcPayload, NamesObjectsByEscapedPointer) {
  // JSON pointers write "~" as ~0 and "/" as ~1, so the key a/b~ becomes a~1b~0. Unescaped, it
  // would read as a member b~ inside a member a, and a lookup by the proper pointer would miss the
  // repeat.
  IpcPayload p = parse(R"([{"a/b~": {"k": 1, "k": 1}}, {"z": 0, "z": 1}])");
  EXPECT_TRUE(p.duplicates.contains("/0/a~1b~0", "k"));
  EXPECT_TRUE(p.duplicates.contains("/1", "z"));
}

TEST(ParseIpcPayload, AReplacedValueTakesItsRepeatsAlong) {
  // The first "r" holds an object with a repeated "k", then a second "r" takes its place. Both
  // have an object at "/r/0", so a leftover entry from the first would make the second, which has
  // a single "k", look faulty. The repeat of "r" itself belongs to the outer object and stays.
  // Dropping entries below "/r" must stop at a path boundary, or "/r-x" would be lost with them.
  IpcPayload p = parse(
      R"({"r": [{"k": 1, "k": 2}], "r-x": {"k": 0, "k": 0}, "r": [{"k": 3}]})");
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
  // In turn: no text, an unclosed object, text after the end, a trailing comma, and a byte that is
  // not valid UTF-8.
  for (const char* text : {"", "{", R"({"a":1} x)", "[1,]", "\"\xff\""}) {
    auto parsed = parse_ipc_payload(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_NE(parsed.error().find("parse error"), std::string::npos) << parsed.error();
  }
}

// ---- MediaAsset ------------------------------------------------------------------

constexpr const char* kFullAsset = R"({
  "schemaVersion": 1, "id": "img_0123", "kind": "image", "filename": "media-img_0123.png",
  "originalFilename": "cat.png", "relativePath": "media/originals/media-img_0123.png",
  "thumbnailPath": "media/thumbnails/media-img_0123.webp", "mimeType": "image/png",
  "byteSize": 1234, "width": 40, "height": 20, "aspectRatio": 2.0,
  "contentHash": "abcdefabcdefabcdefabcdef", "title": "T", "caption": "C", "altText": "A",
  "credit": "Cr", "sourceNotes": "S", "tags": ["x", "x"],
  "importedAt": "2024-01-02T03:04:05.006Z", "updatedAt": "2024-01-02T03:04:05.007Z"})";

// Together with kOptionalKeys this has to cover the 21 keys of kFullAsset: 12 here and 9 there. A
// new field belongs in kFullAsset and in one of the two lists, otherwise the loops below pass
// without testing it.
constexpr const char* kRequiredKeys[] = {
    "schemaVersion", "id",       "kind",        "filename",   "originalFilename", "relativePath",
    "mimeType",      "byteSize", "contentHash", "tags",       "importedAt",       "updatedAt"};
constexpr const char* kOptionalKeys[] = {"thumbnailPath", "width",  "height", "aspectRatio",
                                         "title",         "caption", "altText", "credit",
                                         "sourceNotes"};

// Passes no record of repeats and no path, so a repeated key cannot be noticed through this
// helper. Tests about repeats call the list decoders with a parsed payload instead.
Result<MediaAsset> decode_asset(const json& value) { return decode_media_asset(value, {}); }

TEST(MediaAssetDecoding, ReadsEveryField) {
  auto asset = decode_asset(json::parse(kFullAsset));
  ASSERT_TRUE(asset.ok()) << asset.error();
  const MediaAsset& a = asset.value();
  EXPECT_EQ(a.schema_version, 1);
  EXPECT_EQ(a.id, "img_0123");
  EXPECT_EQ(a.thumbnail_path, "media/thumbnails/media-img_0123.webp");
  EXPECT_EQ(a.byte_size, 1234u);
  EXPECT_EQ(a.width, 40u);
  EXPECT_EQ(a.height, 20u);
  EXPECT_EQ(a.aspect_ratio, 2.0);
  EXPECT_EQ(a.source_notes, "S");
  // Equal tags are both kept: the list is neither sorted nor thinned out.
  EXPECT_EQ(a.tags, (std::vector<std::string>{"x", "x"}));
  EXPECT_EQ(a.updated_at, "2024-01-02T03:04:05.007Z");
}

TEST(MediaAssetDecoding, EachRequiredFieldIsMissedByName) {
  for (const char* key : kRequiredKeys) {
    json value = json::parse(kFullAsset);
    // One key is taken from a fresh copy per round, so the message can name no other field.
    value.erase(key);
    auto asset = decode_asset(value);
    ASSERT_FALSE(asset.ok()) << key;
    EXPECT_EQ(asset.error(), "missing field `" + std::string(key) + "`");
  }
}

TEST(MediaAssetDecoding, OptionalFieldsMayBeAbsentOrNull) {
  json absent = json::parse(kFullAsset);
  // Copied before the loop starts, so one document loses the optional keys while the other keeps
  // them with null values.
  json null = absent;
  for (const char* key : kOptionalKeys) {
    absent.erase(key);
    null[key] = nullptr;
  }
  for (const json& value : {absent, null}) {
    auto asset = decode_asset(value);
    ASSERT_TRUE(asset.ok()) << asset.error();
    // Passes when all nine optional fields are empty, in step with kOptionalKeys. A zero width or
    // an empty title would still count as present and fail here.
    EXPECT_FALSE(asset.value().thumbnail_path || asset.value().width || asset.value().height ||
                 asset.value().aspect_ratio || asset.value().title || asset.value().caption ||
                 asset.value().alt_text || asset.value().credit || asset.value().source_notes);
  }
}

TEST(MediaAssetDecoding, UnknownKeysAreIgnored) {
  json value = json::parse(kFullAsset);
  value["usage"] = {{"anything", 1}};
  value["zzz"] = nullptr;
  EXPECT_TRUE(decode_asset(value).ok());
}

struct FieldCase {
  const char* key;
  const char* value;  // JSON text
  const char* expected;  // empty: accepted
};

class MediaAssetField : public testing::TestWithParam<FieldCase> {};

// The rest of the asset is valid, so whatever is reported comes from the one replaced field.
TEST_P(MediaAssetField, ChecksTypeAndWidth) {
  json value = json::parse(kFullAsset);
  value[GetParam().key] = json::parse(GetParam().value);
  auto asset = decode_asset(value);
  if (std::string(GetParam().expected).empty()) {
    EXPECT_TRUE(asset.ok()) << asset.error();
  } else {
    ASSERT_FALSE(asset.ok());
    EXPECT_EQ(asset.error(), GetParam().expected);
  }
}

// Integer fields are judged by width, not meaning: schemaVersion takes 0 to 255, so 2 passes and
// 256 is an invalid value. A number written as floating point is refused even when whole, so 1e3
// for byteSize is reported as `1000.0`. The reverse is allowed: aspectRatio takes the integer 3.
// Null is refused for required fields, "tags" included, and a bad tag is reported by its own
// value, not as a fault of the list.
INSTANTIATE_TEST_SUITE_P(
    Fields, MediaAssetField,
    testing::Values(
        FieldCase{"schemaVersion", "0", ""}, FieldCase{"schemaVersion", "255", ""},
        FieldCase{"schemaVersion", "2", ""},
        FieldCase{"schemaVersion", "256", "invalid value: integer `256`, expected u8"},
        FieldCase{"schemaVersion", "300", "invalid value: integer `300`, expected u8"},
        FieldCase{"schemaVersion", "-1", "invalid value: integer `-1`, expected u8"},
        FieldCase{"schemaVersion", "1.0", "invalid type: floating point `1.0`, expected u8"},
        FieldCase{"schemaVersion", "\"1\"", "invalid type: string \"1\", expected u8"},
        FieldCase{"schemaVersion", "null", "invalid type: null, expected u8"},
        FieldCase{"width", "4294967295", ""},
        FieldCase{"width", "4294967296", "invalid value: integer `4294967296`, expected u32"},
        FieldCase{"height", "-1", "invalid value: integer `-1`, expected u32"},
        FieldCase{"byteSize", "18446744073709551615", ""},
        FieldCase{"byteSize", "-1", "invalid value: integer `-1`, expected u64"},
        FieldCase{"byteSize", "1e3", "invalid type: floating point `1000.0`, expected u64"},
        FieldCase{"aspectRatio", "3", ""}, FieldCase{"aspectRatio", "-0.5", ""},
        FieldCase{"aspectRatio", "true", "invalid type: boolean `true`, expected f64"},
        FieldCase{"id", "5", "invalid type: integer `5`, expected a string"},
        FieldCase{"id", "null", "invalid type: null, expected a string"},
        FieldCase{"title", "[]", "invalid type: sequence, expected a string"},
        FieldCase{"tags", "[]", ""},
        FieldCase{"tags", "{}", "invalid type: map, expected a sequence"},
        FieldCase{"tags", "null", "invalid type: null, expected a sequence"},
        FieldCase{"tags", "[\"a\", 1]", "invalid type: integer `1`, expected a string"}));

// Three faults are planted and one is reported. The missing "tags" comes last, since absence is
// known only after the members present have been read.
TEST(MediaAssetDecoding, MembersAreCheckedInKeyOrderBeforeMissingOnes) {
  json value = json::parse(kFullAsset);
  value["id"] = 5;
  value["caption"] = 6;  // "caption" sorts before "id"
  value.erase("tags");
  EXPECT_EQ(decode_asset(value).error(), "invalid type: integer `6`, expected a string");
}

TEST(MediaAssetDecoding, ReadsTheArrayOfAllFieldsInOrder) {
  json object = json::parse(kFullAsset);
  json array = json::array();
  // Array elements are matched to fields by position, so the order of the text matters. Plain json
  // sorts its keys and would put "altText" first; ordered_json keeps them as written. Dumping and
  // parsing each value again carries it from one json type to the other.
  const auto in_order = nlohmann::ordered_json::parse(kFullAsset);
  for (const auto& value : in_order) array.push_back(json::parse(value.dump()));
  ASSERT_EQ(array.size(), 21u);
  EXPECT_EQ(decode_asset(array).value(), decode_asset(object).value());

  json shorter = array;
  shorter.erase(shorter.end() - 1);
  // Too short and too long are worded differently: 20 elements are measured against the struct,
  // while 22 are refused as leftovers once the 21 fields are filled.
  EXPECT_EQ(decode_asset(shorter).error(),
            "invalid length 20, expected struct MediaAsset with 21 elements");
  json longer = array;
  longer.push_back(1);
  EXPECT_EQ(decode_asset(longer).error(), "invalid length 22, expected fewer elements in array");
  json with_null_option = array;
  // Index 6 is thumbnailPath. An array cannot leave an element out without shifting the later
  // ones, so null is how it says that an optional field is absent.
  with_null_option[6] = nullptr;
  EXPECT_FALSE(decode_asset(with_null_option).value().thumbnail_path);
  json bad_element = array;
  bad_element[0] = -1;
  EXPECT_EQ(decode_asset(bad_element).error(), "invalid value: integer `-1`, expected u8");
}

TEST(MediaAssetDecoding, OtherValuesAreNotAnAsset) {
  EXPECT_EQ(decode_asset(json(5)).error(), "invalid type: integer `5`, expected struct MediaAsset");
  EXPECT_EQ(decode_asset(json("x")).error(),
            "invalid type: string \"x\", expected struct MediaAsset");
  EXPECT_EQ(decode_asset(json(nullptr)).error(), "invalid type: null, expected struct MediaAsset");
}

TEST(MediaAssetDecoding, ARepeatedFieldIsRefused) {
  IpcPayload p = parse(R"({"a": [{"tags": [], "tags": []}]})");
  // The path must be where the list sits in the parsed text. The decoder extends it by the index,
  // so the repeat is looked up under "/a/0". Two equal values are refused just like two different
  // ones.
  EXPECT_EQ(decode_media_asset_list(p.value["a"], {&p.duplicates, "/a"}).error(),
            "duplicate field `tags`");
}

TEST(MediaAssetEncoding, WritesTheKeysInOrderAndLeavesAbsentOnesOut) {
  MediaAsset a = decode_asset(json::parse(kFullAsset)).value();
  // Both sides go through ordered_json, so the texts differ if the encoder changes the key order.
  // Parsing kFullAsset first removes its line breaks and spacing from the comparison.
  EXPECT_EQ(nlohmann::ordered_json(a).dump(), nlohmann::ordered_json::parse(kFullAsset).dump());

  for (const char* key : kOptionalKeys) {
    json value = json::parse(kFullAsset);
    value.erase(key);
    const std::string written = nlohmann::ordered_json(decode_asset(value).value()).dump();
    // An absent field must leave no key behind, not even one with null. Reading the text back then
    // has to give an equal asset.
    EXPECT_EQ(written.find("\"" + std::string(key) + "\""), std::string::npos) << written;
    EXPECT_EQ(decode_asset(json::parse(written)).value(), decode_asset(value).value());
  }
}

// ---- ExistingHash and ProjectRecordWrite -------------------------------------------

TEST(ExistingHashDecoding, ObjectArrayAndRefusals) {
  // The object form ignores the unknown "x"; the array form below relies on position, id first and
  // contentHash second.
  EXPECT_EQ(decode_existing_hash(json::parse(R"({"id": "i", "contentHash": "h", "x": 1})"), {})
                .value(),
            (ExistingHash{"i", "h"}));
  EXPECT_EQ(decode_existing_hash(json::parse(R"(["i", "h"])"), {}).value(), (ExistingHash{"i", "h"}));
  EXPECT_EQ(decode_existing_hash(json::parse(R"({"id": "i"})"), {}).error(),
            "missing field `contentHash`");
  EXPECT_EQ(decode_existing_hash(json::parse(R"(["i"])"), {}).error(),
            "invalid length 1, expected struct ExistingHash with 2 elements");
  EXPECT_EQ(decode_existing_hash(json::parse(R"({"id": "i", "contentHash": 7})"), {}).error(),
            "invalid type: integer `7`, expected a string");
  EXPECT_EQ(decode_existing_hash(json("x"), {}).error(),
            "invalid type: string \"x\", expected struct ExistingHash");
}

struct RecordWriteCase {
  const char* records;  // JSON text of the list
  const char* expected;  // empty: accepted
};

class ProjectRecordWriteList : public testing::TestWithParam<RecordWriteCase> {};

TEST_P(ProjectRecordWriteList, Decodes) {
  // The list is wrapped in an object so that its pointer is "/records", as passed to the decoder,
  // and its first record is found under "/records/0".
  IpcPayload p = parse(std::string(R"({"records": )") + GetParam().records + "}");
  auto records = decode_project_record_write_list(p.value["records"], {&p.duplicates, "/records"});
  if (std::string(GetParam().expected).empty()) {
    EXPECT_TRUE(records.ok()) << records.error();
  } else {
    ASSERT_FALSE(records.ok());
    EXPECT_EQ(records.error(), GetParam().expected);
  }
}

// With the key order of the text on record, faults are reported as they are met in the text:
// "relativePath" 5 comes before "contents" 7, although "contents" sorts first. A second
// "relativePath" ahead of a bad "contents" is reported as a duplicate, but a bad "contents" ahead
// of it wins. Repeats count for the record's own fields alone, so a doubled unknown "z" passes, as
// does a doubled "contents" inside the nested "x".
INSTANTIATE_TEST_SUITE_P(
    Records, ProjectRecordWriteList,
    testing::Values(
        RecordWriteCase{"[]", ""},
        RecordWriteCase{R"([{"relativePath": "a", "contents": "x", "other": 1}, ["b", "y"]])", ""},
        RecordWriteCase{R"([{"relativePath": "a", "contents": "x", "z": 1, "z": 2}])", ""},
        RecordWriteCase{R"([{"relativePath": "a"}])", "missing field `contents`"},
        RecordWriteCase{R"([{"contents": "x"}])", "missing field `relativePath`"},
        RecordWriteCase{R"([{"relativePath": "a", "contents": "x", "contents": "y"}])",
                        "duplicate field `contents`"},
        RecordWriteCase{R"([{"relativePath": "a", "contents": "x"},
                            {"relativePath": "b", "relativePath": "b", "contents": "y"}])",
                        "duplicate field `relativePath`"},
        RecordWriteCase{R"([{"relativePath": "a", "contents": 5}])",
                        "invalid type: integer `5`, expected a string"},
        // The first faulty field in the text is reported, not the first in byte order.
        RecordWriteCase{R"([{"relativePath": 5, "contents": 7}])",
                        "invalid type: integer `5`, expected a string"},
        RecordWriteCase{R"([{"relativePath": "a", "relativePath": "b", "contents": 5}])",
                        "duplicate field `relativePath`"},
        RecordWriteCase{R"([{"contents": 5, "relativePath": "a", "relativePath": "b"}])",
                        "invalid type: integer `5`, expected a string"},
        RecordWriteCase{R"([{"x": {"contents": 1, "contents": 2}, "contents": "c",
                             "relativePath": "a"}])",
                        ""},
        RecordWriteCase{R"([["a"]])",
                        "invalid length 1, expected struct ProjectRecordWrite with 2 elements"},
        RecordWriteCase{R"([["a", "x", "extra"]])",
                        "invalid length 3, expected fewer elements in array"},
        RecordWriteCase{R"([["a", 5]])", "invalid type: integer `5`, expected a string"},
        RecordWriteCase{R"([null])", "invalid type: null, expected struct ProjectRecordWrite"},
        RecordWriteCase{R"({})", "invalid type: map, expected a sequence"},
        RecordWriteCase{R"("x")", "invalid type: string \"x\", expected a sequence"}));

TEST(ProjectRecordWriteDecoding, KeepsOrderAndContents) {
  // Here the list is the whole text, so its pointer is empty and the records sit at "/0" and "/1".
  // Object and array forms may be mixed in one list, and empty contents are a valid value, not a
  // missing one.
  IpcPayload p = parse(R"([{"relativePath": "a", "contents": "x\ny"}, ["b", ""]])");
  EXPECT_EQ(decode_project_record_write_list(p.value, {&p.duplicates, ""}).value(),
            (std::vector<ProjectRecordWrite>{{"a", "x\ny"}, {"b", ""}}));
}

}  // namespace
}  // namespace vw
