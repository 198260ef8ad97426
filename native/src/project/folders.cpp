// Folder creation and sibling names.
#include "project/folders.h"

#include <fcntl.h>

namespace vw::project {

Result<Fd> make_folders(Fs& fs, const std::string& root, const std::vector<std::string>& parts,
                        std::size_t count) {
  ASSIGN_OR_RETURN(Fd dir, fs.open_at(Fs::kCwd, root, O_RDONLY | O_DIRECTORY));
  for (std::size_t i = 0; i < count; ++i) {
    ASSIGN_OR_RETURN(auto st, fs.stat_at(dir.get(), parts[i], /*follow=*/true));
    if (!st) {
      RETURN_IF_ERROR(fs.mkdir_at(dir.get(), parts[i], 0777));
      // The new folder's name lives in its parent: flush the parent.
      RETURN_IF_ERROR(fs.fsync(dir.get()));
    }
    ASSIGN_OR_RETURN(Fd next, fs.open_at(dir.get(), parts[i], O_RDONLY | O_DIRECTORY));
    dir = std::move(next);
  }
  return dir;
}

std::string sibling_name(const std::string& name, const std::string& extension) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name + "." + extension;
  return name.substr(0, dot + 1) + extension;
}

}  // namespace vw::project
