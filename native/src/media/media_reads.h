// The two reads through which the page gets a project file's bytes where it cannot use
// a file address: the raw bytes, or an image converted to PNG, both in base64.
#pragma once

#include <string>
#include <string_view>

#include "support/fs.h"
#include "support/result.h"

namespace vw::media {

// The file's bytes in base64 (standard alphabet, "=" padding), opened beneath the root
// without blocking, regular files only, at most 250 MiB. Failures: the project path
// texts; "Could not read project asset {relative_path}: {}" with the path as given.
Result<std::string> read_project_binary(std::string_view root, std::string_view relative_path,
                                        Fs& fs = real_fs());

// The image decoded (PNG, JPEG or WebP by its signature, under the decode limit) and
// encoded as PNG in its own layout and bit depth, in base64; nothing is written.
// Failures: the project path texts; "Could not read project image {}: {}"; "Could not
// decode project image {}: {}" with the decoder's reason; "Could not prepare project
// image for export: {}".
Result<std::string> read_project_image_png(std::string_view root, std::string_view relative_path,
                                           Fs& fs = real_fs());

}  // namespace vw::media
