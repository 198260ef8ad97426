// The paper texture's and the emblem's rules and result records, run through the
// shared single-file import.
#include "media/asset_import.h"

#include "media/single_file_import.h"

namespace vw::media {
namespace {

// Two constant rule tables drive one shared import, and the functions below differ only in the
// table they pass and the fields they keep. import_single_file does the checking and copying and
// answers an ImportedCopy, whose strings are moved into the public record. The to_json overloads
// then turn such a record into JSON for the caller. Limits appear twice in each table, as a number
// and inside a message, so both have to change together.
constexpr ImportRules kTextureRules{
    .not_found = "Selected texture does not exist or cannot be read",
    .read_failed = "Could not read texture: ",
    .empty = "The selected texture is empty",
    .max_bytes = 100ull * 1024 * 1024,
    .too_large = "Texture is larger than the 100 MB safety limit",
    .content =
        ImageRule{
            .decode_failed = "The selected file is not a decodable image: ",
            .min_side = 1,
            .max_side = 16'000,
            .bad_dimensions = "Texture dimensions must be between 1 and 16,000 pixels per side",
        },
    .name_prefix = "paper-",
    .folder = "assets/paper-textures",
    .folder_failed = "Could not create texture asset folder: ",
    .copy_failed = "Could not copy texture into the project: ",
};

// With min_side at 0 the table sets no lower bound, which is why its dimension text names only the
// maximum, unlike the texture's.
constexpr ImportRules kEmblemRules{
    .not_found = "Selected emblem does not exist or cannot be read",
    .read_failed = "Could not read emblem: ",
    .empty = "The selected emblem is empty",
    .max_bytes = 25ull * 1024 * 1024,
    .too_large = "Emblem is larger than the 25 MB safety limit",
    .content =
        ImageRule{
            .decode_failed = "The selected emblem is not a decodable image: ",
            .min_side = 0,
            .max_side = 8'000,
            .bad_dimensions = "Emblem dimensions must not exceed 8,000 pixels per side",
        },
    .name_prefix = "emblem-",
    .folder = "assets/emblems",
    .folder_failed = "Could not create emblem folder: ",
    .copy_failed = "Could not copy emblem into the project: ",
};

}  // namespace

void to_json(nlohmann::ordered_json& out, const ImportedPaperTexture& texture) {
  // Starting from a fresh object drops whatever `out` held. ordered_json keeps insertion order, so
  // the order of these assignments is the order of the keys.
  out = nlohmann::ordered_json::object();
  out["relativePath"] = texture.relative_path;
  out["filename"] = texture.filename;
  out["width"] = texture.width;
  out["height"] = texture.height;
  out["byteSize"] = texture.byte_size;
}

void to_json(nlohmann::ordered_json& out, const ImportedIdentityImage& emblem) {
  out = nlohmann::ordered_json::object();
  out["relativePath"] = emblem.relative_path;
  out["originalFilename"] = emblem.original_filename;
}

Result<ImportedPaperTexture> import_paper_texture(std::string_view root,
                                                  std::string_view source_path, Fs& fs) {
  // A failed import returns here with its error, before any record is built.
  ASSIGN_OR_RETURN(ImportedCopy copy, import_single_file(fs, root, source_path, kTextureRules));
  // Aggregate initialisation goes by position, so these values must follow the field order of
  // ImportedPaperTexture; the copy's original_filename lands in `filename`.
  return ImportedPaperTexture{std::move(copy.relative_path), std::move(copy.original_filename),
                              copy.width, copy.height, copy.byte_size};
}

Result<ImportedIdentityImage> import_project_identity_image(std::string_view root,
                                                            std::string_view source_path, Fs& fs) {
  ASSIGN_OR_RETURN(ImportedCopy copy, import_single_file(fs, root, source_path, kEmblemRules));
  // The copy's width, height and byte size are dropped, as the emblem's record has no fields for
  // them.
  return ImportedIdentityImage{std::move(copy.relative_path), std::move(copy.original_filename)};
}

}  // namespace vw::media
