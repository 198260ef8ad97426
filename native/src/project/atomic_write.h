// The one routine through which project records are replaced on disk.
#pragma once

#include <string_view>

#include "project/paths.h"
#include "support/fs.h"
#include "support/result.h"

namespace vw::project {

// Replaces the file at `target` with exactly `contents`, creating missing folders.
// Steps, in order ("{}" is the system's text):
//  1. The project folder itself is never replaced: "Project file has no parent
//     directory".
//  2. Open the parent folder beneath the opened root, creating missing ones (the
//     descriptor is kept for every later step): "Could not create project directory:
//     {}".
//  3. `atomic_replace` (support/atomic_replace.h) in that folder, whose numbered steps
//     and invariants hold here, with the project's policy: the temporary sibling is the
//     name with its extension replaced by "json.vellumwick-tmp", the backup sibling the
//     same with "json.vellumwick-backup" and is kept during the commit (a copy of it is
//     read within kRecordSizeLimit); a replaced file keeps its permission bits, a new
//     one gets 0666 less the umask. Its texts: "Could not replace project file: {}"
//     (looking at the target, a target that is a folder, the rename), "Could not clear
//     temporary file: {}", "Could not create temporary file: {}", "Could not write
//     temporary file: {}", "Could not clear backup: {}", "Could not preserve previous
//     project file: {}", and after the commit "Saved, but could not remove backup: {}"
//     and "Saved, but could not flush the project folder: {}".
Status write_project_file_atomic(Fs& fs, const ProjectPath& target, std::string_view contents);

}  // namespace vw::project
