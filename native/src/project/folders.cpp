// Folder creation and sibling names.
#include "project/folders.h"

#include <fcntl.h>

#include <cerrno>

namespace vw::project {

std::string join_parts(const std::vector<std::string>& parts, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  return out;
}

Result<Fd> make_folders(Fs& fs, int root_dir, const std::vector<std::string>& parts,
                        std::size_t count) {
  constexpr int kFolder = O_RDONLY | O_DIRECTORY;
  ASSIGN_OR_RETURN(Fd dir, fs.open_beneath(root_dir, "", kFolder));
  std::size_t i = 0;
  // The folders that exist, reached from the root as one path each time, so that a
  // link between two of them may lead anywhere inside the project.
  for (; i < count; ++i) {
    auto next = fs.open_beneath(root_dir, join_parts(parts, i + 1), kFolder);
    if (!next.ok() && next.os_error() == ENOENT) break;
    if (!next.ok()) return std::move(next).take_error();
    dir = std::move(next).value();
  }
  // The missing ones, each made in the folder just held and never through a link.
  for (; i < count; ++i) {
    Status made = fs.mkdir_at(dir.get(), parts[i], 0777);
    if (!made.ok() && made.os_error() != EEXIST) return std::move(made).take_error();
    // The new folder's name lives in its parent: flush the parent.
    if (made.ok()) RETURN_IF_ERROR(fs.fsync(dir.get()));
    ASSIGN_OR_RETURN(Fd next, fs.open_at(dir.get(), parts[i], kFolder | O_NOFOLLOW));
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
