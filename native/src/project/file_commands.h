// The commands through which the page reads, writes, deletes and lists the files of a
// project. Each takes the project folder `root` first and resolves every path through
// `resolve_project_path` or `validate_project_root`, whose refusals pass unchanged.
// The last parameter is the file system, so that tests can inject faults.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/fs.h"
#include "support/result.h"

namespace vw::project {

// The whole file as UTF-8 text, opened beneath the root without blocking. Any failure
// to read it (absent, a folder, a FIFO or device, unreadable, larger than
// kRecordSizeLimit, not UTF-8): "Project file '{relative_path}' not found or
// unreadable: {}", with "stream did not contain valid UTF-8" for bad bytes.
Result<std::string> read_project_file(std::string_view root, std::string_view relative_path,
                                      Fs& fs = real_fs());

// Replaces the file with `contents` through `write_project_file_atomic`, whose texts
// pass. Transaction journals left by earlier saves are replayed first, so that none
// can be replayed over this newer save later: a damaged one is set aside, and one
// that cannot be completed refuses this write only when it names this file
// (`refuse_blocked`).
Status write_project_file(std::string_view root, std::string_view relative_path,
                          std::string_view contents, Fs& fs = real_fs());

// Removes the file (beneath the root; a link is removed, not followed); a path where
// nothing exists succeeds. Pending journals are replayed first, as for a write. Failure: "Could not
// delete project file: {}" (a folder, the project folder included, fails with the system's EISDIR
// text).
Status delete_project_file(std::string_view root, std::string_view relative_path,
                           Fs& fs = real_fs());

// Every file below the root, as "/"-separated project-relative paths sorted by byte
// order; a name that is not UTF-8 has U+FFFD in place of its bad bytes. Folders are
// walked, not listed; a link to a file is listed, a link to a folder is not walked.
// Failure: `validate_project_root`'s texts, or the system's text alone.
Result<std::vector<std::string>> list_project_files(std::string_view root, Fs& fs = real_fs());

// Writes `scene_json` to `scene_relative_path`, then `project_json` to project.json,
// each through `write_project_file_atomic`, without a journal; the first failure is
// returned and a scene already written stays.
Status atomic_write_project_files(std::string_view root, std::string_view project_json,
                                  std::string_view scene_relative_path, std::string_view scene_json,
                                  Fs& fs = real_fs());

}  // namespace vw::project
