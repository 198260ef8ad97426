// The media library's argument records and their decoders: `MediaAsset` (one image of
// the library, also a command result) and `ExistingHash` (an image already in the
// project, against which an import checks for a duplicate); and the inspection's
// result, `MediaInspection`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/record_decoding.h"
#include "support/result.h"

namespace vw::media {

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

// What an inspection of the media folders found.
struct MediaInspection {
  std::vector<std::string> missing_originals;   // ids
  std::vector<std::string> missing_thumbnails;  // ids
  std::vector<std::string> unindexed_files;     // "media/originals/{name}"
  friend bool operator==(const MediaInspection&, const MediaInspection&) = default;
};

// The 21 fields in the order of the struct, under their camelCase keys; the rules and
// texts of lib/record_decoding.h.
Result<MediaAsset> decode_from_json(const nlohmann::json& value, RecordSource source,
                                    RecordTag<MediaAsset>);
// Fields "id", "contentHash".
Result<ExistingHash> decode_from_json(const nlohmann::json& value, RecordSource source,
                                      RecordTag<ExistingHash>);

// The 21 keys in their fixed order; absent optional keys are left out, never null.
void to_json(nlohmann::ordered_json& out, const MediaAsset& asset);
// Keys in this order: missingOriginals, missingThumbnails, unindexedFiles.
void to_json(nlohmann::ordered_json& out, const MediaInspection& inspection);

}  // namespace vw::media
