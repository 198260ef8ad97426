// What a host backend provides to the plugin commands: native dialogs, the window
// "main" and the system's handlers for URLs and paths. The GTK backend shows real
// dialogs and calls the desktop; the test host answers from its queues and records.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/result.h"

namespace vw::host {

struct DialogFilter {
  std::string name;
  std::vector<std::string> extensions;  // without dots; "*" for any
};

struct OpenDialogOptions {
  std::string title;
  std::optional<std::string> default_path;
  std::vector<DialogFilter> filters;
  bool directory = false;
  bool multiple = false;
};

struct SaveDialogOptions {
  std::string title;
  std::optional<std::string> default_path;
  std::vector<DialogFilter> filters;
};

enum class MessageButtons { kOk, kOkCancel, kYesNo };

struct MessageOptions {
  std::string message;
  std::string title;
  std::string kind;  // "info", "warning", "error"
  MessageButtons buttons = MessageButtons::kOk;
  std::optional<std::string> ok_label, cancel_label;
};

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;  // logical pixels
  double scale_factor = 1.0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Modal dialogs. They block until answered; the bridge handles no other request
  // meanwhile. Open: a path, a list of paths (multiple) or null when cancelled.
  virtual nlohmann::json open_dialog(const OpenDialogOptions& options) = 0;
  // A path or null when cancelled.
  virtual nlohmann::json save_dialog(const SaveDialogOptions& options) = 0;
  // True for OK/Yes, false for Cancel/No (and when the dialog is closed).
  virtual bool message_dialog(const MessageOptions& options) = 0;

  // The window "main".
  virtual Status set_fullscreen(bool on) = 0;
  virtual bool is_fullscreen() = 0;
  virtual Status close_window() = 0;
  virtual std::string window_title() = 0;
  virtual WindowGeometry window_geometry() = 0;
  virtual bool is_maximized() = 0;
  virtual bool is_minimized() = 0;
  virtual bool is_focused() = 0;
  virtual bool is_visible() = 0;

  // The system's default handlers. Errors carry the system's text.
  virtual Status open_url(const std::string& url) = 0;
  virtual Status open_path(const std::string& path) = 0;
  virtual Status reveal_item_in_dir(const std::string& path) = 0;
};

}  // namespace vw::host
