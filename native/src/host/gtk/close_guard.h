// Lets the page decide whether the window may close when the window manager asks
// (its close button, Alt+F4): the request waits until every command that has already
// arrived is answered, then the bridge script's close handler is asked, and the
// window closes only on its true. The ask names how many key releases the web view
// has taken since its page loaded: WebKit hands keys to a busy page one at a time,
// so the ask could overtake keys typed before it, and the bridge script waits until
// the page has had as many (a key's release comes after its press; the presses are
// not counted, as the web view hands one the page left alone back to GTK, which
// sends it through the view again). A page that cannot answer (its web process ended
// or stopped responding) does not hold the window: it closes at once.
#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>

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
  static gboolean on_key_release(GtkWidget*, GdkEventKey*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  void ask_page();
  void close_now();

  GObjectPtr<GtkWindow> window_;
  GObjectPtr<WebKitWebView> view_;
  MessageBridge& messages_;
  GObjectPtr<GCancellable> cancellable_;
  bool asking_ = false;
  bool page_gone_ = false;
  bool destroyed_ = false;
  // Key releases the web view took since its page was committed.
  std::uint64_t key_releases_ = 0;
  gulong delete_handler_ = 0, destroy_handler_ = 0, terminated_handler_ = 0,
         responsive_handler_ = 0, key_handler_ = 0, load_handler_ = 0;
};

}  // namespace vw::host
