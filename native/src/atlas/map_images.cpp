// The map import's rules and result record, run through the shared single-file import,
// and the inspection of a stored map picture.
#include "atlas/map_images.h"

#include <cerrno>

#include "media/image.h"
#include "media/single_file_import.h"
#include "project/paths.h"

namespace vw::atlas {
namespace {

constexpr media::ImportRules kMapRules{
    .not_found = "Selected map image does not exist or cannot be read",
    .read_failed = "Could not read map image: ",
    .empty = "The selected map image is empty",
    .max_bytes = kMapFileLimit,
    .too_large = "Map image is larger than the 100 MB safety limit",
    .content =
        media::ImageRule{
            .decode_failed = "The selected file is not a decodable image: ",
            .min_side = 1,
            .max_side = 16'000,
            .bad_dimensions = "Map dimensions must be between 1 and 16,000 pixels per side",
        },
    .name_prefix = "map-",
    .folder = "assets/maps",
    .folder_failed = "Could not create map asset folder: ",
    .copy_failed = "Could not copy map into the project: ",
};

constexpr std::string_view kReadFailed = "Could not read map image: ";

// Whether an open's failure means that no regular file is at the path.
bool names_no_file(const Result<Fd>& opened) {
  const int code = opened.os_error();
  return code == ENOENT || code == ENOTDIR || code == EISDIR ||
         (code == 0 && opened.error() == kNotRegularFile);
}

}  // namespace

void to_json(nlohmann::ordered_json& out, const ImportedAtlasMap& map) {
  out = nlohmann::ordered_json::object();
  out["relativePath"] = map.relative_path;
  out["originalFilename"] = map.original_filename;
  out["width"] = map.width;
  out["height"] = map.height;
  out["byteSize"] = map.byte_size;
}

Result<ImportedAtlasMap> import_atlas_map(std::string_view root, std::string_view source_path,
                                          Fs& fs) {
  ASSIGN_OR_RETURN(media::ImportedCopy copy,
                   media::import_single_file(fs, root, source_path, kMapRules));
  return ImportedAtlasMap{std::move(copy.relative_path), std::move(copy.original_filename),
                          copy.width, copy.height, copy.byte_size};
}

Result<std::string> inspect_atlas_map(std::string_view root, std::string_view relative_path,
                                      Fs& fs) {
  ASSIGN_OR_RETURN(project::ProjectPath path,
                   project::resolve_project_path(fs, root, relative_path));
  // Opened without blocking and checked on the descriptor: a FIFO put in the map's
  // place is "missing" at once, never waited on.
  auto opened = open_regular_beneath(fs, path.dir(), path.relative());
  if (!opened.ok()) {
    if (names_no_file(opened)) return std::string("missing");
    return make_error(std::string(kReadFailed) + opened.error());
  }
  auto bytes = read_bounded(fs, opened.value().get(), kMapFileLimit);
  if (!bytes.ok()) {
    // The bound's own refusal carries no errno: too big to be a map.
    if (bytes.os_error() == 0) return std::string("corrupt");
    return make_error(std::string(kReadFailed) + bytes.error());
  }
  return std::string(media::decode_image(bytes.value()).ok() ? "ok" : "corrupt");
}

}  // namespace vw::atlas
