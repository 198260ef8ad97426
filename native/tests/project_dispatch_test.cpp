// The project storage commands reached through the dispatcher, as the page calls them.
#include <gtest/gtest.h>

#include "project_fixture.h"

namespace vw {
namespace {

using project::testing::call_command;
using project::testing::TempFolder;

std::string quoted(const std::string& text) { return nlohmann::json(text).dump(); }

TEST(ProjectDispatch, WriteReadListRecover) {
  TempFolder root;
  const std::string r = quoted(root.str());
  CommandReply written = call_command(
      "write_project_file", "{\"root\":" + r + ",\"relativePath\":\"a/b.json\",\"contents\":\"x\\ny\"}");
  ASSERT_TRUE(written.ok) << written.value.dump();
  EXPECT_TRUE(written.value.is_null());
  CommandReply read =
      call_command("read_project_file", "{\"root\":" + r + ",\"relativePath\":\"a\\\\b.json\"}");
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.value, "x\ny");
  CommandReply listed = call_command("list_project_files", "{\"root\":" + r + "}");
  EXPECT_EQ(listed.value.dump(), "[\"a/b.json\"]");
  CommandReply recovered = call_command("recover_project_transactions", "{\"root\":" + r + "}");
  EXPECT_EQ(recovered.value.dump(), "{\"replayed\":0,\"setAside\":[],\"blocked\":[]}");
  CommandReply backup = call_command("backup_layout_for_migration", "{\"root\":" + r + "}");
  EXPECT_EQ(backup.value.dump(), "false");
  CommandReply refused =
      call_command("read_project_file", "{\"root\":" + r + ",\"relativePath\":\"../x\"}");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, "Project file path must be relative and remain inside the project");
}

TEST(ProjectDispatch, JournaledRecordsAreDecodedStrictly) {
  TempFolder root;
  const std::string r = quoted(root.str());
  CommandReply duplicate = call_command(
      "atomic_write_project_records",
      "{\"root\":" + r + ",\"transactionId\":\"t-1\",\"records\":[{\"relativePath\":\"a.json\","
      "\"relativePath\":\"b.json\",\"contents\":\"x\"}]}");
  EXPECT_FALSE(duplicate.ok);
  EXPECT_EQ(duplicate.value,
            "invalid args `records` for command `atomic_write_project_records`: duplicate field "
            "`relativePath`");
  EXPECT_TRUE(project::testing::tree(root.path()).empty());
  CommandReply written = call_command(
      "atomic_write_project_records",
      "{\"root\":" + r + ",\"transactionId\":\"t-1\",\"records\":["
      "{\"relativePath\":\"a.json\",\"contents\":\"A\"},[\"b.json\",\"B\"]]}");
  ASSERT_TRUE(written.ok) << written.value.dump();
  EXPECT_EQ(project::testing::get(root / "a.json"), "A");
  EXPECT_EQ(project::testing::get(root / "b.json"), "B");
}

}  // namespace
}  // namespace vw
