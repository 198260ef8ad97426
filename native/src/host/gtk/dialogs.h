// Native dialogs modal to the window: GTK's file choosers (through the desktop's
// portal when there is one) and message boxes. Each runs a nested main loop.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include <nlohmann/json.hpp>

#include "host/platform.h"

namespace vw::host {

// A path, a list of paths (multiple) or null when cancelled.
nlohmann::json run_open_dialog(GtkWindow* parent, const OpenDialogOptions& options);
// A path or null when cancelled; an existing file is replaced only after the user
// confirms.
nlohmann::json run_save_dialog(GtkWindow* parent, const SaveDialogOptions& options);
// True for OK/Yes; false for Cancel/No or a dialog closed without an answer.
bool run_message_dialog(GtkWindow* parent, const MessageOptions& options);

// The glob that matches `extension` after a dot in any letter case: "png" gives
// "*.[pP][nN][gG]"; "*" gives "*".
std::string case_insensitive_pattern(const std::string& extension);

}  // namespace vw::host
