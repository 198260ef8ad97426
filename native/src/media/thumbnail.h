// The thumbnail of a library image: a lossless WebP of the decoded original scaled
// into the 500 × 500 box, and the command that rebuilds it from the stored original.
#pragma once

#include <string>
#include <string_view>

#include "media/image.h"
#include "media/records.h"
#include "project/paths.h"
#include "support/fs.h"
#include "support/result.h"

namespace vw::media {

// Writes media/thumbnails/media-{id}.webp from `image` and gives that relative path.
// Steps, the first failure ending it: the path resolved (its texts unchanged); the
// folder made (the system's text alone); the image scaled by `fit_into_box` and
// `scale_to_8bit` and encoded as lossless WebP ("Could not create thumbnail: {}" with
// the encoder's reason); the temporary sibling media-{id}.webp.vellumwick-tmp written
// ("Could not create thumbnail: {}") and renamed over the thumbnail ("Could not finish
// thumbnail: {}"), as `write_media_file` does.
Result<std::string> write_media_thumbnail(Fs& fs, const project::ProjectRoot& root,
                                          std::string_view id, const DecodedImage& image);

// Rebuilds the thumbnail of `asset` from its original and gives the record back with
// `thumbnailPath` set and `updatedAt` now, every other key as given. Failures, in
// order: the path texts for `relativePath`; "Could not read original: {}" (absent, not
// a regular file, unreadable, or larger than 250 MiB); "Corrupt image: {}" with the
// decoder's reason; the texts of `write_media_thumbnail`.
Result<MediaAsset> regenerate_project_thumbnail(std::string_view root, const MediaAsset& asset,
                                                Fs& fs = real_fs());

}  // namespace vw::media
