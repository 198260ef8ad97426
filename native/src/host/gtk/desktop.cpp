// Opening with the desktop: GLib's default-application lookup, and the file
// manager's D-Bus interface for showing an item in its folder.
#include "host/gtk/desktop.h"

#include <gio/gio.h>

#include <memory>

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

namespace {

// What an asynchronous reveal needs until its last step.
struct Reveal {
  std::string uri;
  std::string path;
};

// No file manager answered: the folder itself is the next best thing. Nobody waits
// for this any more, so a failure has no one to tell.
void open_containing_folder(const Reveal& reveal) {
  GCharPtr folder(g_path_get_dirname(reveal.path.c_str()));
  (void)open_path_with_default_handler(folder.get());
}

void on_shown(GObject* bus, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Reveal> reveal(static_cast<Reveal*>(data));
  GError* raw = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &raw);
  GErrorPtr error(raw);
  if (reply) {
    g_variant_unref(reply);
    return;
  }
  open_containing_folder(*reveal);
}

void on_bus(GObject*, GAsyncResult* result, gpointer data) {
  GError* raw = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_finish(result, &raw));
  GErrorPtr error(raw);
  if (!bus) {
    std::unique_ptr<Reveal> reveal(static_cast<Reveal*>(data));
    return open_containing_folder(*reveal);
  }
  const char* uris[] = {static_cast<Reveal*>(data)->uri.c_str(), nullptr};
  g_dbus_connection_call(bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems",
                         g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                         nullptr, on_shown, data);
}

}  // namespace

Status reveal_path_in_folder(const std::string& path) {
  ASSIGN_OR_RETURN(std::string uri, file_uri(path));
  // Asynchronous, so that a file manager that is slow to start never holds up the
  // window; the page's call is answered at once.
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_bus, new Reveal{std::move(uri), path});
  return {};
}

}  // namespace vw::host
