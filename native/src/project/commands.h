// The project storage commands as the command table binds them: one plain function per
// command, its parameters those of the command's keys, on the process's real file
// system. Each forwards to the body of the same name in vw::project, which also takes
// an `Fs&` so that tests can inject faults.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/file_commands.h"
#include "project/journal.h"
#include "project/records.h"
#include "project/setup_commands.h"
#include "support/result.h"

namespace vw::project::commands {

inline Status initialize_project(std::string_view root, std::string_view project_json,
                                 std::string_view scene_json, std::string_view session_json) {
  return project::initialize_project(root, project_json, scene_json, session_json, real_fs());
}
inline Status ensure_new_project(std::string_view root) {
  return project::ensure_new_project(root, real_fs());
}
inline Result<std::string> read_project_file(std::string_view root,
                                             std::string_view relative_path) {
  return project::read_project_file(root, relative_path, real_fs());
}
inline Status write_project_file(std::string_view root, std::string_view relative_path,
                                 std::string_view contents) {
  return project::write_project_file(root, relative_path, contents, real_fs());
}
inline Status delete_project_file(std::string_view root, std::string_view relative_path) {
  return project::delete_project_file(root, relative_path, real_fs());
}
inline Result<std::vector<std::string>> list_project_files(std::string_view root) {
  return project::list_project_files(root, real_fs());
}
inline Status atomic_write_project_files(std::string_view root, std::string_view project_json,
                                         std::string_view scene_relative_path,
                                         std::string_view scene_json) {
  return project::atomic_write_project_files(root, project_json, scene_relative_path, scene_json,
                                             real_fs());
}
inline Status atomic_write_project_records(std::string_view root, std::string_view transaction_id,
                                           const std::vector<ProjectRecordWrite>& records) {
  return project::atomic_write_project_records(root, transaction_id, records, real_fs());
}
inline Result<ReplayReport> recover_project_transactions(std::string_view root) {
  return project::recover_project_transactions(root, real_fs());
}
inline Status prepare_migration(std::string_view root) {
  return project::prepare_migration(root, real_fs());
}
inline Result<bool> backup_layout_for_migration(std::string_view root) {
  return project::backup_layout_for_migration(root, real_fs());
}

}  // namespace vw::project::commands
