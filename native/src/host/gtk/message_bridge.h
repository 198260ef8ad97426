// The window's end of the command bridge: the page's script messages with replies,
// turned into bridge requests and answered with {ok, value}. Requests are handled
// in arrival order. The program's own commands run on the worker's threads and are
// answered on the main loop, so the window keeps painting and taking keys while one
// runs; reads among them run beside each other, every other own command alone (the
// command gate). Plugin commands (dialogs, the window) run on the main thread once
// every earlier request is answered, and hold back every later one. A dialog runs a
// nested main loop, so a message that arrives meanwhile waits in the queue.
#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/bridge.h"
#include "host/gtk/command_worker.h"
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

  // Calls `done` on the main loop once every request that has arrived so far has
  // been answered: at once when none waits.
  void when_answered(std::function<void()> done);

  // The window is gone: new requests are ignored and nothing is answered any more,
  // but the own commands with the worker end, and the own commands still queued
  // run, so that no write the page sent is lost. Queued plugin commands are dropped.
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
  static gboolean on_worker_done(gpointer self);
  void drain();
  void answer(Pending& pending, const IpcReply& reply);
  void release(Pending& pending);
  void notify_if_answered();

  Bridge& bridge_;
  GObjectPtr<WebKitWebView> view_;
  GObjectPtr<WebKitUserContentManager> manager_;
  gulong handler_ = 0;
  guint idle_ = 0;
  bool busy_ = false;
  bool closed_ = false;
  std::deque<Pending> queue_;
  std::vector<std::function<void()>> answered_waiters_;

  // The own commands with the worker, by the number they were posted under, and
  // the replies that the worker has finished and the main loop has not yet given.
  std::map<uint64_t, Pending> in_flight_;
  uint64_t next_job_ = 0;
  std::mutex done_mutex_;
  std::vector<std::pair<uint64_t, IpcReply>> done_replies_;
  guint done_source_ = 0;
  CommandWorker worker_;  // last: its threads end before the members they use
};

}  // namespace vw::host
