// The opener plugin: URLs and paths go to the system's default handlers. A URL must
// pass the opener's scope; no request may name a program, because a page that could
// choose the program could run anything on any file.
//
//   "plugin:opener|open_url"           {url, with?}    -> null
//   "plugin:opener|open_path"          {path, with?}   -> null
//   "plugin:opener|reveal_item_in_dir" {path} | {paths: [path, ...]} -> null
#include "host/plugin_commands.h"

namespace vw::host {
namespace {

using nlohmann::json;

Result<json> open_url(const PluginCall& call) {
  ASSIGN_OR_RETURN(std::string url, call.args.text("url"));
  ASSIGN_OR_RETURN(std::optional<std::string> with, call.args.optional_text("with"));
  if (auto refusal = check_open_url(call.context.permissions, url, with)) {
    return make_error(*refusal);
  }
  RETURN_IF_ERROR(call.platform.open_url(url));
  return json(nullptr);
}

Result<json> open_path(const PluginCall& call) {
  ASSIGN_OR_RETURN(std::string path, call.args.text("path"));
  ASSIGN_OR_RETURN(std::optional<std::string> with, call.args.optional_text("with"));
  if (with) return make_error("Not allowed to open path " + path + " with " + *with);
  RETURN_IF_ERROR(call.platform.open_path(path));
  return json(nullptr);
}

Result<json> reveal_item_in_dir(const PluginCall& call) {
  std::vector<std::string> paths;
  if (const json* list = call.args.optional("paths")) {
    Result<std::vector<std::string>> read = string_list(*list);
    if (!read.ok()) return call.args.invalid("paths", read.error());
    paths = std::move(read).value();
  } else {
    ASSIGN_OR_RETURN(std::string path, call.args.text("path"));
    paths.push_back(std::move(path));
  }
  for (const std::string& path : paths) RETURN_IF_ERROR(call.platform.reveal_item_in_dir(path));
  return json(nullptr);
}

constexpr PluginCommand kCommands[] = {
    {"plugin:opener|open_path", open_path},
    {"plugin:opener|open_url", open_url},
    {"plugin:opener|reveal_item_in_dir", reveal_item_in_dir},
};

}  // namespace

std::span<const PluginCommand> opener_commands() { return kCommands; }

}  // namespace vw::host
