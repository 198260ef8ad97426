// The snapshot commands as the command table binds them: one plain function per
// command, its parameters those of the command's keys, on the process's real file
// system and clock. Each forwards to the body of the same name in vw::snapshots.
#pragma once

#include <string>
#include <string_view>

#include "snapshots/snapshot_commands.h"
#include "support/result.h"

namespace vw::snapshots::commands {

inline Result<std::string> create_project_snapshot(std::string_view root, std::string_view label) {
  return snapshots::create_project_snapshot(root, label, real_fs());
}
inline Result<bool> verify_project_snapshot(std::string_view root, std::string_view snapshot_path) {
  return snapshots::verify_project_snapshot(root, snapshot_path, real_fs());
}
inline Status restore_project_snapshot(std::string_view root, std::string_view snapshot_path) {
  return snapshots::restore_project_snapshot(root, snapshot_path, real_fs());
}

}  // namespace vw::snapshots::commands
