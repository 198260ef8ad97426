// The app plugin's identity queries and the path plugin's pure text operations.
//
//   "plugin:app|version" / "name" / "identifier"  {}                -> string
//   "plugin:path|basename"    {path, ext?}  -> string
//   "plugin:path|dirname"     {path}        -> string
//   "plugin:path|extname"     {path}        -> string (with its "."; "" when none)
//   "plugin:path|join"        {paths: [string, ...]} -> string
//   "plugin:path|normalize"   {path}        -> string
//   "plugin:path|is_absolute" {path}        -> bool
#include "host/plugin_commands.h"
#include "host/posix_path.h"

namespace vw::host {
namespace {

using nlohmann::json;

Result<json> version(const PluginCall& call) { return json(call.context.config.version); }
Result<json> name(const PluginCall& call) { return json(call.context.config.product_name); }
Result<json> identifier(const PluginCall& call) { return json(call.context.config.identifier); }

// Turns a text operation into a command handler. The operation is a template argument, so each use
// is a plain function that fits the constexpr table below. It must take a string_view and return a
// string.
template <std::string (*Op)(std::string_view)>
Result<json> on_path(const PluginCall& call) {
  // A failed read of the argument returns its error from the handler at once, before the operation
  // runs.
  ASSIGN_OR_RETURN(std::string path, call.args.text("path"));
  return json(Op(path));
}

Result<json> basename(const PluginCall& call) {
  ASSIGN_OR_RETURN(std::string path, call.args.text("path"));
  // An absent ext is passed on as nullopt, which keeps it distinct from an empty one.
  ASSIGN_OR_RETURN(std::optional<std::string> ext, call.args.optional_text("ext"));
  return json(posix_path::basename(path, ext));
}

Result<json> join(const PluginCall& call) {
  ASSIGN_OR_RETURN(const json* paths, call.args.required("paths"));
  // string_list checks and converts the JSON value. Its error is wrapped below so that the reply
  // ties it to the argument "paths".
  Result<std::vector<std::string>> parts = string_list(*paths);
  if (!parts.ok()) return call.args.invalid("paths", parts.error());
  return json(posix_path::join(parts.value()));
}

// Written out because the operation returns a bool, which on_path does not accept.
Result<json> is_absolute(const PluginCall& call) {
  ASSIGN_OR_RETURN(std::string path, call.args.text("path"));
  return json(posix_path::is_absolute(path));
}

// Each entry pairs the full command name, as the page sends it, with its handler. A new command
// needs an entry here or in the path table to appear in the spans below.
constexpr PluginCommand kAppCommands[] = {
    {"plugin:app|identifier", identifier},
    {"plugin:app|name", name},
    {"plugin:app|version", version},
};

constexpr PluginCommand kPathCommands[] = {
    {"plugin:path|basename", basename},
    {"plugin:path|dirname", on_path<posix_path::dirname>},
    {"plugin:path|extname", on_path<posix_path::extname>},
    {"plugin:path|is_absolute", is_absolute},
    {"plugin:path|join", join},
    {"plugin:path|normalize", on_path<posix_path::normalize>},
};

}  // namespace

// The span refers to a table with static lifetime, so callers may keep it for as long as the
// program runs.
std::span<const PluginCommand> app_commands() { return kAppCommands; }
std::span<const PluginCommand> path_commands() { return kPathCommands; }

}  // namespace vw::host
