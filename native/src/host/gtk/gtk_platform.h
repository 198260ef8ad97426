// The platform that the shared bridge's plugin commands use in the window: GTK's
// dialogs, the window "main" itself and the desktop's handlers.
#pragma once

#include <gtk/gtk.h>

#include "host/gtk/gobject_ptr.h"
#include "host/platform.h"

namespace vw::host {

class GtkPlatform : public Platform {
 public:
  // Follows `window`'s state from its state events.
  explicit GtkPlatform(GtkWindow* window);
  ~GtkPlatform() override;
  GtkPlatform(const GtkPlatform&) = delete;
  GtkPlatform& operator=(const GtkPlatform&) = delete;

  nlohmann::json open_dialog(const OpenDialogOptions& options) override;
  nlohmann::json save_dialog(const SaveDialogOptions& options) override;
  bool message_dialog(const MessageOptions& options) override;

  Status set_fullscreen(bool on) override;
  bool is_fullscreen() override;
  Status close_window() override;
  std::string window_title() override;
  WindowGeometry window_geometry() override;
  bool is_maximized() override;
  bool is_minimized() override;
  bool is_focused() override;
  bool is_visible() override;

  Status open_url(const std::string& url) override;
  Status open_path(const std::string& path) override;
  Status reveal_item_in_dir(const std::string& path) override;

 private:
  static gboolean on_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);

  GObjectPtr<GtkWindow> window_;
  GdkWindowState state_ = GdkWindowState(0);
  bool destroyed_ = false;
  gulong state_handler_ = 0, destroy_handler_ = 0;
  guint close_source_ = 0;  // the destroy that close_window put off
};

}  // namespace vw::host
