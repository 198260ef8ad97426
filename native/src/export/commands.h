// The export command as the command table binds it, on the process's real file system.
// It forwards to the body of the same name in vw::exporting, which also takes an `Fs&`
// so that tests can inject faults.
#pragma once

#include <cstdint>
#include <string_view>

#include "export/export_write.h"
#include "support/result.h"

namespace vw::exporting::commands {

inline Result<std::uint64_t> write_export_binary(std::string_view destination,
                                                 std::string_view contents_base64) {
  return exporting::write_export_binary(destination, contents_base64, real_fs());
}

}  // namespace vw::exporting::commands
