// Web view set-up. Data lives in fixed folders so the page's local storage survives a
// restart; zoom keys and Ctrl+wheel are swallowed so the page always stays at 1.
#include "host/gtk/web_view.h"

#include <gdk/gdkkeysyms.h>

#include <string_view>

#include "host/bridge.h"
#include "host/gtk/schemes.h"

namespace vw::host {
namespace {

// g_build_filename returns memory that the caller must free, so GCharPtr holds it while the text
// is copied into the string.
std::string join_folder(const char* leaf) {
  GCharPtr path(g_build_filename(web_view_data_folder().c_str(), leaf, nullptr));
  return path.get();
}

// TRUE tells WebKit that the decision has been made here; FALSE leaves it to the default handling,
// which is how permitted navigations go on.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    // Leaving the application's origin would hand the bridge to another page; links
    // that should open outside go to the opener through its page script. A dropped
    // file arrives here as a file: navigation and is refused the same way.
    if (!navigation_allowed(webkit_uri_request_get_uri(request))) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }
  // Refused at the policy stage, whatever the address, so even a link into the application's own
  // origin opens no second window.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;  // responses: WebKit's default
}

// A request for a new window never replaces or adds a page.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// The key value already reflects Shift and Num Lock, so one physical key can arrive under two
// names: "=" and "+" share a key on many layouts, as do "-" and "_", and keypad 0 arrives as
// KP_Insert while Num Lock is off.
bool is_zoom_key(guint keyval) {
  switch (keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_minus:
    case GDK_KEY_underscore:
    case GDK_KEY_0:
    case GDK_KEY_KP_Add:
    case GDK_KEY_KP_Subtract:
    case GDK_KEY_KP_0:
    case GDK_KEY_KP_Insert: return true;
    default: return false;
  }
}

// TRUE stops the event before the web view's own handler, so the page does not see these keys
// either. Other Ctrl combinations, such as Ctrl+C, return FALSE and go on.
gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer) {
  return (event->state & GDK_CONTROL_MASK) && is_zoom_key(event->keyval);
}

gboolean on_scroll(GtkWidget*, GdkEventScroll* event, gpointer) {
  return (event->state & GDK_CONTROL_MASK) != 0;
}

void on_zoom_changed(GObject* view, GParamSpec*, gpointer) {
  // Setting the level raises this notification again, so the comparison is what ends the
  // recursion: a change to 1.2 is set back to 1.0, and the second call finds 1.0 and does nothing.
  if (webkit_web_view_get_zoom_level(WEBKIT_WEB_VIEW(view)) != 1.0) {
    webkit_web_view_set_zoom_level(WEBKIT_WEB_VIEW(view), 1.0);
  }
}

}  // namespace

std::string web_view_data_folder() {
  GCharPtr path(g_build_filename(g_get_user_data_dir(), kIdentifier, "webview", nullptr));
  return path.get();
}

std::string page_address(const std::string& page) { return std::string(kAppOrigin) + "/" + page; }

// A null address is refused. The others are compared as text, without parsing or changing case.
bool navigation_allowed(const char* uri) {
  if (!uri) return false;
  const std::string_view text = uri;
  const std::string own = std::string(kAppOrigin);
  // The origin must end the text or be followed by "/", "?" or "#". A bare prefix test would also
  // accept the origin with ".example" appended, which is another host.
  if (text == own || text.starts_with(own + "/") || text.starts_with(own + "?") ||
      text.starts_with(own + "#")) {
    return true;
  }
  return text.starts_with("about:") || text.starts_with("blob:") || text.starts_with("data:");
}

WebView create_web_view(const ApplicationContext& context,
                        const std::vector<std::string>& scripts) {
  const WindowSettings& settings = main_window(context);
  const std::string data = join_folder("data");
  const std::string cache = join_folder("cache");
  // An ephemeral manager keeps everything in memory, so in incognito mode the two folders go
  // unused and local storage ends with the session.
  GObjectPtr<WebKitWebsiteDataManager> data_manager(
      settings.incognito
          ? webkit_website_data_manager_new_ephemeral()
          : webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                            "base-cache-directory", cache.c_str(), nullptr));
  GObjectPtr<WebKitWebContext> web_context(
      webkit_web_context_new_with_website_data_manager(data_manager.get()));
  // The schemes belong to this context and must be registered before the view loads its first
  // page. The handler keeps the address of context.assets, not a copy.
  register_schemes(web_context.get(), &context.assets);

  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  for (const std::string& source : scripts) {
    // The two null lists mean no restriction by address: the script runs in whatever document the
    // top frame shows.
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content.get(), script);
    // The content manager holds its own reference to the script, so the one from the constructor
    // is released here.
    webkit_user_script_unref(script);
  }

  GObjectPtr<WebKitSettings> web_settings(webkit_settings_new());
  webkit_settings_set_enable_javascript(web_settings.get(), settings.javascript_enabled);

  // The context and the content manager can be given only at construction, which is why the view
  // is built through its properties.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context.get(),
                                            "user-content-manager", content.get(), "settings",
                                            web_settings.get(), nullptr));
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  // The three handlers work together: two swallow the input that zooms, and the third undoes a
  // change that comes another way. With zoom hotkeys enabled none is connected, and the level may
  // move.
  if (!settings.zoom_hotkeys_enabled) {
    g_signal_connect(view, "key-press-event", G_CALLBACK(on_key_press), nullptr);
    g_signal_connect(view, "scroll-event", G_CALLBACK(on_scroll), nullptr);
    g_signal_connect(view, "notify::zoom-level", G_CALLBACK(on_zoom_changed), nullptr);
  }
  return WebView{std::move(data_manager), std::move(web_context), std::move(content), view};
}

}  // namespace vw::host
