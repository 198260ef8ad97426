// Window operations and queries on the window "main". The state flags come from the
// window's state events, because GTK applies full screen and maximize asynchronously
// through the window manager.
#include "host/gtk/gtk_platform.h"

#include "host/gtk/desktop.h"
#include "host/gtk/dialogs.h"

namespace vw::host {

// Holds its own reference, so `window_` stays a valid object even after GTK destroys the window.
// Both handlers carry `this`, which is why the destructor has to disconnect them. The state flags
// read as zero until the first state event arrives.
GtkPlatform::GtkPlatform(GtkWindow* window) : window_(ref_object(window)) {
  state_handler_ = g_signal_connect(window, "window-state-event", G_CALLBACK(on_state), this);
  destroy_handler_ = g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);
}

GtkPlatform::~GtkPlatform() {
  // The idle callback holds a bare `this` and must not run after the object is gone. Zero means
  // that none is pending.
  if (close_source_) g_source_remove(close_source_);
  // A destroyed window has already dropped its handlers.
  for (gulong handler : {state_handler_, destroy_handler_}) {
    if (g_signal_handler_is_connected(window_.get(), handler)) {
      g_signal_handler_disconnect(window_.get(), handler);
    }
  }
}

gboolean GtkPlatform::on_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  // The event carries the full set of flags, not just the changed ones, so it replaces the old
  // value. Returning FALSE lets other handlers see the event too.
  static_cast<GtkPlatform*>(self)->state_ = event->new_window_state;
  return FALSE;
}

void GtkPlatform::on_destroy(GtkWidget*, gpointer self) {
  static_cast<GtkPlatform*>(self)->destroyed_ = true;
}

nlohmann::json GtkPlatform::open_dialog(const OpenDialogOptions& options) {
  // Once the window is destroyed the dialog runs without a parent instead of failing.
  return run_open_dialog(destroyed_ ? nullptr : window_.get(), options);
}

nlohmann::json GtkPlatform::save_dialog(const SaveDialogOptions& options) {
  return run_save_dialog(destroyed_ ? nullptr : window_.get(), options);
}

bool GtkPlatform::message_dialog(const MessageOptions& options) {
  return run_message_dialog(destroyed_ ? nullptr : window_.get(), options);
}

// Success means only that the request was made. `is_fullscreen` changes when the window manager's
// state event comes in, so it may still give the old answer right after this call.
Status GtkPlatform::set_fullscreen(bool on) {
  if (destroyed_) return make_error("window not found");
  if (on) {
    gtk_window_fullscreen(window_.get());
  } else {
    gtk_window_unfullscreen(window_.get());
  }
  return {};
}

bool GtkPlatform::is_fullscreen() { return state_ & GDK_WINDOW_STATE_FULLSCREEN; }

Status GtkPlatform::close_window() {
  // While a destroy is pending, another call succeeds without queuing a second one.
  if (destroyed_) return make_error("window not found");
  // The page asked for this itself, so it is not asked again: the window is
  // destroyed without a close request, once this command's reply has gone out.
  if (!close_source_) {
    close_source_ = g_idle_add(
        [](gpointer data) {
          auto* self = static_cast<GtkPlatform*>(data);
          // Cleared first, because this source ends on return and the destructor must not try to
          // remove it again.
          self->close_source_ = 0;
          // The window may have been destroyed some other way between the request and this
          // callback.
          if (!self->destroyed_) gtk_widget_destroy(GTK_WIDGET(self->window_.get()));
          return G_SOURCE_REMOVE;
        },
        this);
  }
  return {};
}

std::string GtkPlatform::window_title() {
  const char* title = gtk_window_get_title(window_.get());
  // A window without a title gives null, from which a std::string cannot be built.
  return title ? title : "";
}

WindowGeometry GtkPlatform::window_geometry() {
  WindowGeometry geometry;
  // A destroyed window reports the default geometry.
  if (destroyed_) return geometry;
  gtk_window_get_position(window_.get(), &geometry.x, &geometry.y);
  gtk_window_get_size(window_.get(), &geometry.width, &geometry.height);
  // Position and size are in logical pixels: a width of 800 at scale factor 2 covers 1600 device
  // pixels.
  geometry.scale_factor = gtk_widget_get_scale_factor(GTK_WIDGET(window_.get()));
  return geometry;
}

bool GtkPlatform::is_maximized() { return state_ & GDK_WINDOW_STATE_MAXIMIZED; }
bool GtkPlatform::is_minimized() { return state_ & GDK_WINDOW_STATE_ICONIFIED; }
bool GtkPlatform::is_focused() { return !destroyed_ && gtk_window_is_active(window_.get()); }
// This is the widget's own shown flag, so a minimized window still counts as visible.
bool GtkPlatform::is_visible() {
  return !destroyed_ && gtk_widget_get_visible(GTK_WIDGET(window_.get()));
}

// The three desktop calls do not touch the window, so they work after it is destroyed.
Status GtkPlatform::open_url(const std::string& url) { return open_url_with_default_handler(url); }
Status GtkPlatform::open_path(const std::string& path) {
  return open_path_with_default_handler(path);
}
Status GtkPlatform::reveal_item_in_dir(const std::string& path) {
  return reveal_path_in_folder(path);
}

}  // namespace vw::host
