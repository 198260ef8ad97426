// The web view of the window "main": its own web context with a persistent data
// folder, the two schemes, the page scripts, and the rules that keep the page in
// place (no navigation away from the application's origin, no new windows, no zoom).
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "host/gtk/gobject_ptr.h"
#include "lib/app_context.h"

namespace vw::host {

// The folder that holds the web view's data (local storage and the rest), below the
// user data folder: {user data}/com.vellumwick.app/webview.
std::string web_view_data_folder();

// The view and what it was built from; held for as long as the view lives.
struct WebView {
  GObjectPtr<WebKitWebsiteDataManager> data_manager;
  GObjectPtr<WebKitWebContext> web_context;
  GObjectPtr<WebKitUserContentManager> content;
  WebKitWebView* view = nullptr;  // a floating widget until it is put in the window
};

// Creates the web view; `scripts` run at document start in the top frame, in order.
// `context` must outlive the view. Does not load anything.
WebView create_web_view(const ApplicationContext& context, const std::vector<std::string>& scripts);

// The address of the window's page: the application's origin and `page` (the
// settings' page path, "index.html").
std::string page_address(const std::string& page);

// True when the web view may go to `uri`: the application's origin itself, or
// content that the page makes itself (about:, blob: and data: addresses).
bool navigation_allowed(const char* uri);

}  // namespace vw::host
