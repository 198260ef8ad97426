// Creating a snapshot and restoring one: the order of the steps listed in the header,
// over the tree copy.
#include <fcntl.h>

#include <cerrno>

#include "project/folders.h"
#include "project/journal.h"
#include "snapshots/marker.h"
#include "snapshots/snapshot_commands.h"
#include "snapshots/tree_copy.h"
#include "support/random_id.h"

namespace vw::snapshots {
namespace {

// kExists answers both the early look at the name and the mkdir that finds it taken. kCopyFailed
// covers the steps from that look to the end of the copy, and kMarkerFailed applies once the copy
// is whole.
constexpr std::string_view kExists = "A snapshot with this label already exists";
constexpr std::string_view kCopyFailed = "Could not create project snapshot: ";
constexpr std::string_view kMarkerFailed = "Could not write snapshot manifest: ";
// Opened for reading and not with O_PATH, because the snapshot folder's descriptor is later passed
// to fsync, which an O_PATH descriptor does not allow.
constexpr int kFolder = O_RDONLY | O_DIRECTORY;

// The order matters: the bytes are flushed before the folder entry that makes them findable, and
// the close is checked because it can still report a write error. O_EXCL can succeed because
// copy_project leaves the project's own SNAPSHOT.json out.
Status write_marker(Fs& fs, int folder, const std::string& text) {
  ASSIGN_OR_RETURN(Fd file, fs.open_at(folder, std::string(kMarkerName),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666));
  RETURN_IF_ERROR(write_all(fs, file.get(), text));
  RETURN_IF_ERROR(fs.fsync(file.get()));
  RETURN_IF_ERROR(fs.close_fd(file));
  // The marker's name lives in the snapshot folder.
  return fs.fsync(folder);
}

// The fence is the project's `snapshots` folder, where the destination itself lies; a copy that
// entered it would be copying its own output. Create-new suits a destination that was made empty
// just before.
Status copy_project(Fs& fs, const project::ProjectRoot& project, int folder) {
  TreeCopy copy;
  copy.source_dir = project.dir->get();
  copy.source_path = project.path;
  copy.fenced = {project.path + "/" + std::string(kSnapshotsFolder)};
  copy.destination_root = folder;
  copy.write = FileWrite::kCreateNew;
  copy.skipped = {std::string(kMarkerName)};
  return copy_project_tree(fs, copy, {});
}

}  // namespace

Result<std::string> create_project_snapshot(std::string_view root, std::string_view label, Fs& fs,
                                            const Clock& clock) {
  // The label becomes part of a folder name, so it is checked before anything else: without
  // separators or dots it cannot add a path level or climb out.
  if (!valid_snapshot_label(label)) return make_error("Invalid snapshot label");
  ASSIGN_OR_RETURN(std::string canonical, project::validate_project_root(fs, root));
  // The stamp counts whole seconds, so two snapshots labelled "draft" within one second get the
  // same name and the second fails with kExists. The marker reads the clock again later, so its
  // time can differ from the stamp.
  const std::string name = snapshot_folder_name(label, clock());
  const std::string relative = std::string(kSnapshotsFolder) + "/" + name;
  ASSIGN_OR_RETURN(project::ProjectRoot project, project::open_project_root(fs, canonical));
  // Links are not followed, so even a dangling link at this name counts as taken. The look
  // precedes the replay, which may write to the project, so a refused name changes nothing.
  auto existing = fs.stat_at(project.dir->get(), relative, /*follow=*/false);
  if (!existing.ok()) return make_error(std::string(kCopyFailed) + existing.error());
  if (existing.value()) return make_error(std::string(kExists));

  auto replayed = project::replay_pending_journals(fs, project);
  if (!replayed.ok()) return make_error(std::string(kCopyFailed) + replayed.error());

  auto snapshots =
      project::make_folders(fs, project.dir->get(), {std::string(kSnapshotsFolder)}, 1);
  if (!snapshots.ok()) return make_error(std::string(kCopyFailed) + snapshots.error());
  const int parent = snapshots.value().get();
  // Made here and nowhere else, so a folder made meanwhile under the same name is
  // never written into.
  if (Status made = fs.mkdir_at(parent, name, 0777); !made.ok()) {
    if (made.os_error() == EEXIST) return make_error(std::string(kExists));
    return make_error(std::string(kCopyFailed) + made.error());
  }
  // The steps run in a lambda so that an early return from any of them lands in the single cleanup
  // below instead of leaving the function. On success it hands out the open folder, which the
  // marker still needs.
  auto copied = [&]() -> Result<Fd> {
    RETURN_IF_ERROR(fs.fsync(parent));
    ASSIGN_OR_RETURN(Fd folder, fs.open_at(parent, name, kFolder | O_NOFOLLOW));
    RETURN_IF_ERROR(copy_project(fs, project, folder.get()));
    return folder;
  }();
  if (!copied.ok()) {
    // Reached only after the mkdir succeeded, so the tree removed is the one this call made.
    ignore_failure(fs.remove_tree_at(parent, name),
                   "a partial snapshot has no marker, so it never verifies; what is left of "
                   "it only takes room");
    ignore_failure(fs.fsync(parent), "as above: a partial copy never verifies");
    return make_error(std::string(kCopyFailed) + copied.error());
  }
  // Only the number is borrowed; `copied` owns the descriptor and must outlive the marker's
  // writing and cleanup.
  const int folder = copied.value().get();
  if (Status marked = write_marker(fs, folder, snapshot_marker_text(label, clock()));
      !marked.ok()) {
    // Whatever part of the marker was written goes, so that the reply and the disk agree:
    // the copy stays, without a marker.
    ignore_failure(fs.unlink_at(folder, std::string(kMarkerName)),
                   "a marker left torn is not JSON and fails verification all the same");
    ignore_failure(fs.fsync(folder), "as above");
    return make_error(std::string(kMarkerFailed) + marked.error());
  }
  return relative;
}

Status restore_project_snapshot(std::string_view root, std::string_view snapshot_path, Fs& fs) {
  ASSIGN_OR_RETURN(bool verified, verify_project_snapshot(root, snapshot_path, fs));
  if (!verified) return make_error("Snapshot verification failed");
  ASSIGN_OR_RETURN(SnapshotDir snapshot, resolve_snapshot_dir(fs, root, snapshot_path));
  ASSIGN_OR_RETURN(std::string canonical, project::validate_project_root(fs, root));
  ASSIGN_OR_RETURN(project::ProjectRoot project, project::open_project_root(fs, canonical));

  // The safety snapshot below replays journals as well, but this earlier replay is the one whose
  // report is read, so that a blocked journal stops the restore before a snapshot is made.
  ASSIGN_OR_RETURN(project::ReplayReport pending, project::replay_pending_journals(fs, project));
  if (!pending.blocked.empty()) {
    const project::BlockedJournal& first = pending.blocked.front();
    return make_error("Could not restore the snapshot: an unfinished save in " + first.journal +
                      " could not be completed: " + first.reason);
  }

  // The random part keeps two restores within one second from colliding on the name. Hex digits
  // and hyphens also satisfy the label rule.
  ASSIGN_OR_RETURN(std::string id, random_uuid_hex());
  RETURN_IF_ERROR(create_project_snapshot(canonical, "pre-restore-" + id, fs));

  // The snapshot's path is only joined text and may pass through a link inside the project, so it
  // is made canonical here, as the project's path already is in copy_project.
  ASSIGN_OR_RETURN(std::string source, fs.realpath(snapshot.path.path));
  TreeCopy copy;
  copy.source_dir = snapshot.dir.get();
  copy.source_path = source;
  copy.destination_root = project.dir->get();
  // Unlike a new snapshot folder, the project already holds files under these names, so create-new
  // would fail on them.
  copy.write = FileWrite::kReplaceAtomically;
  // The snapshot's journals belong to the moment it was taken; brought back, the next
  // opening would replay them over the records just restored.
  copy.skipped = {std::string(kMarkerName), std::string(project::kJournalFolder)};
  return copy_project_tree(fs, copy, {});
}

}  // namespace vw::snapshots
