// The media records: every field of `MediaAsset` decoded by type and width, as an
// object or an array, with its refusal texts; its ordered encoding; `ExistingHash`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/records.h"
#include "json_fixture.h"
#include "support/json_reader.h"

namespace vw::media {
namespace {

using nlohmann::json;

using fixture::parse;

// ---- MediaAsset ------------------------------------------------------------------

constexpr const char* kFullAsset = R"({
  "schemaVersion": 1, "id": "img_0123", "kind": "image", "filename": "media-img_0123.png",
  "originalFilename": "cat.png", "relativePath": "media/originals/media-img_0123.png",
  "thumbnailPath": "media/thumbnails/media-img_0123.webp", "mimeType": "image/png",
  "byteSize": 1234, "width": 40, "height": 20, "aspectRatio": 2.0,
  "contentHash": "abcdefabcdefabcdefabcdef", "title": "T", "caption": "C", "altText": "A",
  "credit": "Cr", "sourceNotes": "S", "tags": ["x", "x"],
  "importedAt": "2024-01-02T03:04:05.006Z", "updatedAt": "2024-01-02T03:04:05.007Z"})";

// Together with the nine optional keys below these are the 21 fields of the record. A new field
// needs an entry in one of the two lists, a value in kFullAsset and a change to the lengths
// checked for the array form.
constexpr const char* kRequiredKeys[] = {
    "schemaVersion", "id",       "kind",        "filename", "originalFilename", "relativePath",
    "mimeType",      "byteSize", "contentHash", "tags",     "importedAt",       "updatedAt"};
constexpr const char* kOptionalKeys[] = {"thumbnailPath", "width",  "height",
                                         "aspectRatio",   "title",  "caption",
                                         "altText",       "credit", "sourceNotes"};

// The empty second argument brings no record of repeated keys. A parsed json object holds one
// member for each key, so a repeat cannot be noticed this way; the test for repeated fields passes
// that record itself.
Result<MediaAsset> decode_asset(const json& value) { return decode_record<MediaAsset>(value, {}); }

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
  // The sample holds the same tag twice on purpose: decoding keeps duplicates and their order.
  EXPECT_EQ(a.tags, (std::vector<std::string>{"x", "x"}));
  EXPECT_EQ(a.updated_at, "2024-01-02T03:04:05.007Z");
}

TEST(MediaAssetDecoding, EachRequiredFieldIsMissedByName) {
  for (const char* key : kRequiredKeys) {
    json value = json::parse(kFullAsset);
    // Every other field stays valid, so the error must name exactly the key that was taken out.
    value.erase(key);
    auto asset = decode_asset(value);
    ASSERT_FALSE(asset.ok()) << key;
    EXPECT_EQ(asset.error(), "missing field `" + std::string(key) + "`");
  }
}

TEST(MediaAssetDecoding, OptionalFieldsMayBeAbsentOrNull) {
  json absent = json::parse(kFullAsset);
  // The copy is taken before anything is erased, so one value ends up without the optional keys
  // and the other has them all set to null.
  json null = absent;
  for (const char* key : kOptionalKeys) {
    absent.erase(key);
    null[key] = nullptr;
  }
  for (const json& value : {absent, null}) {
    auto asset = decode_asset(value);
    ASSERT_TRUE(asset.ok()) << asset.error();
    // Each term asks whether an optional holds a value, not what the value is, so a field wrongly
    // filled with 0 or an empty string would fail here too.
    EXPECT_FALSE(asset.value().thumbnail_path || asset.value().width || asset.value().height ||
                 asset.value().aspect_ratio || asset.value().title || asset.value().caption ||
                 asset.value().alt_text || asset.value().credit || asset.value().source_notes);
  }
}

TEST(MediaAssetDecoding, UnknownKeysAreIgnored) {
  json value = json::parse(kFullAsset);
  // Neither a nested object nor a null under an unknown key may cause an error.
  value["usage"] = {{"anything", 1}};
  value["zzz"] = nullptr;
  EXPECT_TRUE(decode_asset(value).ok());
}

struct FieldCase {
  const char* key;
  const char* value;     // JSON text
  const char* expected;  // empty: accepted
};

class MediaAssetField : public testing::TestWithParam<FieldCase> {};

// One field of a valid asset is replaced in each case, so any error comes from that field alone.
TEST_P(MediaAssetField, ChecksTypeAndWidth) {
  json value = json::parse(kFullAsset);
  value[GetParam().key] = json::parse(GetParam().value);
  auto asset = decode_asset(value);
  fixture::expect_decoded(asset, GetParam().expected);
}

// Numbers are tried at both sides of their limits: 255 and 256 for u8, 4294967295 and 4294967296
// for u32, and the largest u64. A number out of range is an "invalid value", a wrong kind of JSON
// an "invalid type". 1.0 and 1e3 are floating point to the parser and are refused for integers
// although they are whole, while aspectRatio takes an integer. Schema version 2 passes because
// decoding checks only the width.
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

TEST(MediaAssetDecoding, MembersAreCheckedInKeyOrderBeforeMissingOnes) {
  json value = json::parse(kFullAsset);
  // The value has three faults at once, and only one is reported. Plain json keeps its members
  // sorted by key, so "caption" is reached before "id", and the missing "tags" would be noticed
  // only after the members present have been read.
  value["id"] = 5;
  value["caption"] = 6;  // "caption" sorts before "id"
  value.erase("tags");
  EXPECT_EQ(decode_asset(value).error(), "invalid type: integer `6`, expected a string");
}

TEST(MediaAssetDecoding, ReadsTheArrayOfAllFieldsInOrder) {
  json object = json::parse(kFullAsset);
  json array = json::array();
  // The array form depends on the declared order of the fields, which plain json loses by sorting
  // its keys. The ordered parse keeps the order of the text, and each value is written out and
  // parsed again to turn it into plain json.
  const auto in_order = nlohmann::ordered_json::parse(kFullAsset);
  for (const auto& value : in_order) array.push_back(json::parse(value.dump()));
  ASSERT_EQ(array.size(), 21u);
  EXPECT_EQ(decode_asset(array).value(), decode_asset(object).value());

  json shorter = array;
  // Takes off updatedAt, the last field. A short array is refused by its length and not by the
  // name of the missing field.
  shorter.erase(shorter.end() - 1);
  EXPECT_EQ(decode_asset(shorter).error(),
            "invalid length 20, expected struct MediaAsset with 21 elements");
  json longer = array;
  // One element too many has a message of its own, which gives the length found but not the one
  // expected.
  longer.push_back(1);
  EXPECT_EQ(decode_asset(longer).error(), "invalid length 22, expected fewer elements in array");
  json with_null_option = array;
  // Index 6 is thumbnailPath, counted from schemaVersion at 0. In the array form an absent option
  // must be null, because leaving it out would move all later fields by one place.
  with_null_option[6] = nullptr;
  EXPECT_FALSE(decode_asset(with_null_option).value().thumbnail_path);
  json bad_element = array;
  bad_element[0] = -1;
  EXPECT_EQ(decode_asset(bad_element).error(), "invalid value: integer `-1`, expected u8");
}

TEST(MediaAssetDecoding, OtherValuesAreNotAnAsset) {
  // Only an object or an array can be an asset; other values are named in the error by their JSON
  // type.
  EXPECT_EQ(decode_asset(json(5)).error(), "invalid type: integer `5`, expected struct MediaAsset");
  EXPECT_EQ(decode_asset(json("x")).error(),
            "invalid type: string \"x\", expected struct MediaAsset");
  EXPECT_EQ(decode_asset(json(nullptr)).error(), "invalid type: null, expected struct MediaAsset");
}

TEST(MediaAssetDecoding, ARepeatedFieldIsRefused) {
  // The repeat has to be noted while the text is parsed, because the finished value keeps only one
  // "tags". "/a" tells the decoder where the list stands in the payload, so that the noted place
  // can be matched to the element.
  IpcPayload p = parse(R"({"a": [{"tags": [], "tags": []}]})");
  EXPECT_EQ(decode_record_list<MediaAsset>(p.value["a"], {&p.duplicates, "/a"}).error(),
            "duplicate field `tags`");
}

TEST(MediaAssetEncoding, WritesTheKeysInOrderAndLeavesAbsentOnesOut) {
  MediaAsset a = decode_asset(json::parse(kFullAsset)).value();
  // Both sides are compared as text, so the order of the keys counts and so does the form of the
  // numbers, such as 2.0 and not 2.
  EXPECT_EQ(nlohmann::ordered_json(a).dump(), nlohmann::ordered_json::parse(kFullAsset).dump());

  for (const char* key : kOptionalKeys) {
    json value = json::parse(kFullAsset);
    value.erase(key);
    const std::string written = nlohmann::ordered_json(decode_asset(value).value()).dump();
    // An absent option must vanish together with its key and not be written as null. The key is
    // searched for with its quotes, and no value in the sample equals a key name, so a match could
    // only be the key itself.
    EXPECT_EQ(written.find("\"" + std::string(key) + "\""), std::string::npos) << written;
    EXPECT_EQ(decode_asset(json::parse(written)).value(), decode_asset(value).value());
  }
}

// ---- ExistingHash ----------------------------------------------------------------

TEST(ExistingHashDecoding, ObjectArrayAndRefusals) {
  // The extra member "x" is ignored, as it is for MediaAsset.
  EXPECT_EQ(
      decode_record<ExistingHash>(json::parse(R"({"id": "i", "contentHash": "h", "x": 1})"), {})
          .value(),
      (ExistingHash{"i", "h"}));
  EXPECT_EQ(decode_record<ExistingHash>(json::parse(R"(["i", "h"])"), {}).value(),
            (ExistingHash{"i", "h"}));
  EXPECT_EQ(decode_record<ExistingHash>(json::parse(R"({"id": "i"})"), {}).error(),
            "missing field `contentHash`");
  // The array form reports a wrong length, where the object form above names the missing field.
  EXPECT_EQ(decode_record<ExistingHash>(json::parse(R"(["i"])"), {}).error(),
            "invalid length 1, expected struct ExistingHash with 2 elements");
  EXPECT_EQ(
      decode_record<ExistingHash>(json::parse(R"({"id": "i", "contentHash": 7})"), {}).error(),
      "invalid type: integer `7`, expected a string");
  EXPECT_EQ(decode_record<ExistingHash>(json("x"), {}).error(),
            "invalid type: string \"x\", expected struct ExistingHash");
}

}  // namespace
}  // namespace vw::media
