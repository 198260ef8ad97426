// The dispatcher and the command table: name matching, key-by-key decoding with its
// refusal texts, the single reply, result shapes and faults inside bodies.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_commands.h"
#include "lib/command_request.h"
#include "lib/command_table.h"
#include "lib/dispatcher.h"
#include "media/records.h"
#include "project/records.h"
#include "support/json_reader.h"

namespace vw {
namespace {

using nlohmann::json;
using K = ArgKind;
using media::ExistingHash;
using media::MediaAsset;
using project::ProjectRecordWrite;

// What one dispatch did, as seen from outside: its return value, how often the reply callback ran,
// and the last reply it was given.
struct Outcome {
  bool handled = false;
  // A count and not a flag, so that a second reply for the same request shows up as 2.
  int replies = 0;
  CommandReply reply;
  // A reply that is not a string gives an empty text, so a wrong shape fails the comparison in the
  // test and does not throw a type error out of `get`.
  std::string text() const { return reply.value.is_string() ? reply.value.get<std::string>() : ""; }
};

// A named object at namespace scope, because tests compare the address a body received with the
// address of this one.
const AppHandle kTestApp{"/home/writer/.local/share"};

// Dispatches `name` with the payload parsed from `payload_text`; nullptr stands for a
// raw-bytes payload.
Outcome dispatch(const CommandTable& table, std::string_view name, const char* payload_text,
                 const AppHandle* app = &kTestApp) {
  Outcome outcome;
  // Declared outside the `if` because the request below holds plain pointers into it, and they
  // must stay valid until `dispatch_with_table` returns.
  IpcPayload payload;
  if (payload_text) {
    auto parsed = parse_ipc_payload(payload_text);
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns an Outcome. After a failed parse the payload keeps its default and the
    // test is already marked as failed.
    EXPECT_TRUE(parsed.ok()) << payload_text;
    if (parsed.ok()) payload = std::move(parsed).value();
  }
  CommandRequest request;
  request.name = name;
  // Both pointers are null for a raw-bytes payload. That differs from the text `null`, which is
  // parsed and passed as a pointer to a JSON null.
  request.payload = payload_text ? &payload.value : nullptr;
  request.duplicate_keys = payload_text ? &payload.duplicates : nullptr;
  request.app = app;
  // The callback writes to the local `outcome` through a reference, so this helper relies on the
  // reply arriving before the function returns.
  request.reply = [&outcome](CommandReply reply) {
    ++outcome.replies;
    outcome.reply = std::move(reply);
  };
  outcome.handled = dispatch_with_table(table, request);
  return outcome;
}

// Runs against the real table with its real bodies. The tests here use it just for refusals and
// unknown names, since a payload that decodes completely would start the real command.
Outcome dispatch_builtin(std::string_view name, const char* payload_text) {
  return dispatch(builtin_command_table(), name, payload_text);
}

// ---- The table ---------------------------------------------------------------------

struct ExpectedCommand {
  const char* name;
  std::vector<KeySpec> keys;
};

// Keys that several commands share. A key given by name alone has the default kind, which the
// refusals below describe as a borrowed string.
const KeySpec kRoot{"root"};
// Filled from the request's app handle and not from the payload, so a missing `app` member is no
// error.
const KeySpec kApp{"app", K::kApp};
const KeySpec kSource{"sourcePath"};
const KeySpec kRelative{"relativePath"};
// A record key also carries a decoder, and the tests compare that decoder to tell one record type
// from another.
const KeySpec kAsset = record_key<MediaAsset>("asset");

// Written out by hand, independent of the table under test. The order of the keys within a command
// matters, because decoding stops at the first bad key and so decides which refusal the caller
// sees. The order of the commands does not matter, as they are looked up by name.
const std::vector<ExpectedCommand> kExpectedCommands = {
    {"initialize_project", {kRoot, {"projectJson"}, {"sceneJson"}, {"sessionJson"}}},
    {"ensure_new_project", {kRoot}},
    {"read_project_file", {kRoot, kRelative}},
    {"write_project_file", {kRoot, kRelative, {"contents"}}},
    {"delete_project_file", {kRoot, kRelative}},
    {"list_project_files", {kRoot}},
    {"atomic_write_project_files", {kRoot, {"projectJson"}, {"sceneRelativePath"}, {"sceneJson"}}},
    {"atomic_write_project_records",
     {kRoot, {"transactionId"}, record_list_key<ProjectRecordWrite>("records")}},
    {"recover_project_transactions", {kRoot}},
    {"prepare_migration", {kRoot}},
    {"backup_layout_for_migration", {kRoot}},
    {"import_project_font", {kRoot, kSource}},
    {"import_project_soundscape", {kRoot, kSource}},
    {"read_project_binary", {kRoot, kRelative}},
    {"read_project_image_png", {kRoot, kRelative}},
    {"import_project_image", {kRoot, kSource, record_list_key<ExistingHash>("existing")}},
    {"replace_project_image", {kRoot, kAsset, kSource}},
    {"delete_project_media", {kRoot, kAsset}},
    {"inspect_project_media", {kRoot, record_list_key<MediaAsset>("assets")}},
    {"regenerate_project_thumbnail", {kRoot, kAsset}},
    {"import_paper_texture", {kRoot, kSource}},
    {"import_project_identity_image", {kRoot, kSource}},
    {"inspect_study_theme", {kSource}},
    {"import_study_theme", {kApp, kSource}},
    {"list_installed_study_themes", {kApp}},
    {"remove_study_theme", {kApp, {"themeId"}}},
    {"import_atlas_map", {kRoot, kSource}},
    {"inspect_atlas_map", {kRoot, kRelative}},
    {"write_export_binary", {{"destination"}, {"contentsBase64"}}},
    {"create_project_snapshot", {kRoot, {"label"}}},
    {"verify_project_snapshot", {kRoot, {"snapshotPath"}}},
    {"restore_project_snapshot", {kRoot, {"snapshotPath"}}},
};

// Holds no `width`, so the width of 4 that `fake_replace_project_image` sets must show up as a new
// member in the reply.
constexpr const char* kValidAsset = R"({"schemaVersion": 1, "id": "img_1", "kind": "image",
  "filename": "media-img_1.png", "originalFilename": "a.png",
  "relativePath": "media/originals/media-img_1.png", "mimeType": "image/png", "byteSize": 3,
  "contentHash": "0123456789abcdef0123", "tags": [], "importedAt": "2024-01-01T00:00:00.000Z",
  "updatedAt": "2024-01-01T00:00:00.000Z"})";

// Gives a value that decodes for the key, chosen first by kind and then by decoder. It lets a test
// get past one key and reach the next.
json valid_value(const KeySpec& key) {
  // An empty list fits a record list of whatever record type, so the decoder need not be looked
  // at.
  if (key.kind == K::kRecordList) return json::array();
  // The name passed to `record_key` plays no part here; the call is made to get the decoder for
  // the comparison.
  if (key.decoder == record_key<MediaAsset>("").decoder) return json::parse(kValidAsset);
  if (key.decoder == record_key<ExistingHash>("").decoder) {
    return json::parse(R"({"id": "img_1", "contentHash": "h"})");
  }
  if (key.decoder == record_key<ProjectRecordWrite>("").decoder) {
    return json::parse(R"({"relativePath": "a", "contents": ""})");
  }
  // What remains is a text key. A new record type needs its own branch above, or its key would be
  // given this string and be refused for its type.
  return "/some/text";
}

TEST(CommandTable, HoldsExactlyTheProgramsCommandsWithTheirKeys) {
  const CommandTable& table = builtin_command_table();
  // With equal sizes and each expected name found below, the table can hold no command that is
  // absent from the list, as the names in the list differ from each other.
  ASSERT_EQ(table.commands().size(), kExpectedCommands.size());
  for (const ExpectedCommand& expected : kExpectedCommands) {
    const CommandSpec* spec = table.find(expected.name);
    // Must stop the test here, since `spec` is dereferenced on the next line.
    ASSERT_NE(spec, nullptr) << expected.name;
    // Also an ASSERT, because the loop below indexes both key lists with the same counter.
    ASSERT_EQ(spec->key_count, expected.keys.size()) << expected.name;
    for (std::size_t i = 0; i < expected.keys.size(); ++i) {
      EXPECT_EQ(spec->keys[i].name, expected.keys[i].name) << expected.name;
      EXPECT_EQ(spec->keys[i].kind, expected.keys[i].kind) << expected.name;
      // The kind alone would not notice a list of `ExistingHash` where a list of `MediaAsset`
      // belongs; the decoder does.
      EXPECT_EQ(spec->keys[i].decoder, expected.keys[i].decoder) << expected.name;
    }
  }
}

// {} reports the first key; each key added in turn moves the refusal to the next one.
// `app` is never asked for. The last key is never supplied, so no body runs.
TEST(Dispatcher, ReportsTheFirstMissingKeyInTableOrderForEveryCommand) {
  // For `read_project_file` the first payload is `{}` and the refusal names `root`; the second
  // holds `root` and the refusal names `relativePath`. `list_installed_study_themes` has `app` as
  // its one key, so nothing is dispatched for it.
  for (const ExpectedCommand& command : kExpectedCommands) {
    json payload = json::object();
    for (const KeySpec& key : command.keys) {
      if (key.kind == K::kApp) continue;
      const Outcome outcome = dispatch_builtin(command.name, payload.dump().c_str());
      ASSERT_TRUE(outcome.handled);
      ASSERT_EQ(outcome.replies, 1);
      EXPECT_FALSE(outcome.reply.ok);
      EXPECT_EQ(outcome.text(), "invalid args `" + std::string(key.name) + "` for command `" +
                                    command.name + "`: command " + command.name +
                                    " missing required key " + std::string(key.name));
      // Added after the dispatch, so the value of a command's last key ends up in a payload that
      // is not sent.
      payload[std::string(key.name)] = valid_value(key);
    }
  }
}

// The names are near misses: one letter more or less, other case, a trailing space, a known name
// with a tail, and the empty name. A known command would answer `{}` with a missing key, so a
// return of false with no reply shows that the name itself was not matched.
TEST(Dispatcher, NamesThatAreNotCommandsAreHandedBack) {
  for (const char* name :
       {"read_project_filex", "READ_PROJECT_FILE", "Read_project_file", "read_project_fil",
        "read_project_file ", "read_project_file_read_pro", "abcdefghijklmnopqrstuvwxyz0123",
        "list_installed_study_themesxyz", "", "x", "import_project_identity_imagex"}) {
    const Outcome outcome = dispatch_builtin(name, "{}");
    EXPECT_FALSE(outcome.handled) << name;
    EXPECT_EQ(outcome.replies, 0) << name;
  }
}

struct RefusalCase {
  const char* name;
  const char* payload;  // nullptr: a raw-bytes payload
  const char* expected;
};

class DispatcherRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(DispatcherRefusal, AnswersTheExactText) {
  // The expected text names the key, the command and the reason, and it is compared in full, since
  // the text is the whole answer the caller gets.
  const Outcome outcome = dispatch_builtin(GetParam().name, GetParam().payload);
  ASSERT_TRUE(outcome.handled);
  ASSERT_EQ(outcome.replies, 1);
  EXPECT_FALSE(outcome.reply.ok);
  EXPECT_EQ(outcome.text(), GetParam().expected);
}

// A macro and not a constant, because the cases join it to the next string literal at compile
// time.
#define READ_ROOT "invalid args `root` for command `read_project_file`: "

// Keys are checked in table order, not payload order: `{"contents": 5}` for `write_project_file`
// is refused for the missing `root`, and the bad `contents` is not mentioned. A key that is
// present with the value null is a wrong type, not a missing key. A payload that is null, an array
// or a string has no members, so its first key counts as missing. A repeated member is accepted at
// the top level but refused inside a record, as the `contents` case shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, DispatcherRefusal,
    testing::Values(
        RefusalCase{"read_project_file", "{}",
                    READ_ROOT "command read_project_file missing required key root"},
        RefusalCase{"read_project_file", R"({"root": 5})",
                    READ_ROOT "invalid type: integer `5`, expected a borrowed string"},
        RefusalCase{"read_project_file", R"({"root": null})",
                    READ_ROOT "invalid type: null, expected a borrowed string"},
        RefusalCase{"read_project_file", R"({"root": -7})",
                    READ_ROOT "invalid type: integer `-7`, expected a borrowed string"},
        RefusalCase{"read_project_file", R"({"root": false})",
                    READ_ROOT "invalid type: boolean `false`, expected a borrowed string"},
        RefusalCase{"read_project_file", R"({"root": 1.5})",
                    READ_ROOT "invalid type: floating point `1.5`, expected a borrowed string"},
        RefusalCase{"read_project_file", R"({"root": ["/p"]})",
                    READ_ROOT "invalid type: sequence, expected a borrowed string"},
        RefusalCase{"read_project_file", R"({"root": {}})",
                    READ_ROOT "invalid type: map, expected a borrowed string"},
        RefusalCase{"read_project_file", R"({"root": "/p", "relativePath": 0.1})",
                    "invalid args `relativePath` for command `read_project_file`: invalid type: "
                    "floating point `0.1`, expected a borrowed string"},
        // A repeated top-level key keeps its last value, like any JSON object.
        RefusalCase{"read_project_file", R"({"root": "/p", "root": 1e300})",
                    READ_ROOT "invalid type: floating point `1e+300`, expected a borrowed string"},
        RefusalCase{"read_project_file", nullptr,
                    READ_ROOT "command read_project_file expected a value for key root but the "
                              "IPC call used a bytes payload"},
        RefusalCase{"read_project_file", "null",
                    READ_ROOT "command read_project_file missing required key root"},
        RefusalCase{"read_project_file", R"(["/p", "a"])",
                    READ_ROOT "command read_project_file missing required key root"},
        RefusalCase{"read_project_file", R"("root")",
                    READ_ROOT "command read_project_file missing required key root"},
        RefusalCase{"write_project_file", "{}",
                    "invalid args `root` for command `write_project_file`: command "
                    "write_project_file missing required key root"},
        RefusalCase{"write_project_file", R"({"contents": 5})",
                    "invalid args `root` for command `write_project_file`: command "
                    "write_project_file missing required key root"},
        RefusalCase{"inspect_project_media", R"({"root": "/p", "assets": {}})",
                    "invalid args `assets` for command `inspect_project_media`: invalid type: "
                    "map, expected a sequence"},
        RefusalCase{"inspect_project_media", R"({"root": "/p", "assets": [{"id": "x"}]})",
                    "invalid args `assets` for command `inspect_project_media`: missing field "
                    "`schemaVersion`"},
        RefusalCase{"replace_project_image", R"({"root": "/p"})",
                    "invalid args `asset` for command `replace_project_image`: command "
                    "replace_project_image missing required key asset"},
        RefusalCase{"replace_project_image", R"({"root": "/p", "sourcePath": 5})",
                    "invalid args `asset` for command `replace_project_image`: command "
                    "replace_project_image missing required key asset"},
        RefusalCase{"import_project_image", R"({"root": "/p", "sourcePath": "/a.png"})",
                    "invalid args `existing` for command `import_project_image`: command "
                    "import_project_image missing required key existing"},
        RefusalCase{"import_project_image", R"({"existing": []})",
                    "invalid args `root` for command `import_project_image`: command "
                    "import_project_image missing required key root"},
        RefusalCase{"import_project_image",
                    R"({"root": "/p", "sourcePath": "/a", "existing": [{"id": "i"}]})",
                    "invalid args `existing` for command `import_project_image`: missing field "
                    "`contentHash`"},
        RefusalCase{"delete_project_media", R"({"root": "/p", "asset": 5})",
                    "invalid args `asset` for command `delete_project_media`: invalid type: "
                    "integer `5`, expected struct MediaAsset"},
        RefusalCase{"atomic_write_project_records",
                    R"({"root": "/p", "transactionId": "t",
                        "records": [{"relativePath": "a", "contents": "x", "contents": "y"}]})",
                    "invalid args `records` for command `atomic_write_project_records`: "
                    "duplicate field `contents`"},
        RefusalCase{"atomic_write_project_records",
                    R"({"root": "/p", "transactionId": "t", "records": [["a"]]})",
                    "invalid args `records` for command `atomic_write_project_records`: invalid "
                    "length 1, expected struct ProjectRecordWrite with 2 elements"},
        RefusalCase{"remove_study_theme", "{}",
                    "invalid args `themeId` for command `remove_study_theme`: command "
                    "remove_study_theme missing required key themeId"},
        RefusalCase{"inspect_study_theme", nullptr,
                    "invalid args `sourcePath` for command `inspect_study_theme`: command "
                    "inspect_study_theme expected a value for key sourcePath but the IPC call "
                    "used a bytes payload"}));

// ---- Bodies run through a table of test commands ------------------------------------

struct Calls {
  // What the fake bodies received. They are plain functions used as template arguments and cannot
  // capture anything, so they report through one global object.
  int count = 0;
  std::vector<std::string> texts;
  // The address and not a copy, so that a test can tell whether the body got the very handle of
  // the request.
  const AppHandle* app = nullptr;
  // Points into the request's payload. It may be compared, but must not be read once that payload
  // is gone.
  const char* root_data = nullptr;
  std::vector<ExistingHash> existing;
  std::vector<ProjectRecordWrite> records;
  MediaAsset asset;
};
Calls calls;

// Returns an empty Status, which counts as success and must reach the caller as null.
Status fake_remove_study_theme(const AppHandle& app, std::string_view theme_id) {
  ++calls.count;
  calls.app = &app;
  calls.texts.emplace_back(theme_id);
  return {};
}

struct FakeTheme {
  std::string theme_id;
  std::string data_dir;
};
// Found by the JSON library through the argument's namespace. The members are deliberately out of
// alphabetical order, with `alpha` last, so a reply that sorted its keys would differ from the
// expected text.
void to_json(nlohmann::ordered_json& out, const FakeTheme& theme) {
  out = {{"themeId", theme.theme_id}, {"applicationData", theme.data_dir}, {"alpha", 1}};
}

Result<std::vector<FakeTheme>> fake_list_installed_study_themes(const AppHandle& app) {
  ++calls.count;
  // On failure the macro returns the error from this function, so the caller sees "unknown path"
  // as the failure text of the body. The count above has already gone up by then.
  ASSIGN_OR_RETURN(std::string dir, application_data_directory(app));
  return std::vector<FakeTheme>{{"ink", dir}};
}

// Records its arguments and then fails, so one body serves both the tests of decoding and the test
// that a failure text is passed on unchanged.
Result<MediaAsset> fake_import_project_image(std::string_view root, std::string_view source,
                                             const std::vector<ExistingHash>& existing) {
  ++calls.count;
  // Keeps the address of the characters. The next line makes copies, which would look the same
  // whether or not the dispatcher had copied the text.
  calls.root_data = root.data();
  calls.texts = {std::string(root), std::string(source)};
  calls.existing = existing;
  return make_error("DUPLICATE:img_1");
}

Result<MediaAsset> fake_replace_project_image(std::string_view, const MediaAsset& asset,
                                              std::string_view) {
  ++calls.count;
  MediaAsset out = asset;
  // Changes one member, so the reply shows both that the record was decoded and that it came from
  // the body.
  out.width = 4;
  return out;
}

Status fake_atomic_write_project_records(std::string_view, std::string_view,
                                         const std::vector<ProjectRecordWrite>& records) {
  ++calls.count;
  calls.records = records;
  return {};
}

Result<bool> fake_boolean(std::string_view root) { return root == "yes"; }
// The largest unsigned value would turn into -1 if the result passed through a signed integer on
// its way to the reply.
Result<std::uint64_t> fake_integer(std::string_view) { return UINT64_MAX; }
Result<std::string> fake_string(std::string_view root) { return std::string(root) + "!"; }
// Not in alphabetical order, so that a sorted list would be noticed.
Result<std::vector<std::string>> fake_strings(std::string_view) {
  return std::vector<std::string>{"b", "a"};
}
Result<std::string> fake_failure(std::string_view) { return make_error("Invalid snapshot label"); }
// The three throwing bodies cover an exception with a message, one from the standard library, and
// a value that is no `std::exception` at all, which a handler for `std::exception` alone would let
// through.
Status fake_runtime_error(std::string_view) { throw std::runtime_error("boom"); }
Result<std::string> fake_bad_alloc(std::string_view) { throw std::bad_alloc(); }
Status fake_throws_int(std::string_view) { throw 7; }

// Built-in entries with test bodies, so that their real keys are decoded.
CommandSpec builtin_with(std::string_view name, BodyInvoker body) {
  // Works on a copy, so the built-in table keeps its real body. The name must be a built-in one,
  // because the result of `find` is dereferenced without a check, and this runs while globals are
  // being initialised, before a test could report it.
  CommandSpec spec = *builtin_command_table().find(name);
  // Replaces just the body. The keys, their decoders and the kind of result stay those of the real
  // command.
  spec.body = body;
  return spec;
}

// Each fake takes the same parameters, in the same order, as the keys of the entry it replaces;
// for `replace_project_image` these are root, asset and source path. A change to a command's keys
// needs the same change here.
const CommandSpec kFakeBuiltins[] = {
    builtin_with("remove_study_theme", &invoke_body<fake_remove_study_theme>),
    builtin_with("list_installed_study_themes", &invoke_body<fake_list_installed_study_themes>),
    builtin_with("import_project_image", &invoke_body<fake_import_project_image>),
    builtin_with("replace_project_image", &invoke_body<fake_replace_project_image>),
    builtin_with("atomic_write_project_records", &invoke_body<fake_atomic_write_project_records>),
};
const CommandTable kFakeBuiltinTable{kFakeBuiltins};

// Made-up commands, one for each shape of result and each way to fail. The entry without a body
// has two keys, so that it can be tried both with a key missing and with its keys complete.
constexpr CommandSpec kTestCommands[] = {
    command<fake_boolean>("test_boolean_body", {{"root"}}, ResultKind::kBoolean),
    command<fake_integer>("test_integer_body", {{"root"}}, ResultKind::kInteger),
    command<fake_string>("test_string_body", {{"root"}}, ResultKind::kString),
    command<fake_strings>("test_strings_body", {{"root"}}, ResultKind::kStringList),
    command<fake_failure>("test_failing_body", {{"root"}}, ResultKind::kString),
    command<fake_runtime_error>("test_throwing_body", {{"root"}}, ResultKind::kNull),
    command<fake_bad_alloc>("test_bad_alloc_body", {{"root"}}, ResultKind::kString),
    command<fake_throws_int>("test_throws_int_body", {{"root"}}, ResultKind::kNull),
    command("test_unbound_body", {{"root"}, {"other"}}, ResultKind::kNull),
};
constexpr CommandTable kTestTable{kTestCommands};

class DispatcherBodies : public testing::Test {
 protected:
  // The record is global, so without this reset the counts and texts of one test would carry over
  // into the next.
  void SetUp() override { calls = Calls{}; }
};

TEST_F(DispatcherBodies, ExtraMembersChangeNothingAndAppIsNeverRead) {
  // The payload brings its own `app` member with another folder. The body must still get the
  // handle from the request, which the address comparison at the end shows.
  const Outcome outcome =
      dispatch(kFakeBuiltinTable, "remove_study_theme",
               R"({"app": {"userDataDir": "/elsewhere"}, "themeId": "ink", "unknown": [1, 2]})");
  ASSERT_EQ(outcome.replies, 1);
  EXPECT_TRUE(outcome.reply.ok);
  EXPECT_EQ(outcome.reply.value, nullptr);  // no result: null
  EXPECT_EQ(calls.count, 1);
  EXPECT_EQ(calls.texts, std::vector<std::string>{"ink"});
  EXPECT_EQ(calls.app, &kTestApp);
}

TEST_F(DispatcherBodies, ListInstalledStudyThemesNeedsNoArguments) {
  // The one key of this command comes from the request, so the payload is not needed and even raw
  // bytes are accepted. The cast is required because a bare `nullptr` has another type than the
  // strings, and the list could not be deduced.
  for (const char* payload : {"{}", "null", R"({"app": 5})", static_cast<const char*>(nullptr)}) {
    const Outcome outcome = dispatch(kFakeBuiltinTable, "list_installed_study_themes", payload);
    ASSERT_EQ(outcome.replies, 1);
    EXPECT_TRUE(outcome.reply.ok) << outcome.reply.value.dump();
    // Compares the dumped text, since comparing JSON values could miss a change in the order of
    // the members.
    EXPECT_EQ(
        outcome.reply.value.dump(),
        R"([{"themeId":"ink","applicationData":"/home/writer/.local/share/com.vellumwick.app","alpha":1}])");
  }
  // One call for each of the four payloads.
  EXPECT_EQ(calls.count, 4);
}

TEST_F(DispatcherBodies, ARequestWithoutAppHandleGetsOneWithoutDataFolder) {
  // A null handle does not refuse the command. The body still runs, with a handle that has no data
  // folder, and its attempt to build the path fails with "unknown path".
  const Outcome outcome =
      dispatch(kFakeBuiltinTable, "list_installed_study_themes", "{}", /*app=*/nullptr);
  EXPECT_EQ(outcome.text(), "unknown path");
}

TEST_F(DispatcherBodies, ImportProjectImageAcceptsAnEmptyExistingList) {
  // An empty list is a value and passes, whereas leaving `existing` out is a missing key, as the
  // refusal cases above show.
  const Outcome outcome = dispatch(kFakeBuiltinTable, "import_project_image",
                                   R"({"root": "/p", "sourcePath": "/a.png", "existing": []})");
  EXPECT_EQ(calls.count, 1);
  EXPECT_TRUE(calls.existing.empty());
  EXPECT_EQ(calls.texts, (std::vector<std::string>{"/p", "/a.png"}));
  EXPECT_FALSE(outcome.reply.ok);
  EXPECT_EQ(outcome.text(), "DUPLICATE:img_1");  // a body's failure text, unchanged
}

TEST_F(DispatcherBodies, TextArgumentsAreViewsIntoTheRequest) {
  // Builds the request by hand, because `dispatch` destroys its payload on return and the check
  // below needs the original string to be still alive.
  auto payload = parse_ipc_payload(R"({"root": "/project", "sourcePath": "/a", "existing": [
      {"id": "i", "contentHash": "h"}, ["j", "k"]]})");
  ASSERT_TRUE(payload.ok());
  CommandRequest request;
  request.name = "import_project_image";
  request.payload = &payload.value().value;
  request.app = &kTestApp;
  // The answer is of no interest here; the test looks at what the body received.
  request.reply = [](CommandReply) {};
  ASSERT_TRUE(dispatch_with_table(kFakeBuiltinTable, request));
  // Equal addresses show that the body saw the characters of the payload itself. A copy would have
  // the same text at another address.
  EXPECT_EQ(calls.root_data, payload.value().value["root"].get_ref<const std::string&>().data());
  // The second record was sent as the array `["j", "k"]`, whose elements fill the fields in order:
  // `id`, then `contentHash`.
  EXPECT_EQ(calls.existing, (std::vector<ExistingHash>{{"i", "h"}, {"j", "k"}}));
}

TEST_F(DispatcherBodies, RecordsAreDecodedAndRecordResultsWrittenInOrder) {
  // Splices the asset in as the last member although it is the second key of the command;
  // arguments are found by name, not by their place in the payload.
  const std::string payload =
      std::string(R"({"root": "/p", "sourcePath": "/b.png", "asset": )") + kValidAsset + "}";
  const Outcome outcome = dispatch(kFakeBuiltinTable, "replace_project_image", payload.c_str());
  ASSERT_TRUE(outcome.reply.ok) << outcome.reply.value.dump();
  // The new `width` stands between `byteSize` and `contentHash`, so the place of a member comes
  // from the record's own order and not from when it was set.
  EXPECT_EQ(outcome.reply.value.dump(),
            R"({"schemaVersion":1,"id":"img_1","kind":"image","filename":"media-img_1.png",)"
            R"("originalFilename":"a.png","relativePath":"media/originals/media-img_1.png",)"
            R"("mimeType":"image/png","byteSize":3,"width":4,"contentHash":"0123456789abcdef0123",)"
            R"("tags":[],"importedAt":"2024-01-01T00:00:00.000Z",)"
            R"("updatedAt":"2024-01-01T00:00:00.000Z"})");
}

TEST_F(DispatcherBodies, RecordListsAcceptObjectsAndArrays) {
  // The first record is an object with an unknown member `note`, which is ignored, and the second
  // is an array in field order. Both must give the same kind of record. The `{}` in `contents` is
  // plain text and is not parsed.
  const Outcome outcome = dispatch(kFakeBuiltinTable, "atomic_write_project_records",
                                   R"({"root": "/p", "transactionId": "t-1", "records": [
        {"relativePath": "a.json", "contents": "{}", "note": 1}, ["b.json", "x"]]})");
  EXPECT_TRUE(outcome.reply.ok);
  EXPECT_EQ(calls.records, (std::vector<ProjectRecordWrite>{{"a.json", "{}"}, {"b.json", "x"}}));
}

TEST_F(DispatcherBodies, NoBodyRunsAfterARefusal) {
  // Each payload fails further along than the one before: no keys at all, the last key missing,
  // the last key of the wrong type, and a repeated field inside a record of the last list. The
  // first two arguments are valid in the last three, yet the body must not start with a partial
  // set.
  for (
      const char* payload :
      {"{}", R"({"root": "/p", "sourcePath": "/a"})",
       R"({"root": "/p", "sourcePath": "/a", "existing": {}})",
       R"({"root": "/p", "sourcePath": "/a", "existing": [{"id": "i", "id": "i", "contentHash": "h"}]})"}) {
    const Outcome outcome = dispatch(kFakeBuiltinTable, "import_project_image", payload);
    EXPECT_EQ(outcome.replies, 1);
    EXPECT_NE(outcome.text().find("invalid args `"), std::string::npos) << outcome.text();
  }
  // Checked once after the loop, so it covers the four payloads together.
  EXPECT_EQ(calls.count, 0);
}

struct ShapeCase {
  const char* name;
  // Steers the fake body: "yes" makes `fake_boolean` return true, while other texts make it return
  // false.
  const char* root;
  bool ok;
  const char* reply;  // the reply value as compact JSON
};

class DispatcherReply : public testing::TestWithParam<ShapeCase> {};

TEST_P(DispatcherReply, HasTheShapeOfTheResult) {
  // Built through the JSON library and not by joining strings, so a root such as `a"b` is escaped
  // properly.
  const std::string payload = json{{"root", GetParam().root}}.dump();
  const Outcome outcome = dispatch(kTestTable, GetParam().name, payload.c_str());
  ASSERT_TRUE(outcome.handled);
  ASSERT_EQ(outcome.replies, 1);
  EXPECT_EQ(outcome.reply.ok, GetParam().ok);
  // The dumped form keeps the type visible: a boolean reads `true`, while a string with the same
  // letters would read `"true"`.
  EXPECT_EQ(outcome.reply.value.dump(), GetParam().reply);
}

// A failure that the body returns keeps its text as it is, whereas an exception is wrapped as
// "Command ... failed: internal error: ..." with its message, or "unknown exception" for a thrown
// int. The unbound entry gets `root` but not `other`, so it is refused for the key before the lack
// of a body comes into play.
INSTANTIATE_TEST_SUITE_P(
    Results, DispatcherReply,
    testing::Values(
        ShapeCase{"test_boolean_body", "yes", true, "true"},
        ShapeCase{"test_boolean_body", "no", true, "false"},
        ShapeCase{"test_integer_body", "", true, "18446744073709551615"},
        ShapeCase{"test_string_body", "a\"b", true, R"("a\"b!")"},
        ShapeCase{"test_strings_body", "", true, R"(["b","a"])"},
        ShapeCase{"test_failing_body", "", false, R"("Invalid snapshot label")"},
        ShapeCase{
            "test_unbound_body", "", false,
            R"("invalid args `other` for command `test_unbound_body`: command test_unbound_body missing required key other")"},
        ShapeCase{"test_throwing_body", "", false,
                  R"("Command test_throwing_body failed: internal error: boom")"},
        ShapeCase{"test_bad_alloc_body", "", false,
                  R"("Command test_bad_alloc_body failed: internal error: std::bad_alloc")"},
        ShapeCase{"test_throws_int_body", "", false,
                  R"("Command test_throws_int_body failed: internal error: unknown exception")"}));

// With both keys present, decoding succeeds and the lack of a body is what remains to report. The
// command still counts as handled, unlike an unknown name, and gets its one reply.
TEST(Dispatcher, AnUnboundEntryAnswersNotFoundOnceItsKeysDecode) {
  const Outcome outcome =
      dispatch(kTestTable, "test_unbound_body", R"({"root": "/p", "other": "x"})");
  ASSERT_TRUE(outcome.handled);
  EXPECT_EQ(outcome.replies, 1);
  EXPECT_EQ(outcome.text(), "Command test_unbound_body not found");
}

TEST(Dispatcher, AFailingReplyChannelDoesNotEndTheProcess) {
  json payload = {{"root", "yes"}};
  CommandRequest request;
  request.name = "test_boolean_body";
  request.payload = &payload;
  int attempts = 0;
  // Throws on each call and counts the attempts, standing in for a caller whose channel has
  // closed.
  request.reply = [&attempts](CommandReply) {
    ++attempts;
    throw std::runtime_error("channel closed");
  };
  // The exception must stay inside the dispatcher. The command still counts as handled, and there
  // is no second attempt to report the failed reply through the same channel.
  EXPECT_TRUE(dispatch_with_table(kTestTable, request));
  EXPECT_EQ(attempts, 1);
}

// ---- The application data directory -------------------------------------------------

TEST(ApplicationDataDirectory, JoinsTheIdentifierOrHasNoPath) {
  EXPECT_EQ(application_data_directory(AppHandle{"/home/w/.local/share"}).value(),
            "/home/w/.local/share/com.vellumwick.app");
  // A slash at the end of the folder is not doubled.
  EXPECT_EQ(application_data_directory(AppHandle{"/data/"}).value(), "/data/com.vellumwick.app");
  // An empty folder is an error and does not become a path relative to the current directory or
  // the root.
  EXPECT_EQ(application_data_directory(AppHandle{""}).error(), "unknown path");
}

}  // namespace
}  // namespace vw
