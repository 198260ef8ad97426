// The atlas's two commands on map image files: the import of a picked picture into
// assets/maps/ under a new name, and the check that a map's picture is there and whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/fs.h"
#include "support/result.h"

namespace vw::atlas {

struct ImportedAtlasMap {
  std::string relative_path;      // "assets/maps/map-{id}.{ext}"
  std::string original_filename;  // the picked file's last component
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint64_t byte_size = 0;  // the bytes copied
};

// Keys in this order: relativePath, originalFilename, width, height, byteSize.
void to_json(nlohmann::ordered_json& out, const ImportedAtlasMap& map);

// The largest map image, 100 MiB; a file of exactly this size passes.
inline constexpr std::uint64_t kMapFileLimit = 104'857'600;

// Copies the picture at `source_path` to a new file in assets/maps/ of `root`, through
// the steps of `import_single_file`; {ext} is "png", "jpg" or "webp" by the content.
// Nothing is written before every check has passed. Failures, in order:
//   "Selected map image does not exist or cannot be read"
//   "Could not read map image: {}"
//   "The selected map image is empty"
//   "Map image is larger than the 100 MB safety limit" (over kMapFileLimit)
//   the texts of `detect_image_format`
//   "The selected file is not a decodable image: {}"
//   "Map dimensions must be between 1 and 16,000 pixels per side"
//   the project path texts of `resolve_project_path`
//   "Could not create map asset folder: {}"
//   "Could not copy map into the project: {}"
Result<ImportedAtlasMap> import_atlas_map(std::string_view root, std::string_view source_path,
                                          Fs& fs = real_fs());

// Whether the map picture at `relative_path` is usable; writes nothing:
//   "missing" when no regular file is there (nothing, a folder, a FIFO; a link is
//     followed only inside the project);
//   "ok" when it decodes whole under kDecodeLimit;
//   "corrupt" otherwise: empty, another format, damaged, or larger than kMapFileLimit
//     (no import brings in such a file, and it is refused without being read).
// Failures: the project path texts; "Could not read map image: {}".
Result<std::string> inspect_atlas_map(std::string_view root, std::string_view relative_path,
                                      Fs& fs = real_fs());

}  // namespace vw::atlas
