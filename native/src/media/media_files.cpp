// Media file writes through the shared atomic replacement, and the folder rule of
// removals.
#include "media/media_files.h"

#include <fcntl.h>

#include <cerrno>

#include "media/names.h"
#include "project/folders.h"
#include "support/atomic_replace.h"

namespace vw::media {

// Writes a media file by way of a temporary sibling, and supplies the two checks that a removal
// relies on. A write makes the parent folders, hands the bytes to `atomic_replace` with the
// caller's failure texts, and clears the sibling away if that fails. For a removal,
// `name_in_media_folder` judges the resolved path by its parts alone, while `open_media_folder`
// walks the real folders and yields the handle to act on.
Status write_media_file(Fs& fs, const project::ProjectPath& target, std::string_view bytes,
                        const MediaWriteTexts& texts) {
  // Must come before the lines below, which need at least one part in `target.parts`.
  if (target.is_root()) return make_error(std::string(texts.finish) + std::string(kNotAPlainName));
  // The last part is the file's own name, so it is left out: for media/originals/a.png only the
  // two folders are made.
  ASSIGN_OR_RETURN(Fd folder,
                   project::make_folders(fs, target.dir(), target.parts, target.parts.size() - 1));
  const std::string& name = target.parts.back();
  ReplaceOptions options;
  options.temp_name = name + std::string(kTempSuffix);
  options.texts.clear_temp = texts.copy;
  options.texts.create_temp = texts.copy;
  options.texts.write_temp = texts.copy;
  options.texts.replace = texts.finish;
  options.texts.flush_folder = texts.unflushed;
  Status written = atomic_replace(fs, folder.get(), name, bytes, options);
  if (!written.ok()) {
    // Also runs when only the folder flush failed; the sibling has then already been renamed, and
    // this removal finds nothing.
    ignore_failure(fs.unlink_at(folder.get(), options.temp_name),
                   "a partial or unrenamed sibling holds nothing the user can use; the "
                   "write's own failure is what the user is told");
  }
  return written;
}

std::optional<std::string> name_in_media_folder(const project::ProjectPath& path,
                                                MediaFolder folder) {
  const std::string_view sub = folder == MediaFolder::kOriginals ? "originals" : "thumbnails";
  // The count is tested first, so the indexing stays in range. A deeper path such as
  // media/originals/sub/a.png has four parts and is refused.
  if (path.parts.size() != 3 || path.parts[0] != "media" || path.parts[1] != sub)
    return std::nullopt;
  return path.parts[2];
}

Result<std::optional<Fd>> open_media_folder(Fs& fs, int root_dir, MediaFolder folder) {
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW;
  // Opened one level at a time because O_NOFOLLOW guards only the last component: opening
  // "media/originals" in one call would follow a link at "media".
  auto media = fs.open_at(root_dir, "media", kFlags);
  auto absent = [](int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; };
  if (!media.ok() && absent(media.os_error())) return std::optional<Fd>();
  if (!media.ok()) return std::move(media).take_error();
  auto sub = fs.open_at(media.value().get(),
                        folder == MediaFolder::kOriginals ? "originals" : "thumbnails", kFlags);
  if (!sub.ok() && absent(sub.os_error())) return std::optional<Fd>();
  if (!sub.ok()) return std::move(sub).take_error();
  return std::optional<Fd>(std::move(sub).value());
}

}  // namespace vw::media
