// The snapshot copy: a walk of the source tree by folder descriptors, with the link and
// loop rules of the header.
#include "snapshots/tree_copy.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <string_view>

#include "project/folders.h"
#include "support/atomic_replace.h"

namespace vw::snapshots {
namespace {

constexpr std::string_view kSnapshotsName = "snapshots";
constexpr std::string_view kTempSuffix = ".vellumwick-tmp";
constexpr std::string_view kBackupSuffix = ".vellumwick-backup";
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY;
constexpr int kCreateNew = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;

// A failed replacement during a restore is reported as the system's text alone.
constexpr ReplaceTexts kBareTexts = {"", "", "", "", "", "", "", ""};

bool ends_with(std::string_view name, std::string_view suffix) {
  return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

bool left_behind_sibling(std::string_view name) {
  return ends_with(name, kTempSuffix) || ends_with(name, kBackupSuffix);
}

// Whether the canonical `path` is `folder` or lies below it.
bool beneath(const std::string& folder, const std::string& path) {
  if (folder == "/") return true;
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
          path[folder.size()] == '/');
}

std::string join(const std::string& folder, const std::string& name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

struct Identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const Identity&) const = default;
};

class Walk {
 public:
  Walk(Fs& fs, const TreeCopy& copy) : fs_(fs), copy_(copy) {}

  // Copies the open folder `source` (canonically at `canonical`, reached as `relative`
  // from the source folder) into `destination`.
  Status folder(const Fd& source, const std::string& canonical, const std::string& relative,
                const std::vector<std::string>& destination) {
    ASSIGN_OR_RETURN(FileStat self, fs_.stat_fd(source.get()));
    const Identity id{self.device, self.inode};
    // A folder already being copied further up: a link has led back into it.
    if (std::find(ancestors_.begin(), ancestors_.end(), id) != ancestors_.end()) return {};
    ASSIGN_OR_RETURN(Fd target, project::make_folders(fs_, copy_.destination_root, destination,
                                                      destination.size()));
    ancestors_.push_back(id);
    Status copied = entries(source.get(), canonical, relative, target.get(), destination);
    ancestors_.pop_back();
    RETURN_IF_ERROR(copied);
    // The names just made live in this folder: flush it, so they outlast a power cut.
    return fs_.fsync(target.get());
  }

 private:
  Status entries(int source, const std::string& canonical, const std::string& relative, int target,
                 const std::vector<std::string>& destination) {
    ASSIGN_OR_RETURN(std::vector<DirEntry> listed, fs_.list_dir(source));
    for (const DirEntry& entry : listed) {
      if (entry.name == kSnapshotsName) continue;
      const std::string path = relative.empty() ? entry.name : relative + "/" + entry.name;
      if (std::find(copy_.skipped.begin(), copy_.skipped.end(), path) != copy_.skipped.end())
        continue;
      FileKind kind;
      if (entry.kind) {
        kind = *entry.kind;
      } else {
        ASSIGN_OR_RETURN(auto st, fs_.stat_at(source, entry.name, /*follow=*/false));
        if (!st) continue;  // gone since it was listed
        kind = st->kind;
      }
      std::vector<std::string> child = destination;
      child.push_back(entry.name);
      if (kind == FileKind::kDirectory) {
        ASSIGN_OR_RETURN(Fd folder_fd, fs_.open_at(source, entry.name, kFolderFlags | O_NOFOLLOW));
        RETURN_IF_ERROR(folder(folder_fd, join(canonical, entry.name), path, child));
      } else if (kind == FileKind::kFile) {
        if (left_behind_sibling(entry.name)) continue;
        ASSIGN_OR_RETURN(Fd from, open_regular_for_read(fs_, source, entry.name, O_NOFOLLOW));
        RETURN_IF_ERROR(file(from, target, entry.name));
      } else if (kind == FileKind::kSymlink) {
        RETURN_IF_ERROR(link(join(canonical, entry.name), entry.name, path, target, child));
      }
      // Anything else (a FIFO, a socket, a device) is no part of a project.
    }
    return {};
  }

  // A link at `at` (its own path, not resolved): copied as what it leads to when that
  // stays beneath the source folder and out of the fenced ones.
  Status link(const std::string& at, const std::string& name, const std::string& path, int target,
              const std::vector<std::string>& destination) {
    auto resolved = fs_.realpath(at);
    if (!resolved.ok()) {
      const int error = resolved.os_error();
      // Dangling, or a chain of links that loops: nothing to copy.
      if (error == ENOENT || error == ENOTDIR || error == ELOOP) return {};
      return std::move(resolved).take_error();
    }
    const std::string& to = resolved.value();
    if (!beneath(copy_.source_path, to)) return {};
    for (const std::string& fenced : copy_.fenced)
      if (beneath(fenced, to)) return {};
    const std::string inner =
        to.size() == copy_.source_path.size()
            ? ""
            : to.substr(copy_.source_path == "/" ? 1 : copy_.source_path.size() + 1);
    ASSIGN_OR_RETURN(auto st,
                     fs_.stat_at(copy_.source_dir, inner.empty() ? "." : inner, /*follow=*/true));
    if (!st) return {};
    // Opened beneath the source folder, so a link swapped since it was resolved still
    // cannot lead out.
    if (st->kind == FileKind::kDirectory) {
      ASSIGN_OR_RETURN(Fd folder_fd, fs_.open_beneath(copy_.source_dir, inner, kFolderFlags));
      return folder(folder_fd, to, path, destination);
    }
    if (st->kind != FileKind::kFile || left_behind_sibling(name)) return {};
    ASSIGN_OR_RETURN(Fd from, open_regular_beneath(fs_, copy_.source_dir, inner));
    return file(from, target, name);
  }

  Status file(const Fd& from, int target, const std::string& name) {
    ASSIGN_OR_RETURN(FileStat st, fs_.stat_fd(from.get()));
    const mode_t mode = static_cast<mode_t>(st.mode & 0777);
    if (copy_.write == FileWrite::kReplaceAtomically) {
      ReplaceOptions options;
      options.temp_name = name + std::string(kTempSuffix);
      options.create_mode = mode;
      options.keep_mode = false;
      options.texts = kBareTexts;
      return atomic_replace(fs_, target, name,
                            DescriptorSource{from.get(), std::numeric_limits<std::uint64_t>::max()},
                            options);
    }
    ASSIGN_OR_RETURN(Fd to, fs_.open_at(target, name, kCreateNew, mode));
    RETURN_IF_ERROR(fs_.copy_fd(from.get(), to.get()));
    RETURN_IF_ERROR(fs_.fsync(to.get()));
    return fs_.close_fd(to);
  }

  Fs& fs_;
  const TreeCopy& copy_;
  std::vector<Identity> ancestors_;
};

}  // namespace

Status copy_project_tree(Fs& fs, const TreeCopy& copy,
                         const std::vector<std::string>& destination) {
  ASSIGN_OR_RETURN(Fd source, fs.open_beneath(copy.source_dir, "", kFolderFlags));
  return Walk(fs, copy).folder(source, copy.source_path, "", destination);
}

}  // namespace vw::snapshots
