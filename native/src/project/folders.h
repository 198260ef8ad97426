// Opening and creating folders inside a project, one component at a time from the
// canonical root, so that each folder is held by a descriptor once reached.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/fs.h"
#include "support/result.h"

namespace vw::project {

// Opens the folder `root`/`parts[0]`/…/`parts[count - 1]`, creating every missing one.
// A folder that is made is flushed into its parent, so that a file later made in it
// survives a power loss. Fails with the system's text alone.
Result<Fd> make_folders(Fs& fs, const std::string& root, const std::vector<std::string>& parts,
                        std::size_t count);

// The sibling of `name` whose extension (after its last ".", a leading dot not counting)
// is replaced by `extension`; a name without one gains "." and `extension`.
std::string sibling_name(const std::string& name, const std::string& extension);

inline const std::string kTempExtension = "json.vellumwick-tmp";
inline const std::string kBackupExtension = "json.vellumwick-backup";

}  // namespace vw::project
