// The application data directory, where the managed study storage lives.
#include <filesystem>

#include "lib/app_context.h"
#include "lib/command_request.h"

namespace vw {

Result<std::string> application_data_directory(const AppHandle& app) {
  if (app.user_data_dir.empty()) return make_error("unknown path");
  return (std::filesystem::path(app.user_data_dir) / kIdentifier).string();
}

}  // namespace vw
