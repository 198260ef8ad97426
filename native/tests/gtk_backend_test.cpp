// The window backend's pure pieces: reading the page's bridge messages, who counts as
// the application's origin, which navigations stay, the file-filter patterns, and the
// stream that carries a file to the web view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/gtk/dialogs.h"
#include "host/gtk/message_bridge.h"
#include "host/gtk/schemes.h"
#include "host/gtk/web_view.h"

namespace vw::host {
namespace {

// Literal inputs are passed straight to the bridge, navigation, filter and reply functions, and
// the results are compared with the exact text or flags expected, with no window or page involved.
// The larger tables run as parameterized suites, one test per row; the smaller ones loop inside a
// single test. Requests are followed from script JSON to parsed calls, and replies from values
// back to text. The stream test alone touches the disk, through one temporary file that it writes,
// reads in two passes and removes.
struct MessageCase {
  const char* json;
  const char* name;     // nullptr: the message is refused
  const char* payload;  // nullptr: raw bytes, no payload
};

class BridgeMessage : public testing::TestWithParam<MessageCase> {};

// A row with a null name expects a refusal and stops early. Other rows expect exactly one call,
// outside a batch, whose name, origin and payload match.
TEST_P(BridgeMessage, IsReadAsTheScriptSendsIt) {
  const MessageCase& c = GetParam();
  RequestSource source;
  source.origin = "vellumwick://app";
  Result<ScriptMessage> message = parse_bridge_messages(c.json, source);
  if (!c.name) {
    // A refusal can surface at two levels: the whole message fails to parse, or it parses and its
    // first call holds the error. The failed message is tested first because value() may be read
    // only on success.
    const bool refused = !message.ok() || !message.value().calls.front().ok();
    ASSERT_TRUE(refused);
    EXPECT_EQ(message.ok() ? message.value().calls.front().error() : message.error(),
              "invalid command message");
    return;
  }
  ASSERT_TRUE(message.ok()) << message.error();
  // The size is asserted before front() is used below, since front() on an empty list is
  // undefined.
  ASSERT_EQ(message.value().calls.size(), 1u);
  EXPECT_FALSE(message.value().batch);
  Result<IpcRequest>& request = message.value().calls.front();
  ASSERT_TRUE(request.ok()) << request.error();
  EXPECT_EQ(request.value().name, c.name);
  // The origin comes from the source handed to the parser, not from the JSON, so the script's text
  // has no say in it here.
  EXPECT_EQ(request.value().source.origin, "vellumwick://app");
  if (c.payload) {
    ASSERT_TRUE(request.value().payload.has_value());
    // Both sides are compared as parsed JSON, so key order and spacing do not matter.
    EXPECT_EQ(*request.value().payload, nlohmann::json::parse(c.payload));
  } else {
    EXPECT_FALSE(request.value().payload.has_value());
  }
}

// The rows cover the payload rules: "bytes":true yields no payload, while "bytes":false keeps the
// one given. The refused rows have a missing or non-string name, a top level that is not an
// object, cut-off JSON, or no text at all.
INSTANTIATE_TEST_SUITE_P(
    Messages, BridgeMessage,
    testing::Values(
        MessageCase{R"({"name":"read_project_file","payload":{"root":"/p","relativePath":"a é"}})",
                    "read_project_file", R"({"root":"/p","relativePath":"a é"})"},
        MessageCase{R"({"name":"plugin:dialog|open","payload":[1,null]})", "plugin:dialog|open",
                    "[1,null]"},
        MessageCase{R"({"name":"write_export_binary","bytes":true})", "write_export_binary",
                    nullptr},
        MessageCase{R"({"name":"x","bytes":false,"payload":{"a":1}})", "x", R"({"a":1})"},
        // JSON drops an undefined payload; the script's default is an empty object.
        MessageCase{R"({"name":"list_installed_study_themes"})", "list_installed_study_themes",
                    "{}"},
        MessageCase{R"({"payload":{}})", nullptr, nullptr},
        MessageCase{R"({"name":7,"payload":{}})", nullptr, nullptr},
        MessageCase{R"(["read_project_file"])", nullptr, nullptr},
        MessageCase{R"("read_project_file")", nullptr, nullptr},
        MessageCase{R"({"name":"x",)", nullptr, nullptr}, MessageCase{"", nullptr, nullptr}));

// One bad entry does not sink the batch: four entries give four results in the order sent, so a
// reply can be matched to its call by position.
TEST(BridgeMessage, BatchCarriesEachCallInItsPlace) {
  RequestSource source;
  source.origin = "vellumwick://app";
  Result<ScriptMessage> message = parse_bridge_messages(
      R"({"batch":[{"name":"read_project_file","payload":{"root":"/p","relativePath":"a"}},)"
      R"({"name":7},{"name":"plugin:dialog|open","payload":{}},{"name":"list_project_files"}]})",
      source);
  ASSERT_TRUE(message.ok()) << message.error();
  ASSERT_TRUE(message.value().batch);
  const auto& calls = message.value().calls;
  ASSERT_EQ(calls.size(), 4u);
  ASSERT_TRUE(calls[0].ok());
  EXPECT_EQ(calls[0].value().name, "read_project_file");
  // The nested braces build an object, because each inner list is a pair that starts with a
  // string.
  EXPECT_EQ(*calls[0].value().payload, nlohmann::json({{"root", "/p"}, {"relativePath", "a"}}));
  EXPECT_EQ(calls[0].value().source.origin, "vellumwick://app");
  // A bad call, and a plugin command, which never travels in a batch, fail in place.
  ASSERT_FALSE(calls[1].ok());
  EXPECT_EQ(calls[1].error(), "invalid command message");
  ASSERT_FALSE(calls[2].ok());
  EXPECT_EQ(calls[2].error(), "invalid command message");
  ASSERT_TRUE(calls[3].ok());
  // The default empty object for a missing payload applies inside a batch too.
  EXPECT_EQ(*calls[3].value().payload, nlohmann::json::object());

  // An empty batch is valid and keeps its batch flag, which tells it apart from a single call.
  Result<ScriptMessage> empty = parse_bridge_messages(R"({"batch":[]})", source);
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty.value().batch);
  EXPECT_TRUE(empty.value().calls.empty());
  // Faults in the envelope fail the message as a whole, unlike a bad entry: the batch must be an
  // array, and it may not share its object with a name.
  for (const char* refused : {R"({"batch":{}})", R"({"batch":[],"name":"x"})"}) {
    Result<ScriptMessage> bad = parse_bridge_messages(refused, source);
    ASSERT_FALSE(bad.ok()) << refused;
    EXPECT_EQ(bad.error(), "invalid command message");
  }
}

// The expected origin is listed apart from the local flag because one does not follow from the
// other.
struct OriginCase {
  const char* uri;
  bool local;
  const char* origin;
};

class RequestOrigin : public testing::TestWithParam<OriginCase> {};

TEST_P(RequestOrigin, IsLocalOnlyForTheApplicationsOwnOrigin) {
  const OriginCase& c = GetParam();
  RequestSource source = source_for_uri(c.uri);
  EXPECT_EQ(source.local_origin, c.local) << (c.uri ? c.uri : "(none)");
  EXPECT_EQ(source.origin, c.origin);
  EXPECT_EQ(source.window_label, "main");
  EXPECT_EQ(source.webview_label, "main");
}

INSTANTIATE_TEST_SUITE_P(
    Uris, RequestOrigin,
    testing::Values(OriginCase{"vellumwick://app/index.html", true, "vellumwick://app"},
                    OriginCase{"vellumwick://app/study?x=1#y", true, "vellumwick://app"},
                    OriginCase{"vellumwick://app", true, "vellumwick://app"},
                    OriginCase{"vellumwick://app:8080/index.html", false, "vellumwick://app:8080"},
                    OriginCase{"vellumwick://apps/index.html", false, "vellumwick://apps"},
                    OriginCase{"vellumwick://evil@app/index.html", false, "vellumwick://app"},
                    OriginCase{"https://app/index.html", false, "https://app"},
                    OriginCase{"http://localhost:1420/", false, "http://localhost:1420"},
                    OriginCase{"asset://localhost/%2Ftmp%2Fa.html", false, "asset://localhost"},
                    OriginCase{"not a uri", false, ""}, OriginCase{nullptr, false, ""}));

TEST(Navigation, StaysOnTheApplicationsOriginAndPageMadeContent) {
  const std::pair<const char*, bool> cases[] = {
      {"vellumwick://app/index.html", true},
      {"vellumwick://app", true},
      {"vellumwick://app/#/library", true},
      {"vellumwick://app?x", true},
      {"about:blank", true},
      {"blob:vellumwick://app/5f0c", true},
      {"data:text/html,hi", true},
      {"vellumwick://application/index.html", false},
      {"vellumwick://app.evil/index.html", false},
      {"https://example.com/", false},
      {"http://localhost:1420/", false},
      {"mailto:a@b.c", false},
      {"file:///tmp/dropped.png", false},
      {"asset://localhost/%2Ftmp%2Fpage.html", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& [uri, allowed] : cases) {
    // The null row needs a stand-by label, since a null char pointer must not be streamed.
    EXPECT_EQ(navigation_allowed(uri), allowed) << (uri ? uri : "(none)");
  }
}

TEST(Navigation, PageAddressIsTheOwnOriginsIndex) {
  EXPECT_EQ(page_address("index.html"), "vellumwick://app/index.html");
}

// Each letter becomes a bracket pair, while digits and inner dots stay as they are, so "MP3" gives
// "*.[mM][pP]3". A lone "*" stays "*" and gains no dot, so it also matches names without an
// extension.
TEST(FileFilter, ExtensionsMatchInEitherCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"png", "*.[pP][nN][gG]"},
      {"MP3", "*.[mM][pP]3"},
      {"tar.gz", "*.[tT][aA][rR].[gG][zZ]"},
      {"vwstudy", "*.[vV][wW][sS][tT][uU][dD][yY]"},
      {"*", "*"},
  };
  for (const auto& [extension, pattern] : cases) {
    EXPECT_EQ(case_insensitive_pattern(extension), pattern) << extension;
  }
}

TEST(BridgeReply, BatchListsEachReplyThenTheTextsItCarriesRaw) {
  // Text results cross raw, counted in UTF-16 units as the page slices them: "é" is
  // one unit in two bytes, "𝄞" two units in four. Text that is not well-formed, errors
  // and other values go as their reply objects.
  const std::string nul("a\0b", 3);
  std::vector<ReplyText> parts;
  // The loop variable is a copy because elements of an initializer list are const and could not be
  // moved from.
  for (IpcReply reply :
       {IpcReply{true, "{\"a\": \"x\"}\n"}, IpcReply{true, "é𝄞"}, IpcReply{true, ""},
        IpcReply{true, nul}, IpcReply{true, std::string("a\xff")},
        IpcReply{false, "Command x not found"}, IpcReply{true, {{"n", 1}}}}) {
    parts.push_back(batch_reply_part(std::move(reply)));
  }
  // The header's numbers let the page cut the tail: 11, 3, 0 and 3 units give the slices 0 to 11,
  // 11 to 14, an empty one at 14, and 14 to 17. The empty text still needs its 0 to hold its
  // place.
  EXPECT_EQ(batch_reply_text(parts),
            "[11,3,0,3,{\"ok\":true,\"value\":\"a\xEF\xBF\xBD\"},"
            "{\"ok\":false,\"value\":\"Command x not found\"},{\"ok\":true,\"value\":{\"n\":1}}]\n"
            "{\"a\": \"x\"}\né𝄞" +
                nul);
  // The header line is written even when there are no replies.
  EXPECT_EQ(batch_reply_text({}), "[]\n");
}

TEST(BridgeReply, IsTheObjectTheScriptExpects) {
  EXPECT_EQ(reply_json(IpcReply{true, {{"a", 1}}}), R"({"ok":true,"value":{"a":1}})");
  EXPECT_EQ(reply_json(IpcReply{false, "Command x not found"}),
            R"({"ok":false,"value":"Command x not found"})");
  EXPECT_EQ(reply_json(IpcReply{true, nullptr}), R"({"ok":true,"value":null})");
  // Bytes that are not UTF-8 are replaced, never thrown out of the bridge.
  EXPECT_EQ(reply_json(IpcReply{true, std::string("a\xff")}),
            "{\"ok\":true,\"value\":\"a\xEF\xBF\xBD\"}");
}

TEST(FileStream, CarriesTheRangeAndFailsWithItsText) {
  const std::string path = testing::TempDir() + "vw-file-stream.bin";
  // The file is longer than one chunk, so carrying it takes more than one read and the second can
  // be made to fail.
  std::string bytes(kFileChunkSize + 5000, '\0');
  // The values repeat every 251 bytes, so bytes that are shifted or dropped show up unless the
  // offset is a multiple of 251.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  // The unnamed stream closes at the end of this statement, so the bytes are on file before they
  // are served.
  std::ofstream(path, std::ios::binary) << bytes;

  for (bool fail : {false, true}) {
    // Declared ahead of the stream, the file system is destroyed after it and stays valid for its
    // reads.
    FaultFs fs(real_fs());
    if (fail) fs.fail_nth(FsOp::kRead, 2, EIO);
    ServedResponse served = serve_file(path, "bytes=10-", fs);
    ASSERT_TRUE(served.file);
    GObjectPtr<GInputStream> stream = file_range_stream(std::move(served.file));
    // The buffer has room for the whole file, 10 bytes more than the range holds, so the read ends
    // at the end of the stream and surplus bytes would be noticed.
    std::string got(bytes.size(), '\0');
    gsize read = 0;
    GError* raw = nullptr;
    const gboolean ok =
        g_input_stream_read_all(stream.get(), got.data(), got.size(), &read, nullptr, &raw);
    GErrorPtr error(raw);
    if (fail) {
      // Reading all reports failure even when earlier bytes arrived, so a fault midway is not
      // taken for a short file.
      ASSERT_FALSE(ok);
      EXPECT_STREQ(error->message, "Input/output error (os error 5)");
    } else {
      ASSERT_TRUE(ok) << error_text(error.get(), "");
      // Cutting the buffer to the count read makes the comparison check the length as well as the
      // bytes.
      got.resize(read);
      EXPECT_TRUE(got == bytes.substr(10));
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vw::host
