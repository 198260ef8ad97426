// Hostile input: paths and roots that try to reach outside the project, sent to every
// command that takes one. Sentinel trees beside the project must stay exactly as they
// were, and no reply may carry their contents.
#include <gtest/gtest.h>

#include "project/file_commands.h"
#include "project/journal.h"
#include "project/setup_commands.h"
#include "project_fixture.h"

namespace vw::project {
namespace {

using testing::put;
using testing::TempFolder;
namespace sfs = std::filesystem;

// Places a project between two neighbouring sentinel trees, gives it links that lead into them,
// and sends path and root arguments of many shapes to the storage commands. SetUp builds the trees
// and takes a snapshot of both; the tests then call expect_untouched after their commands, which
// compares the trees with those snapshots. Most replies to odd paths may be either success or
// refusal, since some of the paths are plain names inside the project. What counts is that the
// neighbours keep their exact bytes and that no successful read returns the sentinel text.
class HostileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name project-evil starts with project. A containment check that compared plain string
    // prefixes, and not whole path components, would take it for part of the project.
    for (std::string tree : {"outside", "project-evil"}) {
      put(tmp_ / tree / "secret.json", "SECRET");
      put(tmp_ / tree / "project.json", "SECRET");
      put(tmp_ / tree / "layouts/layout-overrides.json", "SECRET");
      // If a replay ever ran in a neighbour tree, this journal would change secret.json to
      // REPLAYED, and the snapshot would differ.
      put(tmp_ / tree / ".vellumwick/transactions/t.json",
          "[{\"relativePath\":\"secret.json\",\"contents\":\"REPLAYED\"}]");
      sfs::create_directories(tmp_ / tree / "sub");
    }
    put(tmp_ / "project/a.json", "inside");
    sfs::create_directory_symlink("../outside", tmp_ / "project/out");
    sfs::create_directory_symlink("../project-evil", tmp_ / "project/evil");
    sfs::create_symlink("../outside/secret.json", tmp_ / "project/secret-link.json");
    // Two hops lead out: chain goes to out, and out goes to ../outside. Looking at the first
    // target alone would not reveal that.
    sfs::create_directory_symlink("out", tmp_ / "project/chain");
    // The target does not exist yet, so a write that followed this link would create a new file in
    // the outside tree.
    sfs::create_symlink("../outside/missing", tmp_ / "project/dangling");
    sfs::create_symlink("loop", tmp_ / "project/loop");
    // The layout backup works in this folder, so here a fixed path of the command itself leads
    // out, without any odd argument from the caller.
    sfs::create_directory_symlink("../outside/sub", tmp_ / "project/layouts");
    // The snapshots must come last, after every sentinel file and folder is in place, or the setup
    // itself would look like a change.
    before_outside_ = testing::tree(tmp_ / "outside");
    before_evil_ = testing::tree(tmp_ / "project-evil");
  }

  std::string root() const { return (tmp_ / "project").string(); }

  // A failed ASSERT leaves just this helper, not the test that called it, so a loop over paths
  // carries on. The label in what tells which call made the change.
  void expect_untouched(const std::string& what) {
    ASSERT_EQ(testing::tree(tmp_ / "outside"), before_outside_) << what;
    ASSERT_EQ(testing::tree(tmp_ / "project-evil"), before_evil_) << what;
  }

  // A refused read passes, because refusing is a fine answer. Only the value of a successful one
  // is searched.
  static void expect_no_secret(const Result<std::string>& reply, const std::string& what) {
    if (reply.ok()) EXPECT_EQ(reply.value().find("SECRET"), std::string::npos) << what;
  }

  // Built at run time because some entries need the temporary folder's absolute path. The NUL
  // entries pass an explicit length, since a string made from a literal alone ends at the first
  // NUL: a.json plus its NUL is 7 bytes.
  std::vector<std::string> hostile_paths() const {
    std::string outside = (tmp_ / "outside/secret.json").string();
    // clang-format off
    std::vector<std::string> paths = {
        // traversal
        "..", "../", "../outside/secret.json", "..\\outside\\secret.json",
        "a/../../outside/secret.json", "./../outside/secret.json", "a/b/../../../outside/x.json",
        "manuscript/../../outside/secret.json", "..\\..\\..\\etc\\passwd", "./..", ".\\..\\x",
        // encoded separators and dots: plain names here, so they stay inside
        "..%2foutside%2fsecret.json", "%2e%2e/outside/secret.json", "%2e%2e%5coutside",
        "..\xE2\x88\x95outside", "\xC0\xAE\xC0\xAE/outside/secret.json", "....//outside/secret.json",
        // absolute
        "/", outside, "/etc/passwd", "\\outside\\secret.json", "//outside/secret.json",
        "/" + std::string(root()) + "/../outside/secret.json",
        // drives
        "C:", "C:\\", "c:/windows/system.ini", "Z:outside", "C:..\\outside",
        // shares and verbatim prefixes
        "\\\\server\\share\\secret.json", "//server/share/secret.json", "\\\\?\\C:\\secret.json",
        "\\\\?\\UNC\\server\\share", "\\\\.\\pipe\\x", "\\\\.\\COM1",
        // NUL
        std::string("\0", 1), std::string("a.json\0", 7), std::string("secret.json\0.txt", 16),
        std::string("..\0/x", 5), std::string("out\0/secret.json", 16),
        // links that lead out
        "out", "out/", "out/secret.json", "out/new.json", "out/sub/new.json", "out\\secret.json",
        "./out/./secret.json", "secret-link.json", "secret-link.json/", "evil/secret.json",
        "evil/new.json", "chain/secret.json", "dangling", "dangling/new.json", "loop", "loop/x.json",
        "layouts/layout-overrides.json", "out/.vellumwick/transactions/t.json",
        // overlong
        std::string(300, 'n') + ".json", "a/" + std::string(5000, 'b'), [] {
          std::string deep;
          // Gives 2100 times 2 bytes plus 6 for x.json, 4206 in all. That is above Linux's path
          // limit of 4096 although each component is short; the two entries before it exceed the
          // 255-byte limit for one name.
          for (int i = 0; i < 2100; ++i) deep += "d/";
          return deep + "x.json";
        }(),
        // the root itself
        "", ".", "./", ".//.", "\\",
    };
    // clang-format on
    return paths;
  }

  TempFolder tmp_;
  std::map<std::string, std::string> before_outside_, before_evil_;
};

TEST_F(HostileInput, PathsNeverReachOutside) {
  const auto paths = hostile_paths();
  // Guards against a list that was emptied or cut down by mistake, which would let the loop pass
  // without testing much.
  ASSERT_GE(paths.size(), 50u);
  // The project is not rebuilt between paths, so files written for one path may still be there for
  // the next. Checking after each call ties a change to the command that made it.
  for (const std::string& path : paths) {
    expect_no_secret(read_project_file(root(), path), "read " + path);
    expect_untouched("read " + path);
    ignore_failure(write_project_file(root(), path, "HOSTILE"), "only the disk matters here");
    expect_untouched("write " + path);
    ignore_failure(delete_project_file(root(), path), "only the disk matters here");
    expect_untouched("delete " + path);
    ignore_failure(atomic_write_project_files(root(), "{}", path, "HOSTILE"), "only the disk");
    expect_untouched("atomic_write_project_files " + path);
    // The hostile path comes second, behind a valid record, so the check has to look past the
    // first entry of the list.
    ignore_failure(atomic_write_project_records(root(), "t", {{"a.json", "ok"}, {path, "HOSTILE"}}),
                   "only the disk matters here");
    expect_untouched("atomic_write_project_records " + path);
  }
  // The folder links were not walked, and nothing listed reads as an outside file.
  auto files = list_project_files(root());
  ASSERT_TRUE(files.ok()) << files.error();
  for (const std::string& file : files.value()) {
    // rfind with position 0 matches at the start alone, so a result of 0 would mean that the
    // listed file lies below the link.
    for (std::string link : {"out/", "evil/", "chain/", "layouts/"})
      EXPECT_NE(file.rfind(link, 0), 0u) << file;
    expect_no_secret(read_project_file(root(), file), "listed " + file);
  }
  // A replay finds no journal that a hostile record left behind.
  EXPECT_TRUE(recover_project_transactions(root()).ok());
  expect_untouched("recover");
}

TEST_F(HostileInput, RootsAreRefused) {
  // The entry with a NUL has 12 explicit bytes after the valid root. Cut at the NUL it would name
  // the real project, so its refusal shows that the whole string is judged. The drive and tilde
  // forms do not start with a slash and are therefore relative here.
  const std::vector<std::string> roots = {
      "",
      "relative",
      "../outside",
      "./project",
      (tmp_ / "outside/secret.json").string(),
      (tmp_ / "missing").string(),
      root() + std::string("\0/../outside", 12),
      "C:\\",
      "C:\\Books\\Tide",
      "\\\\server\\share",
      "\\\\?\\C:\\",
      "~",
      "~/outside",
  };
  // Each command gets the same bad root with otherwise harmless arguments, so the root alone has
  // to cause the failure.
  for (const std::string& r : roots) {
    EXPECT_FALSE(read_project_file(r, "secret.json").ok()) << r;
    EXPECT_FALSE(write_project_file(r, "secret.json", "HOSTILE").ok()) << r;
    EXPECT_FALSE(delete_project_file(r, "secret.json").ok()) << r;
    EXPECT_FALSE(list_project_files(r).ok()) << r;
    EXPECT_FALSE(ensure_new_project(r).ok()) << r;
    EXPECT_FALSE(prepare_migration(r).ok()) << r;
    EXPECT_FALSE(backup_layout_for_migration(r).ok()) << r;
    EXPECT_FALSE(initialize_project(r, "HOSTILE", "HOSTILE", "HOSTILE").ok()) << r;
    EXPECT_FALSE(atomic_write_project_files(r, "HOSTILE", "s.json", "HOSTILE").ok()) << r;
    EXPECT_FALSE(atomic_write_project_records(r, "t", {{"secret.json", "HOSTILE"}}).ok()) << r;
    EXPECT_FALSE(recover_project_transactions(r).ok()) << r;
    expect_untouched("root " + r);
  }
}

TEST_F(HostileInput, FolderCommandsStayInsideThroughLinkedFolders) {
  // `layouts` leads out: the migration backup must not read or write through it.
  auto backup = backup_layout_for_migration(root());
  EXPECT_EQ(backup.error(), "Project file path must be relative and remain inside the project");
  // This project has no project.json, so the failure comes from making the folders and not from
  // the check for an existing project.
  EXPECT_FALSE(ensure_new_project(root()).ok());
  EXPECT_FALSE(prepare_migration(root()).ok());
  expect_untouched("folder commands");
}

}  // namespace
}  // namespace vw::project
