// The workspace import commands as the command table binds them: one plain function per
// command, its parameters those of the command's keys, on the process's real file
// system. Each forwards to the body of the same name in vw::workspace, which also
// takes an `Fs&` so that tests can inject faults.
#pragma once

#include <string_view>

#include "support/result.h"
#include "workspace/font_import.h"
#include "workspace/soundscape_import.h"

namespace vw::workspace::commands {

inline Result<ImportedFont> import_project_font(std::string_view root,
                                                std::string_view source_path) {
  return workspace::import_project_font(root, source_path, real_fs());
}
inline Result<ImportedSoundscape> import_project_soundscape(std::string_view root,
                                                            std::string_view source_path) {
  return workspace::import_project_soundscape(root, source_path, real_fs());
}

}  // namespace vw::workspace::commands
