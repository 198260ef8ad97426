// Bodies of the project file commands.
#include "project/file_commands.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "project/atomic_write.h"
#include "project/folders.h"
#include "project/journal.h"
#include "project/paths.h"
#include "support/utf8.h"

namespace vw::project {
namespace {

Result<std::string> read_text(Fs& fs, const Fd& file) {
  ASSIGN_OR_RETURN(std::string text, read_bounded(fs, file.get(), kRecordSizeLimit));
  if (!is_valid_utf8(text)) return make_error("stream did not contain valid UTF-8");
  return text;
}

// Removes the name at `path` in its parent folder, reached beneath the root; nothing
// there (the parent missing too) is no failure.
Status remove_resolved(Fs& fs, const ProjectPath& path) {
  if (path.is_root()) return system_error(EISDIR);
  auto parent = fs.open_beneath(path.dir(), join_parts(path.parts, path.parts.size() - 1),
                                O_PATH | O_DIRECTORY);
  if (!parent.ok() && (parent.os_error() == ENOENT || parent.os_error() == ENOTDIR)) return {};
  if (!parent.ok()) return std::move(parent).take_error();
  auto removed = fs.unlink_at(parent.value().get(), path.parts.back());
  if (!removed.ok()) return std::move(removed).take_error();
  return {};
}

// Walks the folder `dir` (reached as `prefix`), adding its files to `out`. Links to
// folders are not walked, so the walk stays inside the project and cannot loop.
Status walk(Fs& fs, int dir, const std::string& prefix, std::vector<std::string>& out) {
  ASSIGN_OR_RETURN(std::vector<DirEntry> entries, fs.list_dir(dir));
  for (const DirEntry& entry : entries) {
    FileKind kind;
    if (entry.kind) {
      kind = *entry.kind;
    } else {
      ASSIGN_OR_RETURN(auto st, fs.stat_at(dir, entry.name, /*follow=*/false));
      if (!st) continue;  // gone since it was listed
      kind = st->kind;
    }
    std::string shown = lossy_utf8(entry.name);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    if (kind == FileKind::kDirectory) {
      ASSIGN_OR_RETURN(Fd sub, fs.open_at(dir, entry.name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
      RETURN_IF_ERROR(walk(fs, sub.get(), prefix + shown + "/", out));
    } else if (kind == FileKind::kFile) {
      out.push_back(prefix + shown);
    } else if (kind == FileKind::kSymlink) {
      // A link that dangles or loops is left out, as a broken link is.
      auto target = fs.stat_at(dir, entry.name, /*follow=*/true);
      if (target.ok() && target.value() && target.value()->kind == FileKind::kFile)
        out.push_back(prefix + shown);
    }
  }
  return {};
}

}  // namespace

Result<std::string> read_project_file(std::string_view root, std::string_view relative_path,
                                      Fs& fs) {
  // A long novel opens with thousands of reads: the common case opens the root and
  // the file and nothing more. A file that will not open that way is opened again
  // the careful way, so that what went wrong is named as the path rules name it.
  Result<Fd> file = system_error(ENOENT);
  if (auto quick = project_path_for_read(fs, root, relative_path); quick.ok())
    file = open_regular_beneath(fs, quick.value().dir(), quick.value().relative());
  if (!file.ok()) {
    ASSIGN_OR_RETURN(ProjectPath path, resolve_project_path(fs, root, relative_path));
    file = open_regular_beneath(fs, path.dir(), path.relative());
  }
  auto text =
      file.ok() ? read_text(fs, file.value()) : Result<std::string>(std::move(file).take_error());
  if (!text.ok())
    return make_error("Project file '" + std::string(relative_path) +
                      "' not found or unreadable: " + text.error());
  return text;
}

Status write_project_file(std::string_view root, std::string_view relative_path,
                          std::string_view contents, Fs& fs) {
  ASSIGN_OR_RETURN(ProjectRoot project, open_project_root(fs, root));
  ASSIGN_OR_RETURN(ProjectPath path, resolve_project_path(fs, project, relative_path));
  ASSIGN_OR_RETURN(ReplayReport pending, replay_pending_journals(fs, project));
  RETURN_IF_ERROR(refuse_blocked(pending, path));
  return write_project_file_atomic(fs, path, contents);
}

Status delete_project_file(std::string_view root, std::string_view relative_path, Fs& fs) {
  ASSIGN_OR_RETURN(ProjectRoot project, open_project_root(fs, root));
  ASSIGN_OR_RETURN(ProjectPath path, resolve_project_path(fs, project, relative_path));
  ASSIGN_OR_RETURN(ReplayReport pending, replay_pending_journals(fs, project));
  RETURN_IF_ERROR(refuse_blocked(pending, path));
  auto removed = remove_resolved(fs, path);
  if (!removed.ok()) return make_error("Could not delete project file: " + removed.error());
  return {};
}

Result<std::vector<std::string>> list_project_files(std::string_view root, Fs& fs) {
  ASSIGN_OR_RETURN(std::string canonical, validate_project_root(fs, root));
  ASSIGN_OR_RETURN(Fd dir, fs.open_at(Fs::kCwd, canonical, O_RDONLY | O_DIRECTORY));
  std::vector<std::string> files;
  RETURN_IF_ERROR(walk(fs, dir.get(), "", files));
  std::sort(files.begin(), files.end());
  return files;
}

Status atomic_write_project_files(std::string_view root, std::string_view project_json,
                                  std::string_view scene_relative_path, std::string_view scene_json,
                                  Fs& fs) {
  ASSIGN_OR_RETURN(ProjectRoot folder, open_project_root(fs, root));
  ASSIGN_OR_RETURN(ProjectPath scene, resolve_project_path(fs, folder, scene_relative_path));
  ASSIGN_OR_RETURN(ProjectPath project, resolve_project_path(fs, folder, "project.json"));
  ASSIGN_OR_RETURN(ReplayReport pending, replay_pending_journals(fs, folder));
  RETURN_IF_ERROR(refuse_blocked(pending, scene));
  RETURN_IF_ERROR(refuse_blocked(pending, project));
  RETURN_IF_ERROR(write_project_file_atomic(fs, scene, scene_json));
  return write_project_file_atomic(fs, project, project_json);
}

}  // namespace vw::project
