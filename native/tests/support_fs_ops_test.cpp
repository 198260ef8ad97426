// The file-system layer's checked close, flagged renames, free-space look, unnamed
// files, link-safe tree removal and streaming copy, each through the real layer and
// through the fault wrapper.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/resource.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <map>

#include "project_fixture.h"
#include "support/fs.h"

namespace vw {
namespace {

using project::testing::present;
using project::testing::put;
using project::testing::TempFolder;
namespace sfs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// that care about absence ask present() first.
std::string contents(const sfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Fd open_folder(Fs& fs, const sfs::path& folder) {
  auto opened = fs.open_at(Fs::kCwd, folder.string(), O_RDONLY | O_DIRECTORY);
  EXPECT_TRUE(opened.ok()) << opened.error();
  return std::move(opened).value();
}

// The mode 0600 matters only when the flags create the file; a plain read-only open ignores it.
Fd open_file(const sfs::path& file, int flags) {
  auto opened = real_fs().open_at(Fs::kCwd, file.string(), flags, 0600);
  EXPECT_TRUE(opened.ok()) << opened.error();
  return std::move(opened).value();
}

// Each step runs once on the real layer and once through a fault wrapper with no fault
// armed, which must pass every call through unchanged.
class Layers : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the layer, and both choices end at the same real file system, so each
  // expectation has to hold word for word for either.
  Fs& fs() { return GetParam() ? static_cast<Fs&>(faults_) : real_fs(); }
  FaultFs faults_{real_fs()};
};

INSTANTIATE_TEST_SUITE_P(Fs, Layers, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "fault" : "real"; });

TEST_P(Layers, CloseReportsItsErrorAndReleasesTheDescriptor) {
  TempFolder root;
  Fd fd = open_file(root / "f", O_WRONLY | O_CREAT);
  ASSERT_TRUE(fs().close_fd(fd).ok());
  EXPECT_EQ(fd.get(), -1);
  Fd stale(1 << 20);  // never open in this process
  auto closed = fs().close_fd(stale);
  EXPECT_EQ(closed.error(), system_error_text(EBADF));
  // The system's own close failure still empties the owner, so the number is not closed again
  // later. An injected fault differs: it refuses before closing, and the "close" case of
  // InjectedFault expects the descriptor to be kept.
  EXPECT_EQ(stale.get(), -1);
}

struct RenameCase {
  const char* name;
  unsigned flags;
  bool target_exists;
  std::string error;                 // empty: succeeds
  std::string from_after, to_after;  // contents afterwards; "-": absent
};

// Each case is one flag set against a free or taken target, with the reply and both names checked
// afterwards, so a refused rename must also prove that it moved nothing.
class Rename2 : public ::testing::TestWithParam<RenameCase> {};

TEST_P(Rename2, FollowsItsFlag) {
  const RenameCase& c = GetParam();
  TempFolder root;
  put(root / "from", "one");
  if (c.target_exists) put(root / "to", "two");
  FaultFs faults(real_fs());
  // Both layers work in the same folder one after the other, which is why the loop body has to
  // rebuild the starting files before it ends.
  for (Fs* fs : {&real_fs(), static_cast<Fs*>(&faults)}) {
    Fd dir = open_folder(*fs, root.path());
    auto renamed = fs->rename_at2(dir.get(), "from", dir.get(), "to", c.flags);
    if (c.error.empty()) {
      ASSERT_TRUE(renamed.ok()) << renamed.error();
    } else {
      EXPECT_EQ(renamed.error(), c.error);
    }
    // The "-" keeps an absent file apart from an empty one, which contents() alone cannot do.
    EXPECT_EQ(present(root / "from") ? contents(root / "from") : "-", c.from_after);
    EXPECT_EQ(present(root / "to") ? contents(root / "to") : "-", c.to_after);
    // Undo for the second layer.
    sfs::remove(root / "from");
    // Removing a name that is already gone is no error here, so the same reset serves cases that
    // moved "from" away and cases that never had "to".
    sfs::remove(root / "to");
    put(root / "from", "one");
    if (c.target_exists) put(root / "to", "two");
  }
}

// An exchange swaps the two names, so "one" and "two" trade places, and it needs both to exist:
// without "to" it fails with ENOENT. Asking for no-replace and exchange together contradicts
// itself; the kernel answers EINVAL, and the layer puts its own words before that text.
INSTANTIATE_TEST_SUITE_P(
    Fs, Rename2,
    ::testing::Values(RenameCase{"noreplace_free", RENAME_NOREPLACE, false, "", "-", "one"},
                      RenameCase{"noreplace_taken", RENAME_NOREPLACE, true,
                                 system_error_text(EEXIST), "one", "two"},
                      RenameCase{"exchange", RENAME_EXCHANGE, true, "", "two", "one"},
                      RenameCase{"exchange_missing", RENAME_EXCHANGE, false,
                                 system_error_text(ENOENT), "one", "-"},
                      RenameCase{
                          "refused", RENAME_NOREPLACE | RENAME_EXCHANGE, true,
                          "the file system refused the rename flags: " + system_error_text(EINVAL),
                          "one", "two"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(Layers, StatFsMeasuresTheFileSystem) {
  TempFolder root;
  Fd dir = open_folder(fs(), root.path());
  auto space = fs().stat_fs(dir.get());
  ASSERT_TRUE(space.ok()) << space.error();
  // Capacity is stable enough to compare exactly with the standard library's figure. Free space
  // can change between two looks, so it is only held below the total.
  EXPECT_EQ(space.value().total_bytes, sfs::space(root.path()).capacity);
  EXPECT_GT(space.value().total_bytes, 0u);
  EXPECT_LE(space.value().free_bytes, space.value().total_bytes);
}

TEST_P(Layers, UnnamedFileAppearsOnlyWhenLinked) {
  TempFolder root;
  put(root / "taken", "old");
  Fd dir = open_folder(fs(), root.path());
  auto file = fs().open_tmpfile(dir.get(), 0640);
  ASSERT_TRUE(file.ok()) << file.error();
  ASSERT_TRUE(write_all(fs(), file.value().get(), "draft").ok());
  // The one entry is "taken": the unnamed file already holds "draft" but has no name in the
  // folder.
  EXPECT_EQ(std::distance(sfs::directory_iterator(root.path()), {}), 1);

  // The refused link must leave both sides usable: "taken" keeps its old bytes, and the same
  // descriptor can still be linked under a free name just below.
  auto taken = fs().link_fd(file.value().get(), dir.get(), "taken");
  EXPECT_EQ(taken.error(), system_error_text(EEXIST));
  EXPECT_EQ(contents(root / "taken"), "old");
  ASSERT_TRUE(fs().link_fd(file.value().get(), dir.get(), "named").ok());
  EXPECT_EQ(contents(root / "named"), "draft");
}

// A chain of `depth` folders named "d" below `dir`, deeper than any path may be long,
// with a file at the bottom; made by descriptor since no path reaches the bottom.
void make_deep_chain(int dir, int depth) {
  // Owns the newest folder of the chain, while the caller's descriptor is only borrowed through
  // the plain number used for the next step.
  Fd current;
  int at = dir;
  for (int i = 0; i < depth; ++i) {
    // An ASSERT returns from this helper only, so the calling test carries on after a failure
    // here.
    ASSERT_TRUE(real_fs().mkdir_at(at, "d", 0700).ok());
    auto next = real_fs().open_at(at, "d", O_RDONLY | O_DIRECTORY);
    ASSERT_TRUE(next.ok());
    current = std::move(next).value();
    // The number has to be taken again after each move, because the folder it named before has
    // just been replaced as the owned one.
    at = current.get();
  }
  auto file = real_fs().open_at(at, "bottom", O_WRONLY | O_CREAT, 0600);
  ASSERT_TRUE(file.ok());
}

TEST_P(Layers, RemoveTreeNeverFollowsLinks) {
  TempFolder outside;
  put(outside / "kept/file", "keep me");
  TempFolder root;
  put(root / "tree/a/b/file", "x");
  put(root / "tree/top", "y");
  sfs::create_directory(root / "tree/empty");
  sfs::create_directory_symlink(outside / "kept", root / "tree/a/to_folder");
  sfs::create_symlink(outside / "kept/file", root / "tree/to_file");
  sfs::create_directory_symlink(outside / "kept", root / "link_at_top");
  put(root / "plain", "z");
  Fd dir = open_folder(fs(), root.path());
  {
    Fd tree = open_folder(fs(), root / "tree");
    // Every level adds "/d", so 2500 levels make 5000 bytes of path, past the 4096 that Linux
    // accepts in one call. A walk that kept one descriptor open per level would also pass the
    // common soft limit of 1024.
    make_deep_chain(tree.get(), 2500);
  }

  // A real tree with links inside it, a link to a folder given as the name itself, and a plain
  // file: for the link, only the link may go, not the folder behind it.
  for (const char* name : {"tree", "link_at_top", "plain"}) {
    auto removed = fs().remove_tree_at(dir.get(), name);
    ASSERT_TRUE(removed.ok()) << name << ": " << removed.error();
    EXPECT_TRUE(removed.value()) << name;
  }
  EXPECT_TRUE(sfs::is_empty(root.path()));
  EXPECT_EQ(contents(outside / "kept/file"), "keep me");
  // A name that is already gone counts as success with the value false, so a caller can repeat a
  // removal and still tell whether there was anything to remove.
  auto again = fs().remove_tree_at(dir.get(), "tree");
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(again.value());
}

TEST(Fs, RemoveTreeStopsAtAFaultAndFinishesOnASecondRun) {
  TempFolder root;
  put(root / "tree/a/one", "1");
  put(root / "tree/a/two", "2");
  put(root / "tree/three", "3");
  FaultFs faults(real_fs());
  Fd dir = open_folder(faults, root.path());
  // Removing a file and removing a folder both count as kUnlink, so the first such call passes and
  // the second is refused. Which entries are hit depends on the order the folder is listed in, so
  // the test checks only that the tree is still there.
  faults.fail_nth(FsOp::kUnlink, 2, EACCES);
  auto stopped = faults.remove_tree_at(dir.get(), "tree");
  EXPECT_EQ(stopped.error(), system_error_text(EACCES));
  EXPECT_TRUE(present(root / "tree"));
  // Disarms the fault, so the second run meets a half-removed tree on a healthy disk and must
  // finish from there.
  faults.clear();
  auto finished = faults.remove_tree_at(dir.get(), "tree");
  ASSERT_TRUE(finished.ok()) << finished.error();
  EXPECT_FALSE(present(root / "tree"));
}

TEST(Fs, RemoveTreeStopsWhenAFolderIsMovedAwayMidWalk) {
  TempFolder root;
  sfs::create_directories(root / "tree/sub");
  sfs::create_directory(root / "elsewhere");
  put(root / "elsewhere/keep", "k");
  FaultFs faults(real_fs());
  Fd dir = open_folder(real_fs(), root.path());
  // Opens: the tree, its subfolder, then the subfolder's parent on the way back up.
  faults.before_nth(FsOp::kOpen, 3,
                    [&] { sfs::rename(root / "tree/sub", root / "elsewhere/sub"); });
  // The moved folder's parent is now "elsewhere", so a walk that climbed up and carried on without
  // checking where it had arrived would delete "keep". The expected listing shows both "keep" and
  // the moved "sub" left in place.
  auto removed = faults.remove_tree_at(dir.get(), "tree");
  EXPECT_EQ(removed.error(), "a folder was moved while it was being removed");
  EXPECT_EQ(project::testing::tree(root / "elsewhere"),
            (std::map<std::string, std::string>{{"keep", "k"}, {"sub/", ""}}));
}

struct FailedStep {
  const char* name;
  // The kind of call the wrapper must count the step as, for instance kStat for stat_fs and kLink
  // for link_fd; with another kind the fault would not fire.
  FsOp op;
  // Runs the step through `fs` in the folder `dir`; its error text, empty on success.
  std::function<std::string(Fs& fs, int dir)> step;
};

class InjectedFault : public ::testing::TestWithParam<FailedStep> {};

TEST_P(InjectedFault, FailsTheStepAndLeavesTheFolderAlone) {
  TempFolder root;
  put(root / "a", "one");
  sfs::create_directory(root / "f");
  FaultFs faults(real_fs());
  // Opened on the real layer so that it does not use up the armed fault, which in the open_tmpfile
  // case waits for the first open.
  Fd dir = open_folder(real_fs(), root.path());
  faults.fail_nth(GetParam().op, 1, EIO);
  EXPECT_EQ(GetParam().step(faults, dir.get()), system_error_text(EIO));
  // Exactly one fault means the step neither tried again nor hid the failure behind another route.
  EXPECT_EQ(faults.injected(), 1u);
  EXPECT_EQ(project::testing::tree(root.path()),
            (std::map<std::string, std::string>{{"a", "one"}, {"f/", ""}}));
}

// Serves Status and the value-carrying results alike, since it needs nothing but ok() and error().
template <class R>
std::string error_of(const R& result) {
  return result.ok() ? "" : result.error();
}

INSTANTIATE_TEST_SUITE_P(
    Fs, InjectedFault,
    ::testing::Values(
        FailedStep{"close", FsOp::kClose,
                   [](Fs& fs, int dir) {
                     // The file is opened on the real layer, so the close is the only call the
                     // wrapper sees.
                     Fd fd = std::move(real_fs().open_at(dir, "a", O_RDONLY).value());
                     std::string error = error_of(fs.close_fd(fd));
                     // A refused close leaves the descriptor to its owner.
                     EXPECT_NE(fd.get(), -1);
                     return error;
                   }},
        FailedStep{"rename_at2", FsOp::kRename,
                   [](Fs& fs, int dir) {
                     // The name "b" is free, so without the fault this rename would succeed and
                     // the error can only be the injected one.
                     return error_of(fs.rename_at2(dir, "a", dir, "b", RENAME_NOREPLACE));
                   }},
        FailedStep{"stat_fs", FsOp::kStat,
                   [](Fs& fs, int dir) { return error_of(fs.stat_fs(dir)); }},
        FailedStep{"open_tmpfile", FsOp::kOpen,
                   [](Fs& fs, int dir) { return error_of(fs.open_tmpfile(dir, 0600)); }},
        FailedStep{"link_fd", FsOp::kLink,
                   [](Fs& fs, int dir) {
                     Fd fd = std::move(real_fs().open_tmpfile(dir, 0600).value());
                     return error_of(fs.link_fd(fd.get(), dir, "named"));
                   }},
        FailedStep{"remove_dir_at", FsOp::kUnlink,
                   [](Fs& fs, int dir) { return error_of(fs.remove_dir_at(dir, "f")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Linux gives ru_maxrss in KiB, and it is the highest use so far, not the current one. The
// difference between two readings is therefore how far the peak rose in between.
long max_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct CopyCase {
  const char* name;
  int copy_errno;     // 0: the kernel copies; else copy_range fails with it every time
  std::string error;  // empty: the copy succeeds
};

// The first four errors say that the kernel cannot copy between these files, so the copy falls
// back to reading and writing. EIO is a real failure and has to reach the caller instead of
// starting a fallback.
class CopyFd : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyFd, CopiesInKernelOrFallsBackToReadAndWrite) {
  TempFolder root;
  put(root / "from", "0123456789");
  FaultFs faults(real_fs());
  if (GetParam().copy_errno != 0)
    faults.fail_nth(FsOp::kCopy, 1, GetParam().copy_errno, FaultFs::Mode::kPersistent);
  // No limit copies all ten bytes, 4 stops after "0123", and 0 copies nothing, so a limit of zero
  // must not be taken for no limit.
  for (std::optional<std::uint64_t> limit : {std::optional<std::uint64_t>(), {4u}, {0u}}) {
    // Both files are opened afresh each round: the source starts again at offset 0 and the target
    // is emptied, so no round sees bytes of the one before.
    Fd from = open_file(root / "from", O_RDONLY);
    Fd to = open_file(root / "to", O_WRONLY | O_CREAT | O_TRUNC);
    auto copied = faults.copy_fd(from.get(), to.get(), limit);
    // A copy of nothing asks nothing of the kernel, so it succeeds in every case.
    if (!GetParam().error.empty() && limit != 0u) {
      EXPECT_EQ(copied.error(), GetParam().error);
      continue;
    }
    ASSERT_TRUE(copied.ok()) << copied.error();
    const std::string expected = std::string("0123456789").substr(0, limit.value_or(10));
    EXPECT_EQ(copied.value(), expected.size());
    EXPECT_EQ(contents(root / "to"), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Fs, CopyFd,
                         ::testing::Values(CopyCase{"kernel", 0, ""}, CopyCase{"exdev", EXDEV, ""},
                                           CopyCase{"enosys", ENOSYS, ""},
                                           CopyCase{"einval", EINVAL, ""},
                                           CopyCase{"eopnotsupp", EOPNOTSUPP, ""},
                                           CopyCase{"eio", EIO, system_error_text(EIO)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Fs, CopyOfAHugeSparseFileKeepsMemoryFlat) {
  // 2147483648 bytes, one more than a signed 32-bit count can hold and more than Linux moves in a
  // single read, write or copy call, so the copy has to loop and add up in 64 bits.
  constexpr std::uint64_t kSize = 2ull << 30;
  TempFolder root;
  put(root / "from", "head");
  sfs::resize_file(root / "from", kSize);
  {
    // Opening for both reading and writing keeps the existing bytes, where writing alone would
    // empty the file. The block closes the stream, so "tail" is on the file before the copy
    // starts.
    std::fstream tail(root / "from", std::ios::in | std::ios::out | std::ios::binary);
    tail.seekp(static_cast<std::streamoff>(kSize - 4));
    tail << "tail";
  }
  FaultFs faults(real_fs());
  // The first round lets the kernel copy, the second forces the read and write fallback; both must
  // stay within the same memory bound.
  for (int forced : {0, EXDEV}) {
    if (forced != 0) faults.fail_nth(FsOp::kCopy, 1, forced, FaultFs::Mode::kPersistent);
    Fd from = open_file(root / "from", O_RDONLY);
    Fd to = open_file(root / "to", O_RDWR | O_CREAT | O_TRUNC);
    const long before = max_rss_kib();
    auto copied = faults.copy_fd(from.get(), to.get());
    ASSERT_TRUE(copied.ok()) << copied.error();
    // The bound is 65536 KiB, or 64 MiB, against 2 GiB copied, so holding the file in memory fails
    // while a fixed buffer passes.
    EXPECT_LT(max_rss_kib() - before, 64 * 1024) << "forced errno " << forced;
    EXPECT_EQ(copied.value(), kSize);
    char ends[8];
    // Reading the two ends at their offsets proves that the data landed in the right places
    // without loading the file, which is why the target was opened for reading too.
    ASSERT_EQ(real_fs().read_at(to.get(), ends, 4, 0).value(), 4u);
    ASSERT_EQ(real_fs().read_at(to.get(), ends + 4, 4, kSize - 4).value(), 4u);
    EXPECT_EQ(std::string(ends, 8), "headtail");
    sfs::remove(root / "to");
  }
}

}  // namespace
}  // namespace vw
