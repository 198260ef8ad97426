// The one routine through which project records are replaced on disk.
#pragma once

#include <string_view>

#include "project/paths.h"
#include "support/fs.h"
#include "support/result.h"

namespace vw::project {

// Replaces the file at `target` with exactly `contents`, creating missing folders.
// The temporary sibling is the name with its extension replaced by
// "json.vellumwick-tmp", the backup sibling the same with "json.vellumwick-backup".
// Steps, in order ("{}" is the system's text):
//  1. The project folder itself is never replaced: "Project file has no parent
//     directory".
//  2. Open the parent folder beneath the opened root, creating missing ones (the
//     descriptor is kept for every later step): "Could not create project
//     directory: {}". A target that is a folder is refused before anything is written:
//     "Could not replace project file: {EISDIR text}"; a folder is never moved aside.
//  3. Remove a temporary sibling left by an earlier failure: "Could not clear
//     temporary file: {}".
//  4. Create the temporary sibling, create-new and never through a link, with the
//     permission bits of the file it replaces: "Could not create temporary file: {}".
//  5. Write all of `contents` and flush it to the disk: "Could not write temporary
//     file: {}".
//  6. If the target exists: remove a stale backup sibling ("Could not clear backup:
//     {}"), then give the target a second name, the backup sibling, by a hard link
//     ("Could not preserve previous project file: {}"). Where the file system has no
//     hard links or the file is at its link limit (the link fails with EPERM,
//     EOPNOTSUPP/ENOTSUP, ENOSYS or EMLINK), the backup sibling is instead a copy:
//     the target is read (a regular file within kRecordSizeLimit), the copy created create-new and never through a link,
//     written and flushed ("Could not preserve previous project file: {}" with the
//     copy's reason; a partial copy is removed). Either way the target stays in
//     place, so no moment exists at which it is absent.
//  7. Rename the temporary over the target. This is the commit point. On failure the
//     target still holds its previous contents; the backup sibling is dropped and the
//     reply is "Could not replace project file: {}".
//  8. Remove the backup sibling: "Saved, but could not remove backup: {}".
//  9. Flush the folder, so that the rename survives a power loss: "Saved, but could
//     not flush the project folder: {}" (the new contents are in place).
// Invariants: the target holds either its previous or its new contents at every
// moment; failures before step 7 leave it unchanged, failures after it report that
// the save happened. No failure removes the temporary sibling: the next replacement
// of the same file clears it in step 3, and a stale backup in step 6.
Status write_project_file_atomic(Fs& fs, const ProjectPath& target, std::string_view contents);

}  // namespace vw::project
