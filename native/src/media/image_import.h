// Bringing a picked image file into the media library: a new image, or new content
// under an existing image's id. Both copy the file byte for byte to
// media/originals/media-{id}.{ext} through its temporary sibling, make the thumbnail,
// and answer the image's `MediaAsset`.
#pragma once

#include <string_view>
#include <vector>

#include "media/records.h"
#include "support/fs.h"
#include "support/result.h"

namespace vw::media {

// Imports the image at `source_path` into the project `root`. Failures, in order:
//   "Selected image does not exist" (not an absolute path of a regular file, links
//     followed; a FIFO or device is refused here, never opened)
//   "Could not read image: {}"
//   "Image is larger than the 250 MB safety limit" (over 262,144,000 bytes, judged by
//     the file's size before it is read)
//   "The selected image is empty"
//   the texts of `detect_image_format`
//   "DUPLICATE:{id}", the first entry of `existing` whose `contentHash` is the SHA-256
//     of the file, before anything is decoded or written
//   "Corrupt image: {}" with the decoder's reason
//   the project path texts
//   the system's text alone when media/originals cannot be made
//   "Could not copy image: {}", "Could not finish image import: {}"
//   "Image imported, but could not flush its folder: {}" (the original is in place)
// A thumbnail that cannot be made leaves `thumbnailPath` out and fails nothing.
Result<MediaAsset> import_project_image(std::string_view root, std::string_view source_path,
                                        const std::vector<ExistingHash>& existing,
                                        Fs& fs = real_fs());

// Puts the image at `source_path` in place of `asset`'s original, under
// media-{asset.id}.{ext} with the new content's extension; no duplicate check. The
// result keeps `schemaVersion`, `id`, `kind`, the five texts, `tags` and `importedAt`
// and renews every other key. Failures, in order: "Selected replacement does not
// exist", "Could not read replacement: {}", "Image is larger than the 250 MB safety
// limit", "The selected replacement is empty", the texts of `detect_image_format`,
// "Corrupt image: {}", the project path texts, the system's text alone for the
// folder, "Could not copy replacement: {}", "Could not finish replacement: {}",
// "Replacement written, but could not flush its folder: {}", then the path texts of
// the old `relativePath` (the new original is already in place). The old original is
// removed when it is another file directly inside media/originals (no link followed);
// a record that names anything else never makes this remove it. A failed removal and
// a failed thumbnail are dropped; without a thumbnail, `thumbnailPath` is left out.
Result<MediaAsset> replace_project_image(std::string_view root, const MediaAsset& asset,
                                         std::string_view source_path, Fs& fs = real_fs());

}  // namespace vw::media
