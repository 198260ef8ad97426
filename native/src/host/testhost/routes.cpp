// The test host's routes on httplib: the application origin and the file protocol
// served as the window serves them, the command bridge, and the token-checked test
// control routes (dialogs, opened, fail, delay, log, state, close, reset).
#include "host/testhost/routes.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <thread>

#include "host/serving.h"

namespace vw::testhost {
namespace {

using httplib::Request;
using httplib::Response;
using json = nlohmann::json;

constexpr std::string_view kIpcPrefix = "/ipc/";
constexpr std::string_view kFilePrefix = "/_file/";

// Command results are ordered (records keep their key order); control replies are not.
template <class Json>
std::string dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void reply_json(Response& res, int status, const json& value) {
  res.status = status;
  res.set_content(dump(value), "application/json");
}

void refuse(Response& res) {
  res.status = 403;
  res.set_content("forbidden", "text/plain; charset=utf-8");
}

std::optional<std::string_view> header(const Request& req, const char* name) {
  auto it = req.headers.find(name);
  if (it == req.headers.end()) return std::nullopt;
  return std::string_view(it->second);
}

// The request path as sent, still percent-encoded: the serving rules decode it
// themselves (invalid UTF-8 replaced), and a file path may hold any byte.
std::string_view raw_path(const Request& req) {
  std::string_view target = req.target;
  return target.substr(0, target.find_first_of("?#"));
}

bool has_token(const Request& req, const RequestGuard& guard) {
  auto given = header(req, kTokenHeader);
  return given && guard.token_header_valid(*given);
}

void send_served(Response& res, host::ServedResponse served) {
  res.status = served.status;
  for (auto& [name, value] : served.headers) res.set_header(name.c_str(), value);
  if (!served.file) return res.set_content(std::move(served.body), served.content_type);
  // The file goes out chunk by chunk as the client takes it. A read that fails after
  // the headers have gone can only end the connection, which the client sees as a
  // body cut short.
  std::shared_ptr<host::FileRange> file = std::move(served.file);
  const size_t length = static_cast<size_t>(file->remaining());
  res.set_content_provider(length, served.content_type.c_str(),
                           [file](size_t, size_t, httplib::DataSink& sink) {
                             char buffer[host::kFileChunkSize];
                             Result<size_t> n = file->read_next(buffer, sizeof buffer);
                             return n.ok() && n.value() > 0 && sink.write(buffer, n.value());
                           });
}

std::string media_type(const Request& req) {
  std::string type(header(req, "Content-Type").value_or(""));
  type = type.substr(0, type.find(';'));
  type.erase(
      std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }),
      type.end());
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return type;
}

// A control route's JSON body; an empty body is an empty object.
std::optional<json> control_body(const Request& req, Response& res) {
  json body = req.body.empty() ? json::object() : json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    reply_json(res, 400, "the body must be a JSON object");
    return std::nullopt;
  }
  return body;
}

std::optional<std::string> string_field(const json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<uint64_t> count_field(const json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_number_unsigned()) return std::nullopt;
  return it->get<uint64_t>();
}

class Routes {
 public:
  explicit Routes(const HostParts& parts) : p_(parts) {}

  // Before any route: the Host and Origin rules. Byte ranges are taken away from
  // httplib, which would otherwise cut an already cut body a second time; the
  // serving layer applies them. Nothing is compressed:
  // on the loopback, compressing an answer costs far more than sending it as it is
  // (Brotli at httplib's quality takes seconds over the page's script bundle, and
  // most of a command's time over a project file).
  httplib::Server::HandlerResponse guard(const Request& req, Response& res) const {
    auto host = header(req, "Host");
    if (req.get_header_value_count("Host") != 1 || !p_.guard.own_host(*host) ||
        req.get_header_value_count("Origin") > 1 || !p_.guard.own_origin(header(req, "Origin"))) {
      refuse(res);
      return httplib::Server::HandlerResponse::Handled;
    }
    auto& writable = const_cast<Request&>(req);
    writable.ranges.clear();
    writable.headers.erase("Accept-Encoding");
    return httplib::Server::HandlerResponse::Unhandled;
  }

  void get(const Request& req, Response& res) const {
    const std::string_view path = raw_path(req);
    const auto range = header(req, "Range");
    if (path.starts_with(kFilePrefix)) {
      const bool cookie_ok = p_.guard.token_cookie_valid(header(req, "Cookie").value_or(""),
                                                         header(req, "Sec-Fetch-Site"));
      if (!has_token(req, p_.guard) && !cookie_ok) return refuse(res);
      return send_served(res, host::serve_file(path.substr(kFilePrefix.size()), range));
    }
    if (path == "/test/opened" || path == "/test/log" || path == "/test/state") {
      if (!has_token(req, p_.guard)) return refuse(res);
      if (path == "/test/opened") return reply_json(res, 200, p_.platform.opened());
      if (path == "/test/log") return reply_json(res, 200, p_.controls.log());
      return reply_json(res, 200, p_.platform.state());
    }
    host::ServedResponse served = host::serve_embedded(p_.assets, path, range, p_.head_script);
    if (served.content_type.starts_with("text/html"))
      res.set_header("Set-Cookie", p_.guard.cookie());
    send_served(res, std::move(served));
  }

  void post(const Request& req, Response& res) const {
    if (!has_token(req, p_.guard)) return refuse(res);
    const std::string_view path = raw_path(req);
    if (path.starts_with(kIpcPrefix)) return ipc(req, res, path.substr(kIpcPrefix.size()));
    if (path == "/test/dialogs") return dialogs(req, res);
    if (path == "/test/fail") return fail(req, res);
    if (path == "/test/delay") return delay(req, res);
    if (path == "/test/close") return close(res);
    if (path == "/_host/close/wait") return close_wait(res);
    if (path == "/_host/close/answer") return close_answer(req, res);
    if (path == "/test/reset") {
      p_.platform.reset();
      p_.controls.reset();
      return reply_json(res, 200, json::object());
    }
    reply_json(res, 404, "no such route");
  }

 private:
  void ipc(const Request& req, Response& res, std::string_view encoded_name) const {
    const RequestSource source{
        .local_origin = true,
        .origin = std::string(header(req, "Origin").value_or(p_.guard.origin())),
        .window_label = kMainWindowLabel,
        .webview_label = kMainWindowLabel};
    std::optional<std::string_view> text;
    if (media_type(req) != "application/octet-stream") text = req.body;
    Result<host::IpcRequest> parsed =
        host::parse_ipc_request(percent_decode_utf8(encoded_name), text, source);
    if (!parsed.ok()) return reply_json(res, 400, "the body is not JSON");
    host::IpcRequest& request = parsed.value();
    // The call is logged, and its plan taken, at its place in arrival order. The
    // place is held until the reply has been written, so that a write's reply
    // leaves after every earlier reply and before every later one.
    CallPlan plan;
    auto turn = std::make_shared<host::CommandGate::Place>(
        p_.order.arrive(host::is_read_command(request.name), [&] {
          plan = p_.controls.record_call(request.name,
                                         request.payload ? *request.payload : json(nullptr));
        }));
    turn->wait();
    if (plan.delay.count() > 0) std::this_thread::sleep_for(plan.delay);
    if (plan.failure) return reply_in_turn(res, 400, dump(json(*plan.failure)), std::move(turn));
    host::IpcReply reply = p_.bridge.handle(request);
    reply_in_turn(res, reply.ok ? 200 : 400, dump(reply.value), std::move(turn));
  }

  static void reply_in_turn(Response& res, int status, std::string text,
                            std::shared_ptr<host::CommandGate::Place> turn) {
    res.status = status;
    auto body = std::make_shared<std::string>(std::move(text));
    res.set_content_provider(
        body->size(), "application/json",
        [body](size_t offset, size_t length, httplib::DataSink& sink) {
          return sink.write(body->data() + offset, length);
        },
        [turn = std::move(turn)](bool) mutable { turn.reset(); });
  }

  void dialogs(const Request& req, Response& res) const {
    auto body = control_body(req, res);
    if (!body) return;
    auto answers = body->find("answers");
    if (answers == body->end() || !answers->is_array()) {
      return reply_json(res, 400, "answers must be a list");
    }
    p_.platform.queue_answers(*answers);
    reply_json(res, 200, json::object());
  }

  void fail(const Request& req, Response& res) const {
    auto body = control_body(req, res);
    if (!body) return;
    auto command = string_field(*body, "command");
    auto error = string_field(*body, "error");
    auto times = count_field(*body, "times");
    if (!command || !error || !times) {
      return reply_json(res, 400, "command and error must be texts and times a count");
    }
    p_.controls.fail(*command, *error, *times);
    reply_json(res, 200, json::object());
  }

  void delay(const Request& req, Response& res) const {
    auto body = control_body(req, res);
    if (!body) return;
    auto command = string_field(*body, "command");
    auto ms = count_field(*body, "ms");
    if (!command || !ms) return reply_json(res, 400, "command must be a text and ms a count");
    p_.controls.delay(*command, *ms);
    reply_json(res, 200, json::object());
  }

  // The window manager's close request: every command that has already arrived is
  // answered first, then the page decides.
  void close(Response& res) const {
    p_.order.arrive(/*read=*/false).wait();
    if (p_.platform.state()["closed"] == true) return reply_json(res, 200, {{"closed", true}});
    const bool closed = p_.close.ask();
    if (closed) (void)p_.platform.close_window();
    reply_json(res, 200, {{"closed", closed}});
  }

  // The page's waiting request. It is answered through a chunked provider, which
  // runs after the headers went out and can see the page hang up.
  void close_wait(Response& res) const {
    CloseChannel& channel = p_.close;
    res.set_chunked_content_provider(
        "application/json", [&channel](size_t, httplib::DataSink& sink) {
          const std::string text = channel.wait([&sink] { return sink.is_writable(); }).dump();
          sink.write(text.data(), text.size());
          sink.done();
          return true;
        });
  }

  void close_answer(const Request& req, Response& res) const {
    auto body = control_body(req, res);
    if (!body) return;
    auto id = count_field(*body, "id");
    auto close = body->find("close");
    if (!id || close == body->end() || !close->is_boolean()) {
      return reply_json(res, 400, "id must be a count and close a truth value");
    }
    p_.close.answer(*id, close->get<bool>());
    reply_json(res, 200, json::object());
  }

  HostParts p_;
};

}  // namespace

void install_routes(httplib::Server& server, const HostParts& parts) {
  auto routes = std::make_shared<Routes>(parts);
  server.set_pre_routing_handler(
      [routes](const Request& req, Response& res) { return routes->guard(req, res); });
  // One route per method; the paths are told apart above on the raw target, which
  // may hold any percent-encoded byte (httplib's regex "." stops at a line break).
  server.Get(R"([\s\S]*)", [routes](const Request& req, Response& res) { routes->get(req, res); });
  server.Post(R"([\s\S]*)",
              [routes](const Request& req, Response& res) { routes->post(req, res); });
}

}  // namespace vw::testhost
