// The command bridge: the permission check in front of everything, the plugin
// commands over a recording desktop, and the hand-over of own commands to the
// installed handler.
#include "host/bridge.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "host/posix_path.h"

namespace vw::host {
namespace {

using nlohmann::json;

// Stands for the desktop: answers dialogs from queues and records every call.
class RecordingPlatform : public Platform {
 public:
  // Answers are taken from the front, one for each open or save dialog. Both kinds share this
  // queue, so a test must queue them in the order of its calls.
  std::deque<json> dialog_answers;
  std::deque<bool> message_answers;
  std::vector<OpenDialogOptions> open_calls;
  std::vector<SaveDialogOptions> save_calls;
  std::vector<MessageOptions> message_calls;
  std::vector<std::pair<std::string, std::string>> opened;  // kind, value
  // Both flags are written by the window commands, so a test can see whether a refused request had
  // an effect after all.
  bool fullscreen = false, closed = false;
  std::optional<std::string> fail_with;  // the system's error for the next opener call
  bool throw_from_dialog = false;

  json open_dialog(const OpenDialogOptions& options) override {
    // The throw comes before the call is recorded, so open_calls does not grow for a dialog that
    // failed this way.
    if (throw_from_dialog) throw std::runtime_error("dialog exploded");
    open_calls.push_back(options);
    return next_answer();
  }
  json save_dialog(const SaveDialogOptions& options) override {
    save_calls.push_back(options);
    return next_answer();
  }
  bool message_dialog(const MessageOptions& options) override {
    message_calls.push_back(options);
    // With nothing queued the answer is false, so a test that expects true has to queue it.
    if (message_answers.empty()) return false;
    const bool answer = message_answers.front();
    message_answers.pop_front();
    return answer;
  }
  Status set_fullscreen(bool on) override {
    fullscreen = on;
    return {};
  }
  bool is_fullscreen() override { return fullscreen; }
  Status close_window() override {
    closed = true;
    return {};
  }
  std::string window_title() override { return "Title"; }
  // The scale differs from 1 so that the tests can tell scaled values from unscaled ones: 800 by
  // 600 has to come out as 1200 by 900, and the position 10, 20 as 15, 30.
  WindowGeometry window_geometry() override { return {10, 20, 800, 600, 1.5}; }
  bool is_maximized() override { return true; }
  bool is_minimized() override { return false; }
  bool is_focused() override { return true; }
  bool is_visible() override { return true; }
  Status open_url(const std::string& url) override { return record("url", url); }
  Status open_path(const std::string& path) override { return record("path", path); }
  Status reveal_item_in_dir(const std::string& path) override { return record("reveal", path); }

 private:
  json next_answer() {
    // An empty queue gives a JSON null, the same answer as a dialog in which nothing was chosen.
    if (dialog_answers.empty()) return nullptr;
    json answer = dialog_answers.front();
    dialog_answers.pop_front();
    return answer;
  }
  Status record(const char* kind, const std::string& value) {
    // The text is not cleared after use, so opener calls keep failing for as long as it is set. A
    // failing call leaves no entry in `opened`.
    if (fail_with) return make_error(*fail_with);
    opened.emplace_back(kind, value);
    return {};
  }
};

// The installed handler of own commands: knows "read_project_file" and a few
// faulty ones, records what it was given.
struct HandlerLog {
  // The three lists grow together, one entry for each call, so the same index in each describes
  // the same request.
  std::vector<std::string> names;
  // An entry without a value means that the request came with raw bytes instead of JSON.
  std::vector<std::optional<json>> payloads;
  std::vector<std::string> data_dirs;
};
// The handler is a plain function with no object to write to, so its log has to be global. The
// BridgeTest constructor empties it so that no test sees the calls of an earlier one.
HandlerLog handler_log;

// The return value says whether the name is known, and the answer travels separately through
// request.reply. Every call is logged before the name is looked at, so unknown names appear in the
// log too.
bool fake_handler(CommandRequest& request) noexcept {
  handler_log.names.emplace_back(request.name);
  handler_log.payloads.push_back(request.payload ? std::optional<json>(*request.payload)
                                                 : std::nullopt);
  handler_log.data_dirs.push_back(request.app ? request.app->user_data_dir : "");
  if (request.name == "read_project_file") {
    // With JSON the payload comes back under "echo"; without it the word "bytes" does, which lets
    // a test see from the reply alone which form arrived.
    request.reply({true, json{{"echo", request.payload ? *request.payload : json("bytes")}}});
    return true;
  }
  // Replies twice on purpose, first with a failure and then with a success, so that a bridge which
  // kept the later answer would be noticed.
  if (request.name == "write_project_file") {
    request.reply({false, json("disk full")});
    request.reply({true, json("second answer")});
    return true;
  }
  return request.name == "silent_command";  // claims the name but never answers
}

// Builds the settings and permissions that the bridge consults. The window is made non-resizable
// because the other window settings queried in the tests answer true, so a false shows that this
// value was really read.
ApplicationContext make_context() {
  ApplicationContext context;
  context.config.identifier = kIdentifier;
  context.config.product_name = kProductName;
  context.config.version = kVersion;
  WindowSettings main;
  main.label = kMainWindowLabel;
  main.resizable = false;
  context.config.windows.push_back(main);
  // Permissions are resolved for the main window's label only, which is why requests from
  // kOtherWindow are refused.
  context.permissions = build_resolved_permissions(kMainWindowLabel);
  return context;
}

// The leading flag tells whether the request comes from the app's own page. kRemote and
// kFileProtocol keep the "main" labels, so their refusal cannot be due to the window; kOtherWindow
// keeps the local origin, so its refusal can only be due to the labels.
const RequestSource kLocal{true, kAppOrigin, "main", "main"};
const RequestSource kRemote{false, "https://evil.example", "main", "main"};
const RequestSource kFileProtocol{false, "asset://localhost", "main", "main"};
const RequestSource kOtherWindow{true, kAppOrigin, "other", "other"};

// Sends requests into a real Bridge and checks both ends: the reply through expect_error and
// expect_value, and the side effects through platform_ and handler_log.
class BridgeTest : public testing::Test {
 protected:
  BridgeTest() : bridge_(context_, builder_, platform_, AppHandle{"/home/u/.local/share"}) {
    handler_log = {};
  }

  // The defaults are an empty JSON object and the local main page, so a test names only what
  // differs. A request without JSON cannot be expressed here; such tests build the IpcRequest
  // themselves.
  IpcReply call(const std::string& name, json payload = json::object(),
                const RequestSource& source = kLocal) {
    return bridge_.handle(IpcRequest{name, std::move(payload), source});
  }

  // An error reaches the page as a bare JSON string, and the whole text is compared, so a changed
  // wording in the bridge fails here.
  static void expect_error(const IpcReply& reply, const std::string& text) {
    EXPECT_FALSE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value, json(text));
  }

  static void expect_value(const IpcReply& reply, const json& value) {
    EXPECT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value, value);
  }

  // The order of these members matters: they are built as declared, and bridge_ is handed the
  // other three, so it has to stay last.
  ApplicationContext context_ = make_context();
  ApplicationBuilder builder_{{}, fake_handler};
  RecordingPlatform platform_;
  Bridge bridge_;
};

// ---- The check in front of everything ---------------------------------------

TEST_F(BridgeTest, SetFullscreenIsAllowedAndMinimizeRefused) {
  // Both requests come from the same page and window, so only the granted permissions can make the
  // difference. A command with nothing to return answers null.
  expect_value(call("plugin:window|set_fullscreen", {{"label", "main"}, {"value", true}}), nullptr);
  EXPECT_TRUE(platform_.fullscreen);
  expect_error(call("plugin:window|minimize", {{"label", "main"}}),
               "Command plugin:window|minimize not allowed by ACL");
}

TEST_F(BridgeTest, RefusedRequestsRunNothing) {
  struct Case {
    std::string name;
    RequestSource source;
  };
  // The cases vary one thing at a time: a granted command from the wrong window or origin, a
  // command that is not granted from the right page, and own commands from pages that are not
  // local.
  const Case cases[] = {
      {"plugin:window|set_fullscreen", kOtherWindow},
      {"plugin:window|set_fullscreen", kRemote},
      {"plugin:dialog|open", kFileProtocol},
      {"plugin:shell|execute", kLocal},
      {"read_project_file", kRemote},
      {"read_project_file", kFileProtocol},
  };
  for (const Case& c : cases) {
    // The arguments would satisfy the window and dialog commands, so a request that slipped past
    // the check would leave a trace instead of stopping at a missing key.
    expect_error(
        call(c.name, {{"label", "main"}, {"value", true}, {"options", json::object()}}, c.source),
        "Command " + c.name + " not allowed by ACL");
  }
  // The error text alone would not prove that nothing ran, so the platform and the handler log are
  // checked as well.
  EXPECT_FALSE(platform_.fullscreen);
  EXPECT_TRUE(platform_.open_calls.empty());
  EXPECT_TRUE(handler_log.names.empty());
}

// ---- Own commands --------------------------------------------------------------

TEST_F(BridgeTest, OwnCommandFromTheLocalPageReachesTheHandler) {
  expect_value(call("read_project_file", {{"root", "/p"}}), {{"echo", {{"root", "/p"}}}});
  EXPECT_EQ(handler_log.names, std::vector<std::string>{"read_project_file"});
  EXPECT_EQ(handler_log.data_dirs, std::vector<std::string>{"/home/u/.local/share"});
}

TEST_F(BridgeTest, RawBytesReachTheHandlerAsNoPayload) {
  // The missing payload stands for a raw byte body, which has to arrive at the handler as no
  // payload rather than as an empty object.
  const IpcReply reply = bridge_.handle(IpcRequest{"read_project_file", std::nullopt, kLocal});
  expect_value(reply, {{"echo", "bytes"}});
  ASSERT_EQ(handler_log.payloads.size(), 1u);
  EXPECT_EQ(handler_log.payloads[0], std::nullopt);
}

TEST_F(BridgeTest, UnknownOwnNameIsNotFound) {
  // The log shows that the name did reach the handler, so "not found" comes from its false return
  // and not from the permission check.
  expect_error(call("read_project_fil"), "Command read_project_fil not found");
  EXPECT_EQ(handler_log.names, std::vector<std::string>{"read_project_fil"});
}

TEST_F(BridgeTest, WithoutAHandlerEveryOwnNameIsNotFound) {
  // A builder made without arguments has no handler. The bridge must cope with that and give the
  // same text as for an unknown name.
  const ApplicationBuilder empty;
  Bridge bridge(context_, empty, platform_, AppHandle{});
  expect_error(bridge.handle(IpcRequest{"read_project_file", json::object(), kLocal}),
               "Command read_project_file not found");
}

TEST_F(BridgeTest, OnlyTheFirstAnswerOfAHandlerCounts) {
  expect_error(call("write_project_file"), "disk full");
}

TEST_F(BridgeTest, AHandlerThatNeverAnswersStillGetsTheCallerAnAnswer) {
  // The handler claims this name by returning true, so the text differs from "not found": the
  // command exists but left the bridge to answer for it.
  expect_error(call("silent_command"), "Command silent_command gave no reply");
}

TEST_F(BridgeTest, AnExceptionInsideACommandIsAnsweredAsText) {
  // The exception must not leave handle: the page gets its message, with the command's full name
  // in front.
  platform_.throw_from_dialog = true;
  expect_error(call("plugin:dialog|open", {{"options", json::object()}}),
               "Command plugin:dialog|open failed: internal error: dialog exploded");
}

// ---- Plugin commands that exist only as permissions -----------------------------

TEST_F(BridgeTest, GrantedKeysWithoutACommandHereAreNotFound) {
  // These names get past the permission check, otherwise the text would be "not allowed by ACL". A
  // granted permission therefore does not imply that a command exists.
  for (const char* name : {"plugin:menu|new", "plugin:event|listen", "plugin:tray|new",
                           "plugin:path|resolve_directory", "plugin:app|framework_version",
                           "plugin:window|theme", "plugin:webview|webview_size"}) {
    expect_error(call(name, {{"label", "main"}}), std::string("Command ") + name + " not found");
  }
}

// ---- Dialogs --------------------------------------------------------------------

TEST_F(BridgeTest, OpenDialogPassesItsOptionsAndAnswersThePlatformsChoice) {
  // The first answer serves the call with several files, the null the second call, as when the
  // user picks nothing.
  platform_.dialog_answers = {json::array({"/a.png", "/b.png"}), nullptr};
  const json options = {{"title", "Import"},
                        {"defaultPath", "/home"},
                        {"filters", {{{"name", "Images"}, {"extensions", {"png", "jpg"}}}}},
                        {"multiple", true}};
  expect_value(call("plugin:dialog|open", {{"options", options}}), {"/a.png", "/b.png"});
  // Only "directory" is sent, so this call shows what the bridge fills in for the keys left out.
  expect_value(call("plugin:dialog|open", {{"options", {{"directory", true}}}}), nullptr);

  ASSERT_EQ(platform_.open_calls.size(), 2u);
  const OpenDialogOptions& first = platform_.open_calls[0];
  EXPECT_EQ(first.title, "Import");
  EXPECT_EQ(first.default_path, "/home");
  ASSERT_EQ(first.filters.size(), 1u);
  EXPECT_EQ(first.filters[0].name, "Images");
  EXPECT_EQ(first.filters[0].extensions, (std::vector<std::string>{"png", "jpg"}));
  EXPECT_TRUE(first.multiple);
  EXPECT_FALSE(first.directory);
  EXPECT_TRUE(platform_.open_calls[1].directory);
  // A missing path stays absent and does not become an empty string.
  EXPECT_EQ(platform_.open_calls[1].default_path, std::nullopt);
}

TEST_F(BridgeTest, SaveDialogAnswersAPathOrNull) {
  // Only one answer is queued, so the second save below finds the queue empty and gets null.
  platform_.dialog_answers = {"/out/book.pdf"};
  const json options = {{"title", "Export"}, {"defaultPath", "book.pdf"}};
  expect_value(call("plugin:dialog|save", {{"options", options}}), "/out/book.pdf");
  expect_value(call("plugin:dialog|save", {{"options", json::object()}}), nullptr);
  ASSERT_EQ(platform_.save_calls.size(), 2u);
  EXPECT_EQ(platform_.save_calls[0].title, "Export");
  EXPECT_EQ(platform_.save_calls[0].default_path, "book.pdf");
}

TEST_F(BridgeTest, MessageAnswersTheUsersChoice) {
  platform_.message_answers = {true, false};
  expect_value(call("plugin:dialog|message",
                    {{"message", "Delete it?"}, {"kind", "warning"}, {"buttons", "YesNo"}}),
               true);
  expect_value(call("plugin:dialog|message", {{"message", "Saved."}}), false);

  ASSERT_EQ(platform_.message_calls.size(), 2u);
  const MessageOptions& confirm = platform_.message_calls[0];
  EXPECT_EQ(confirm.message, "Delete it?");
  EXPECT_EQ(confirm.kind, "warning");
  EXPECT_EQ(confirm.buttons, MessageButtons::kYesNo);
  // The request carries no title, so the product's name takes its place.
  EXPECT_EQ(confirm.title, kProductName);
  const MessageOptions& notice = platform_.message_calls[1];
  // Neither kind nor buttons were sent with the second message; "info" and a single Ok are the
  // defaults.
  EXPECT_EQ(notice.kind, "info");
  EXPECT_EQ(notice.buttons, MessageButtons::kOk);
}

TEST_F(BridgeTest, MalformedDialogArgumentsAreRefusedBeforeAnyDialog) {
  struct Case {
    std::string name;
    std::optional<json> payload;
    std::string error;
  };
  // Each error names the argument and the command without its plugin prefix, then the reason. The
  // cases go from a missing key and a byte payload to wrong types deep inside: the extension list
  // holding 1 is reported as integer `1`, although the fault lies two levels below `options`.
  const Case cases[] = {
      {"plugin:dialog|open", json::object(),
       "invalid args `options` for command `open`: command open missing required key options"},
      {"plugin:dialog|open", std::nullopt,
       "invalid args `options` for command `open`: command open expected a value for key "
       "options but the IPC call used a bytes payload"},
      {"plugin:dialog|open", json{{"options", {{"multiple", "yes"}}}},
       "invalid args `options` for command `open`: invalid type: string \"yes\", expected a "
       "boolean"},
      {"plugin:dialog|save", json{{"options", {{"filters", {{{"extensions", {"pdf"}}}}}}}},
       "invalid args `options` for command `save`: missing field `name`"},
      {"plugin:dialog|save",
       json{{"options", {{"filters", {{{"name", "PDF"}, {"extensions", {1}}}}}}}},
       "invalid args `options` for command `save`: invalid type: integer `1`, expected a string"},
      {"plugin:dialog|message", json::object(),
       "invalid args `message` for command `message`: command message missing required key "
       "message"},
      {"plugin:dialog|message", json{{"message", "x"}, {"buttons", "Maybe"}},
       "invalid args `buttons` for command `message`: unknown variant `Maybe`, expected one of "
       "`Ok`, `OkCancel`, `YesNo`"},
  };
  for (const Case& c : cases) {
    expect_error(bridge_.handle(IpcRequest{c.name, c.payload, kLocal}), c.error);
  }
  EXPECT_TRUE(platform_.open_calls.empty());
  EXPECT_TRUE(platform_.save_calls.empty());
  EXPECT_TRUE(platform_.message_calls.empty());
}

// ---- Window ---------------------------------------------------------------------

TEST_F(BridgeTest, FullscreenRoundTripAndClose) {
  // The query is made before and after the change, so an answer fixed at either value would fail.
  expect_value(call("plugin:window|is_fullscreen", {{"label", "main"}}), false);
  expect_value(call("plugin:window|set_fullscreen", {{"label", "main"}, {"value", true}}), nullptr);
  expect_value(call("plugin:window|is_fullscreen", {{"label", "main"}}), true);
  expect_value(call("plugin:window|close", {{"label", "main"}}), nullptr);
  EXPECT_TRUE(platform_.closed);
}

TEST_F(BridgeTest, WindowQueriesAnswerFromThePlatformAndTheSettings) {
  // Sizes and positions are the platform's numbers times its scale of 1.5. The states such as
  // is_maximized also come from the platform, while is_decorated, is_resizable and the like have
  // no method there and come from the window settings.
  const std::pair<const char*, json> cases[] = {
      {"title", "Title"},
      {"inner_size", {{"width", 1200}, {"height", 900}}},
      {"outer_size", {{"width", 1200}, {"height", 900}}},
      {"inner_position", {{"x", 15}, {"y", 30}}},
      {"outer_position", {{"x", 15}, {"y", 30}}},
      {"scale_factor", 1.5},
      {"is_maximized", true},
      {"is_minimized", false},
      {"is_focused", true},
      {"is_visible", true},
      {"is_decorated", true},
      {"is_resizable", false},  // the test's settings make it fixed
      {"is_maximizable", true},
      {"is_minimizable", true},
      {"is_closable", true},
      {"is_enabled", true},
  };
  for (const auto& [command, value] : cases) {
    // The checks sit in a shared helper, so without this trace a failure would not tell which
    // command it belongs to.
    SCOPED_TRACE(command);
    expect_value(call(std::string("plugin:window|") + command, {{"label", "main"}}), value);
  }
}

TEST_F(BridgeTest, WindowCommandsForAnotherLabelAreRefused) {
  // The request itself comes from the main window and passes the permission check; it is the label
  // among the arguments that names a window the bridge does not have.
  for (const char* command : {"set_fullscreen", "is_fullscreen", "close", "title"}) {
    expect_error(
        call(std::string("plugin:window|") + command, {{"label", "settings"}, {"value", true}}),
        "Window settings not found");
  }
  // With the right label the command gets as far as its other arguments, and the missing value
  // stops it before the platform is touched.
  expect_error(call("plugin:window|set_fullscreen", {{"label", "main"}}),
               "invalid args `value` for command `set_fullscreen`: command set_fullscreen "
               "missing required key value");
  EXPECT_FALSE(platform_.fullscreen);
  EXPECT_FALSE(platform_.closed);
}

// ---- Opener ---------------------------------------------------------------------

TEST_F(BridgeTest, OpenUrlFollowsTheScope) {
  const std::pair<json, std::optional<std::string>> cases[] = {
      {{{"url", "https://example.com/x"}}, std::nullopt},
      {{{"url", "http://x"}}, std::nullopt},
      {{{"url", "mailto:a@b.c"}}, std::nullopt},
      {{{"url", "tel:123"}}, std::nullopt},
      {{{"url", "ftp://x"}}, "Not allowed to open url ftp://x"},
      {{{"url", "file:///etc/passwd"}}, "Not allowed to open url file:///etc/passwd"},
      {{{"url", "HTTP://x"}}, "Not allowed to open url HTTP://x"},
      {{{"url", "https://x"}, {"with", "firefox"}},
       "Not allowed to open url https://x with firefox"},
  };
  std::vector<std::pair<std::string, std::string>> expected;
  for (const auto& [args, refusal] : cases) {
    const IpcReply reply = call("plugin:opener|open_url", args);
    if (refusal) {
      expect_error(reply, *refusal);
    } else {
      expect_value(reply, nullptr);
      // Only allowed addresses are collected, so the comparison after the loop also proves that no
      // refused one reached the platform.
      expected.emplace_back("url", args["url"]);
    }
  }
  EXPECT_EQ(platform_.opened, expected);
}

TEST_F(BridgeTest, OpenPathAndRevealGoToTheSystemHandlers) {
  expect_value(call("plugin:opener|open_path", {{"path", "/exports/book.pdf"}}), nullptr);
  expect_value(call("plugin:opener|reveal_item_in_dir", {{"path", "/exports/book.pdf"}}), nullptr);
  // The command takes either one "path" or a list of "paths"; a list becomes one platform call for
  // each entry, in order.
  expect_value(call("plugin:opener|reveal_item_in_dir", {{"paths", {"/a", "/b"}}}), nullptr);
  EXPECT_EQ(platform_.opened,
            (std::vector<std::pair<std::string, std::string>>{{"path", "/exports/book.pdf"},
                                                              {"reveal", "/exports/book.pdf"},
                                                              {"reveal", "/a"},
                                                              {"reveal", "/b"}}));
}

TEST_F(BridgeTest, OpenPathRefusesANamedProgram) {
  expect_error(call("plugin:opener|open_path", {{"path", "/x.txt"}, {"with", "sh"}}),
               "Not allowed to open path /x.txt with sh");
  EXPECT_TRUE(platform_.opened.empty());
}

TEST_F(BridgeTest, ASystemFailureReachesThePageAsItsText) {
  // The system's text has to arrive unchanged, with no command name or other prefix added.
  platform_.fail_with = "No application is registered (os error 2)";
  expect_error(call("plugin:opener|open_path", {{"path", "/x.odt"}}),
               "No application is registered (os error 2)");
}

// ---- App and path ---------------------------------------------------------------

TEST_F(BridgeTest, AppIdentity) {
  // Version and identifier are written out here, so changing either constant needs a matching
  // change in this test.
  expect_value(call("plugin:app|version"), "0.11.0");
  expect_value(call("plugin:app|name"), kProductName);
  expect_value(call("plugin:app|identifier"), "com.vellumwick.app");
}

TEST_F(BridgeTest, PathCommandsAreWiredToThePosixOperations) {
  // One call for each operation is enough to show that the right function is reached; the edge
  // cases are tested directly on posix_path below.
  expect_value(call("plugin:path|basename", {{"path", "/a/b.md"}, {"ext", ".md"}}), "b");
  expect_value(call("plugin:path|dirname", {{"path", "/a/b.md"}}), "/a");
  expect_value(call("plugin:path|extname", {{"path", "/a/b.md"}}), ".md");
  // The pieces make "/a/b/../c", and the ".." then takes away "b".
  expect_value(call("plugin:path|join", {{"paths", {"/a", "b", "../c"}}}), "/a/c");
  expect_value(call("plugin:path|normalize", {{"path", "/a//./b/"}}), "/a/b/");
  expect_value(call("plugin:path|is_absolute", {{"path", "a/b"}}), false);
  // A single string is not accepted as a list of one.
  expect_error(call("plugin:path|join", {{"paths", "/a"}}),
               "invalid args `paths` for command `join`: invalid type: string \"/a\", expected "
               "a sequence");
}

// One input with the expected result of each operation. The tests read path[0], so the path must
// not be null.
struct PathCase {
  const char* path;
  const char* basename;
  const char* dirname;
  const char* extname;
  const char* normalized;
};

class PosixPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(PosixPathTest, SplitsAndNormalizes) {
  const PathCase& c = GetParam();
  EXPECT_EQ(posix_path::basename(c.path), c.basename);
  EXPECT_EQ(posix_path::dirname(c.path), c.dirname);
  EXPECT_EQ(posix_path::extname(c.path), c.extname);
  EXPECT_EQ(posix_path::normalize(c.path), c.normalized);
  // For the empty path, path[0] is the terminating zero, so the expected answer is false.
  EXPECT_EQ(posix_path::is_absolute(c.path), c.path[0] == '/');
}

// dirname works on the text while normalize resolves it: "../x/./y/.." gives "../x/./y" from the
// one and "../x" from the other. A leading dot starts no extension, a trailing dot is one by
// itself, and ".." cannot climb above the root, so "/../a" becomes "/a".
INSTANTIATE_TEST_SUITE_P(
    Cases, PosixPathTest,
    testing::Values(PathCase{"", "", ".", "", "."}, PathCase{"/", "", "/", "", "/"},
                    PathCase{"a", "a", ".", "", "a"}, PathCase{"/a", "a", "/", "", "/a"},
                    PathCase{"/a/b/", "b", "/a", "", "/a/b/"},
                    PathCase{"a//b.tar.gz", "b.tar.gz", "a", ".gz", "a/b.tar.gz"},
                    PathCase{".profile", ".profile", ".", "", ".profile"},
                    PathCase{"name.", "name.", ".", ".", "name."},
                    PathCase{"../x/./y/..", "..", "../x/./y", "", "../x"},
                    PathCase{"/../a", "a", "/..", "", "/a"},
                    PathCase{"a/../..", "..", "a/..", "", ".."},
                    PathCase{"./", ".", ".", "", "./"}));

TEST(PosixPath, JoinAndBasenameExtension) {
  EXPECT_EQ(posix_path::join({}), ".");
  // Empty pieces are dropped, so joining nothing but those gives the current folder, like joining
  // nothing at all.
  EXPECT_EQ(posix_path::join({"", ""}), ".");
  EXPECT_EQ(posix_path::join({"a", "", "b"}), "a/b");
  // A later piece with a leading slash does not start over from the root; it is appended like the
  // others.
  EXPECT_EQ(posix_path::join({"/a", "/b"}), "/a/b");
  EXPECT_EQ(posix_path::basename("/a/b.md", ".md"), "b");
  // The extension is not cut off when it is the whole name, since nothing would be left.
  EXPECT_EQ(posix_path::basename("/a/.md", ".md"), ".md");
  EXPECT_EQ(posix_path::basename("/a/b.md", ".txt"), "b.md");
}

}  // namespace
}  // namespace vw::host
