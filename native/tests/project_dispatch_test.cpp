// The project storage commands reached through the dispatcher, as the page calls them.
#include <gtest/gtest.h>

#include "project_fixture.h"

namespace vw {
namespace {

using project::testing::call_command;
using project::testing::TempFolder;

// Sends project storage commands through call_command as JSON text and checks the reply's ok flag
// and value, so argument decoding and reply encoding are covered together with the work on disk.
// The quoted helper turns a folder path into a JSON string literal, which lets it be spliced into
// the payload text. Each test owns one temporary folder, and its calls run in a fixed order
// because later ones depend on the files that earlier ones left or moved.
std::string quoted(const std::string& text) { return nlohmann::json(text).dump(); }

TEST(ProjectDispatch, WriteReadListRecover) {
  TempFolder root;
  const std::string r = quoted(root.str());
  // The payload carries the JSON escape \n, not a raw line break. Decoding turns it into one
  // newline character, which the read below must return.
  CommandReply written =
      call_command("write_project_file",
                   "{\"root\":" + r + ",\"relativePath\":\"a/b.json\",\"contents\":\"x\\ny\"}");
  ASSERT_TRUE(written.ok) << written.value.dump();
  EXPECT_TRUE(written.value.is_null());
  // After JSON decoding the path is a\b.json. It finds the file written as a/b.json because
  // backslashes count as separators.
  CommandReply read =
      call_command("read_project_file", "{\"root\":" + r + ",\"relativePath\":\"a\\\\b.json\"}");
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.value, "x\ny");
  CommandReply listed = call_command("list_project_files", "{\"root\":" + r + "}");
  EXPECT_EQ(listed.value.dump(), "[\"a/b.json\"]");
  // Comparing the dumped text pins the order of the keys as well as their values.
  CommandReply recovered = call_command("recover_project_transactions", "{\"root\":" + r + "}");
  EXPECT_EQ(recovered.value.dump(), "{\"replayed\":0,\"setAside\":[],\"blocked\":[]}");
  // There is no layout file to back up, which is an ordinary false and not a failed reply.
  CommandReply backup = call_command("backup_layout_for_migration", "{\"root\":" + r + "}");
  EXPECT_EQ(backup.value.dump(), "false");
  CommandReply refused =
      call_command("read_project_file", "{\"root\":" + r + ",\"relativePath\":\"../x\"}");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, "Project file path must be relative and remain inside the project");
}

// The replay's report as the page reads it: keys in order, paths project-relative.
TEST(ProjectDispatch, RecoverReportsJournalsSetAsideAndBlocked) {
  TempFolder root;
  const std::string r = quoted(root.str());
  std::filesystem::create_directories(root / "world/lore");
  // A lone bracket can never parse, so this journal is set aside. The next one parses, but its
  // target is an existing folder, so it stays in place and blocks.
  project::testing::put(root / ".vellumwick/transactions/bad.json", "[");
  project::testing::put(root / ".vellumwick/transactions/stuck.json", "[[\"world/lore\", \"x\"]]");
  CommandReply first = call_command("recover_project_transactions", "{\"root\":" + r + "}");
  ASSERT_TRUE(first.ok) << first.value.dump();
  const auto& report = first.value;
  std::vector<std::string> keys;
  for (const auto& [key, value] : report.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"replayed", "setAside", "blocked"}));
  EXPECT_EQ(report["replayed"], 0);
  ASSERT_EQ(report["setAside"].size(), 1u);
  const auto& aside = report["setAside"][0];
  EXPECT_EQ(aside["journal"], ".vellumwick/transactions/bad.json");
  // The rest of the name is a stamp that differs between runs, so just the prefix is compared.
  EXPECT_TRUE(aside["movedTo"].get<std::string>().starts_with(
      ".vellumwick/transactions/bad.json.damaged-"));
  EXPECT_TRUE(aside["reason"].get<std::string>().find("parse error") != std::string::npos);
  EXPECT_EQ(report["blocked"],
            nlohmann::ordered_json::parse(R"j([{"journal": ".vellumwick/transactions/stuck.json",
                                      "files": ["world/lore"],
                                      "reason": "Could not replace project file: Is a directory (os error 21)"}])j"));

  // The damaged journal was renamed by the first call and is not reported twice. The blocked one
  // is tried again and gives the same entry.
  CommandReply second = call_command("recover_project_transactions", "{\"root\":" + r + "}");
  EXPECT_TRUE(second.value["setAside"].empty());
  EXPECT_EQ(second.value["blocked"], report["blocked"]);
}

TEST(ProjectDispatch, JournaledRecordsAreDecodedStrictly) {
  TempFolder root;
  const std::string r = quoted(root.str());
  // A parsed JSON object keeps one value per key, so call_command hands the repeated keys over
  // separately. The refusal must come before any write: not even the journal folder may exist
  // afterwards.
  CommandReply duplicate =
      call_command("atomic_write_project_records",
                   "{\"root\":" + r +
                       ",\"transactionId\":\"t-1\",\"records\":[{\"relativePath\":\"a.json\","
                       "\"relativePath\":\"b.json\",\"contents\":\"x\"}]}");
  EXPECT_FALSE(duplicate.ok);
  EXPECT_EQ(duplicate.value,
            "invalid args `records` for command `atomic_write_project_records`: duplicate field "
            "`relativePath`");
  EXPECT_TRUE(project::testing::tree(root.path()).empty());
  // The second record uses the array form, path first and contents second. The identifier t-1 is
  // free to use again because the refused call left nothing behind.
  CommandReply written =
      call_command("atomic_write_project_records",
                   "{\"root\":" + r +
                       ",\"transactionId\":\"t-1\",\"records\":["
                       "{\"relativePath\":\"a.json\",\"contents\":\"A\"},[\"b.json\",\"B\"]]}");
  ASSERT_TRUE(written.ok) << written.value.dump();
  EXPECT_EQ(project::testing::get(root / "a.json"), "A");
  EXPECT_EQ(project::testing::get(root / "b.json"), "B");
}

}  // namespace
}  // namespace vw
