// Lets the page decide whether the window may close when the window manager asks
// (its close button, Alt+F4): the request waits until every command that has already
// arrived is answered, then the bridge script's close handler is asked, and the
// window closes only on its true. A page that cannot answer (its web process ended
// or stopped responding) does not hold the window: it closes at once.
#pragma once

#include <webkit2/webkit2.h>

#include "host/gtk/gobject_ptr.h"
#include "host/gtk/message_bridge.h"

namespace vw::host {

class CloseGuard {
 public:
  CloseGuard(GtkWindow* window, WebKitWebView* view, MessageBridge& messages);
  ~CloseGuard();
  CloseGuard(const CloseGuard&) = delete;
  CloseGuard& operator=(const CloseGuard&) = delete;

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static void on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static void on_responsive(GObject*, GParamSpec*, gpointer self);
  static void on_answer(GObject* view, GAsyncResult* result, gpointer self);
  void ask_page();
  void close_now();

  GObjectPtr<GtkWindow> window_;
  GObjectPtr<WebKitWebView> view_;
  MessageBridge& messages_;
  GObjectPtr<GCancellable> cancellable_;
  bool asking_ = false;
  bool page_gone_ = false;
  bool destroyed_ = false;
  gulong delete_handler_ = 0, destroy_handler_ = 0, terminated_handler_ = 0,
         responsive_handler_ = 0;
};

}  // namespace vw::host
