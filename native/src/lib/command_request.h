// A request for one of the program's own commands, as the bridge delivers it to the
// dispatcher, and the one reply it gets.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/result.h"

namespace vw {

class DuplicateKeys;  // support/json_reader.h

// What a command body may learn of the application: its paths. Taken from the
// calling window, never from the arguments.
struct AppHandle {
  // The user's data folder (GLib's user data dir); empty when the system gives none.
  std::string user_data_dir;
};

// The application data directory: the user data folder joined with the identifier.
// Does not create it. Fails with "unknown path" when there is no user data folder.
Result<std::string> application_data_directory(const AppHandle& app);

// Success carries the result as a JSON value; failure carries the error text.
struct CommandReply {
  bool ok = false;
  // The result, or the error text as a JSON string. Ordered: records keep their keys
  // in the order the command's result type lists them.
  nlohmann::ordered_json value;
};

struct CommandRequest {
  std::string_view name;
  // The argument payload: a JSON value, or nullptr when the bridge got raw bytes.
  const nlohmann::json* payload = nullptr;
  const AppHandle* app = nullptr;
  // Answers the page's pending call; called exactly once when dispatch returns true.
  std::function<void(CommandReply)> reply;
  // The keys that the payload's text repeated inside an object (parse_ipc_payload);
  // nullptr when unknown. Records refuse a repeated field with it.
  const DuplicateKeys* duplicate_keys = nullptr;
};

// True when the name is one of the program's commands: the request has then been
// answered. False leaves it unanswered; the bridge answers "Command {} not found".
// The program's own handler is dispatch_command (app_commands.h).
using CommandHandler = bool (*)(CommandRequest& request) noexcept;

}  // namespace vw
