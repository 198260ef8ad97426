// The command bridge shared by both backends: every request from the page passes the
// permission check, then goes to a plugin command or to the dispatcher. Backends only
// carry requests in and replies out; no command logic lives in them.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/platform.h"
#include "lib/app_context.h"
#include "lib/command_request.h"
#include "lib/framework.h"
#include "support/json_reader.h"

namespace vw::host {

// The application's own origin in the window (the test host's is its own address).
inline constexpr char kAppScheme[] = "vellumwick";
inline constexpr char kAppOrigin[] = "vellumwick://app";
// The file protocol in the window: asset://localhost/<percent-encoded absolute path>.
inline constexpr char kFileScheme[] = "asset";

struct IpcRequest {
  std::string name;
  std::optional<nlohmann::json> payload;  // nullopt: the page sent raw bytes
  RequestSource source;
  // Keys that the payload's text gave twice inside an object; records refuse them.
  DuplicateKeys duplicates;
};

struct IpcReply {
  bool ok = false;
  nlohmann::ordered_json value;  // result (records keep their key order), or the error text
};

// A request from the payload's JSON text (nullopt: raw bytes). Fails with the JSON
// reader's message when the text is not JSON.
Result<IpcRequest> parse_ipc_request(std::string name, std::optional<std::string_view> payload_text,
                                     RequestSource source);

class Bridge {
 public:
  Bridge(const ApplicationContext& context, const ApplicationBuilder& builder, Platform& platform,
         AppHandle app);

  // Answers one request completely. Never throws.
  IpcReply handle(const IpcRequest& request) noexcept;

 private:
  IpcReply handle_plugin(const IpcRequest& request);

  const ApplicationContext& context_;
  const ApplicationBuilder& builder_;
  Platform& platform_;
  AppHandle app_;
};

}  // namespace vw::host
