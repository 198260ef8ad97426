// The three snapshot commands: create a whole copy of the project under `snapshots/`,
// verify one, and restore one over the project. Each takes the project folder `root`
// first; the last parameters are the file system (so that tests can inject faults and
// cut the power) and, for creation, the clock.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "project/paths.h"
#include "support/fs.h"
#include "support/result.h"

namespace vw::snapshots {

using Clock = std::function<std::chrono::system_clock::time_point()>;

// Takes a snapshot and returns its path "snapshots/{label}-{stamp}". Steps:
//  1. The label rule (marker.h): "Invalid snapshot label".
//  2. `validate_project_root`; its texts pass. The canonical root is used from here on.
//  3. The stamp is taken; anything already at the snapshot folder's path fails with
//     "A snapshot with this label already exists" and nothing is written.
//  4. Journals left by an interrupted save are replayed (`replay_pending_journals`),
//     so that the snapshot holds the records as that save left them whole and carries
//     no journal that a restore would have to apply. A failure of the replay itself:
//     "Could not create project snapshot: {}".
//  5. `snapshots` and the snapshot folder are made (a folder made meanwhile under the
//     same name gives the text of step 3), and the project is copied into it by
//     `copy_project_tree` (the top-level "SNAPSHOT.json" of the project itself left
//     out, since the marker takes its place). On failure the snapshot folder is removed
//     with everything in it (a failure of that is ignored) and the reply is "Could not
//     create project snapshot: {}".
//  6. The marker is written last, create-new, and flushed with its folder: "Could not
//     write snapshot manifest: {}", the copy staying without a marker. Since every
//     copied file and folder was flushed before the marker was made, a marker that
//     survives a power cut whole always sits beside a whole copy; a torn or empty one
//     is not JSON and fails verification.
Result<std::string> create_project_snapshot(std::string_view root, std::string_view label,
                                            Fs& fs = real_fs(),
                                            const Clock& clock = std::chrono::system_clock::now);

// The snapshot folder named by a project-relative `snapshot_path`, opened.
struct SnapshotDir {
  project::ProjectPath path;
  Fd dir;  // O_RDONLY | O_DIRECTORY
};

// 1. The first component (before any "/" or "\") must be exactly "snapshots": "Snapshot
//    path must be inside the project snapshots folder".
// 2. `resolve_project_path`; its texts pass.
// 3. An existing folder, links followed beneath the root: "Snapshot folder does not
//    exist" (another failure to open it gives the system's text).
Result<SnapshotDir> resolve_snapshot_dir(Fs& fs, std::string_view root,
                                         std::string_view snapshot_path);

// Whether the snapshot's marker has `schemaVersion` 1. Nothing is written. Failures, in
// order: those of `resolve_snapshot_dir`; "Snapshot has no readable project manifest:
// {}"; "Snapshot project manifest is invalid: {}" (the JSON reader's text); "Snapshot
// project manifest has no schema version" (not an object, or no non-negative whole
// `schemaVersion` written without fraction or exponent); "Snapshot marker is missing:
// {}"; "Snapshot marker is invalid: {}". Any other marker answers false.
Result<bool> verify_project_snapshot(std::string_view root, std::string_view snapshot_path,
                                     Fs& fs = real_fs());

// Copies the snapshot back over the project. Steps:
//  1. `verify_project_snapshot`; its failures pass, false gives "Snapshot verification
//     failed".
//  2. `resolve_snapshot_dir` and `validate_project_root` again; their texts pass.
//  3. Journals left by an interrupted save are replayed first, so that none can later
//     be replayed over the restored records. One that cannot be completed refuses the
//     restore before anything is touched: "Could not restore the snapshot: an
//     unfinished save in {journal} could not be completed: {reason}"; a failure of the
//     replay itself gives the system's text alone.
//  4. A safety snapshot "pre-restore-{32 hex digits}" by `create_project_snapshot`; its
//     failure passes and nothing has been restored.
//  5. `copy_project_tree` from the snapshot folder into the root, each file replaced
//     atomically (old or new bytes at every moment, never a part), leaving out the
//     marker and the snapshot's own transaction journals. The first failure is returned
//     as the system's text alone; what was copied stays.
// Nothing is deleted: what the project has and the snapshot lacks stays, and the
// project's `snapshots` folder is never written.
Status restore_project_snapshot(std::string_view root, std::string_view snapshot_path,
                                Fs& fs = real_fs());

}  // namespace vw::snapshots
