// The close request's path through GTK: the window's delete-event is held while the
// page is asked through the bridge script, and the web view's termination and
// responsiveness signals let a page that cannot answer close the window at once.
#include "host/gtk/close_guard.h"

namespace vw::host {
namespace {

// Runs in the page with `keys`, the key releases taken before the ask; the bridge
// script defines the function, which answers true when the page has no close handler
// or its handler throws.
constexpr char kAskPage[] =
    "const mayClose = window.__VELLUMWICK_MAY_CLOSE__;\n"
    "return typeof mayClose === 'function' ? await mayClose(keys) : true;";

}  // namespace

CloseGuard::CloseGuard(GtkWindow* window, WebKitWebView* view, MessageBridge& messages)
    : window_(ref_object(window)),
      view_(ref_object(view)),
      messages_(messages),
      cancellable_(g_cancellable_new()) {
  delete_handler_ = g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
  destroy_handler_ = g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);
  terminated_handler_ =
      g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_terminated), this);
  responsive_handler_ =
      g_signal_connect(view, "notify::is-web-process-responsive", G_CALLBACK(on_responsive), this);
  key_handler_ = g_signal_connect(view, "key-release-event", G_CALLBACK(on_key_release), this);
  load_handler_ = g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
}

CloseGuard::~CloseGuard() {
  // A page answer that is still on its way finds the call cancelled, not this.
  g_cancellable_cancel(cancellable_.get());
  for (gulong handler : {delete_handler_, destroy_handler_}) {
    if (g_signal_handler_is_connected(window_.get(), handler)) {
      g_signal_handler_disconnect(window_.get(), handler);
    }
  }
  for (gulong handler : {terminated_handler_, responsive_handler_, key_handler_, load_handler_}) {
    if (g_signal_handler_is_connected(view_.get(), handler)) {
      g_signal_handler_disconnect(view_.get(), handler);
    }
  }
}

gboolean CloseGuard::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<CloseGuard*>(data);
  if (self->page_gone_ || !webkit_web_view_get_is_web_process_responsive(self->view_.get())) {
    return FALSE;  // nobody can answer: close
  }
  // A second request while the page decides is the same request.
  if (!self->asking_) {
    self->asking_ = true;
    self->messages_.when_answered([self] { self->ask_page(); });
  }
  return TRUE;
}

void CloseGuard::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<CloseGuard*>(data);
  self->destroyed_ = true;
  g_cancellable_cancel(self->cancellable_.get());
}

void CloseGuard::on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
  auto* self = static_cast<CloseGuard*>(data);
  self->page_gone_ = true;
  if (self->asking_) self->close_now();
}

void CloseGuard::on_responsive(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<CloseGuard*>(data);
  if (self->asking_ && !webkit_web_view_get_is_web_process_responsive(self->view_.get())) {
    self->close_now();
  }
}

gboolean CloseGuard::on_key_release(GtkWidget*, GdkEventKey*, gpointer data) {
  static_cast<CloseGuard*>(data)->key_releases_++;
  return FALSE;  // the web view handles it
}

void CloseGuard::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  // A new page counts its keys afresh.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<CloseGuard*>(data)->key_releases_ = 0;
}

void CloseGuard::ask_page() {
  if (page_gone_) return close_now();
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert_value(&arguments, "keys",
                              g_variant_new_double(static_cast<double>(key_releases_)));
  webkit_web_view_call_async_javascript_function(view_.get(), kAskPage, -1,
                                                 g_variant_dict_end(&arguments), nullptr, nullptr,
                                                 cancellable_.get(), on_answer, this);
}

void CloseGuard::on_answer(GObject* view, GAsyncResult* result, gpointer data) {
  GError* raw = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &raw);
  GErrorPtr error(raw);
  if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  auto* self = static_cast<CloseGuard*>(data);
  // A page that cannot answer (its script failed, its process ended) cannot save
  // either: holding the window open would only trap the user.
  const bool close = !value || !jsc_value_is_boolean(value) || jsc_value_to_boolean(value);
  if (value) g_object_unref(value);
  if (close) return self->close_now();
  self->asking_ = false;
}

void CloseGuard::close_now() {
  if (destroyed_) return;
  asking_ = false;
  gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

}  // namespace vw::host
