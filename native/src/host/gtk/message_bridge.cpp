// Script messages in, bridge replies out. The handling runs from an idle callback,
// never inside WebKit's message delivery, so a dialog's nested loop does not run
// inside WebKit's own dispatch.
#include "host/gtk/message_bridge.h"

#include <utility>

#include "host/command_order.h"
#include "support/utf8.h"

namespace vw::host {

namespace {

Result<IpcRequest> request_from_call(nlohmann::json& message, const RequestSource& source) {
  if (!message.is_object()) return make_error("invalid command message");
  auto name = message.find("name");
  if (name == message.end() || !name->is_string()) return make_error("invalid command message");
  IpcRequest request;
  request.name = name->get<std::string>();
  request.source = source;
  auto bytes = message.find("bytes");
  if (bytes != message.end() && bytes->is_boolean() && bytes->get<bool>()) {
    return request;  // raw bytes: no payload
  }
  auto payload = message.find("payload");
  // JSON drops an undefined payload; the page's script sends {} in that case.
  request.payload = payload == message.end() ? nlohmann::json::object() : std::move(*payload);
  return request;
}

std::string dump_reply(const nlohmann::json& out) {
  // Invalid UTF-8 in a result must not throw out of the bridge.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The length of `text` in UTF-16 code units, as the page's strings count it; nullopt
// when it holds ill-formed UTF-8, which must not cross raw.
std::optional<size_t> utf16_length(std::string_view text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t length =
        static_cast<unsigned char>(text[i]) < 0x80 ? 1 : utf8_sequence_length(text, i);
    if (length == 0) return std::nullopt;
    units += length == 4 ? 2 : 1;  // above U+FFFF: a surrogate pair
    i += length;
  }
  return units;
}

}  // namespace

Result<ScriptMessage> parse_bridge_messages(std::string_view json_text,
                                            const RequestSource& source) {
  nlohmann::json message = nlohmann::json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  ScriptMessage out;
  auto batch = message.is_object() ? message.find("batch") : message.end();
  if (batch == message.end()) {
    out.calls.push_back(request_from_call(message, source));
    return out;
  }
  if (!batch->is_array() || message.contains("name")) return make_error("invalid command message");
  out.batch = true;
  out.calls.reserve(batch->size());
  for (nlohmann::json& call : *batch) {
    Result<IpcRequest> request = request_from_call(call, source);
    // Only the program's own commands travel together: a dialog's nested loop or
    // a closing window must not sit between the answers of one message.
    if (request.ok() && std::string_view(request.value().name).starts_with("plugin:")) {
      request = make_error("invalid command message");
    }
    out.calls.push_back(std::move(request));
  }
  return out;
}

RequestSource source_for_uri(const char* uri) {
  RequestSource source;
  source.window_label = kMainWindowLabel;
  source.webview_label = kMainWindowLabel;
  if (!uri) return source;
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_ENCODED, nullptr);
  if (!parsed) return source;
  const char* host = g_uri_get_host(parsed);
  std::string origin = std::string(g_uri_get_scheme(parsed)) + "://" + (host ? host : "");
  if (g_uri_get_port(parsed) != -1) origin += ":" + std::to_string(g_uri_get_port(parsed));
  const bool bare = g_uri_get_userinfo(parsed) == nullptr;
  g_uri_unref(parsed);
  source.local_origin = bare && origin == kAppOrigin;
  source.origin = std::move(origin);
  return source;
}

std::string reply_json(const IpcReply& reply) {
  // Written around the value's own text, so that a long file's text is not copied
  // into an object first.
  std::string out = reply.ok ? R"({"ok":true,"value":)" : R"({"ok":false,"value":)";
  out += dump_reply(reply.value);
  out += '}';
  return out;
}

ReplyText batch_reply_part(IpcReply reply) {
  if (reply.ok && reply.value.is_string()) {
    std::string& text = reply.value.get_ref<std::string&>();
    if (std::optional<size_t> units = utf16_length(text)) return {std::move(text), units};
  }
  return {reply_json(reply), std::nullopt};
}

std::string batch_reply_text(const std::vector<ReplyText>& replies) {
  size_t size = 3;
  for (const ReplyText& reply : replies) size += reply.text.size() + (reply.raw_units ? 21 : 1);
  std::string out;
  out.reserve(size);
  out += '[';
  for (size_t i = 0; i < replies.size(); ++i) {
    if (i > 0) out += ',';
    if (replies[i].raw_units) {
      out += std::to_string(*replies[i].raw_units);
    } else {
      out += replies[i].text;
    }
  }
  out += "]\n";
  for (const ReplyText& reply : replies) {
    if (reply.raw_units) out += reply.text;
  }
  return out;
}

MessageBridge::MessageBridge(Bridge& bridge, WebKitWebView* view, WebKitUserContentManager* manager)
    : bridge_(bridge), view_(ref_object(view)), manager_(ref_object(manager)) {
  webkit_user_content_manager_register_script_message_handler_with_reply(
      manager, kMessageHandlerName, nullptr);
  const std::string signal =
      std::string("script-message-with-reply-received::") + kMessageHandlerName;
  handler_ = g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), this);
}

MessageBridge::~MessageBridge() {
  shut_down();
  if (g_signal_handler_is_connected(manager_.get(), handler_)) {
    g_signal_handler_disconnect(manager_.get(), handler_);
  }
}

void MessageBridge::when_answered(std::function<void()> done) {
  answered_waiters_.push_back(std::move(done));
  notify_if_answered();
}

void MessageBridge::notify_if_answered() {
  if (closed_ || busy_ || !in_flight_.empty() || !queue_.empty()) return;
  std::vector<std::function<void()>> waiters = std::move(answered_waiters_);
  answered_waiters_.clear();
  for (auto& done : waiters) done();
}

void MessageBridge::shut_down() {
  if (closed_) return;
  closed_ = true;
  answered_waiters_.clear();
  if (idle_) g_source_remove(idle_);
  idle_ = 0;
  worker_.finish();
  {
    std::lock_guard lock(done_mutex_);
    if (done_source_) g_source_remove(done_source_);
    done_source_ = 0;
    done_replies_.clear();
  }
  for (auto& [job, pending] : in_flight_) release(pending);
  in_flight_.clear();
  for (Pending& pending : queue_) {
    const bool own = pending.request.ok() &&
                     !std::string_view(pending.request.value().name).starts_with("plugin:");
    if (own) (void)bridge_.handle(pending.request.value());
    release(pending);
  }
  queue_.clear();
}

MessageBridge::Batch::~Batch() { webkit_script_message_reply_unref(reply); }

void MessageBridge::release(Pending& pending) {
  if (pending.reply) webkit_script_message_reply_unref(pending.reply);
  pending.reply = nullptr;
  pending.batch.reset();
}

gboolean MessageBridge::on_message(WebKitUserContentManager*, JSCValue* value,
                                   WebKitScriptMessageReply* reply, gpointer data) {
  auto* self = static_cast<MessageBridge*>(data);
  if (self->closed_) return FALSE;
  // A batch comes as its JSON text: one string crosses from the page, where a tree of
  // values would be walked and copied value by value.
  GCharPtr text(jsc_value_is_string(value) ? jsc_value_to_string(value)
                                           : jsc_value_to_json(value, 0));
  RequestSource source = source_for_uri(webkit_web_view_get_uri(self->view_.get()));
  Result<ScriptMessage> message =
      parse_bridge_messages(text ? std::string_view(text.get()) : std::string_view(), source);
  GObjectPtr<JSCContext> js = ref_object(jsc_value_get_context(value));
  if (!message.ok() || !message.value().batch) {
    Result<IpcRequest> request = message.ok() ? std::move(message.value().calls.front())
                                              : Result<IpcRequest>(make_error(message.error()));
    self->queue_.push_back(
        Pending{std::move(request), std::move(js), webkit_script_message_reply_ref(reply)});
  } else {
    // One reply for the whole message, given once every call in it is answered.
    std::vector<Result<IpcRequest>>& calls = message.value().calls;
    auto batch = std::make_shared<Batch>(webkit_script_message_reply_ref(reply), std::move(js),
                                         calls.size());
    if (calls.empty()) self->answer_batch(*batch);
    for (size_t i = 0; i < calls.size(); ++i) {
      self->queue_.push_back(Pending{std::move(calls[i]), nullptr, nullptr, batch, i});
    }
  }
  if (!self->idle_) self->idle_ = g_idle_add(on_idle, self);
  return TRUE;  // answered later, from the queue
}

gboolean MessageBridge::on_idle(gpointer data) {
  auto* self = static_cast<MessageBridge*>(data);
  self->idle_ = 0;
  // Inside a dialog's nested loop the outer drain is still running: it takes what
  // arrived once the current request is answered.
  if (!self->busy_) self->drain();
  return G_SOURCE_REMOVE;
}

gboolean MessageBridge::on_worker_done(gpointer data) {
  auto* self = static_cast<MessageBridge*>(data);
  std::vector<std::pair<uint64_t, ReplyText>> replies;
  {
    std::lock_guard lock(self->done_mutex_);
    self->done_source_ = 0;
    replies = std::move(self->done_replies_);
    self->done_replies_.clear();
  }
  for (auto& [job, reply] : replies) {
    auto found = self->in_flight_.find(job);
    if (found == self->in_flight_.end()) continue;
    self->answer(found->second, std::move(reply));
    self->release(found->second);
    self->in_flight_.erase(found);
  }
  if (!self->busy_) self->drain();
  return G_SOURCE_REMOVE;
}

void MessageBridge::drain() {
  busy_ = true;
  while (!queue_.empty() && !closed_) {
    const Result<IpcRequest>& next = queue_.front().request;
    const bool own = next.ok() && !std::string_view(next.value().name).starts_with("plugin:");
    // Own commands go to the worker at once, whose gate orders them; anything else
    // waits here until the worker has answered everything before it.
    if (!own && !in_flight_.empty()) break;
    Pending pending = std::move(queue_.front());
    queue_.pop_front();
    if (!pending.request.ok()) {
      answer(pending, {reply_json(IpcReply{false, nlohmann::json(pending.request.error())}), {}});
      release(pending);
      continue;
    }
    if (own) {
      post_to_worker(std::move(pending));
      continue;
    }
    IpcReply reply = bridge_.handle(pending.request.value());
    if (!closed_) answer(pending, {reply_json(reply), {}});
    release(pending);
  }
  busy_ = false;
  notify_if_answered();
}

void MessageBridge::post_to_worker(Pending first) {
  // A read of a batch takes the reads queued right behind it in the same batch along,
  // up to kReadsPerJob: one job for the group costs one hand-over to the worker's
  // threads instead of one each, and the batch's groups still run beside each other.
  std::vector<std::pair<uint64_t, IpcRequest>> requests;
  const bool read = is_read_command(first.request.value().name);
  const auto take = [&](Pending pending) {
    const uint64_t job = next_job_++;
    requests.emplace_back(job, std::move(pending.request).value());
    // The reply handle stays here, where the answer is given.
    pending.request = make_error("the request is with the worker");
    in_flight_.emplace(job, std::move(pending));
  };
  const std::shared_ptr<Batch> batch = first.batch;
  take(std::move(first));
  while (read && batch && requests.size() < kReadsPerJob && !queue_.empty() &&
         queue_.front().batch == batch && queue_.front().request.ok() &&
         is_read_command(queue_.front().request.value().name)) {
    take(std::move(queue_.front()));
    queue_.pop_front();
  }
  auto group = std::make_shared<std::vector<std::pair<uint64_t, IpcRequest>>>(std::move(requests));
  worker_.post(read, [this, group, in_batch = batch != nullptr] {
    for (auto& [job, request] : *group) {
      IpcReply handled = bridge_.handle(request);
      ReplyText reply = in_batch ? batch_reply_part(std::move(handled))
                                 : ReplyText{reply_json(handled), std::nullopt};
      std::lock_guard lock(done_mutex_);
      done_replies_.emplace_back(job, std::move(reply));
      if (!done_source_) done_source_ = g_idle_add(on_worker_done, this);
    }
  });
}

void MessageBridge::answer(Pending& pending, ReplyText reply) {
  if (pending.batch) {
    Batch& batch = *pending.batch;
    batch.replies[pending.index] = std::move(reply);
    if (--batch.unanswered == 0) answer_batch(batch);
    return;
  }
  return_reply(pending.js.get(), pending.reply, reply.text);
}

void MessageBridge::answer_batch(Batch& batch) {
  // Answered as one text too. Given with its length, the script engine takes it in a
  // fraction of the time it spends on a NUL-terminated string of the same size (and a
  // NUL inside a file's text is only a character).
  auto* text = new std::string(batch_reply_text(batch.replies));
  GBytes* bytes = g_bytes_new_with_free_func(
      text->data(), text->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
      text);
  JSCValue* value = jsc_value_new_string_from_bytes(batch.js.get(), bytes);
  g_bytes_unref(bytes);
  webkit_script_message_reply_return_value(batch.reply, value);
  g_object_unref(value);
}

void MessageBridge::return_reply(JSCContext* js, WebKitScriptMessageReply* reply,
                                 const std::string& text) {
  JSCValue* value = jsc_value_new_from_json(js, text.c_str());
  if (!value) {
    webkit_script_message_reply_return_error_message(reply, "invalid command reply");
    return;
  }
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

}  // namespace vw::host
