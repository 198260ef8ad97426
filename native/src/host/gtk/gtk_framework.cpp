// GtkFramework::run: the window "main" with its web view, the platform, the bridge
// and the guard that lets the page answer a close request, then GTK's main loop
// until the window is destroyed.
#include "host/gtk/gtk_framework.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "host/bridge.h"
#include "host/gtk/close_guard.h"
#include "host/gtk/gtk_platform.h"
#include "host/gtk/main_window.h"
#include "host/gtk/message_bridge.h"
#include "host/gtk/web_view.h"
#include "host/serving.h"

namespace vw::host {
namespace {

bool opener_handles_links(const ApplicationBuilder& builder) {
  return std::any_of(builder.plugins.begin(), builder.plugins.end(), [](const PluginSpec& p) {
    return p.kind == PluginKind::kOpener && p.open_links_from_page;
  });
}

std::string display_name() {
  if (const char* name = gdk_get_display_arg_name()) return name;
  if (const char* name = g_getenv("DISPLAY")) return name;
  return "";
}

void on_window_destroyed(GtkWidget*, gpointer messages) {
  static_cast<MessageBridge*>(messages)->shut_down();
  gtk_main_quit();
}

}  // namespace

Status GtkFramework::run(const ApplicationBuilder& builder, ApplicationContext context) {
  if (!gtk_init_check(nullptr, nullptr)) {
    const std::string name = display_name();
    return make_error(name.empty() ? "cannot open display" : "cannot open display: " + name);
  }

  const WindowSettings& settings = main_window(context);
  ASSIGN_OR_RETURN(GtkWindow * window, create_main_window(settings, context.default_window_icon));

  std::vector<std::string> scripts = {
      page_scripts(R"({"transport":"webkit"})", opener_handles_links(builder))};
  scripts.insert(scripts.end(), extra_page_scripts_.begin(), extra_page_scripts_.end());
  WebView web = create_web_view(context, scripts);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(web.view));

  GtkPlatform platform(window);
  Bridge bridge(context, builder, platform, AppHandle{g_get_user_data_dir()});
  MessageBridge messages(bridge, web.view, web.content.get());
  g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroyed), &messages);
  CloseGuard close_guard(window, web.view, messages);

  // Only the embedded page is ever loaded: the development server is not contacted.
  webkit_web_view_load_uri(web.view, page_address(settings.url).c_str());
  gtk_widget_show_all(GTK_WIDGET(window));
  if (!settings.visible) gtk_widget_hide(GTK_WIDGET(window));
  gtk_main();
  return {};
}

}  // namespace vw::host
