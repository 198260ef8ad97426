// Image ids and the names of the media library's files.
#pragma once

#include <string>
#include <string_view>

#include "support/result.h"

namespace vw::media {

inline constexpr std::string_view kOriginalsFolder = "media/originals";
inline constexpr std::string_view kThumbnailsFolder = "media/thumbnails";
// What a media file's temporary sibling adds to the name's extension.
inline constexpr std::string_view kTempSuffix = ".vellumwick-tmp";

// "img_" and a new random UUID as 32 lower-case hexadecimal digits.
Result<std::string> new_image_id();

// "media-{id}.{extension}": the stored original's file name.
std::string original_file_name(std::string_view id, std::string_view extension);
// "media/originals/{file_name}".
std::string original_relative_path(std::string_view file_name);
// "media/thumbnails/media-{id}.webp".
std::string thumbnail_relative_path(std::string_view id);

}  // namespace vw::media
