// The field tables of the media records and the ordered encoding of `MediaAsset`.
#include "media/records.h"

#include <array>

namespace vw::media {
namespace {

// Reading and writing keep two separate lists of the same keys: the decoders hand a table to
// `decode_fields`, while `to_json` spells the keys out again by hand. A field added to
// `MediaAsset` therefore needs an entry here, a raised array size and a line in `to_json`, or it
// is lost in one direction. The tables pair each key with a member pointer, so a renamed member
// stops the build but a mistyped key does not.
constexpr std::array<Field<MediaAsset>, 21> kMediaAssetFields = {
    field<&MediaAsset::schema_version>("schemaVersion"),
    field<&MediaAsset::id>("id"),
    field<&MediaAsset::kind>("kind"),
    field<&MediaAsset::filename>("filename"),
    field<&MediaAsset::original_filename>("originalFilename"),
    field<&MediaAsset::relative_path>("relativePath"),
    field<&MediaAsset::thumbnail_path>("thumbnailPath"),
    field<&MediaAsset::mime_type>("mimeType"),
    field<&MediaAsset::byte_size>("byteSize"),
    field<&MediaAsset::width>("width"),
    field<&MediaAsset::height>("height"),
    field<&MediaAsset::aspect_ratio>("aspectRatio"),
    field<&MediaAsset::content_hash>("contentHash"),
    field<&MediaAsset::title>("title"),
    field<&MediaAsset::caption>("caption"),
    field<&MediaAsset::alt_text>("altText"),
    field<&MediaAsset::credit>("credit"),
    field<&MediaAsset::source_notes>("sourceNotes"),
    field<&MediaAsset::tags>("tags"),
    field<&MediaAsset::imported_at>("importedAt"),
    field<&MediaAsset::updated_at>("updatedAt"),
};

// In this file `ExistingHash` is only decoded, so its keys have no second list to keep in step.
constexpr std::array<Field<ExistingHash>, 2> kExistingHashFields = {
    field<&ExistingHash::id>("id"),
    field<&ExistingHash::content_hash>("contentHash"),
};

}  // namespace

// The unnamed tag carries no data. It picks the overload, because the two decoders otherwise
// differ only in their return type, which C++ cannot overload on.
Result<MediaAsset> decode_from_json(const nlohmann::json& value, RecordSource source,
                                    RecordTag<MediaAsset>) {
  return decode_fields(value, kMediaAssetFields, "MediaAsset", source);
}

Result<ExistingHash> decode_from_json(const nlohmann::json& value, RecordSource source,
                                      RecordTag<ExistingHash>) {
  return decode_fields(value, kExistingHashFields, "ExistingHash", source);
}

// `ordered_json` keeps the order of insertion, so the order of these statements is the order of
// the keys in the output.
void to_json(nlohmann::ordered_json& out, const MediaAsset& a) {
  out = nlohmann::ordered_json::object();
  // The test is whether the optional holds a value, not what the value is: a width of 0 or an
  // empty title is still written, and only an unset field loses its key.
  auto put_optional = [&out](const char* key, const auto& value) {
    if (value) out[key] = *value;
  };
  out["schemaVersion"] = a.schema_version;
  out["id"] = a.id;
  out["kind"] = a.kind;
  out["filename"] = a.filename;
  out["originalFilename"] = a.original_filename;
  out["relativePath"] = a.relative_path;
  put_optional("thumbnailPath", a.thumbnail_path);
  out["mimeType"] = a.mime_type;
  out["byteSize"] = a.byte_size;
  put_optional("width", a.width);
  put_optional("height", a.height);
  put_optional("aspectRatio", a.aspect_ratio);
  out["contentHash"] = a.content_hash;
  put_optional("title", a.title);
  put_optional("caption", a.caption);
  put_optional("altText", a.alt_text);
  put_optional("credit", a.credit);
  put_optional("sourceNotes", a.source_notes);
  // Tags are not optional: an asset without any is written with an empty array.
  out["tags"] = a.tags;
  out["importedAt"] = a.imported_at;
  out["updatedAt"] = a.updated_at;
}

// All three keys are written even when nothing was found, each then with an empty array.
void to_json(nlohmann::ordered_json& out, const MediaInspection& inspection) {
  out = nlohmann::ordered_json::object();
  out["missingOriginals"] = inspection.missing_originals;
  out["missingThumbnails"] = inspection.missing_thumbnails;
  out["unindexedFiles"] = inspection.unindexed_files;
}

}  // namespace vw::media
