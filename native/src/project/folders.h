// Opening and creating folders inside a project, beneath the opened root, so that each
// folder is held by a descriptor once reached and none lies outside the project.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/fs.h"
#include "support/result.h"

namespace vw::project {

// Opens the folder `parts[0]`/…/`parts[count - 1]` beneath the open project root
// `root_dir` (O_RDONLY), creating every missing one. A folder that exists is reached
// with open_beneath, so a link inside the project that stays inside is followed and
// one that leads out is refused; a missing one is made with mkdir_at on its parent's
// descriptor and opened without following a link. A folder made at the same moment by
// someone else (EEXIST, then a folder found there) is no failure. A folder that is
// made is flushed into its parent, so that a file later made in it survives a power
// loss. Fails with the system's text alone.
Result<Fd> make_folders(Fs& fs, int root_dir, const std::vector<std::string>& parts,
                        std::size_t count);

// `parts[0]`/…/`parts[count - 1]` ("" for none).
std::string join_parts(const std::vector<std::string>& parts, std::size_t count);

// The sibling of `name` whose extension (after its last ".", a leading dot not counting)
// is replaced by `extension`; a name without one gains "." and `extension`.
std::string sibling_name(const std::string& name, const std::string& extension);

inline const std::string kTempExtension = "json.vellumwick-tmp";
inline const std::string kBackupExtension = "json.vellumwick-backup";

}  // namespace vw::project
