// The records that commands take as arguments, and their decoders: `MediaAsset` (one
// image of the media library), `ExistingHash` (an image already in the project) and
// `ProjectRecordWrite` (one file of a journaled write).
//
// Decoding, for each record:
//  - A JSON object is read member by member in the order its keys stand in the text
//    (as lib/ipc_json.h records it; byte order for a value parsed elsewhere); keys the
//    record does not know are ignored. A known key is refused with "duplicate field
//    `{}`" where it stands the second time (its value read at the first is the last
//    one given, as the parser keeps only that), a value of the wrong type with
//    "invalid type: {}, expected {}", an integer outside its type's range with
//    "invalid value: integer `{}`, expected u8|u32|u64". Afterwards the first absent
//    required field, in declaration order, is refused with "missing field `{}`".
//    An optional field that is absent or null reads as absent.
//  - A JSON array holding every field's value in declaration order is read as well;
//    a shorter one is refused with "invalid length {n}, expected struct {Name} with
//    {N} elements", a longer one with "invalid length {n}, expected fewer elements in
//    array".
//  - Any other value: "invalid type: {}, expected struct {Name}".
// A list of records must be a JSON array ("invalid type: {}, expected a sequence");
// its first element that fails gives that element's text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/ipc_json.h"
#include "support/result.h"

namespace vw {

struct MediaAsset {
  std::uint8_t schema_version = 1;
  std::string id;
  std::string kind;
  std::string filename;
  std::string original_filename;
  std::string relative_path;
  std::optional<std::string> thumbnail_path;
  std::string mime_type;
  std::uint64_t byte_size = 0;
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;
  std::optional<double> aspect_ratio;
  std::string content_hash;
  std::optional<std::string> title;
  std::optional<std::string> caption;
  std::optional<std::string> alt_text;
  std::optional<std::string> credit;
  std::optional<std::string> source_notes;
  std::vector<std::string> tags;
  std::string imported_at;
  std::string updated_at;
  friend bool operator==(const MediaAsset&, const MediaAsset&) = default;
};

struct ExistingHash {
  std::string id;
  std::string content_hash;
  friend bool operator==(const ExistingHash&, const ExistingHash&) = default;
};

struct ProjectRecordWrite {
  std::string relative_path;
  std::string contents;
  friend bool operator==(const ProjectRecordWrite&, const ProjectRecordWrite&) = default;
};

// Where a value sits in its parsed text, so that its decoder can find the keys that
// were given twice. Without `duplicates` no key counts as repeated.
struct RecordSource {
  const DuplicateKeys* duplicates = nullptr;
  std::string_view pointer;  // JSON pointer of the value
};

Result<MediaAsset> decode_media_asset(const nlohmann::json& value, RecordSource source);
Result<ExistingHash> decode_existing_hash(const nlohmann::json& value, RecordSource source);
Result<ProjectRecordWrite> decode_project_record_write(const nlohmann::json& value,
                                                       RecordSource source);

Result<std::vector<MediaAsset>> decode_media_asset_list(const nlohmann::json& value,
                                                        RecordSource source);
Result<std::vector<ExistingHash>> decode_existing_hash_list(const nlohmann::json& value,
                                                            RecordSource source);
Result<std::vector<ProjectRecordWrite>> decode_project_record_write_list(
    const nlohmann::json& value, RecordSource source);

// The 21 keys in their fixed order; absent optional keys are left out, never null.
void to_json(nlohmann::ordered_json& out, const MediaAsset& asset);

}  // namespace vw
