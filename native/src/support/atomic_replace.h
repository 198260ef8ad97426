// The one atomic replacement of a file in an open folder: the new contents go to a
// temporary sibling, are flushed, and are renamed over the target. What differs between
// callers (sibling names, permission bits, overwrite or refuse, a backup name during the
// commit, the wording of each failure) is given as options.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "support/fs.h"
#include "support/result.h"

namespace vw {

// Bytes copied from an open descriptor, from its current offset to its end, in the
// kernel where it can (Fs::copy_fd), so that a large file is never held in memory. A
// source longer than `limit` bytes is refused.
struct DescriptorSource {
  int fd = -1;
  std::uint64_t limit = 0;
};

// The new contents: bytes in memory, or an open descriptor to copy from.
using ReplaceSource = std::variant<std::string_view, DescriptorSource>;

// The start of each failure's text; the reason follows it. The defaults suit a plain
// file; a caller with its own wording replaces the ones it needs.
struct ReplaceTexts {
  std::string_view clear_temp = "Could not clear temporary file: ";
  std::string_view create_temp = "Could not create temporary file: ";
  std::string_view write_temp = "Could not write temporary file: ";
  std::string_view clear_backup = "Could not clear backup: ";
  std::string_view preserve = "Could not preserve previous file: ";
  std::string_view replace = "Could not replace file: ";
  std::string_view remove_backup = "Saved, but could not remove backup: ";
  std::string_view flush_folder = "Saved, but could not flush the folder: ";
};

// A second name for the previous file while the new one is renamed over it.
struct ReplaceBackup {
  std::string name;
  // Where the backup has to be a copy rather than a link, the previous file is read
  // whole: a larger one is refused.
  std::uint64_t copy_limit = 0;
};

enum class ExistingTarget { kReplace, kRefuse };

struct ReplaceOptions {
  // The temporary sibling in the same folder.
  std::string temp_name;
  // Keeps the previous file linked under a backup name during the commit; absent: no
  // backup. Never used when an existing target is refused.
  std::optional<ReplaceBackup> backup;
  ExistingTarget existing = ExistingTarget::kReplace;
  // The file is created with `create_mode` (less the umask); with `keep_mode`, a
  // regular file that is replaced passes its permission bits on instead.
  mode_t create_mode = 0666;
  bool keep_mode = true;
  // Whether a failure to remove the backup after the commit is reported ([remove_backup])
  // or only attempted, for callers whose answer is the new contents being in place.
  bool report_backup_removal = true;
  ReplaceTexts texts;
};

// The reason given when the target, temporary or backup name is not one plain name.
inline constexpr std::string_view kNotAPlainName = "not a plain file name";

// Replaces `name` in the open folder `dir` with the contents of `source`. Steps, in
// order ("{}" is the system's text; each failure starts with its text from
// `options.texts`, named here in brackets):
//  1. `name`, the temporary and the backup name must each be one plain name (not
//     empty, ".", "..", nor holding "/" or NUL) and differ from one another, else
//     [replace] + kNotAPlainName; nothing is touched.
//  2. Look at `name`, links not followed: [replace] + {}. When existing targets are
//     refused, anything there fails with [replace] + the EEXIST text. A folder is never
//     replaced nor moved aside: [replace] + the EISDIR text.
//  3. Remove a temporary left by an earlier failure: [clear_temp].
//  4. Create the temporary, create-new and never through a link, and give it the
//     permission bits of the file it replaces where `keep_mode` says so:
//     [create_temp].
//  5. Write all of `source` and flush it to the disk: [write_temp]. A descriptor
//     source longer than its limit fails with [write_temp] + "larger than {limit}".
//  6. With a backup, when the target exists: remove a stale backup ([clear_backup]),
//     then give the target the backup name as a second name by a hard link
//     ([preserve]). Where the file system has no hard links or the file is at its
//     link limit (EPERM, EOPNOTSUPP/ENOTSUP, ENOSYS, EMLINK), the backup is instead a
//     copy: the target is read beneath `dir` (a regular file within the copy limit),
//     the copy is created create-new and never through a link, written and flushed
//     ([preserve] with the copy's reason; a partial copy is removed). Either way the
//     target stays in place, so no moment exists at which it is absent.
//  7. Rename the temporary to `name`. This is the commit point. When existing targets
//     are refused, the rename is renameat2 with RENAME_NOREPLACE, so a target made
//     since step 2 is never overwritten ([replace] + the EEXIST text). On failure the
//     target holds what it held; a backup is dropped; the reply is [replace] + {}.
//  8. Remove the backup: [remove_backup], unless its removal is not to be reported.
//  9. Flush the folder, so that the rename survives a power loss: [flush_folder].
// Invariants: the target holds either its previous or its new contents at every
// moment; a failure before step 7 leaves it unchanged, one after it reports that the
// new contents are in place (callers word those texts as "Saved, but ..."). No failure
// removes the temporary: the next replacement of the same name clears it in step 3,
// and a stale backup in step 6. After a success neither sibling is left.
Status atomic_replace(Fs& fs, int dir, const std::string& name, const ReplaceSource& source,
                      const ReplaceOptions& options);

}  // namespace vw
