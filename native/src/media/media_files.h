// Writing and removing the media library's files: a new original or thumbnail goes
// through its temporary sibling and a rename, and a removal happens only in the two
// media folders themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "project/paths.h"
#include "support/fs.h"
#include "support/result.h"

namespace vw::media {

// The largest image file that the library takes in, 250 MiB; a file of exactly this
// size passes. The reads of project files are held to it too: no file that the program
// brings into a project is larger.
inline constexpr std::uint64_t kMediaFileLimit = 262'144'000;

// The start of each failure's text; the reason follows.
struct MediaWriteTexts {
  std::string_view copy;       // creating or writing the temporary sibling
  std::string_view finish;     // renaming it over the target
  std::string_view unflushed;  // the file is in place, but its folder could not be flushed
};

// Writes `bytes` to `target`:
//  1. makes the target's folder and those above it, failing with the system's text
//     alone;
//  2. writes the temporary sibling "{name}.vellumwick-tmp", flushes it and renames it
//     over the target through `atomic_replace` (support/atomic_replace.h), whose steps
//     hold: [copy] + {} for the sibling, [finish] + {} for the rename (and for a
//     target that is a folder), [unflushed] + {} after it.
// A sibling whose write or rename failed is removed again, so no partial file stays.
Status write_media_file(Fs& fs, const project::ProjectPath& target, std::string_view bytes,
                        const MediaWriteTexts& texts);

// Which of the two media folders a path lies directly in.
enum class MediaFolder { kOriginals, kThumbnails };

// The file name of `path` when it names a file directly inside `folder`
// ("media/originals/x" or "media/thumbnails/x"), else nothing.
std::optional<std::string> name_in_media_folder(const project::ProjectPath& path,
                                                MediaFolder folder);

// Opens "media/originals" or "media/thumbnails" beneath the root without following any
// link (O_PATH). Absent (ENOENT, ENOTDIR, or a link in the way: ELOOP) gives nothing.
Result<std::optional<Fd>> open_media_folder(Fs& fs, int root_dir, MediaFolder folder);

}  // namespace vw::media
