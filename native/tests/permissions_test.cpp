// The page's permissions: the resolved allow-list, the manifests it comes from, the
// glob matcher, the request check and the opener's URL rule.
#include "lib/permissions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "lib/app_context.h"

namespace vw {
namespace {

// Built at the first call and then shared by the tests. The references that manifest() hands out
// point into this object, so it must live until the process ends.
const ResolvedPermissions& permissions() {
  static const ResolvedPermissions resolved = build_resolved_permissions("main");
  return resolved;
}

// Written out independently of the manifests, so a slip in either shows.
std::vector<std::string> expected_keys() {
  // clang-format off
  const std::vector<std::pair<std::string, std::vector<std::string>>> by_plugin = {
      {"app", {"bundle_type", "framework_version", "identifier", "name", "register_listener",
               "remove_listener", "supports_multiple_windows", "version"}},
      {"dialog", {"message", "open", "save"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items",
                "new", "popup", "prepend", "remove", "remove_at", "set_accelerator",
                "set_as_app_menu", "set_as_help_menu_for_nsapp", "set_as_window_menu",
                "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
                "set_text", "text"}},
      {"opener", {"open_path", "open_url", "reveal_item_in_dir"}},
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
                "resolve_directory"}},
      {"resources", {"close"}},
      {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
                "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click",
                "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position",
                   "webview_size"}},
      {"window", {"activity_name", "available_monitors", "close", "current_monitor",
                  "cursor_position", "get_all_windows", "inner_position", "inner_size",
                  "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated",
                  "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized",
                  "is_minimizable", "is_minimized", "is_resizable", "is_visible",
                  "monitor_from_point", "outer_position", "outer_size", "primary_monitor",
                  "scale_factor", "scene_identifier", "set_fullscreen", "theme", "title"}},
  };
  // clang-format on
  std::vector<std::string> keys;
  // Joins plugin and command into the form that requests use, for example "plugin:app|version".
  // The "core:" prefix of the manifest keys does not appear in it.
  for (const auto& [plugin, commands] : by_plugin) {
    for (const std::string& command : commands) keys.push_back("plugin:" + plugin + "|" + command);
  }
  // The test compares this list element by element with the keys in the order in which `allowed`
  // is walked, so both have to be in plain string order.
  std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(ResolvedPermissions, AllowsExactlyTheHundredGrantedKeys) {
  std::vector<std::string> keys;
  for (const auto& [key, entries] : permissions().allowed) keys.push_back(key);
  // The table adds up to 100. This is more than the default sets give: window has 30 commands here
  // against 28 defaults, and opener's open_path is not in its default set.
  EXPECT_EQ(keys.size(), 100u);
  EXPECT_EQ(keys, expected_keys());
}

TEST(ResolvedPermissions, EveryKeyHasOneLocalEntryForMainOnly) {
  for (const auto& [key, entries] : permissions().allowed) {
    // Stops the test before front() would be called on an empty list.
    ASSERT_EQ(entries.size(), 1u) << key;
    const CommandEntry& entry = entries.front();
    EXPECT_EQ(entry.context, ExecutionContext::kLocal) << key;
    EXPECT_EQ(entry.windows, std::vector<std::string>{"main"}) << key;
    // The grant names the window alone; no list of webviews narrows or widens it.
    EXPECT_TRUE(entry.webviews.empty()) << key;
    EXPECT_FALSE(entry.scope_reference.has_value()) << key;
  }
}

TEST(ResolvedPermissions, NothingDeniedNoCommandScopesOwnCommandsUnchecked) {
  EXPECT_TRUE(permissions().denied.empty());
  EXPECT_TRUE(permissions().command_scopes.empty());
  // With this flag off, the application's own commands pass without an entry in `allowed` when the
  // local page asks. The request cases further down rely on it.
  EXPECT_FALSE(permissions().check_app_commands);
}

TEST(ResolvedPermissions, OpenerGlobalScopeListsTheFourUrlPatternsInOrder) {
  ASSERT_EQ(permissions().global_scopes.size(), 1u);
  const Scope& scope = permissions().global_scopes.at("opener");
  // The patterns are kept as JSON objects with one "url" member, in the order in which they are
  // granted.
  const std::vector<nlohmann::json> expected = {
      {{"url", "mailto:*"}}, {{"url", "tel:*"}}, {{"url", "http://*"}}, {{"url", "https://*"}}};
  EXPECT_EQ(scope.allow, expected);
  EXPECT_TRUE(scope.deny.empty());
}

// Throws for an unknown key, so a mistyped name fails the test that asked instead of giving it a
// reference to nothing. The reference returned stays valid because permissions() keeps its object.
const PermissionManifest& manifest(const std::string& key) {
  for (const PermissionManifest& m : permissions().manifests) {
    if (m.key == key) return m;
  }
  throw std::runtime_error("no manifest " + key);
}

// `commands` counts distinct command names, `permissions` the single allow and deny entries, and
// `defaults` the members of the default set.
struct ManifestShape {
  std::string key;
  size_t commands, permissions, defaults;
};

class ManifestShapeTest : public testing::TestWithParam<ManifestShape> {};

TEST_P(ManifestShapeTest, HasItsCommandsPermissionsAndOneDefaultSet) {
  const ManifestShape& shape = GetParam();
  const PermissionManifest& m = manifest(shape.key);
  // A set, because a command is named by both its allow and its deny entry and must count once:
  // core:app has 15 commands in 30 permissions. In dialog, ask and confirm also name "message", so
  // 3 commands stand behind 10 permissions.
  std::set<std::string> commands;
  for (const Permission& p : m.permissions) {
    commands.insert(p.allow_commands.begin(), p.allow_commands.end());
    commands.insert(p.deny_commands.begin(), p.deny_commands.end());
    // A permission names exactly one command, on the allow or the deny side. The exception is
    // allow-default-urls, which names none and carries a scope instead; it is why opener has 3 * 2
    // + 1 = 7 permissions.
    EXPECT_EQ(p.allow_commands.size() + p.deny_commands.size(),
              p.identifier == "allow-default-urls" ? 0u : 1u)
        << p.identifier;
    EXPECT_EQ(p.scope.has_value(), p.identifier == "allow-default-urls") << p.identifier;
  }
  EXPECT_EQ(commands.size(), shape.commands);
  EXPECT_EQ(m.permissions.size(), shape.permissions);
  EXPECT_TRUE(std::is_sorted(
      m.permissions.begin(), m.permissions.end(),
      [](const Permission& a, const Permission& b) { return a.identifier < b.identifier; }));
  // The checks below index the first set, so the test must stop here if there is none.
  ASSERT_EQ(m.sets.size(), 1u);
  EXPECT_EQ(m.sets[0].identifier, "default");
  EXPECT_EQ(m.sets[0].description, "");
  EXPECT_EQ(m.sets[0].permissions.size(), shape.defaults);
}

INSTANTIATE_TEST_SUITE_P(
    Manifests, ManifestShapeTest,
    testing::Values(ManifestShape{"core", 0, 0, 9}, ManifestShape{"core:app", 15, 30, 8},
                    ManifestShape{"core:event", 4, 8, 4}, ManifestShape{"core:image", 5, 10, 5},
                    ManifestShape{"core:menu", 22, 44, 22}, ManifestShape{"core:path", 8, 16, 8},
                    ManifestShape{"core:resources", 1, 2, 1},
                    ManifestShape{"core:tray", 12, 24, 12},
                    ManifestShape{"core:webview", 18, 36, 4},
                    ManifestShape{"core:window", 78, 156, 28}, ManifestShape{"dialog", 3, 10, 3},
                    ManifestShape{"opener", 3, 7, 3}),
    [](const testing::TestParamInfo<ManifestShape>& info) {
      // Test names may not contain a colon, so "core:app" becomes "core_app".
      std::string name = info.param.key;
      std::replace(name.begin(), name.end(), ':', '_');
      return name;
    });

TEST(Manifests, AreTheTwelveInKeyOrder) {
  std::vector<std::string> keys;
  for (const PermissionManifest& m : permissions().manifests) keys.push_back(m.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"core", "core:app", "core:event", "core:image",
                                            "core:menu", "core:path", "core:resources", "core:tray",
                                            "core:webview", "core:window", "dialog", "opener"}));
}

TEST(Manifests, DefaultSetsKeepTheirStoredOrder) {
  // Unlike the permissions of a manifest, the members of a default set are not sorted. "core" has
  // no commands of its own and only refers to the default sets of the nine manifests below it.
  EXPECT_EQ(manifest("core").sets[0].permissions,
            (std::vector<std::string>{
                "core:path:default", "core:event:default", "core:window:default",
                "core:webview:default", "core:app:default", "core:image:default",
                "core:resources:default", "core:menu:default", "core:tray:default"}));
  EXPECT_EQ(manifest("opener").sets[0].permissions,
            (std::vector<std::string>{"allow-open-url", "allow-reveal-item-in-dir",
                                      "allow-default-urls"}));
  EXPECT_EQ(manifest("dialog").sets[0].permissions,
            (std::vector<std::string>{"allow-message", "allow-save", "allow-open"}));
  // For this long set only the two ends are checked; its size is covered by the manifest shapes
  // above.
  const auto& window_defaults = manifest("core:window").sets[0].permissions;
  EXPECT_EQ(window_defaults.front(), "allow-get-all-windows");
  EXPECT_EQ(window_defaults.back(), "allow-internal-toggle-maximize");
}

TEST(Manifests, ExactEntries) {
  std::vector<std::string> dialog_ids;
  for (const Permission& p : manifest("dialog").permissions) {
    dialog_ids.push_back(p.identifier);
    // Ask and confirm have no commands of their own: their permissions allow or deny "message".
    // The list to look at depends on whether the identifier starts with "allow" or "deny".
    if (p.identifier.ends_with("ask") || p.identifier.ends_with("confirm")) {
      const auto& commands = p.identifier.starts_with("allow") ? p.allow_commands : p.deny_commands;
      EXPECT_EQ(commands, std::vector<std::string>{"message"}) << p.identifier;
    }
  }
  EXPECT_EQ(dialog_ids,
            (std::vector<std::string>{"allow-ask", "allow-confirm", "allow-message", "allow-open",
                                      "allow-save", "deny-ask", "deny-confirm", "deny-message",
                                      "deny-open", "deny-save"}));

  const auto& window = manifest("core:window").permissions;
  // Identifiers are written with hyphens and commands with underscores, so this entry has to name
  // set_visible_on_all_workspaces.
  const auto toggle = std::find_if(window.begin(), window.end(), [](const Permission& p) {
    return p.identifier == "deny-set-visible-on-all-workspaces";
  });
  // Stops before the iterator is dereferenced if the entry was not found.
  ASSERT_NE(toggle, window.end());
  EXPECT_EQ(toggle->deny_commands, std::vector<std::string>{"set_visible_on_all_workspaces"});
  EXPECT_TRUE(toggle->allow_commands.empty());
}

TEST(ResolvedPermissions, AnUncompilableWindowPatternIsAConfigurationError) {
  // The window pattern is checked when the permissions are built. An empty one is refused there
  // although the matcher itself accepts an empty pattern against an empty text, and square
  // brackets are refused wherever they stand.
  for (const char* pattern : {"", "[main]", "ma]in"}) {
    EXPECT_THROW(build_resolved_permissions(pattern), ConfigurationError) << pattern;
  }
}

struct GlobCase {
  const char* pattern;
  const char* text;
  bool matches;
};

class GlobTest : public testing::TestWithParam<GlobCase> {};

TEST_P(GlobTest, MatchesTheWholeTextCaseSensitively) {
  const GlobCase& c = GetParam();
  EXPECT_EQ(glob_match(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
}

// "*" also matches nothing and crosses slashes. "?" takes a whole UTF-8 character, so "\xc3\xa9"
// counts as one. The cut-off sequence "\xf0\x9f\x98" counts as three characters, and a single "?"
// cannot match it. The literal after "a?b" is split because "\xa9b" would be read as one escape.
// The last case has many stars and no "b" in its text; a matcher that tried every way of dividing
// the text would take extremely long.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlobTest,
    testing::Values(GlobCase{"main", "main", true}, GlobCase{"main", "main2", false},
                    GlobCase{"main", "Main", false}, GlobCase{"main", "", false},
                    GlobCase{"", "", true}, GlobCase{"*", "", true},
                    GlobCase{"https://*", "https://a.example/b/c?d", true},
                    GlobCase{"https://*", "HTTPS://a", false},
                    GlobCase{"https://*", "https:/", false}, GlobCase{"**", "a/b/c", true},
                    GlobCase{"a*b*c", "axxbyyc", true}, GlobCase{"a*b*c", "axxbyy", false},
                    GlobCase{"m?in", "main", true}, GlobCase{"m?in", "min", false},
                    // "?" takes one character, not one byte.
                    GlobCase{"caf?", "caf\xc3\xa9", true},
                    // A byte that starts no well-formed character is one on its own.
                    GlobCase{"?(", "\xc3(", true},
                    GlobCase{"a?b",
                             "a\xa9"
                             "b",
                             true},
                    GlobCase{"?", "\xf0\x9f\x98", false},
                    GlobCase{"*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false}));

// The page as the application itself loads it. The sources below each change either its origin or
// its window, so a refusal can be traced to that one difference.
RequestSource local_main() { return {true, "vellumwick://app", "main", "main"}; }

struct CheckCase {
  std::string name;
  RequestSource source;
  bool allowed;
};

class CheckTest : public testing::TestWithParam<CheckCase> {};

// An empty result means the request may go on; a refusal is the complete message, with the
// command's full name in it.
TEST_P(CheckTest, AllowsOrRefusesWithTheAclText) {
  const CheckCase& c = GetParam();
  const std::optional<std::string> refusal = check_command_request(permissions(), c.name, c.source);
  if (c.allowed) {
    EXPECT_EQ(refusal, std::nullopt) << c.name;
  } else {
    EXPECT_EQ(refusal, "Command " + c.name + " not allowed by ACL");
  }
}

// The window is still "main" here and in the next source, so only the origin can be the reason for
// a refusal.
const RequestSource kRemote{false, "https://evil.example", "main", "main"};
const RequestSource kFileProtocol{false, "asset://localhost", "main", "main"};
// Local, but in a window that the grants do not name. The next source differs from "main" only in
// its capital letter, because window names are matched with regard to case.
const RequestSource kOtherWindow{true, "vellumwick://app", "settings", "settings"};
const RequestSource kMainUpperCase{true, "vellumwick://app", "Main", "Main"};

// A plugin command needs a grant, and a name such as "plugin:window" without a command is refused,
// not taken for one of the application's own. Those pass from the local page even when no such
// command exists, since this check does not look at whether it does. From any other origin they
// are refused as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTest,
    testing::Values(CheckCase{"plugin:window|set_fullscreen", local_main(), true},
                    CheckCase{"plugin:dialog|message", local_main(), true},
                    CheckCase{"plugin:opener|open_path", local_main(), true},
                    CheckCase{"plugin:window|minimize", local_main(), false},
                    CheckCase{"plugin:shell|execute", local_main(), false},
                    CheckCase{"plugin:window", local_main(), false},
                    CheckCase{"plugin:", local_main(), false},
                    CheckCase{"plugin:window|set_fullscreen", kOtherWindow, false},
                    CheckCase{"plugin:window|set_fullscreen", kMainUpperCase, false},
                    CheckCase{"plugin:window|set_fullscreen", kRemote, false},
                    CheckCase{"plugin:dialog|open", kFileProtocol, false},
                    CheckCase{"read_project_file", local_main(), true},
                    CheckCase{"no_such_command", local_main(), true},
                    CheckCase{"read_project_file", kRemote, false},
                    CheckCase{"read_project_file", kFileProtocol, false}));

// `with` names the program that should open the URL, and an empty `refusal` means that opening is
// allowed.
struct UrlCase {
  std::string url;
  std::optional<std::string> with;
  std::optional<std::string> refusal;
};

class OpenUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrlTest, FollowsTheOpenerScope) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(check_open_url(permissions(), c.url, c.with), c.refusal) << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenUrlTest,
    testing::Values(
        UrlCase{"http://x", std::nullopt, std::nullopt},
        UrlCase{"https://example.com/a/b?c=d#e", std::nullopt, std::nullopt},
        UrlCase{"mailto:someone@example.com", std::nullopt, std::nullopt},
        UrlCase{"tel:+441234", std::nullopt, std::nullopt},
        UrlCase{"ftp://x", std::nullopt, "Not allowed to open url ftp://x"},
        UrlCase{"file:///etc/passwd", std::nullopt, "Not allowed to open url file:///etc/passwd"},
        UrlCase{"HTTP://x", std::nullopt, "Not allowed to open url HTTP://x"},
        UrlCase{"javascript:alert(1)", std::nullopt, "Not allowed to open url javascript:alert(1)"},
        UrlCase{"", std::nullopt, "Not allowed to open url "},
        UrlCase{"https://x", "firefox", "Not allowed to open url https://x with firefox"}));

}  // namespace
}  // namespace vw
