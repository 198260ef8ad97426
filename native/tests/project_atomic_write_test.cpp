// Atomic replacement of a project file: its outcomes, each row of its failure table
// driven through the fault layer, and a sweep that fails every step in turn, with hard
// links available and without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "project/atomic_write.h"
#include "project/file_commands.h"
#include "project/folders.h"
#include "project/paths.h"
#include "project_fixture.h"
#include "support/fs.h"

namespace vw::project {
namespace {

using testing::get;
using testing::present;
using testing::put;
using testing::TempFolder;
namespace sfs = std::filesystem;

// Saves files into throwaway folders, then compares the returned status with what is left under
// the target name and its temporary and backup names. A replacement is expected to clear the old
// temporary, write and flush a new one, clear the old backup, preserve the previous file, rename,
// remove the backup and flush the folder. Faults come from FaultFs layers stacked on the real file
// system, with LinkRefusingFs as the lower layer when hard links must fail. This helper resolves
// paths on the real file system, so resolving uses up none of the call counts that place a fault.
// The sweep instead passes its fault layer to the whole write_project_file command.
ProjectPath resolve(const TempFolder& root, const std::string& relative) {
  auto resolved = resolve_project_path(real_fs(), root.str(), relative);
  // EXPECT rather than ASSERT, because the ASSERT macros can only return from a function returning
  // void.
  EXPECT_TRUE(resolved.ok()) << resolved.error();
  return resolved.value();
}

TEST(SiblingName, ReplacesTheExtension) {
  EXPECT_EQ(sibling_name("project.json", kTempExtension), "project.json.vellumwick-tmp");
  EXPECT_EQ(sibling_name("project.json", kBackupExtension), "project.json.vellumwick-backup");
  EXPECT_EQ(sibling_name("notes", kTempExtension), "notes.json.vellumwick-tmp");
  // Only the last extension gives way, so "a.b" stays whole. The suffix brings its own "json"
  // part, whatever the old extension was.
  EXPECT_EQ(sibling_name("a.b.txt", kTempExtension), "a.b.json.vellumwick-tmp");
  // A leading dot starts the name, not an extension, so nothing is cut off here, while the lone
  // trailing dot below is dropped.
  EXPECT_EQ(sibling_name(".hidden", kTempExtension), ".hidden.json.vellumwick-tmp");
  EXPECT_EQ(sibling_name("ends.", kTempExtension), "ends.json.vellumwick-tmp");
}

TEST(AtomicWrite, CreatesMissingFoldersAndLeavesNoSibling) {
  TempFolder root;
  ASSERT_TRUE(
      write_project_file_atomic(real_fs(), resolve(root, "layouts/layout-overrides.json"), "{}")
          .ok());
  EXPECT_EQ(get(root / "layouts/layout-overrides.json"), "{}");
  EXPECT_EQ(testing::tree(root.path()).size(), 2u);  // the folder and the file
}

TEST(AtomicWrite, AReplacedFileKeepsItsPermissionBits) {
  TempFolder root;
  // The modes are 0600 and 0664. A new file under the common umask of 022 can match neither by
  // luck: 0600 is narrower than the usual 0644, and group write would be masked out of 0664.
  for (sfs::perms mode :
       {sfs::perms::owner_read | sfs::perms::owner_write,
        sfs::perms::owner_read | sfs::perms::owner_write | sfs::perms::group_read |
            sfs::perms::others_read | sfs::perms::group_write}) {
    put(root / "x.json", "old");
    sfs::permissions(root / "x.json", mode);
    ASSERT_TRUE(write_project_file_atomic(real_fs(), resolve(root, "x.json"), "new").ok());
    EXPECT_EQ(get(root / "x.json"), "new");
    EXPECT_EQ(sfs::status(root / "x.json").permissions(), mode);
  }
}

// Another program making the same folder at the same moment is no failure.
TEST(AtomicWrite, AFolderMadeMeanwhileIsTakenAsIs) {
  TempFolder root;
  FaultFs faults(real_fs());
  // The hook runs just before the first mkdir, so that call meets a folder that did not exist when
  // the path was resolved.
  faults.before_nth(FsOp::kMkdir, 1, [&] { sfs::create_directory(root / "layouts"); });
  ASSERT_TRUE(write_project_file_atomic(faults, resolve(root, "layouts/a.json"), "a").ok());
  EXPECT_EQ(get(root / "layouts/a.json"), "a");
  // A link put there meanwhile is not a folder made by anyone: it is refused.
  TempFolder outside;
  FaultFs linking(real_fs());
  // The path is resolved before the hook plants the link, so the refusal has to come from the
  // write itself and not from resolving.
  linking.before_nth(FsOp::kMkdir, 1,
                     [&] { sfs::create_directory_symlink(outside.path(), root / "book"); });
  EXPECT_FALSE(write_project_file_atomic(linking, resolve(root, "book/a.json"), "a").ok());
  // The returned failure alone would not show that nothing was written through the link.
  EXPECT_TRUE(sfs::is_empty(outside.path()));
}

TEST(AtomicWrite, ExactBytesAreWritten) {
  TempFolder root;
  // The middle case gives its length, 6, because building a string from a plain literal would stop
  // at the embedded NUL and leave just "a". From the second round on, each write also replaces the
  // file of the round before.
  for (std::string contents :
       {std::string(), std::string("a\0b\n\r\xff", 6), std::string(200000, 'x')}) {
    ASSERT_TRUE(write_project_file_atomic(real_fs(), resolve(root, "x.json"), contents).ok());
    EXPECT_EQ(get(root / "x.json"), contents);
  }
}

TEST(AtomicWrite, NewFileMakesNoBackupAndFlushesFileThenFolder) {
  TempFolder root;
  FaultFs traced(real_fs());
  ASSERT_TRUE(write_project_file_atomic(traced, resolve(root, "a.json"), "new").ok());
  const auto& calls = traced.calls();
  // With no previous file there is nothing to preserve, so no link may even be tried.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), FsOp::kLink), 0);
  auto rename = std::find(calls.begin(), calls.end(), FsOp::kRename);
  ASSERT_NE(rename, calls.end());
  // The search ends at the rename, so getting `rename` back means that no flush came before it.
  // Without that flush, a power loss could leave the new name on unwritten contents.
  EXPECT_NE(std::find(calls.begin(), rename, FsOp::kFsync), rename)
      << "file flushed before the rename";
  // The rename changes the folder's entries, and these need a flush of their own to be durable.
  EXPECT_EQ(calls.back(), FsOp::kFsync) << "folder flushed after it";
}

TEST(AtomicWrite, LeftoverSiblingsDoNotBlockAndAreGoneAfterwards) {
  TempFolder root;
  put(root / "project.json", "old");
  // Siblings as an interrupted save could leave them. Their contents differ from both "old" and
  // "new", so a mix-up would show in the target.
  put(root / "project.json.vellumwick-tmp", "half a wri");
  put(root / "project.json.vellumwick-backup", "older");
  ASSERT_TRUE(write_project_file_atomic(real_fs(), resolve(root, "project.json"), "new").ok());
  EXPECT_EQ(get(root / "project.json"), "new");
  EXPECT_FALSE(present(root / "project.json.vellumwick-tmp"));
  EXPECT_FALSE(present(root / "project.json.vellumwick-backup"));
}

TEST(AtomicWrite, NeverReplacesAFolder) {
  TempFolder root;
  put(root / "world/characters/c.json", "c");
  // One folder lies at the top and one is nested; both hold something, so a replacement would lose
  // data.
  for (std::string relative : {"world", "world/characters"}) {
    Status written = write_project_file_atomic(real_fs(), resolve(root, relative), "x");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), "Could not replace project file: Is a directory (os error 21)");
  }
  // "." resolves to the project root itself, which is refused with a different message from that
  // of a folder inside it.
  Status at_root = write_project_file_atomic(real_fs(), resolve(root, "."), "x");
  ASSERT_FALSE(at_root.ok());
  EXPECT_EQ(at_root.error(), "Project file has no parent directory");
  EXPECT_EQ(get(root / "world/characters/c.json"), "c");
  // The two folders and c.json: the refused writes left no temporary or backup beside them.
  EXPECT_EQ(testing::tree(root.path()).size(), 3u);
}

TEST(AtomicWrite, ParentThatIsAFileFailsAsFolderCreation) {
  TempFolder root;
  put(root / "layouts", "a file");
  Status written = write_project_file_atomic(real_fs(), resolve(root, "layouts/x.json"), "x");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "Could not create project directory: Not a directory (os error 20)");
}

// One row of the failure table: which call fails, what the user reads, what is left.
struct FailureRow {
  // Becomes the generated test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  // "project.json" starts out with previous contents. Any other path is for a save that fails
  // while making folders, where the three disk fields below stay empty and are not compared.
  std::string relative;
  // Which siblings to plant before the save.
  bool stale_temp, stale_backup;
  FsOp op;
  // Counts from 1 and only calls of `op`: kUnlink with 3 means the third removal, however many
  // other calls lie between.
  int nth;
  int error_number;
  FaultFs::Mode mode;
  std::string text;
  // What is on disk afterwards: contents, or "-" for absent.
  std::string target, temp, backup;
  // Non-zero: every hard link fails with this errno, as on a disk without them.
  int links_fail_with = 0;
};

// Wraps the real file system; with a non-zero `error_number`, every link fails with it.
class LinkRefusingFs {
 public:
  explicit LinkRefusingFs(int error_number) {
    // Persistent from the first link on, so a retried link is refused too. With zero no rule is
    // set and calls pass straight through.
    if (error_number != 0) fs_.fail_nth(FsOp::kLink, 1, error_number, FaultFs::Mode::kPersistent);
  }
  // The reference points into this object, which must therefore outlive any layer built on it.
  Fs& fs() { return fs_; }

 private:
  FaultFs fs_{real_fs()};
};

class FailureTable : public ::testing::TestWithParam<FailureRow> {};

TEST_P(FailureTable, TellsTheUserAndLeavesTheDisk) {
  const FailureRow& row = GetParam();
  TempFolder root;
  // Rows on project.json replace an existing file; the others fail before there is a file to
  // compare.
  const bool top = row.relative == "project.json";
  if (top) put(root / "project.json", "previous");
  if (row.stale_temp) put(root / "project.json.vellumwick-tmp", "stale temp");
  if (row.stale_backup) put(root / "project.json.vellumwick-backup", "stale backup");

  LinkRefusingFs disk(row.links_fail_with);
  // This layer sits above the refusing one, so it still counts a link that the lower layer then
  // refuses.
  FaultFs faults(disk.fs());
  faults.fail_nth(row.op, row.nth, row.error_number, row.mode);
  ProjectPath target = resolve(root, row.relative);
  Status written = write_project_file_atomic(faults, target, "new contents");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), row.text);
  // Shows that the planned call was reached, so the error is not from some other cause.
  EXPECT_GE(faults.injected(), 1u);

  if (!top) {
    // Paths of folders end in '/' in the tree, so any other ending would be a file that got
    // written despite the failure.
    for (const auto& [entry, contents] : testing::tree(root.path()))
      EXPECT_EQ(entry.back(), '/') << "no file written: " << entry;
    return;
  }
  // "-" keeps an absent file apart from an empty one: the "write" row expects an empty temporary,
  // not a missing one.
  EXPECT_EQ(get(root / "project.json").value_or("-"), row.target);
  EXPECT_EQ(get(root / "project.json.vellumwick-tmp").value_or("-"), row.temp);
  EXPECT_EQ(get(root / "project.json.vellumwick-backup").value_or("-"), row.backup);

  // A retry of the same write recovers from every row.
  ASSERT_TRUE(write_project_file_atomic(real_fs(), target, "new contents").ok());
  // The siblings checked above are still there when the retry starts, so it also has to clear
  // them.
  EXPECT_EQ(get(root / "project.json"), "new contents");
  EXPECT_FALSE(present(root / "project.json.vellumwick-tmp"));
  EXPECT_FALSE(present(root / "project.json.vellumwick-backup"));
}

using M = FaultFs::Mode;
// The nth values follow the order of calls in one save and must be recounted if a call is added or
// moved. Removals: 1 the old temporary, 2 the old backup, 3 this save's backup; they count even
// when no such file exists. With links, flush 1 is the temporary and 2 the folder. Without links,
// flush 2 is the copied backup. Open 2 creates the temporary, 3 opens the previous file and 4
// creates the copy. A failed copy or rename leaves no backup, but the finished temporary stays.
INSTANTIATE_TEST_SUITE_P(
    Rows, FailureTable,
    ::testing::Values(
        FailureRow{"folder_creation", "layouts/deep/x.json", false, false, FsOp::kMkdir, 1, EACCES,
                   M::kTransient,
                   "Could not create project directory: Permission denied (os error 13)"},
        FailureRow{"folder_flush", "layouts/x.json", false, false, FsOp::kFsync, 1, EIO,
                   M::kTransient,
                   "Could not create project directory: Input/output error (os error 5)"},
        FailureRow{"clear_temporary", "project.json", true, false, FsOp::kUnlink, 1, EBUSY,
                   M::kTransient,
                   "Could not clear temporary file: Device or resource busy (os error 16)",
                   "previous", "stale temp", "-"},
        FailureRow{"create_temporary", "project.json", false, false, FsOp::kOpen, 2, ENOSPC,
                   M::kTransient,
                   "Could not create temporary file: No space left on device (os error 28)",
                   "previous", "-", "-"},
        FailureRow{"write", "project.json", false, false, FsOp::kWrite, 1, ENOSPC, M::kTransient,
                   "Could not write temporary file: No space left on device (os error 28)",
                   "previous", "", "-"},
        FailureRow{"flush", "project.json", false, false, FsOp::kFsync, 1, EIO, M::kTransient,
                   "Could not write temporary file: Input/output error (os error 5)", "previous",
                   "new contents", "-"},
        FailureRow{"clear_stale_backup", "project.json", false, true, FsOp::kUnlink, 2, EROFS,
                   M::kTransient, "Could not clear backup: Read-only file system (os error 30)",
                   "previous", "new contents", "stale backup"},
        FailureRow{"preserve_previous", "project.json", false, false, FsOp::kLink, 1, EIO,
                   M::kTransient,
                   "Could not preserve previous project file: Input/output error (os error 5)",
                   "previous", "new contents", "-"},
        FailureRow{"preserve_previous_read_without_links", "project.json", false, false,
                   FsOp::kRead, 1, EIO, M::kTransient,
                   "Could not preserve previous project file: Input/output error (os error 5)",
                   "previous", "new contents", "-", EPERM},
        FailureRow{"preserve_previous_create_copy_without_links", "project.json", false, false,
                   FsOp::kOpen, 4, EACCES, M::kTransient,
                   "Could not preserve previous project file: Permission denied (os error 13)",
                   "previous", "new contents", "-", EPERM},
        FailureRow{
            "preserve_previous_write_copy_without_links", "project.json", false, false,
            FsOp::kWrite, 2, ENOSPC, M::kTransient,
            "Could not preserve previous project file: No space left on device (os error 28)",
            "previous", "new contents", "-", EPERM},
        FailureRow{"preserve_previous_flush_copy_without_links", "project.json", false, false,
                   FsOp::kFsync, 2, EIO, M::kTransient,
                   "Could not preserve previous project file: Input/output error (os error 5)",
                   "previous", "new contents", "-", EPERM},
        FailureRow{"replace", "project.json", false, false, FsOp::kRename, 1, EIO, M::kTransient,
                   "Could not replace project file: Input/output error (os error 5)", "previous",
                   "new contents", "-"},
        FailureRow{"remove_backup", "project.json", false, false, FsOp::kUnlink, 3, EIO,
                   M::kTransient,
                   "Saved, but could not remove backup: Input/output error (os error 5)",
                   "new contents", "-", "previous"},
        FailureRow{"replace_without_links", "project.json", false, false, FsOp::kRename, 1, EIO,
                   M::kTransient, "Could not replace project file: Input/output error (os error 5)",
                   "previous", "new contents", "-", EPERM},
        FailureRow{"remove_copied_backup", "project.json", false, false, FsOp::kUnlink, 3, EIO,
                   M::kTransient,
                   "Saved, but could not remove backup: Input/output error (os error 5)",
                   "new contents", "-", "previous", EPERM},
        FailureRow{"flush_folder", "project.json", false, false, FsOp::kFsync, 2, EIO,
                   M::kTransient,
                   "Saved, but could not flush the project folder: Input/output error (os error 5)",
                   "new contents", "-", "-"}),
    [](const auto& info) { return std::string(info.param.name); });

// The refusals of a disk without hard links, and of a file at its link limit: the
// backup becomes a flushed copy, made before the rename, and is gone afterwards.
class WithoutLinks : public ::testing::TestWithParam<int> {};

TEST_P(WithoutLinks, SavesThroughACopiedBackup) {
  TempFolder root;
  put(root / "project.json", "previous");
  LinkRefusingFs disk(GetParam());
  // Records the calls as the save makes them, including the link that the layer below refuses.
  FaultFs traced(disk.fs());
  ASSERT_TRUE(write_project_file_atomic(traced, resolve(root, "project.json"), "new").ok());
  EXPECT_EQ(get(root / "project.json"), "new");
  // Only project.json remains: the copied backup and the temporary are both gone.
  EXPECT_EQ(testing::tree(root.path()).size(), 1u);

  // After the refused link: open the previous file (and see that it is a regular one
  // within the size bound), read it, create, write and flush the copy, and only then
  // rename.
  const auto& calls = traced.calls();
  auto link = std::find(calls.begin(), calls.end(), FsOp::kLink);
  // Must hold before the next line, which steps one past `link` and would be undefined at the end
  // of the list.
  ASSERT_NE(link, calls.end());
  std::vector<FsOp> after(link + 1, calls.end());
  // The whole tail is compared, so an extra, missing or moved call fails the test. The copy's
  // flush has to come before the rename: from then on, the backup is the only place that still
  // holds the previous bytes.
  std::vector<FsOp> expected = {FsOp::kOpen,   FsOp::kStat,   FsOp::kStat,  FsOp::kRead,
                                FsOp::kRead,   FsOp::kOpen,   FsOp::kWrite, FsOp::kFsync,
                                FsOp::kRename, FsOp::kUnlink, FsOp::kFsync};
  EXPECT_EQ(after, expected);
}

// Each errno must lead to the copy instead of a failed save, unlike EIO in the "preserve_previous"
// row. The numbers serve as test names, so two constants with one value would clash.
INSTANTIATE_TEST_SUITE_P(Refusals, WithoutLinks,
                         // ENOTSUP is EOPNOTSUPP here.
                         ::testing::Values(EPERM, EOPNOTSUPP, ENOSYS, EMLINK),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(AtomicWrite, CopiedBackupHoldsTheExactPreviousBytes) {
  TempFolder root;
  std::string previous(200000, 'p');
  // A NUL near the start would cut short a copy that treated the contents as a C string, and the
  // odd last byte shows that the tail arrived.
  previous[7] = '\0';
  previous.back() = '\xff';
  put(root / "project.json", previous);
  LinkRefusingFs disk(EPERM);
  FaultFs faults(disk.fs());
  // Removals 1 and 2 clear the old siblings, so 3 is the removal of the copy. Failing it is what
  // leaves the copy on disk to be compared.
  faults.fail_nth(FsOp::kUnlink, 3, EIO);  // the backup outlives the rename
  Status written = write_project_file_atomic(faults, resolve(root, "project.json"), "new");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "Saved, but could not remove backup: Input/output error (os error 5)");
  EXPECT_EQ(get(root / "project.json"), "new");
  EXPECT_EQ(get(root / "project.json.vellumwick-backup"), previous);
}

TEST(AtomicWrite, RenameAndBackupCleanupBothFailingKeepsTheTarget) {
  TempFolder root;
  put(root / "project.json", "previous");
  FaultFs faults(real_fs());
  // The rename fails, and so does every removal from the third on (the backup name).
  faults.fail_nth(FsOp::kUnlink, 3, EIO, FaultFs::Mode::kPersistent);
  // The cast picks the constructor that wraps a file system; passing `faults` as it is would
  // select copying instead. With two layers, the rename fails in the outer one while removals pass
  // through to the inner one and fail there.
  FaultFs outer(static_cast<Fs&>(faults));
  outer.fail_nth(FsOp::kRename, 1, EIO);
  Status written = write_project_file_atomic(outer, resolve(root, "project.json"), "new");
  ASSERT_FALSE(written.ok());
  // The rename's error is the one reported, and the failed cleanup does not replace it.
  EXPECT_EQ(written.error(), "Could not replace project file: Input/output error (os error 5)");
  EXPECT_EQ(get(root / "project.json"), "previous");
  // In the "replace" row this backup is removed after the failed rename; here that removal fails
  // too, so it stays beside the untouched target.
  EXPECT_EQ(get(root / "project.json.vellumwick-backup"), "previous");
  EXPECT_EQ(get(root / "project.json.vellumwick-tmp"), "new");
}

// Fails call 1, 2, … of a whole `write_project_file` until a run injects nothing.
// After each: the target holds the old or the new bytes, the reply agrees with the
// disk, and the next write leaves no sibling behind.
void sweep(FaultFs::Mode mode, bool leftovers, int links_fail_with = 0) {
  // Shared by all runs: its refusal is persistent, so it holds in each of them.
  LinkRefusingFs disk(links_fail_with);
  // Has no upper bound because the number of calls is not known beforehand. If a save made 30
  // calls, run 31 would inject nothing and end the loop.
  for (std::uint64_t nth = 1;; ++nth) {
    // A new folder and a new FaultFs in each run, so that the state is the same and counting
    // starts again at 1.
    TempFolder root;
    put(root / "manuscript/scenes/scene-1.json", "old");
    if (leftovers) {
      put(root / "manuscript/scenes/scene-1.json.vellumwick-tmp", "torn");
      put(root / "manuscript/scenes/scene-1.json.vellumwick-backup", "older");
    }
    FaultFs faults(disk.fs());
    // Without an operation, nth counts calls of any kind.
    faults.fail_nth(nth, EIO, mode);
    Status written =
        write_project_file(root.str(), "manuscript/scenes/scene-1.json", "new", faults);
    auto on_disk = get(root / "manuscript/scenes/scene-1.json");
    // Comes before the reply is looked at: a missing, empty or partly written target is wrong
    // whatever the save returned.
    ASSERT_TRUE(on_disk == "old" || on_disk == "new") << "call " << nth;
    // Success is only allowed with the new bytes in place and both siblings gone, even if a fault
    // was injected and tolerated.
    if (written.ok()) {
      EXPECT_EQ(on_disk, "new") << "call " << nth;
      EXPECT_FALSE(present(root / "manuscript/scenes/scene-1.json.vellumwick-tmp"));
      EXPECT_FALSE(present(root / "manuscript/scenes/scene-1.json.vellumwick-backup"));
    } else if (written.error().rfind("Saved, but", 0) == 0) {
      // This prefix promises that the rename has taken place and only later cleanup or flushing
      // failed.
      EXPECT_EQ(on_disk, "new") << "call " << nth << ": " << written.error();
    } else {
      // Any other error has to mean that the previous file is still in place.
      EXPECT_EQ(on_disk, "old") << "call " << nth << ": " << written.error();
    }
    // The fault lay beyond the last call, so this was an undisturbed save and must have succeeded.
    if (faults.injected() == 0) {
      EXPECT_TRUE(written.ok()) << written.error();
      // Guards against a sweep that ends early and proves little, for instance if the calls did
      // not go through the fault layer.
      EXPECT_GT(nth, 10u);
      return;
    }
    // Uses the lower layer directly: the injected fault is gone, but links are still refused where
    // the sweep asks for it.
    ASSERT_TRUE(
        write_project_file(root.str(), "manuscript/scenes/scene-1.json", "again", disk.fs()).ok());
    EXPECT_EQ(get(root / "manuscript/scenes/scene-1.json"), "again");
    // Only the scene itself may remain, whichever siblings the failed run left.
    EXPECT_EQ(testing::tree(root / "manuscript/scenes").size(), 1u) << "call " << nth;
  }
}

TEST(AtomicWriteSweep, TransientFaultAtEveryStep) { sweep(FaultFs::Mode::kTransient, false); }
// Here the cleanup after the first failure fails as well, which a transient fault spares.
TEST(AtomicWriteSweep, PersistentFaultFromEveryStep) { sweep(FaultFs::Mode::kPersistent, false); }
TEST(AtomicWriteSweep, WithLeftoverSiblings) { sweep(FaultFs::Mode::kTransient, true); }
// Combines leftovers with refused links, so the faults also reach the steps that copy the backup.
TEST(AtomicWriteSweep, TransientFaultAtEveryStepWithoutLinks) {
  sweep(FaultFs::Mode::kTransient, true, EPERM);
}
TEST(AtomicWriteSweep, PersistentFaultFromEveryStepWithoutLinks) {
  sweep(FaultFs::Mode::kPersistent, false, EPERM);
}

}  // namespace
}  // namespace vw::project
