// Removing an image's files and comparing the media index with the files on disk.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "media/records.h"
#include "support/fs.h"
#include "support/result.h"

namespace vw::media {

// Removes `asset`'s original, then its thumbnail when it names one; a file that is not
// there is skipped. Each path is resolved first (its texts unchanged; for the
// thumbnail after the original is gone) and must name a file directly inside
// media/originals (the original) or media/thumbnails (the thumbnail), reached without
// following a link: else "Not a media library file: {path}", so that a damaged or
// crafted record can never remove a record file. A failed removal (a folder in the
// file's place included) gives the system's text alone and leaves what follows.
Status delete_project_media(std::string_view root, const MediaAsset& asset, Fs& fs = real_fs());

// Every record's `relativePath` with each "\" turned into "/".
std::set<std::string> indexed_media_paths(const std::vector<MediaAsset>& assets);

// For each record in order: its id in `missingOriginals` when nothing can be found at
// its `relativePath` (a folder counts as found), and in `missingThumbnails` when it
// names a thumbnail that cannot be found; then "media/originals/{name}" in
// `unindexedFiles` for each regular file (links followed) directly in media/originals
// that no record's path names, in the order the folder lists. Only metadata is read.
// Failures: the path texts of any record (ending the whole inspection); the system's
// text alone when media/originals cannot be listed. No media/originals folder gives
// an empty `unindexedFiles`.
Result<MediaInspection> inspect_project_media(std::string_view root,
                                              const std::vector<MediaAsset>& assets,
                                              Fs& fs = real_fs());

}  // namespace vw::media
