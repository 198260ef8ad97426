// The desktop's default handlers: URLs and paths opened with the program the user
// chose for them, and a file shown in its folder by the file manager.
#pragma once

#include <string>

#include "support/result.h"

namespace vw::host {

// Errors carry GLib's message text.
Status open_url_with_default_handler(const std::string& url);
Status open_path_with_default_handler(const std::string& path);
// Asks the file manager, without waiting for it, to show `path` selected in its
// folder; when no file manager answers, opens the folder that holds it. Fails only
// when `path` cannot be made into a file URI.
Status reveal_path_in_folder(const std::string& path);

}  // namespace vw::host
