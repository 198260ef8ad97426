// The window "main": everything the window settings say that GTK can express.
#include "host/gtk/main_window.h"

#include <string>

#include "host/gtk/gobject_ptr.h"

namespace vw::host {
namespace {

// The caller owns the returned pixbuf but not its pixels, which stay in `icon`. Rows are packed
// without padding, so the row stride is the width times 4.
Result<GdkPixbuf*> icon_pixbuf(const WindowIcon& icon) {
  // Four bytes a pixel: a 32x32 icon needs 4096. Widening the first factor makes the whole product
  // a size_t, rather than one in a narrower type that could wrap.
  const size_t expected = size_t{icon.width} * icon.height * 4;
  // Zero sides are tested apart, because an empty icon of 0x0 would pass the size comparison.
  if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != expected) {
    return make_error("window icon has " + std::to_string(icon.rgba.size()) + " bytes for " +
                      std::to_string(icon.width) + "x" + std::to_string(icon.height) + " pixels");
  }
  // GdkPixbuf only reads pixels it did not allocate; the icon lives in read-only data
  // for the life of the process, so no destroy function is needed.
  return gdk_pixbuf_new_from_data(const_cast<guchar*>(icon.rgba.data()), GDK_COLORSPACE_RGB,
                                  /*has_alpha=*/TRUE, 8, static_cast<int>(icon.width),
                                  static_cast<int>(icon.height), static_cast<int>(icon.width) * 4,
                                  nullptr, nullptr);
}

}  // namespace

Result<GtkWindow*> create_main_window(const WindowSettings& settings, const WindowIcon& icon) {
  // Done before the window is created, so a bad icon leaves no window behind to destroy.
  ASSIGN_OR_RETURN(GdkPixbuf * raw_pixbuf, icon_pixbuf(icon));
  // Releases this function's reference on return; the window takes its own when the icon is set.
  GObjectPtr<GdkPixbuf> pixbuf(raw_pixbuf);

  // GTK owns a top-level window, so the pointer returned is borrowed and stays good until the
  // window is destroyed.
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, settings.title.c_str());
  gtk_window_set_default_size(window, static_cast<int>(settings.size.width),
                              static_cast<int>(settings.size.height));

  GdkGeometry geometry{};
  // GTK reads only the fields whose flag is set. With just a minimum given, the zero maximum in
  // `geometry` is ignored instead of limiting the window to nothing.
  int hints = 0;
  if (settings.min_size) {
    geometry.min_width = static_cast<int>(settings.min_size->width);
    geometry.min_height = static_cast<int>(settings.min_size->height);
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (settings.max_size) {
    geometry.max_width = static_cast<int>(settings.max_size->width);
    geometry.max_height = static_cast<int>(settings.max_size->height);
    hints |= GDK_HINT_MAX_SIZE;
  }
  if (hints) gtk_window_set_geometry_hints(window, nullptr, &geometry, GdkWindowHints(hints));

  gtk_window_set_resizable(window, settings.resizable);
  gtk_window_set_decorated(window, settings.decorations);
  gtk_window_set_deletable(window, settings.closable);
  gtk_window_set_keep_above(window, settings.always_on_top);
  gtk_window_set_keep_below(window, settings.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window, settings.skip_taskbar);
  gtk_window_set_accept_focus(window, settings.focusable);
  gtk_window_set_focus_on_map(window, settings.focus);
  gtk_window_set_position(window, settings.centered ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_icon(window, pixbuf.get());
  // These three may be called before the window is shown: GTK remembers them and asks the window
  // manager for them when the window is mapped.
  if (settings.visible_on_all_workspaces) gtk_window_stick(window);
  if (settings.maximized) gtk_window_maximize(window);
  if (settings.fullscreen) gtk_window_fullscreen(window);
  return window;
}

}  // namespace vw::host
