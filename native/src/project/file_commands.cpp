// Bodies of the project file commands.
#include "project/file_commands.h"

#include <fcntl.h>

#include <algorithm>

#include "project/atomic_write.h"
#include "project/journal.h"
#include "project/paths.h"
#include "project/utf8.h"

namespace vw::project {
namespace {

Result<std::string> read_resolved(Fs& fs, const ProjectPath& path) {
  ASSIGN_OR_RETURN(Fd file, fs.open_at(Fs::kCwd, path.path, O_RDONLY));
  ASSIGN_OR_RETURN(std::string text, read_all(fs, file.get()));
  if (!is_valid_utf8(text)) return make_error("stream did not contain valid UTF-8");
  return text;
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
  ASSIGN_OR_RETURN(ProjectPath path, resolve_project_path(fs, root, relative_path));
  auto text = read_resolved(fs, path);
  if (!text.ok())
    return make_error("Project file '" + std::string(relative_path) +
                      "' not found or unreadable: " + text.error());
  return text;
}

Status write_project_file(std::string_view root, std::string_view relative_path,
                          std::string_view contents, Fs& fs) {
  ASSIGN_OR_RETURN(ProjectPath path, resolve_project_path(fs, root, relative_path));
  RETURN_IF_ERROR(replay_pending_journals(fs, root));
  return write_project_file_atomic(fs, path, contents);
}

Status delete_project_file(std::string_view root, std::string_view relative_path, Fs& fs) {
  ASSIGN_OR_RETURN(ProjectPath path, resolve_project_path(fs, root, relative_path));
  RETURN_IF_ERROR(replay_pending_journals(fs, root));
  auto removed = fs.unlink_at(Fs::kCwd, path.path);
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
                                  std::string_view scene_relative_path,
                                  std::string_view scene_json, Fs& fs) {
  ASSIGN_OR_RETURN(ProjectPath scene, resolve_project_path(fs, root, scene_relative_path));
  ASSIGN_OR_RETURN(ProjectPath project, resolve_project_path(fs, root, "project.json"));
  RETURN_IF_ERROR(replay_pending_journals(fs, root));
  RETURN_IF_ERROR(write_project_file_atomic(fs, scene, scene_json));
  return write_project_file_atomic(fs, project, project_json);
}

}  // namespace vw::project
