// The command bridge: permission check first, then a plugin command from the
// tables in plugin_*.cpp, or one of the program's own commands through the
// installed handler. Each plugin file lists its commands' argument and result
// shapes at its top.
//
// For the page, in short (arguments are the invoke() object, results its value):
//   plugin:dialog|open     {options:{title?, defaultPath?, filters?:[{name, extensions}],
//                           directory?, multiple?}}       -> path | [path] | null
//   plugin:dialog|save     {options:{title?, defaultPath?, filters?}} -> path | null
//   plugin:dialog|message  {message, title?, kind?, buttons?:"Ok"|"OkCancel"|"YesNo",
//                           okLabel?, cancelLabel?}       -> true (OK/Yes) | false
//   plugin:window|set_fullscreen {label:"main", value}    -> null
//   plugin:window|is_fullscreen  {label:"main"}           -> bool
//   plugin:window|close          {label:"main"}           -> null
//   plugin:opener|open_url       {url}                    -> null
//   plugin:opener|open_path      {path}                   -> null
//   plugin:opener|reveal_item_in_dir {path} | {paths}     -> null
//   plugin:app|version / name / identifier  {}            -> string
#include "host/bridge.h"

#include <exception>
#include <map>

#include "host/plugin_commands.h"

namespace vw::host {
namespace {

using nlohmann::json;

constexpr std::string_view kPluginPrefix = "plugin:";

IpcReply failure(std::string text) { return IpcReply{false, json(std::move(text))}; }

IpcReply not_found(const std::string& name) { return failure("Command " + name + " not found"); }

const std::map<std::string_view, PluginBody>& plugin_table() {
  static const std::map<std::string_view, PluginBody> table = [] {
    std::map<std::string_view, PluginBody> out;
    for (auto commands : {dialog_commands(), window_commands(), opener_commands(), app_commands(),
                          path_commands()}) {
      for (const PluginCommand& command : commands) out.emplace(command.key, command.body);
    }
    return out;
  }();
  return table;
}

IpcReply handle_own(const IpcRequest& request, const ApplicationBuilder& builder,
                    const AppHandle& app) {
  std::optional<CommandReply> reply;
  CommandRequest command;
  command.name = request.name;
  command.payload = request.payload ? &*request.payload : nullptr;
  command.app = &app;
  command.duplicate_keys = &request.duplicates;
  // The page's call is answered once; a second answer from a faulty body is dropped.
  command.reply = [&reply](CommandReply answer) {
    if (!reply) reply = std::move(answer);
  };
  if (builder.command_handler == nullptr || !builder.command_handler(command)) {
    return not_found(request.name);
  }
  // A handler that claims the name must answer; never leave the page's promise
  // pending.
  if (!reply) return failure("Command " + request.name + " gave no reply");
  return IpcReply{reply->ok, std::move(reply->value)};
}

}  // namespace

Result<IpcRequest> parse_ipc_request(std::string name, std::optional<std::string_view> payload_text,
                                     RequestSource source) {
  IpcRequest request{std::move(name), std::nullopt, std::move(source), {}};
  if (!payload_text) return request;
  // An empty body is a call without arguments.
  if (payload_text->empty()) {
    request.payload = json::object();
    return request;
  }
  ASSIGN_OR_RETURN(IpcPayload parsed, parse_ipc_payload(*payload_text));
  request.payload = std::move(parsed.value);
  request.duplicates = std::move(parsed.duplicates);
  return request;
}

Bridge::Bridge(const ApplicationContext& context, const ApplicationBuilder& builder,
               Platform& platform, AppHandle app)
    : context_(context), builder_(builder), platform_(platform), app_(std::move(app)) {}

IpcReply Bridge::handle(const IpcRequest& request) noexcept {
  try {
    if (auto refusal = check_command_request(context_.permissions, request.name, request.source)) {
      return failure(std::move(*refusal));
    }
    if (std::string_view(request.name).starts_with(kPluginPrefix)) return handle_plugin(request);
    return handle_own(request, builder_, app_);
  } catch (const std::exception& error) {
    return failure("Command " + request.name + " failed: internal error: " + error.what());
  } catch (...) {
    return failure("Command " + request.name + " failed: internal error");
  }
}

IpcReply Bridge::handle_plugin(const IpcRequest& request) {
  const auto found = plugin_table().find(request.name);
  if (found == plugin_table().end()) return not_found(request.name);
  const std::string_view name = request.name;
  const PluginArgs args(name.substr(name.find('|') + 1), request.payload);
  Result<json> result = found->second(PluginCall{args, context_, platform_});
  if (!result.ok()) return failure(result.error());
  return IpcReply{true, std::move(result).value()};
}

}  // namespace vw::host
