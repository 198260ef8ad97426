// Image ids and media file names.
#include "media/names.h"

#include "support/random_id.h"

namespace vw::media {

// Builds image ids and, from an id, the file names and project-relative paths of the original and
// its thumbnail; only the id can fail, the rest is plain joining of text without checks.
Result<std::string> new_image_id() {
  ASSIGN_OR_RETURN(std::string hex, random_uuid_hex());
  return "img_" + hex;
}

std::string original_file_name(std::string_view id, std::string_view extension) {
  return "media-" + std::string(id) + "." + std::string(extension);
}

std::string original_relative_path(std::string_view file_name) {
  return std::string(kOriginalsFolder) + "/" + std::string(file_name);
}

std::string thumbnail_relative_path(std::string_view id) {
  return std::string(kThumbnailsFolder) + "/media-" + std::string(id) + ".webp";
}

}  // namespace vw::media
