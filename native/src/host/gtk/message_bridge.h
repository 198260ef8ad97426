// The window's end of the command bridge: the page's script messages with replies,
// turned into bridge requests and answered with {ok, value}; a batch of calls comes as
// the JSON text of {batch: [...]} and is answered with one text holding every reply
// (batch_reply_text). Requests are handled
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
#include <memory>
#include <mutex>
#include <optional>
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

// What one script message carries: a single call, or several of the program's own
// commands sent together, answered with one list of replies in their order.
struct ScriptMessage {
  std::vector<Result<IpcRequest>> calls;
  bool batch = false;
};

// Reads one message of the page's bridge script: a call {name, payload} or {name,
// bytes: true}, or {batch: [call, ...]}. A call that is neither, or a plugin command
// inside a batch, reads as the error "invalid command message" in its place; a
// message that is not JSON, or whose batch is not a list, fails with that text.
Result<ScriptMessage> parse_bridge_messages(std::string_view json_text,
                                            const RequestSource& source);

// Who sends when the web view shows `uri`: local only for the application's origin.
RequestSource source_for_uri(const char* uri);

// The reply object that the page's bridge script expects, as JSON text.
std::string reply_json(const IpcReply& reply);

// One reply as it crosses to the page: the JSON text of its reply object, or, for a
// text result inside a batch, the text itself and its length in UTF-16 code units.
struct ReplyText {
  std::string text;
  std::optional<size_t> raw_units;
};

// `reply` as a batch carries it: a text result that is well-formed UTF-8 travels raw;
// anything else as its reply object's JSON (reply_json).
ReplyText batch_reply_part(IpcReply reply);

// The reply to a batch, in the calls' order: a JSON list with, for each call, its
// reply object or the UTF-16 length of its raw text; a newline; then the raw texts
// back to back. The page slices the texts out where the JSON of a list of replies
// would make it unescape every record file it reads.
std::string batch_reply_text(const std::vector<ReplyText>& replies);

class MessageBridge {
 public:
  // The most reads of one batch that one job of the worker runs, one after another.
  static constexpr size_t kReadsPerJob = 16;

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
  // The message of several calls: its reply handle, and each call's reply text until
  // the last one is in.
  struct Batch {
    Batch(WebKitScriptMessageReply* message_reply, GObjectPtr<JSCContext> context, size_t calls)
        : reply(message_reply), js(std::move(context)), replies(calls), unanswered(calls) {}
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    WebKitScriptMessageReply* reply;
    GObjectPtr<JSCContext> js;
    std::vector<ReplyText> replies;
    size_t unanswered;
  };

  // One call: answered through its own reply handle, or in its place of a batch.
  struct Pending {
    Result<IpcRequest> request;
    GObjectPtr<JSCContext> js;
    WebKitScriptMessageReply* reply;
    std::shared_ptr<Batch> batch = nullptr;
    size_t index = 0;
  };

  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_idle(gpointer self);
  static gboolean on_worker_done(gpointer self);
  void drain();
  void post_to_worker(Pending first);
  void answer(Pending& pending, ReplyText reply);
  void answer_batch(Batch& batch);
  static void return_reply(JSCContext* js, WebKitScriptMessageReply* reply,
                           const std::string& text);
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
  // the replies that the worker has finished and the main loop has not yet given,
  // as the texts that cross: the worker writes them, so that a long run of reads is
  // not serialised on the main loop.
  std::map<uint64_t, Pending> in_flight_;
  uint64_t next_job_ = 0;
  std::mutex done_mutex_;
  std::vector<std::pair<uint64_t, ReplyText>> done_replies_;
  guint done_source_ = 0;
  CommandWorker worker_;  // last: its threads end before the members they use
};

}  // namespace vw::host
