// The window plugin: full screen, closing, and the read-only window queries. Every
// command names its target in `label`; this host has the one window "main".
//
//   "plugin:window|set_fullscreen" {label, value: bool}  -> null
//   "plugin:window|is_fullscreen"  {label}               -> bool
//   "plugin:window|close"          {label}               -> null
//   "plugin:window|title"          {label}               -> string
//   "plugin:window|inner_size" / "outer_size"            {label} -> {width, height}
//   "plugin:window|inner_position" / "outer_position"    {label} -> {x, y}
//       sizes and positions in physical pixels (logical times the scale factor)
//   "plugin:window|scale_factor"   {label}               -> number
//   "plugin:window|is_maximized" / "is_minimized" / "is_focused" / "is_visible"
//   "plugin:window|is_decorated" / "is_resizable" / "is_maximizable" /
//                  "is_minimizable" / "is_closable" / "is_enabled"  {label} -> bool
#include <cmath>

#include "host/plugin_commands.h"

namespace vw::host {
namespace {

using nlohmann::json;

Status check_label(const PluginCall& call) {
  ASSIGN_OR_RETURN(std::string label, call.args.text("label"));
  if (label != kMainWindowLabel) return make_error("Window " + label + " not found");
  return {};
}

// The built-in settings of "main"; the defaults when the configuration has none.
const WindowSettings& settings(const ApplicationContext& context) {
  static const WindowSettings kDefaults;
  for (const WindowSettings& window : context.config.windows) {
    if (window.label == kMainWindowLabel) return window;
  }
  return kDefaults;
}

long physical(int logical, double scale) { return std::lround(logical * scale); }

// Wraps a window query that needs only the label check.
template <json (*Query)(const PluginCall&)>
Result<json> query(const PluginCall& call) {
  RETURN_IF_ERROR(check_label(call));
  return Query(call);
}

json size(const PluginCall& call) {
  const WindowGeometry g = call.platform.window_geometry();
  return {{"width", physical(g.width, g.scale_factor)},
          {"height", physical(g.height, g.scale_factor)}};
}

// The host reports the frame and the content as one rectangle.
json position(const PluginCall& call) {
  const WindowGeometry g = call.platform.window_geometry();
  return {{"x", physical(g.x, g.scale_factor)}, {"y", physical(g.y, g.scale_factor)}};
}

json scale_factor(const PluginCall& call) { return call.platform.window_geometry().scale_factor; }
json title(const PluginCall& call) { return call.platform.window_title(); }
json is_fullscreen(const PluginCall& call) { return call.platform.is_fullscreen(); }
json is_maximized(const PluginCall& call) { return call.platform.is_maximized(); }
json is_minimized(const PluginCall& call) { return call.platform.is_minimized(); }
json is_focused(const PluginCall& call) { return call.platform.is_focused(); }
json is_visible(const PluginCall& call) { return call.platform.is_visible(); }
json is_decorated(const PluginCall& call) { return settings(call.context).decorations; }
json is_resizable(const PluginCall& call) { return settings(call.context).resizable; }
json is_maximizable(const PluginCall& call) { return settings(call.context).maximizable; }
json is_minimizable(const PluginCall& call) { return settings(call.context).minimizable; }
json is_closable(const PluginCall& call) { return settings(call.context).closable; }
// Nothing can disable the window: the command that would is not granted.
json is_enabled(const PluginCall&) { return true; }

Result<json> set_fullscreen(const PluginCall& call) {
  RETURN_IF_ERROR(check_label(call));
  ASSIGN_OR_RETURN(bool value, call.args.boolean("value"));
  RETURN_IF_ERROR(call.platform.set_fullscreen(value));
  return json(nullptr);
}

Result<json> close(const PluginCall& call) {
  RETURN_IF_ERROR(check_label(call));
  RETURN_IF_ERROR(call.platform.close_window());
  return json(nullptr);
}

constexpr PluginCommand kCommands[] = {
    {"plugin:window|close", close},
    {"plugin:window|inner_position", query<position>},
    {"plugin:window|inner_size", query<size>},
    {"plugin:window|is_closable", query<is_closable>},
    {"plugin:window|is_decorated", query<is_decorated>},
    {"plugin:window|is_enabled", query<is_enabled>},
    {"plugin:window|is_focused", query<is_focused>},
    {"plugin:window|is_fullscreen", query<is_fullscreen>},
    {"plugin:window|is_maximizable", query<is_maximizable>},
    {"plugin:window|is_maximized", query<is_maximized>},
    {"plugin:window|is_minimizable", query<is_minimizable>},
    {"plugin:window|is_minimized", query<is_minimized>},
    {"plugin:window|is_resizable", query<is_resizable>},
    {"plugin:window|is_visible", query<is_visible>},
    {"plugin:window|outer_position", query<position>},
    {"plugin:window|outer_size", query<size>},
    {"plugin:window|scale_factor", query<scale_factor>},
    {"plugin:window|set_fullscreen", set_fullscreen},
    {"plugin:window|title", query<title>},
};

}  // namespace

std::span<const PluginCommand> window_commands() { return kCommands; }

}  // namespace vw::host
