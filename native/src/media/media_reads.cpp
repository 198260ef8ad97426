// Bodies of the two project file reads.
#include "media/media_reads.h"

#include "media/image.h"
#include "media/media_files.h"
#include "project/paths.h"
#include "support/base64.h"

namespace vw::media {
namespace {

// Reads a project file within the size limit and returns it as base64, either unchanged or after
// decoding it and encoding it again as PNG. Both public reads go through this helper and pass the
// opening words of their own failure text. Path errors leave it as they are, while open and read
// errors get those words and the path in front.
Result<std::string> read_bytes(Fs& fs, std::string_view root, std::string_view relative_path,
                               std::string_view failure) {
  ASSIGN_OR_RETURN(project::ProjectPath path,
                   project::resolve_project_path(fs, root, relative_path));
  // The lambda gathers the open and the read into one result, so that a failure of either gets the
  // same prefix below.
  auto bytes = [&]() -> Result<std::string> {
    ASSIGN_OR_RETURN(Fd file, open_regular_beneath(fs, path.dir(), path.relative()));
    return read_bounded(fs, file.get(), kMediaFileLimit);
  }();
  if (!bytes.ok())
    return make_error(std::string(failure) + std::string(relative_path) + ": " + bytes.error());
  return bytes;
}

}  // namespace

Result<std::string> read_project_binary(std::string_view root, std::string_view relative_path,
                                        Fs& fs) {
  ASSIGN_OR_RETURN(std::string bytes,
                   read_bytes(fs, root, relative_path, "Could not read project asset "));
  // Base64 turns each 3 bytes into 4 characters, so a file at the limit of 262,144,000 bytes
  // becomes 349,525,336 characters.
  return base64_encode(bytes);
}

Result<std::string> read_project_image_png(std::string_view root, std::string_view relative_path,
                                           Fs& fs) {
  ASSIGN_OR_RETURN(std::string bytes,
                   read_bytes(fs, root, relative_path, "Could not read project image "));
  // The whole image is held as pixels between the two codecs, so the PNG can be far larger than
  // the file it came from.
  auto image = decode_image(bytes);
  if (!image.ok())
    return make_error("Could not decode project image " + std::string(relative_path) + ": " +
                      image.error());
  auto png = encode_png(image.value());
  if (!png.ok()) return make_error("Could not prepare project image for export: " + png.error());
  return base64_encode(png.value());
}

}  // namespace vw::media
