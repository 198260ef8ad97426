// The page's permissions: which framework (plugin) commands the page of the window
// "main" may call, under which scope, and the check that every bridge request passes
// before anything runs. Built once into the application context; never changes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vw {

enum class ExecutionContext { kLocal, kRemote };

struct CommandEntry {
  ExecutionContext context = ExecutionContext::kLocal;
  std::string remote_url_pattern;     // only for kRemote
  std::vector<std::string> windows;   // glob patterns over the window label
  std::vector<std::string> webviews;  // glob patterns over the web-view label
  std::optional<uint64_t> scope_reference;
};

struct Scope {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

struct Permission {
  std::string identifier;
  std::vector<std::string> allow_commands;
  std::vector<std::string> deny_commands;
  std::optional<Scope> scope;
};

struct PermissionSet {
  std::string identifier;   // "default"
  std::string description;  // ""
  std::vector<std::string> permissions;
};

struct PermissionManifest {
  std::string key;                      // "core:window", "dialog", ...
  std::vector<Permission> permissions;  // ordered by identifier
  std::vector<PermissionSet> sets;      // exactly one: "default"
};

struct ResolvedPermissions {
  std::map<std::string, std::vector<CommandEntry>> allowed;  // "plugin:window|close" -> entries
  std::map<std::string, std::vector<CommandEntry>> denied;
  std::map<uint64_t, Scope> command_scopes;
  std::map<std::string, Scope> global_scopes;  // "opener" -> URL allow list
  bool check_app_commands = false;
  std::vector<PermissionManifest> manifests;  // twelve, keyed as above
};

// Builds the resolved permissions. Throws ConfigurationError when a window pattern
// does not compile (a fatal start-up error).
ResolvedPermissions build_resolved_permissions(std::string_view window_pattern);

// Who sent a bridge request.
struct RequestSource {
  bool local_origin = false;  // the page of the application's own origin
  std::string origin;         // as the page's URL gives it
  std::string window_label;
  std::string webview_label;
};

// Glob match over a whole text, case-sensitive; "*" matches any run of characters,
// including "/"; "?" one character; "**" the same as "*".
bool glob_match(std::string_view pattern, std::string_view text);

// The bridge's check. Returns nullopt when the request may go on, or the refusal
// text "Command {} not allowed by ACL" with the full name as sent.
std::optional<std::string> check_command_request(const ResolvedPermissions& permissions,
                                                 std::string_view name,
                                                 const RequestSource& source);

// The opener's URL rule: nullopt when `url` may be opened (no program named and some
// allow entry of the opener's global scope matches), otherwise
// "Not allowed to open url {}{}" (the URL, then " with {}" when a program is named).
std::optional<std::string> check_open_url(const ResolvedPermissions& permissions,
                                          std::string_view url,
                                          const std::optional<std::string>& with);

}  // namespace vw
