// The single-file picture imports of the media library: the book's paper texture and
// the project emblem, each copied byte for byte into a folder of its own under a new
// name, with no record, hash or thumbnail of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/fs.h"
#include "support/result.h"

namespace vw::media {

struct ImportedPaperTexture {
  std::string relative_path;  // "assets/paper-textures/paper-{id}.{ext}"
  std::string filename;       // the picked file's last component
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint64_t byte_size = 0;
};

// Keys in this order: relativePath, filename, width, height, byteSize.
void to_json(nlohmann::ordered_json& out, const ImportedPaperTexture& texture);

struct ImportedIdentityImage {
  std::string relative_path;      // "assets/emblems/emblem-{id}.{ext}"
  std::string original_filename;  // the picked file's last component
};

// Keys in this order: relativePath, originalFilename.
void to_json(nlohmann::ordered_json& out, const ImportedIdentityImage& emblem);

// Copies the picture at `source_path` to a new file in assets/paper-textures/ of
// `root`, through the steps of `import_single_file`; {ext} is "png", "jpg" or "webp" by
// the content. Failures, in the order of the checks:
//   "Selected texture does not exist or cannot be read"
//   "Could not read texture: {}"
//   "The selected texture is empty"
//   "Texture is larger than the 100 MB safety limit" (over 104,857,600 bytes)
//   the texts of `detect_image_format`
//   "The selected file is not a decodable image: {}"
//   "Texture dimensions must be between 1 and 16,000 pixels per side"
//   the project path texts of `resolve_project_path`
//   "Could not create texture asset folder: {}"
//   "Could not copy texture into the project: {}"
Result<ImportedPaperTexture> import_paper_texture(std::string_view root,
                                                  std::string_view source_path, Fs& fs = real_fs());

// Copies the picture at `source_path` to a new file in assets/emblems/ of `root`, as
// above. Failures, in the order of the checks:
//   "Selected emblem does not exist or cannot be read"
//   "Could not read emblem: {}"
//   "The selected emblem is empty"
//   "Emblem is larger than the 25 MB safety limit" (over 26,214,400 bytes)
//   the texts of `detect_image_format`
//   "The selected emblem is not a decodable image: {}"
//   "Emblem dimensions must not exceed 8,000 pixels per side"
//   the project path texts of `resolve_project_path`
//   "Could not create emblem folder: {}"
//   "Could not copy emblem into the project: {}"
Result<ImportedIdentityImage> import_project_identity_image(std::string_view root,
                                                            std::string_view source_path,
                                                            Fs& fs = real_fs());

}  // namespace vw::media
