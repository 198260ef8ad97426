// The plugin commands that this host implements, as data: full key and body. The
// bridge looks a permitted request up here; a permitted key that no table names
// (menus, trays, events, ...) does not exist in this host.
#pragma once

#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/platform.h"
#include "host/plugin_args.h"
#include "lib/app_context.h"
#include "support/result.h"

namespace vw::host {

struct PluginCall {
  const PluginArgs& args;
  const ApplicationContext& context;
  Platform& platform;
};

using PluginBody = Result<nlohmann::json> (*)(const PluginCall& call);

struct PluginCommand {
  std::string_view key;  // "plugin:dialog|open"
  PluginBody body;
};

std::span<const PluginCommand> dialog_commands();
std::span<const PluginCommand> window_commands();
std::span<const PluginCommand> opener_commands();
std::span<const PluginCommand> app_commands();
std::span<const PluginCommand> path_commands();

}  // namespace vw::host
