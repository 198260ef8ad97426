// Everything built into the program with which the host runs the application: the
// built-in configuration, package information, the default window icon, the page's
// resolved permissions and the embedded asset table. Built once on the start-up
// thread; read-only afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lib/embedded_assets.h"
#include "lib/permissions.h"

namespace vw {

inline constexpr char kIdentifier[] = "com.vellumwick.app";
inline constexpr char kProductName[] = "Vellumwick \u2013 Penholm";
inline constexpr char kVersion[] = "0.11.0";
inline constexpr char kWindowTitle[] = "Vellumwick \u2013 Penholm \u00b7 0.11.0 Release Candidate";
inline constexpr char kMainWindowLabel[] = "main";

struct SemanticVersion {
  uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release;     // empty when none
  std::string build_metadata;  // empty when none
  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// Parses "MAJOR.MINOR.PATCH[-PRE][+BUILD]" as semantic versioning 2.0 defines it.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

struct LogicalSize {
  double width = 0, height = 0;
  friend bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

struct WindowSettings {
  std::string label;
  bool create = true;
  std::string url;  // the page of the application's own origin
  std::string title;
  LogicalSize size;
  std::optional<LogicalSize> min_size;
  std::optional<LogicalSize> max_size;
  bool centered = false;  // no position: the window system places it
  bool fullscreen = false, maximized = false, visible = true;
  bool focus = true, focusable = true;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool decorations = true, shadow = true, transparent = false;
  bool always_on_top = false, always_on_bottom = false, visible_on_all_workspaces = false;
  bool skip_taskbar = false, content_protected = false;
  bool drag_drop_enabled = true;
  bool zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false;
  bool javascript_enabled = true;
  bool incognito = false;
  bool use_https_scheme = false;
  bool autofill = true;
};

struct SecuritySettings {
  std::optional<std::string> csp;                 // none
  std::optional<std::string> dev_csp;             // none
  std::vector<std::string> asset_protocol_scope;  // {"**"}
  bool isolation = false;
  bool freeze_prototype = false;
  std::vector<std::string> capabilities;  // none listed
};

struct DevServerAddress {
  std::string host;
  uint16_t port = 0;
  std::string path;
};

struct BuildSettings {
  DevServerAddress dev_url;
  std::string frontend_dist;
};

struct BundleSettings {
  std::vector<std::string> icons;
};

struct BuiltInConfiguration {
  std::string identifier;
  std::string product_name;
  std::string version;
  std::optional<std::string> main_binary_name;  // not set
  std::vector<WindowSettings> windows;
  SecuritySettings security;
  bool tray_icon = false;
  bool with_global_script_object = false;
  BuildSettings build;
  BundleSettings bundle;
  std::vector<std::pair<std::string, std::string>> plugin_settings;  // empty
};

struct PackageInformation {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string short_name;
};

struct WindowIcon {
  uint32_t width = 0, height = 0;
  std::span<const uint8_t> rgba;  // rows from the top; refers to read-only data
};

struct ApplicationContext {
  BuiltInConfiguration config;
  PackageInformation package;
  std::optional<WindowIcon> app_icon;  // none
  WindowIcon default_window_icon;
  ResolvedPermissions permissions;
  EmbeddedAssetTable assets;
};

// The values that build_application_context parses; constants in a release build.
struct ConfigurationConstants {
  const char* version = kVersion;
  const char* dev_url = "http://localhost:1420/";
  const char* window_pattern = kMainWindowLabel;
};

// Builds the context from the built-in constants around the prepared asset table.
// A constant that does not parse is a fatal error: it throws ConfigurationError,
// which the start-up thread turns into the process's end with status 101.
ApplicationContext build_application_context(EmbeddedAssetTable assets,
                                             const ConfigurationConstants& constants = {});

struct ConfigurationError {
  std::string what;
};

const WindowSettings& main_window(const ApplicationContext& context);

}  // namespace vw
