// Bodies of the folder-layout commands.
#include "project/setup_commands.h"

#include <string>

#include "project/atomic_write.h"
#include "project/folders.h"
#include "project/paths.h"
#include "support/atomic_replace.h"

namespace vw::project {
namespace {

// Whether `relative_path` exists in `root`, links followed.
Result<bool> exists(Fs& fs, const ProjectPath& path) {
  // Three outcomes come out of one call: a failed look is passed on as an error and never taken
  // for absence, an empty value means nothing is there, and a value means something is, of
  // whatever kind. A folder named project.json therefore counts as present too.
  ASSIGN_OR_RETURN(auto st, fs.stat_at(Fs::kCwd, path.path, /*follow=*/true));
  return st.has_value();
}

// Stops at the first folder that fails and leaves those already made in place. `failure_prefix`
// goes only before the reasons of make_folders; a folder whose path is refused gives the path
// rule's own text.
Status create_standard_folders(Fs& fs, const ProjectRoot& root, const char* failure_prefix) {
  for (std::string_view folder : kStandardFolders) {
    // Resolved inside the loop, so the link check sees the disk as the earlier rounds left it.
    // "media/originals" becomes the parts "media" and "originals", and the count of 2 passed below
    // has both levels made.
    ASSIGN_OR_RETURN(ProjectPath path, resolve_project_path(fs, root, folder));
    auto made = make_folders(fs, path.dir(), path.parts, path.parts.size());
    if (!made.ok()) return make_error(failure_prefix + made.error());
  }
  return {};
}

Error backup_failure(const std::string& reason) {
  return make_error("Could not back up the existing layout file: " + reason);
}

// Copies `source` to `target` in the folder `dir` (the source's own) by the shared
// atomic replacement (a layout file is a record, read whole within the record limit).
// Its reasons pass on unprefixed: the caller words the failure.
Status copy_through_temp(Fs& fs, const ProjectPath& source, int dir, const std::string& target) {
  ASSIGN_OR_RETURN(Fd in, open_regular_beneath(fs, source.dir(), source.relative()));
  ASSIGN_OR_RETURN(std::string bytes, read_bounded(fs, in.get(), kRecordSizeLimit));
  ReplaceOptions options;
  // The temporary file sits beside the target because a rename cannot cross file systems.
  options.temp_name = sibling_name(target, kTempExtension);
  options.texts = {"", "", "", "", "", "", "", ""};
  return atomic_replace(fs, dir, target, std::string_view(bytes), options);
}

}  // namespace

// The look for project.json comes before the first folder is made, so a refused folder gains
// nothing. Other content does not matter: a folder with files but no project.json is accepted.
Status ensure_new_project(std::string_view root, Fs& fs) {
  ASSIGN_OR_RETURN(ProjectRoot project, open_project_root(fs, root));
  ASSIGN_OR_RETURN(ProjectPath manifest, resolve_project_path(fs, project, "project.json"));
  auto present = exists(fs, manifest);
  if (!present.ok()) return make_error("Project folder is not writable: " + present.error());
  if (present.value()) return make_error("The selected folder already contains a project");
  return create_standard_folders(fs, project, "Project folder is not writable: ");
}

// Leaves the layout file alone; backup_layout_for_migration makes the folder it needs itself, so
// neither call depends on the other having run.
Status prepare_migration(std::string_view root, Fs& fs) {
  ASSIGN_OR_RETURN(ProjectRoot project, open_project_root(fs, root));
  return create_standard_folders(fs, project, "Failed migration: ");
}

Result<bool> backup_layout_for_migration(std::string_view root, Fs& fs) {
  ASSIGN_OR_RETURN(ProjectRoot project, open_project_root(fs, root));
  ASSIGN_OR_RETURN(ProjectPath layout,
                   resolve_project_path(fs, project, "layouts/layout-overrides.json"));
  ASSIGN_OR_RETURN(ProjectPath backup,
                   resolve_project_path(fs, project, "layouts/layout-overrides.v1-backup.json"));
  // From here on each failure is worded by backup_failure, while those of opening the root and
  // resolving the paths pass as they are. The layout is looked at first, so without one the answer
  // is false even if a backup exists.
  auto layout_exists = exists(fs, layout);
  if (!layout_exists.ok()) return backup_failure(layout_exists.error());
  if (!layout_exists.value()) return false;
  auto backup_exists = exists(fs, backup);
  if (!backup_exists.ok()) return backup_failure(backup_exists.error());
  // An existing backup ends the call before any copying, so a second run cannot replace the first
  // backup with a layout changed since.
  if (backup_exists.value()) return true;

  // The layout has two parts, "layouts" and the file name, so a count of 2 - 1 = 1 stops at the
  // folder. Its descriptor serves as the target folder of the copy, which is why the backup is
  // then named by its last part alone, and `dir` must stay alive until the copy is done.
  auto dir = make_folders(fs, layout.dir(), layout.parts, layout.parts.size() - 1);
  if (!dir.ok()) return backup_failure(dir.error());
  auto copied = copy_through_temp(fs, layout, dir.value().get(), backup.parts.back());
  if (!copied.ok()) return backup_failure(copied.error());
  return true;
}

// All three paths are resolved before the first write, so a link that leads out at any of them
// refuses the command while the folder is still untouched.
Status initialize_project(std::string_view root, std::string_view project_json,
                          std::string_view scene_json, std::string_view session_json, Fs& fs) {
  ASSIGN_OR_RETURN(ProjectRoot project, open_project_root(fs, root));
  ASSIGN_OR_RETURN(ProjectPath manifest, resolve_project_path(fs, project, "project.json"));
  ASSIGN_OR_RETURN(ProjectPath scene,
                   resolve_project_path(fs, project, "manuscript/scene-sc_001.json"));
  ASSIGN_OR_RETURN(ProjectPath session,
                   resolve_project_path(fs, project, ".vellumwick/session.json"));
  ASSIGN_OR_RETURN(bool present, exists(fs, manifest));
  if (present) return make_error("This folder already contains project.json; open it instead");

  RETURN_IF_ERROR(write_project_file_atomic(fs, manifest, project_json));
  if (auto written = write_project_file_atomic(fs, scene, scene_json); !written.ok()) {
    ignore_failure(fs.unlink_at(manifest.dir(), "project.json"),
                   "the scene's failure is what the user must see; a project.json left "
                   "behind only makes the next attempt refuse the folder");
    return written;
  }
  // A failure here is returned with project.json and the scene left in place; only the scene's
  // failure takes project.json away again.
  return write_project_file_atomic(fs, session, session_json);
}

}  // namespace vw::project
