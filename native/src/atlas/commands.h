// The atlas commands as the command table binds them: one plain function per command,
// its parameters those of the command's keys, on the process's real file system. Each
// forwards to the body of the same name in vw::atlas, which also takes an `Fs&` so
// that tests can inject faults.
#pragma once

#include <string>
#include <string_view>

#include "atlas/map_images.h"
#include "support/result.h"

namespace vw::atlas::commands {

inline Result<ImportedAtlasMap> import_atlas_map(std::string_view root,
                                                 std::string_view source_path) {
  return atlas::import_atlas_map(root, source_path, real_fs());
}
inline Result<std::string> inspect_atlas_map(std::string_view root,
                                             std::string_view relative_path) {
  return atlas::inspect_atlas_map(root, relative_path, real_fs());
}

}  // namespace vw::atlas::commands
