// The page's permissions: the twelve manifests as data, the grants made to the
// window "main", their resolution into the allow-list, and the request checks.
// The allow-list is computed from the manifests rather than written out a second
// time, so the two cannot drift apart.
#include "lib/permissions.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include "lib/app_context.h"
#include "support/utf8.h"

namespace vw {
namespace {

using Names = std::initializer_list<const char*>;

// The same prefix builds the map keys in add and picks out framework commands in
// check_command_request, so both sides must keep using this one constant.
constexpr std::string_view kPluginPrefix = "plugin:";

// A manifest whose every command X has exactly "allow-X" and "deny-X" (with "_"
// written as "-"); `defaults` are the members of its "default" set in order.
struct PlainManifest {
  // Becomes the part of a full identifier before its last colon, as in "core:window" of
  // "core:window:allow-close".
  const char* key;
  // Written with underscores, the form a request carries after the "|"; only the permission
  // identifiers derived from these names are dashed.
  Names commands;
  // These carry no colon, so the resolver puts the manifest's own key in front of them when it
  // expands the set.
  Names defaults;
};

// clang-format off
const PlainManifest kPlainManifests[] = {
    {"core:app",
     {"app_hide", "app_show", "bundle_type", "default_window_icon",
      "fetch_data_store_identifiers", "identifier", "name", "register_listener",
      "remove_data_store", "remove_listener", "set_app_theme", "set_dock_visibility",
      "supports_multiple_windows", "version", "framework_version"},
     {"allow-version", "allow-name", "allow-framework-version", "allow-identifier",
      "allow-bundle-type", "allow-register-listener", "allow-remove-listener",
      "allow-supports-multiple-windows"}},
    {"core:event",
     {"emit", "emit_to", "listen", "unlisten"},
     {"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}},
    {"core:image",
     {"from_bytes", "from_path", "new", "rgba", "size"},
     {"allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size"}},
    {"core:menu",
     {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new",
      "popup", "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu",
      "set_as_help_menu_for_nsapp", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
      "set_checked", "set_enabled", "set_icon", "set_text", "text"},
     {"allow-new", "allow-append", "allow-prepend", "allow-insert", "allow-remove",
      "allow-remove-at", "allow-items", "allow-get", "allow-popup", "allow-create-default",
      "allow-set-as-app-menu", "allow-set-as-window-menu", "allow-text", "allow-set-text",
      "allow-is-enabled", "allow-set-enabled", "allow-set-accelerator",
      "allow-set-as-windows-menu-for-nsapp", "allow-set-as-help-menu-for-nsapp",
      "allow-is-checked", "allow-set-checked", "allow-set-icon"}},
    {"core:path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
      "resolve_directory"},
     {"allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join",
      "allow-dirname", "allow-extname", "allow-basename", "allow-is-absolute"}},
    {"core:resources", {"close"}, {"allow-close"}},
    {"core:tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
      "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click",
      "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"},
     {"allow-new", "allow-get-by-id", "allow-remove-by-id", "allow-set-icon", "allow-set-menu",
      "allow-set-tooltip", "allow-set-title", "allow-set-visible", "allow-set-temp-dir-path",
      "allow-set-icon-as-template", "allow-set-icon-with-as-template",
      "allow-set-show-menu-on-left-click"}},
    {"core:webview",
     {"clear_all_browsing_data", "create_webview", "create_webview_window", "get_all_webviews",
      "internal_toggle_devtools", "print", "reparent", "set_webview_auto_resize",
      "set_webview_background_color", "set_webview_focus", "set_webview_position",
      "set_webview_size", "set_webview_zoom", "webview_close", "webview_hide",
      "webview_position", "webview_show", "webview_size"},
     {"allow-get-all-webviews", "allow-webview-position", "allow-webview-size",
      "allow-internal-toggle-devtools"}},
    {"core:window",
     {// The read-only queries and the maximize toggle of the default set.
      "activity_name", "available_monitors", "current_monitor", "cursor_position",
      "get_all_windows", "inner_position", "inner_size", "internal_toggle_maximize",
      "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused",
      "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
      "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size",
      "primary_monitor", "scale_factor", "scene_identifier", "theme", "title",
      // Everything that changes a window.
      "center", "close", "create", "destroy", "hide", "maximize", "minimize",
      "request_user_attention", "set_always_on_bottom", "set_always_on_top",
      "set_background_color", "set_badge_count", "set_badge_label", "set_closable",
      "set_content_protected", "set_cursor_grab", "set_cursor_icon", "set_cursor_position",
      "set_cursor_visible", "set_decorations", "set_effects", "set_enabled", "set_focus",
      "set_focusable", "set_fullscreen", "set_icon", "set_ignore_cursor_events",
      "set_max_size", "set_maximizable", "set_min_size", "set_minimizable",
      "set_overlay_icon", "set_position", "set_progress_bar", "set_resizable", "set_shadow",
      "set_simple_fullscreen", "set_size", "set_size_constraints", "set_skip_taskbar",
      "set_theme", "set_title", "set_title_bar_style", "set_visible_on_all_workspaces", "show",
      "start_dragging", "start_resize_dragging", "toggle_maximize", "unmaximize",
      "unminimize"},
     {"allow-get-all-windows", "allow-scale-factor", "allow-inner-position",
      "allow-outer-position", "allow-inner-size", "allow-outer-size", "allow-is-fullscreen",
      "allow-is-minimized", "allow-is-maximized", "allow-is-focused", "allow-is-decorated",
      "allow-is-resizable", "allow-is-maximizable", "allow-is-minimizable", "allow-is-closable",
      "allow-is-visible", "allow-is-enabled", "allow-title", "allow-current-monitor",
      "allow-primary-monitor", "allow-monitor-from-point", "allow-available-monitors",
      "allow-cursor-position", "allow-theme", "allow-is-always-on-top", "allow-activity-name",
      "allow-scene-identifier", "allow-internal-toggle-maximize"}},
};
// clang-format on

// What the window "main" is granted, by full identifier.
constexpr const char* kGrants[] = {
    "core:default",
    "dialog:allow-open",
    "dialog:allow-save",
    "dialog:allow-message",
    "opener:default",
    "opener:allow-open-path",
    "core:window:allow-close",
    "core:window:allow-set-fullscreen",
};

// Turns a command name into the form used in identifiers, so "set_icon" gives "set-icon". The
// command itself must stay undashed in the permission, because requests are looked up by that
// spelling.
std::string dashed(std::string_view command) {
  std::string out(command);
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

// Builds a permission that allows one command. Its scope is nullopt, so applying it leaves the
// global scopes untouched.
Permission allow(std::string identifier, std::string command) {
  return Permission{std::move(identifier), {std::move(command)}, {}, std::nullopt};
}

// The counterpart of allow: the command goes into the third member, deny_commands, and from there
// into the denied map once the permission is granted.
Permission deny(std::string identifier, std::string command) {
  return Permission{std::move(identifier), {}, {std::move(command)}, std::nullopt};
}

// Completes a manifest from its parts. The permissions are sorted here to keep the order by
// identifier that PermissionManifest promises, so callers may add them in any order, while the
// default set keeps its members in the order given.
PermissionManifest finish(std::string key, std::vector<Permission> permissions, Names defaults) {
  std::sort(permissions.begin(), permissions.end(),
            [](const Permission& a, const Permission& b) { return a.identifier < b.identifier; });
  PermissionSet set{"default", "", {}};
  for (const char* member : defaults) set.permissions.emplace_back(member);
  return PermissionManifest{std::move(key), std::move(permissions), {std::move(set)}};
}

// Expands one table row into two permissions per command, so the four commands of "core:event"
// give eight. A command added to the table gets both without further code, but is granted by
// "default" only if its name is also put in the defaults.
PermissionManifest plain_manifest(const PlainManifest& data) {
  std::vector<Permission> permissions;
  for (const char* command : data.commands) {
    permissions.push_back(allow("allow-" + dashed(command), command));
    permissions.push_back(deny("deny-" + dashed(command), command));
  }
  return finish(data.key, std::move(permissions), data.defaults);
}

// Has no permissions of its own, only a set that points at other manifests. Its members contain
// colons, so Resolver::grant takes them as full identifiers and "core:default" unfolds into nine
// further default sets.
PermissionManifest core_manifest() {
  return finish("core", {},
                {"core:path:default", "core:event:default", "core:window:default",
                 "core:webview:default", "core:app:default", "core:image:default",
                 "core:resources:default", "core:menu:default", "core:tray:default"});
}

// Ask and confirm are the page-facing names of one message box, so three
// permissions each allow or deny the one command `message`.
PermissionManifest dialog_manifest() {
  std::vector<Permission> permissions;
  for (const char* name : {"ask", "confirm", "message"}) {
    permissions.push_back(allow(std::string("allow-") + name, "message"));
    permissions.push_back(deny(std::string("deny-") + name, "message"));
  }
  // These two names hold no underscore, so one string serves as both command and identifier
  // suffix.
  for (const char* command : {"open", "save"}) {
    permissions.push_back(allow(std::string("allow-") + command, command));
    permissions.push_back(deny(std::string("deny-") + command, command));
  }
  return finish("dialog", std::move(permissions), {"allow-message", "allow-save", "allow-open"});
}

// Besides the allow and deny pairs, this manifest has a permission that carries URL patterns
// instead of commands. The default set leaves out "allow-open-path", which is why kGrants names it
// separately.
PermissionManifest opener_manifest() {
  std::vector<Permission> permissions;
  for (const char* command : {"open_path", "open_url", "reveal_item_in_dir"}) {
    permissions.push_back(allow("allow-" + dashed(command), command));
    permissions.push_back(deny("deny-" + dashed(command), command));
  }
  Scope urls;
  for (const char* pattern : {"mailto:*", "tel:*", "http://*", "https://*"}) {
    // Each entry is a JSON object such as {"url": "tel:*"}; url_entry_matches looks for exactly
    // this key.
    urls.allow.push_back({{"url", pattern}});
  }
  // With both command lists empty, granting this adds nothing to the allowed or denied map; it
  // only appends the four patterns to the global scope of "opener", which check_open_url reads.
  permissions.push_back(Permission{"allow-default-urls", {}, {}, std::move(urls)});
  return finish("opener", std::move(permissions),
                {"allow-open-url", "allow-reveal-item-in-dir", "allow-default-urls"});
}

// Collects the core manifest, the nine plain ones, dialog and opener, then sorts by key so that
// the order of the calls here doesn't show in the result: "core" comes first, then "core:app",
// with "opener" last.
std::vector<PermissionManifest> all_manifests() {
  std::vector<PermissionManifest> manifests;
  manifests.push_back(core_manifest());
  for (const PlainManifest& data : kPlainManifests) manifests.push_back(plain_manifest(data));
  manifests.push_back(dialog_manifest());
  manifests.push_back(opener_manifest());
  std::sort(manifests.begin(), manifests.end(),
            [](const PermissionManifest& a, const PermissionManifest& b) { return a.key < b.key; });
  return manifests;
}

// Our glob syntax knows only "*" and "?". A bracket, which opens a character class
// in the usual syntax, would silently match itself here, so it is refused.
std::optional<std::string> glob_pattern_error(std::string_view pattern) {
  // An empty pattern could match only an empty label, so it is reported as an error instead of
  // yielding entries that fit no named window.
  if (pattern.empty()) return "the pattern is empty";
  if (pattern.find_first_of("[]") != std::string_view::npos) {
    return "character classes are not supported";
  }
  return std::nullopt;
}

// Walks granted identifiers down through sets to single permissions and writes what they allow,
// deny and scope into the output. It holds references to the manifests and the output, so both
// must outlive it, and the manifest list must not change while grants are being resolved.
class Resolver {
 public:
  Resolver(const std::vector<PermissionManifest>& manifests, std::string window_pattern,
           ResolvedPermissions& out)
      : manifests_(manifests), window_pattern_(std::move(window_pattern)), out_(out) {}

  void grant(std::string_view identifier) {
    // An identifier is marked before it is expanded, so a set that led back to itself would end
    // here instead of recursing forever. It also keeps a permission reached twice from appending
    // its scope entries twice.
    if (!seen_.insert(std::string(identifier)).second) return;
    // The last colon is the divider because keys may contain one: "core:window:allow-close" splits
    // into "core:window" and "allow-close". Splitting at the first would look for
    // "window:allow-close" in the manifest "core".
    const size_t colon = identifier.rfind(':');
    if (colon == std::string_view::npos) fail(identifier);
    const std::string_view key = identifier.substr(0, colon);
    const std::string_view name = identifier.substr(colon + 1);
    const PermissionManifest& manifest = find_manifest(key, identifier);
    // Sets are tried before permissions, so a set would win if both had the same name.
    for (const PermissionSet& set : manifest.sets) {
      if (set.identifier != name) continue;
      for (const std::string& member : set.permissions) {
        // A bare member belongs to this manifest: "allow-title" in "core:window" becomes
        // "core:window:allow-title". A member that already has a colon is passed on unchanged.
        grant(member.find(':') == std::string::npos ? std::string(key) + ":" + member : member);
      }
      return;
    }
    for (const Permission& permission : manifest.permissions) {
      if (permission.identifier != name) continue;
      // Lookup uses the full key, but commands are filed under the plugin name, so the key is
      // shortened only at this point.
      apply(plugin_name(key), permission);
      return;
    }
    // The manifest exists but has neither a set nor a permission of this name. Throwing makes a
    // misspelt grant stop the build rather than go unnoticed.
    fail(identifier);
  }

 private:
  // Never returns, which is what lets find_manifest end without a return value and grant use the
  // colon position right after its check.
  [[noreturn]] static void fail(std::string_view identifier) {
    throw ConfigurationError{"unknown permission `" + std::string(identifier) + "`"};
  }

  // Drops a leading "core:", so "core:window" files its commands under "window", as in
  // "plugin:window|close". Keys such as "dialog" stay whole.
  static std::string plugin_name(std::string_view key) {
    constexpr std::string_view kCore = "core:";
    return std::string(key.starts_with(kCore) ? key.substr(kCore.size()) : key);
  }

  // Returns a reference into the manifest list. The key is what is searched for; the full
  // identifier is passed along only for the error text.
  const PermissionManifest& find_manifest(std::string_view key, std::string_view identifier) {
    for (const PermissionManifest& manifest : manifests_) {
      if (manifest.key == key) return manifest;
    }
    fail(identifier);
  }

  // Files one permission's commands under the plugin and merges its scope. The current grants lead
  // only to allow permissions, so the denied map stays empty until a deny permission is granted.
  void apply(const std::string& plugin, const Permission& permission) {
    // Applies to local pages only and lists no web-view patterns, so whether it fits a request
    // depends on the window label alone.
    const CommandEntry entry{ExecutionContext::kLocal, "", {window_pattern_}, {}, std::nullopt};
    for (const std::string& command : permission.allow_commands) {
      add(out_.allowed, plugin, command, entry);
    }
    for (const std::string& command : permission.deny_commands) {
      add(out_.denied, plugin, command, entry);
    }
    if (permission.scope) {
      // Scopes are gathered per plugin and not per command, and appended, so several permissions
      // can each contribute entries to one list.
      Scope& global = out_.global_scopes[plugin];
      global.allow.insert(global.allow.end(), permission.scope->allow.begin(),
                          permission.scope->allow.end());
      global.deny.insert(global.deny.end(), permission.scope->deny.begin(),
                         permission.scope->deny.end());
    }
  }

  static void add(std::map<std::string, std::vector<CommandEntry>>& map, const std::string& plugin,
                  const std::string& command, const CommandEntry& entry) {
    // Indexing creates an empty list the first time a command is seen. The key must equal the name
    // a request carries, for example "plugin:dialog|message", since the check looks it up
    // unchanged.
    std::vector<CommandEntry>& entries = map[std::string(kPluginPrefix) + plugin + "|" + command];
    // Two permissions of one command (ask and message) give one entry, not two.
    if (entries.empty()) entries.push_back(entry);
  }

  const std::vector<PermissionManifest>& manifests_;
  std::string window_pattern_;
  ResolvedPermissions& out_;
  // Full identifiers already handled, shared by all grant calls on this resolver, so overlap
  // between separate grants is caught as well.
  std::set<std::string> seen_;
};

// One matching pattern is enough, and an empty list matches no label.
bool label_matches(const std::vector<std::string>& patterns, std::string_view label) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return glob_match(pattern, label); });
}

// Decides whether an entry covers a sender: the origin must fit first, then either the web-view
// label or the window label. A local entry never covers a remote page, and a remote entry never
// covers the local one, whatever its URL pattern says.
bool entry_applies(const CommandEntry& entry, const RequestSource& source) {
  const bool context_matches =
      entry.context == ExecutionContext::kLocal
          ? source.local_origin
          : !source.local_origin && glob_match(entry.remote_url_pattern, source.origin);
  return context_matches && (label_matches(entry.webviews, source.webview_label) ||
                             label_matches(entry.windows, source.window_label));
}

// Serves both maps. A name without entries gives false, which means "not denied" for the denied
// map and "not allowed" for the other.
bool any_applies(const std::map<std::string, std::vector<CommandEntry>>& map, std::string_view name,
                 const RequestSource& source) {
  const auto found = map.find(std::string(name));
  if (found == map.end()) return false;
  return std::any_of(found->second.begin(), found->second.end(),
                     [&](const CommandEntry& entry) { return entry_applies(entry, source); });
}

// Length in bytes of the UTF-8 character that starts at `text[i]`; a byte that does
// not start a well-formed sequence counts as one character, so no input can make the
// matcher overrun.
size_t char_length(std::string_view text, size_t i) {
  const size_t length = utf8_sequence_length(text, i);
  return length == 0 ? 1 : length;
}

// An entry without a "url" string counts as no match. The type test has to come before get_ref,
// which throws when the value is not a string.
bool url_entry_matches(const nlohmann::json& entry, std::string_view url) {
  const auto pattern = entry.find("url");
  return pattern != entry.end() && pattern->is_string() &&
         glob_match(pattern->get_ref<const std::string&>(), url);
}

}  // namespace

// Checks the pattern first, then fills the manifests, then resolves the grants. The manifests must
// be complete in `out` before the resolver is made, because it reads them there by reference.
ResolvedPermissions build_resolved_permissions(std::string_view window_pattern) {
  if (auto error = glob_pattern_error(window_pattern)) {
    throw ConfigurationError{"invalid window pattern `" + std::string(window_pattern) +
                             "`: " + *error};
  }
  ResolvedPermissions out;
  out.manifests = all_manifests();
  // Lets the program's own commands through from the local page without entries in the allow-list;
  // check_command_request reads this flag.
  out.check_app_commands = false;
  Resolver resolver(out.manifests, std::string(window_pattern), out);
  // Throws ConfigurationError at the first identifier that does not resolve, so no partly filled
  // result is returned.
  for (const char* identifier : kGrants) resolver.grant(identifier);
  return out;
}

// Iterative wildcard match: on a mismatch, go back to the last "*" and let it take
// one more character. Each "*" is revisited at most once per text position, so the
// cost stays O(pattern * text) even for hostile patterns.
bool glob_match(std::string_view pattern, std::string_view text) {
  // Byte offsets of the next unread place in the pattern and in the text.
  size_t p = 0, t = 0;
  // `star` is the pattern offset just after the last run of "*", or npos while none has been met;
  // `star_text` is the text offset up to which that run has swallowed characters.
  size_t star = std::string_view::npos, star_text = 0;
  while (t < text.size()) {
    // Tested before the literal comparison, since a "*" in the text would otherwise pair with the
    // wildcard as an ordinary byte. The run first takes nothing, and grows only on a mismatch.
    if (p < pattern.size() && pattern[p] == '*') {
      while (p < pattern.size() && pattern[p] == '*') ++p;
      star = p;
      star_text = t;
      continue;
    }
    if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      // Steps over a whole character, so "?" takes a two-byte letter in one go.
      t += char_length(text, t);
      continue;
    }
    // Comparing single bytes is enough for literals, as equal characters have equal UTF-8 bytes.
    if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
      continue;
    }
    // Without an earlier "*" there is no other way to line up the pattern, so the mismatch is
    // final. This is also reached when the pattern has run out before the text.
    if (star == std::string_view::npos) return false;
    // With "*ab" against "aab", the first "a" matches but "b" then meets the second "a". The star
    // takes one character, matching restarts at text offset 1, and "ab" fits.
    p = star;
    // Growing by whole characters keeps a "?" after the star from starting in the middle of one.
    star_text += char_length(text, star_text);
    t = star_text;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up; trailing stars may stand for nothing, so "tel:*" matches "tel:", but any
  // other pattern rest means no match.
  return p == pattern.size();
}

// Settles the program's own commands first, then malformed plugin names, then the denied and
// allowed maps. A name found in neither map is refused.
std::optional<std::string> check_command_request(const ResolvedPermissions& permissions,
                                                 std::string_view name,
                                                 const RequestSource& source) {
  const bool plugin = name.starts_with(kPluginPrefix);
  // Only the local page gets this shortcut. From elsewhere an unprefixed name goes on to the maps,
  // whose keys all begin with "plugin:", and is therefore refused.
  if (!plugin && source.local_origin && !permissions.check_app_commands) return std::nullopt;
  const auto refused = [&] { return "Command " + std::string(name) + " not allowed by ACL"; };
  // A plugin name needs a "|" between plugin and command; "plugin:window" alone is turned down
  // without a lookup.
  if (plugin && name.find('|') == std::string_view::npos) return refused();
  // Denial is checked before permission, so a deny entry wins over an allow entry for the same
  // command.
  if (any_applies(permissions.denied, name, source)) return refused();
  if (!any_applies(permissions.allowed, name, source)) return refused();
  return std::nullopt;
}

// Prepares the refusal up front and returns nullopt only at the end, once every condition has been
// met.
std::optional<std::string> check_open_url(const ResolvedPermissions& permissions,
                                          std::string_view url,
                                          const std::optional<std::string>& with) {
  std::string refusal = "Not allowed to open url " + std::string(url);
  // Naming a program refuses the request before any pattern is tried, even for a URL that the
  // scope would allow.
  if (with) return refusal + " with " + *with;
  const auto scope = permissions.global_scopes.find("opener");
  // No scope recorded for the opener means that nothing may be opened, not that everything may.
  if (scope == permissions.global_scopes.end()) return refusal;
  const auto matches = [&](const nlohmann::json& entry) { return url_entry_matches(entry, url); };
  // The names bind by position, so they depend on Scope declaring `allow` before `deny`; swapping
  // those members would silently reverse the rule.
  const auto& [allow_list, deny_list] = scope->second;
  if (std::any_of(deny_list.begin(), deny_list.end(), matches)) return refusal;
  // none_of is true for an empty list, so an empty allow list refuses every URL. With the default
  // patterns "tel:123" passes through "tel:*", while "file:x" finds no match.
  if (std::none_of(allow_list.begin(), allow_list.end(), matches)) return refusal;
  return std::nullopt;
}

}  // namespace vw
