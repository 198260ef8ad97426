// The window's end of the command bridge: the page's script messages with replies,
// turned into bridge requests and answered with {ok, value}. Requests are handled
// one at a time in arrival order. A dialog runs a nested main loop, so a message that
// arrives meanwhile waits in the queue until the one before it is answered.
#pragma once

#include <webkit2/webkit2.h>

#include <deque>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/bridge.h"
#include "host/gtk/gobject_ptr.h"

namespace vw::host {

// The name of the page's message handler: window.webkit.messageHandlers.vellumwick.
inline constexpr char kMessageHandlerName[] = "vellumwick";

// Reads one message of the page's bridge script: {name, payload} or {name, bytes:
// true}. Fails with "invalid command message" for anything else.
Result<IpcRequest> parse_bridge_message(std::string_view json_text, RequestSource source);

// Who sends when the web view shows `uri`: local only for the application's origin.
RequestSource source_for_uri(const char* uri);

// The reply object that the page's bridge script expects, as JSON text.
std::string reply_json(const IpcReply& reply);

class MessageBridge {
 public:
  MessageBridge(Bridge& bridge, WebKitWebView* view, WebKitUserContentManager* manager);
  ~MessageBridge();
  MessageBridge(const MessageBridge&) = delete;
  MessageBridge& operator=(const MessageBridge&) = delete;

  // The window is gone: pending requests are dropped unanswered, new ones ignored.
  void shut_down();

 private:
  struct Pending {
    Result<IpcRequest> request;
    GObjectPtr<JSCContext> js;
    WebKitScriptMessageReply* reply;
  };

  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_idle(gpointer self);
  void drain();
  void answer(Pending& pending, const IpcReply& reply);

  Bridge& bridge_;
  GObjectPtr<WebKitWebView> view_;
  GObjectPtr<WebKitUserContentManager> manager_;
  gulong handler_ = 0;
  guint idle_ = 0;
  bool busy_ = false;
  bool closed_ = false;
  std::deque<Pending> queue_;
};

}  // namespace vw::host
