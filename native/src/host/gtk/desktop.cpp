// Opening with the desktop: GLib's default-application lookup, and the file
// manager's D-Bus interface for showing an item in its folder.
#include "host/gtk/desktop.h"

#include <gio/gio.h>

#include "host/gtk/gobject_ptr.h"

namespace vw::host {
namespace {

Result<std::string> file_uri(const std::string& path) {
  GError* raw = nullptr;
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, &raw));
  GErrorPtr error(raw);
  if (!uri) return make_error(error_text(error.get(), "invalid path"));
  return std::string(uri.get());
}

}  // namespace

Status open_url_with_default_handler(const std::string& url) {
  GError* raw = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw)) {
    GErrorPtr error(raw);
    return make_error(error_text(error.get(), "no application opens this address"));
  }
  return {};
}

Status open_path_with_default_handler(const std::string& path) {
  ASSIGN_OR_RETURN(std::string uri, file_uri(path));
  return open_url_with_default_handler(uri);
}

Status reveal_path_in_folder(const std::string& path) {
  ASSIGN_OR_RETURN(std::string uri, file_uri(path));
  GError* raw = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  GErrorPtr bus_error(raw);
  if (bus) {
    const char* uris[] = {uri.c_str(), nullptr};
    raw = nullptr;
    GVariant* result = g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""),
        nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &raw);
    GErrorPtr call_error(raw);
    if (result) {
      g_variant_unref(result);
      return {};
    }
  }
  // No file manager on the bus: the folder itself is the next best thing.
  GCharPtr folder(g_path_get_dirname(path.c_str()));
  return open_path_with_default_handler(folder.get());
}

}  // namespace vw::host
