// The project file commands on real temporary folders: results and exact texts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "project/file_commands.h"
#include "project/paths.h"
#include "project/setup_commands.h"
#include "project_fixture.h"
#include "support/fs.h"

namespace vw::project {
namespace {

using testing::get;
using testing::present;
using testing::put;
using testing::TempFolder;
namespace sfs = std::filesystem;

// Calls the file and setup commands directly on fresh temporary folders and compares their
// results, the state of the disk and the exact error texts. The put, get and present helpers go
// straight to the disk, so a command's effect can be checked without trusting another command.
// Failures that a real disk does not give on demand come from a FaultFs around real_fs(), passed
// as the last argument: fail_nth takes the operation, which call of it fails, and the errno. Those
// call numbers depend on the order in which a command touches the disk, so reordering its steps
// shifts the fault to another step.
TEST(ReadProjectFile, ReturnsTheWholeText) {
  TempFolder root;
  // The text holds a two-byte UTF-8 character and line breaks, so any re-encoding or newline
  // conversion on the way would show.
  put(root / "manuscript/scenes/s.json", "{\n  \"t\": \"\xC3\xA9\"\n}");
  auto text = read_project_file(root.str(), "manuscript\\scenes\\s.json");
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value(), "{\n  \"t\": \"\xC3\xA9\"\n}");
}

TEST(ReadProjectFile, FailureTexts) {
  TempFolder root;
  // The byte C3 opens a two-byte UTF-8 sequence, but the bracket after it (28) is no continuation
  // byte, so the text is invalid.
  put(root / "bad.json", "ok \xC3(");
  sfs::create_directory(root / "world");
  // Sparse: one byte over the bound costs no disk and, refused by its size, no read.
  put(root / "huge.json", "");
  sfs::resize_file(root / "huge.json", kRecordSizeLimit + 1);
  struct Case {
    std::string relative, error;
  };
  // Failures to read quote the path as the caller gave it. A path that leaves the project gets a
  // fixed text without the path.
  const std::vector<Case> cases = {
      {"layouts/marginalia.json",
       "Project file 'layouts/marginalia.json' not found or unreadable: No such file or "
       "directory (os error 2)"},
      {"world", "Project file 'world' not found or unreadable: Is a directory (os error 21)"},
      {"bad.json",
       "Project file 'bad.json' not found or unreadable: stream did not contain valid UTF-8"},
      {"huge.json", "Project file 'huge.json' not found or unreadable: larger than 256 MiB"},
      {"../x.json", "Project file path must be relative and remain inside the project"},
  };
  for (const Case& c : cases) {
    auto text = read_project_file(root.str(), c.relative);
    ASSERT_FALSE(text.ok()) << c.relative;
    EXPECT_EQ(text.error(), c.error);
  }
  // The root is judged too: a relative one is refused with a text about the folder, not about
  // a.json.
  auto missing_root = read_project_file("relative", "a.json");
  EXPECT_EQ(missing_root.error(), "Invalid project folder: choose an existing directory");
}

TEST(ReadProjectFile, ReadsThroughLinksOnlyWhileTheyStayInside) {
  TempFolder tmp;
  put(tmp / "project/a.json", "inside");
  put(tmp / "outside/secret.json", "secret");
  // Link targets are resolved from the folder that holds the link. So a.json stays within the
  // project, while ../outside names the folder beside it.
  sfs::create_symlink("a.json", tmp / "project/alias.json");
  sfs::create_directory_symlink("../outside", tmp / "project/out");
  sfs::create_symlink("../outside/secret.json", tmp / "project/leak.json");
  const std::string root = (tmp / "project").string();
  EXPECT_EQ(read_project_file(root, "alias.json").value(), "inside");
  // One path passes through a folder link and the other is itself a file link. Both targets exist,
  // so the error can come only from the containment rule and not from a missing file.
  for (const char* path : {"out/secret.json", "leak.json"}) {
    auto text = read_project_file(root, path);
    ASSERT_FALSE(text.ok()) << path;
    EXPECT_EQ(text.error(), "Project file path must be relative and remain inside the project");
  }
}

TEST(ReadProjectFile, ReadFailureCarriesSystemText) {
  TempFolder root;
  put(root / "a.json", "x");
  // Fails the first read call with EIO, whose number 5 appears in the expected text.
  FaultFs faults(real_fs());
  faults.fail_nth(FsOp::kRead, 1, EIO);
  auto text = read_project_file(root.str(), "a.json", faults);
  EXPECT_EQ(text.error(),
            "Project file 'a.json' not found or unreadable: Input/output error (os error 5)");
}

TEST(WriteProjectFile, WritesAndReadsBack) {
  TempFolder root;
  ASSERT_TRUE(write_project_file(root.str(), "book/book-settings.json", "{\n  \"a\": 1\n}").ok());
  EXPECT_EQ(read_project_file(root.str(), "book/book-settings.json").value(), "{\n  \"a\": 1\n}");
  // An absolute path gets the same text as one that climbs out with dots.
  Status outside = write_project_file(root.str(), "/etc/x.json", "x");
  EXPECT_EQ(outside.error(), "Project file path must be relative and remain inside the project");
}

TEST(DeleteProjectFile, RemovesFilesAndSucceedsOnAbsentOnes) {
  TempFolder root;
  put(root / "world/characters/c.json", "c");
  ASSERT_TRUE(delete_project_file(root.str(), "world/characters/c.json").ok());
  EXPECT_FALSE(present(root / "world/characters/c.json"));
  // Deleting again succeeds, so a caller may repeat a delete without checking first. A missing
  // parent folder counts as an absent file too.
  EXPECT_TRUE(delete_project_file(root.str(), "world/characters/c.json").ok());
  EXPECT_TRUE(delete_project_file(root.str(), "no/such/folder/c.json").ok());
}

TEST(DeleteProjectFile, RefusesFolders) {
  TempFolder root;
  put(root / "world/characters/c.json", "c");
  // The empty path and the dot both name the project folder itself. They must fail like any other
  // folder, because a delete that recursed here would remove the whole project.
  for (std::string relative : {"world", "", "."}) {
    Status deleted = delete_project_file(root.str(), relative);
    ASSERT_FALSE(deleted.ok()) << relative;
    EXPECT_EQ(deleted.error(), "Could not delete project file: Is a directory (os error 21)");
  }
  EXPECT_EQ(get(root / "world/characters/c.json"), "c");
}

TEST(DeleteProjectFile, FailureCarriesSystemText) {
  TempFolder root;
  put(root / "a.json", "x");
  FaultFs faults(real_fs());
  // EPERM is errno 1. The file must still be there afterwards, since the failed call was the
  // removal itself.
  faults.fail_nth(FsOp::kUnlink, 1, EPERM);
  Status deleted = delete_project_file(root.str(), "a.json", faults);
  EXPECT_EQ(deleted.error(), "Could not delete project file: Operation not permitted (os error 1)");
  EXPECT_TRUE(present(root / "a.json"));
}

TEST(ListProjectFiles, EveryFileInByteOrder) {
  TempFolder root;
  put(root / "project.json", "{}");
  put(root / ".vellumwick/session.json", "{}");
  put(root / "book/book-settings.json", "{}");
  put(root / "Zebra.json", "");
  put(root / "apple.json", "");
  put(root / "snapshots/s-1/project.json", "{}");
  put(root / "project.json.vellumwick-tmp", "");
  // Folders are not entries of the list, so this empty one must leave no trace in the result.
  sfs::create_directories(root / "assets/covers");
  // The byte FF cannot occur in UTF-8. The list shows it as the replacement character U+FFFD,
  // encoded EF BF BD.
  put(root / std::string("odd\xff.json"), "");
  // Here the backslash is part of a single file name on disk, yet the list gives it as a forward
  // slash, like a separator.
  put(root / "back\\slash.json", "");
  auto files = list_project_files(root.str());
  ASSERT_TRUE(files.ok()) << files.error();
  // Names sort by byte value: the dot (2E) comes before Z (5A), and Z before a (61), so capitals
  // precede small letters. A name that is a prefix of another comes first, as project.json does
  // before its temporary file.
  EXPECT_EQ(files.value(),
            (std::vector<std::string>{
                ".vellumwick/session.json", "Zebra.json", "apple.json", "back/slash.json",
                "book/book-settings.json", "odd\xEF\xBF\xBD.json", "project.json",
                "project.json.vellumwick-tmp", "snapshots/s-1/project.json"}));
}

TEST(ListProjectFiles, ListsFileLinksButNeverWalksFolderLinks) {
  TempFolder tmp;
  put(tmp / "project/a.json", "a");
  put(tmp / "outside/secret.json", "s");
  sfs::create_directory_symlink("../outside", tmp / "project/out");
  // This link points back at the project, so a walk that followed it would meet the same files
  // again and again.
  sfs::create_directory_symlink(".", tmp / "project/self");
  sfs::create_symlink("a.json", tmp / "project/alias.json");
  // Neither this link nor the looping one leads to a file. They are left out and do not make the
  // whole listing fail.
  sfs::create_symlink("nowhere", tmp / "project/broken");
  sfs::create_symlink("loop", tmp / "project/loop");
  // A FIFO is neither a folder nor a regular file, so it is not listed either.
  mkfifo((tmp / "project/fifo").c_str(), 0600);
  auto files = list_project_files((tmp / "project").string());
  ASSERT_TRUE(files.ok()) << files.error();
  EXPECT_EQ(files.value(), (std::vector<std::string>{"a.json", "alias.json"}));
}

TEST(ListProjectFiles, FailureTexts) {
  TempFolder root;
  put(root / "file", "");
  // Listing has its own texts for bad roots, different from those of read_project_file.
  EXPECT_EQ(list_project_files("rel").error(), "Project root must be an absolute path");
  EXPECT_EQ(list_project_files(root.str() + "/missing").error(),
            "Could not access the project folder: No such file or directory (os error 2)");
  EXPECT_EQ(list_project_files(root.str() + "/file").error(), "Project root is not a folder");
  sfs::create_directories(root / "a/b");
  FaultFs faults(real_fs());
  // The second folder listing fails. The caller then gets the error and not a shortened list that
  // looks complete.
  faults.fail_nth(FsOp::kList, 2, EACCES);
  EXPECT_EQ(list_project_files(root.str(), faults).error(), "Permission denied (os error 13)");
}

TEST(EnsureNewProject, CreatesTheStandardFoldersInOrder) {
  TempFolder root;
  put(root / "notes.txt", "mine");
  ASSERT_TRUE(ensure_new_project(root.str()).ok());
  for (std::string_view folder : kStandardFolders)
    EXPECT_TRUE(sfs::is_directory(root / std::string(folder))) << folder;
  EXPECT_EQ(get(root / "notes.txt"), "mine");
  // The new folders hold no files, so the list still shows just the file that was there before.
  EXPECT_EQ(list_project_files(root.str()).value(), std::vector<std::string>{"notes.txt"});
  // Folders that already exist are no error. Without a project.json the folder still counts as
  // new.
  EXPECT_TRUE(ensure_new_project(root.str()).ok()) << "a second call carries on";
}

TEST(EnsureNewProject, RefusesAFolderWithAProject) {
  TempFolder root;
  put(root / "project.json", "{}");
  EXPECT_EQ(ensure_new_project(root.str()).error(),
            "The selected folder already contains a project");
  // A single entry means the refusal came before the first folder was made.
  EXPECT_EQ(testing::tree(root.path()).size(), 1u);
}

TEST(EnsureNewProject, StopsAtTheFirstFolderThatCannotBeMade) {
  TempFolder root;
  // A file occupies the name of one standard folder. Folders earlier in the order are made and
  // stay, while later ones such as .vellumwick are never reached; nothing is rolled back.
  put(root / "snapshots", "a file in the way");
  EXPECT_EQ(ensure_new_project(root.str()).error(),
            "Project folder is not writable: Not a directory (os error 20)");
  EXPECT_TRUE(sfs::is_directory(root / "manuscript/scenes"));
  EXPECT_FALSE(present(root / ".vellumwick"));

  TempFolder other;
  FaultFs faults(real_fs());
  faults.fail_nth(FsOp::kMkdir, 1, EROFS);
  EXPECT_EQ(ensure_new_project(other.str(), faults).error(),
            "Project folder is not writable: Read-only file system (os error 30)");
}

TEST(PrepareMigration, CreatesTheFoldersBesideAnExistingProject) {
  TempFolder root;
  // Unlike ensure_new_project, this command accepts a folder with a project.json, and must leave
  // its bytes alone.
  put(root / "project.json", "{\"schemaVersion\": 2}");
  ASSERT_TRUE(prepare_migration(root.str()).ok());
  for (std::string_view folder : kStandardFolders)
    EXPECT_TRUE(sfs::is_directory(root / std::string(folder))) << folder;
  EXPECT_EQ(get(root / "project.json"), "{\"schemaVersion\": 2}");
  FaultFs faults(real_fs());
  TempFolder other;
  // The third folder fails with ENOSPC, errno 28. The folder has no project.json, and the command
  // still gets as far as making folders.
  faults.fail_nth(FsOp::kMkdir, 3, ENOSPC);
  EXPECT_EQ(prepare_migration(other.str(), faults).error(),
            "Failed migration: No space left on device (os error 28)");
}

TEST(BackupLayout, FalseWithoutALayoutFile) {
  TempFolder root;
  auto result = backup_layout_for_migration(root.str());
  ASSERT_TRUE(result.ok()) << result.error();
  // A missing layout is a successful result with the value false, so callers must tell it apart
  // from an error.
  EXPECT_FALSE(result.value());
}

TEST(BackupLayout, CopiesOnceAndKeepsTheFirstBackup) {
  TempFolder root;
  put(root / "layouts/layout-overrides.json", "v1");
  EXPECT_TRUE(backup_layout_for_migration(root.str()).value());
  // The layout changes between the calls. The second call still answers true but keeps v1: the
  // answer means that a backup exists, not that this call made one.
  put(root / "layouts/layout-overrides.json", "v2");
  EXPECT_TRUE(backup_layout_for_migration(root.str()).value());
  EXPECT_EQ(get(root / "layouts/layout-overrides.v1-backup.json"), "v1");
  // Just the layout and its backup remain, with no temporary file beside them.
  EXPECT_EQ(testing::tree(root / "layouts").size(), 2u);
}

TEST(BackupLayout, FailedCopyLeavesNoPartialBackup) {
  // The four operations cover the copy from reading the source to renaming the result into place.
  // Since a backup that exists is not replaced, a partial one under the final name would be kept
  // in place of a good copy.
  for (FsOp op : {FsOp::kRead, FsOp::kWrite, FsOp::kFsync, FsOp::kRename}) {
    TempFolder root;
    put(root / "layouts/layout-overrides.json", "v1");
    FaultFs faults(real_fs());
    faults.fail_nth(op, 1, EIO);
    auto result = backup_layout_for_migration(root.str(), faults);
    ASSERT_FALSE(result.ok()) << fs_op_name(op);
    EXPECT_EQ(result.error(),
              "Could not back up the existing layout file: Input/output error (os error 5)");
    EXPECT_FALSE(present(root / "layouts/layout-overrides.v1-backup.json")) << fs_op_name(op);
    // A retry without faults must succeed, which shows that the failed attempt left nothing in its
    // way.
    EXPECT_TRUE(backup_layout_for_migration(root.str()).value());
    EXPECT_EQ(get(root / "layouts/layout-overrides.v1-backup.json"), "v1");
  }
}

TEST(InitializeProject, WritesTheThreeFiles) {
  TempFolder root;
  ASSERT_TRUE(initialize_project(root.str(), "P", "S", "E").ok());
  EXPECT_EQ(get(root / "project.json"), "P");
  EXPECT_EQ(get(root / "manuscript/scene-sc_001.json"), "S");
  EXPECT_EQ(get(root / ".vellumwick/session.json"), "E");
  // The presence of project.json marks the folder as a project, so the same call is refused the
  // second time.
  EXPECT_EQ(initialize_project(root.str(), "P", "S", "E").error(),
            "This folder already contains project.json; open it instead");
}

TEST(InitializeProject, FailedSceneWriteLeavesNoProjectJson) {
  TempFolder root;
  FaultFs faults(real_fs());
  // The second write fails. With no project.json left behind, the folder is not taken for a
  // project and initialize_project can be tried again.
  faults.fail_nth(FsOp::kWrite, 2, ENOSPC);
  EXPECT_EQ(initialize_project(root.str(), "P", "S", "E", faults).error(),
            "Could not write temporary file: No space left on device (os error 28)");
  EXPECT_FALSE(present(root / "project.json"));
}

TEST(InitializeProject, FailedSessionWriteKeepsTheFirstTwo) {
  TempFolder root;
  FaultFs faults(real_fs());
  // The session file is the third write. Its failure is reported, but the two files already in
  // place are not removed.
  faults.fail_nth(FsOp::kWrite, 3, ENOSPC);
  EXPECT_FALSE(initialize_project(root.str(), "P", "S", "E", faults).ok());
  EXPECT_EQ(get(root / "project.json"), "P");
  EXPECT_EQ(get(root / "manuscript/scene-sc_001.json"), "S");
}

TEST(AtomicWriteProjectFiles, SceneFirstThenProject) {
  TempFolder root;
  ASSERT_TRUE(atomic_write_project_files(root.str(), "P", "manuscript/scenes/s.json", "S").ok());
  EXPECT_EQ(get(root / "project.json"), "P");
  EXPECT_EQ(get(root / "manuscript/scenes/s.json"), "S");

  FaultFs faults(real_fs());
  // The scene is the first write and project.json the second. Failing the second leaves the new
  // scene beside the old project.json, so this command does not keep the pair whole as the
  // journaled one does.
  faults.fail_nth(FsOp::kWrite, 2, ENOSPC);
  EXPECT_EQ(atomic_write_project_files(root.str(), "P2", "manuscript/scenes/s.json", "S2", faults)
                .error(),
            "Could not write temporary file: No space left on device (os error 28)");
  EXPECT_EQ(get(root / "manuscript/scenes/s.json"), "S2") << "the scene already written stays";
  EXPECT_EQ(get(root / "project.json"), "P");
  EXPECT_EQ(atomic_write_project_files(root.str(), "P", "../s.json", "S").error(),
            "Project file path must be relative and remain inside the project");
}

}  // namespace
}  // namespace vw::project
