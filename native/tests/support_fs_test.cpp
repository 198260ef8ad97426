// The descriptor-level steps of the file-system layer: resolution that never leaves
// its folder, reads that refuse what is not a regular file, bounded reads, and the
// fault wrapper's hook that changes the disk between two steps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "project_fixture.h"
#include "support/fs.h"

namespace vw {
namespace {

using project::testing::HangGuard;
using project::testing::make_zero_device;
using project::testing::present;
using project::testing::put;
using project::testing::TempFolder;
namespace sfs = std::filesystem;

// The descriptor comes from O_PATH, so it serves as a starting point for lookups and cannot itself
// be read. EXPECT stands here because gtest's ASSERT macros need a function that returns void.
Fd open_folder(const TempFolder& root) {
  auto opened = real_fs().open_at(Fs::kCwd, root.str(), O_PATH | O_DIRECTORY);
  EXPECT_TRUE(opened.ok()) << opened.error();
  return std::move(opened).value();
}

using BeneathOpen = std::function<Result<Fd>(int, const std::string&, int, mode_t)>;

// One way to open a name beneath a folder. Both ways run through the same test body and must
// refuse the same escapes.
struct BeneathCase {
  const char* name;
  BeneathOpen open;
  // Whether a link whose target stays inside the folder is followed (true) or refused like one
  // that leads out (false).
  bool follows_inner_links;
};

class OpenBeneath : public ::testing::TestWithParam<BeneathCase> {};

TEST_P(OpenBeneath, NeverLeavesItsFolder) {
  TempFolder outside;
  put(outside / "secret", "outside");
  TempFolder root;
  put(root / "inner/file", "inside");
  // A link in the middle of a path: "out/secret" has no ".." and is not absolute, so only looking
  // at each component on disk shows that it leaves.
  sfs::create_symlink(outside.path(), root / "out");
  sfs::create_symlink(outside.path() / "secret", root / "inner/abs");
  // From root/inner, "../.." is the parent of root, so this link reaches the secret because both
  // temporary folders are made side by side.
  sfs::create_symlink("../../" + outside.path().filename().string() + "/secret",
                      root / "inner/rel");
  sfs::create_symlink("file", root / "inner/near");
  Fd dir = open_folder(root);
  const BeneathOpen& open = GetParam().open;

  // "inner/../../x" goes one level down and two up, so it ends beside root although it begins with
  // a folder that exists inside.
  for (const char* escape :
       {"out/secret", "inner/abs", "inner/rel", "../x", "/etc/passwd", "inner/../../x"}) {
    auto opened = open(dir.get(), escape, O_RDONLY, 0);
    EXPECT_FALSE(opened.ok()) << escape;
  }
  // Creation needs its own check: a refusal that came after the file was made would still leave
  // "new" in the other folder, so the disk is looked at too.
  auto created = open(dir.get(), "out/new", O_WRONLY | O_CREAT | O_EXCL, 0600);
  EXPECT_FALSE(created.ok());
  EXPECT_FALSE(present(outside / "new"));

  auto plain = open(dir.get(), "inner/file", O_RDONLY, 0);
  ASSERT_TRUE(plain.ok()) << plain.error();
  EXPECT_EQ(read_all(real_fs(), plain.value().get()).value(), "inside");
  // The empty name stands for the folder itself. It gives a descriptor opened for reading, which
  // the O_PATH one is not.
  auto self = open(dir.get(), "", O_RDONLY | O_DIRECTORY, 0);
  EXPECT_TRUE(self.ok());
  auto near = open(dir.get(), "inner/near", O_RDONLY, 0);
  EXPECT_EQ(near.ok(), GetParam().follows_inner_links);
}

// The first way is a member of the file-system object and needs a lambda to bind it; the walk is a
// free function with the same signature and is passed as it is.
INSTANTIATE_TEST_SUITE_P(
    Fs, OpenBeneath,
    ::testing::Values(BeneathCase{"openat2",
                                  [](int dir, const std::string& name, int flags, mode_t mode) {
                                    return real_fs().open_beneath(dir, name, flags, mode);
                                  },
                                  true},
                      BeneathCase{"walk", &open_beneath_by_walk, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each kind of file that is not a regular one, made in `root`.
struct OddFile {
  const char* name;
  std::function<void(const sfs::path&)> make;
  // The exact error text expected. The folder case replaces this default with the system's text
  // for EISDIR.
  std::string refusal = kNotRegularFile;
};

class NotRegular : public ::testing::TestWithParam<OddFile> {};

TEST_P(NotRegular, IsRefusedAtOnce) {
  // Opening a FIFO for reading normally waits for a writer, and the zero device never reaches an
  // end, so a mistake here would show as a hang and not as a failed check.
  HangGuard guard;
  TempFolder root;
  sfs::path odd = root / "odd";
  GetParam().make(odd);
  Fd dir = open_folder(root);
  // Both entry points, by full path and by name beneath a folder, must give the same refusal for
  // the same file.
  auto by_name = open_regular_for_read(real_fs(), Fs::kCwd, odd.string());
  ASSERT_FALSE(by_name.ok());
  EXPECT_EQ(by_name.error(), GetParam().refusal);
  auto beneath = open_regular_beneath(real_fs(), dir.get(), "odd");
  ASSERT_FALSE(beneath.ok());
  EXPECT_EQ(beneath.error(), GetParam().refusal);
}

// A plain read-only open of a folder succeeds on Linux, so the folder's refusal has to come from a
// look at the kind of file and not from the open alone.
INSTANTIATE_TEST_SUITE_P(
    Fs, NotRegular,
    ::testing::Values(OddFile{"fifo",
                              [](const sfs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
                      OddFile{"device", [](const sfs::path& p) { make_zero_device(p); }},
                      OddFile{"folder", [](const sfs::path& p) { sfs::create_directory(p); },
                              system_error_text(EISDIR)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Fs, ReadBoundedRefusesOneByteOverTheLimit) {
  TempFolder root;
  put(root / "ten", "0123456789");
  // The file has ten bytes: a limit of 10 lets it through whole, and 9 is the closest limit that
  // must refuse it. Each round opens the file anew, so no read position carries over.
  for (std::uint64_t limit : {10u, 9u}) {
    auto fd = open_regular_for_read(real_fs(), Fs::kCwd, (root / "ten").string());
    ASSERT_TRUE(fd.ok());
    auto text = read_bounded(real_fs(), fd.value().get(), limit);
    if (limit == 10) {
      EXPECT_EQ(text.value(), "0123456789");
    } else {
      EXPECT_EQ(text.error(), "larger than 9 bytes");
    }
  }
  EXPECT_EQ(size_text(256u << 20), "256 MiB");
}

TEST(Fs, DescriptorStepsReportWhatTheyDid) {
  TempFolder root;
  put(root / "f", "abcdef");
  FaultFs faults(real_fs());
  auto fd = static_cast<Fs&>(faults).open_at(Fs::kCwd, (root / "f").string(), O_RDWR);
  ASSERT_TRUE(fd.ok());
  char buffer[3];
  // Three bytes from offset 2 of "abcdef" are "cde".
  EXPECT_EQ(faults.read_at(fd.value().get(), buffer, 3, 2).value(), 3u);
  EXPECT_EQ(std::string(buffer, 3), "cde");
  // A chmod is not subject to the umask as a create is, so the mode read back must be exactly
  // 0640, with no file-type bits mixed in.
  ASSERT_TRUE(faults.chmod_fd(fd.value().get(), 0640).ok());
  auto stat = faults.stat_fd(fd.value().get());
  EXPECT_EQ(stat.value().kind, FileKind::kFile);
  EXPECT_EQ(stat.value().size, 6u);
  EXPECT_EQ(stat.value().mode, 0640u);
  // The wrapper logs each call under its kind and in call order, also when no fault is set.
  EXPECT_EQ(faults.calls(),
            (std::vector<FsOp>{FsOp::kOpen, FsOp::kRead, FsOp::kChmod, FsOp::kStat}));
}

TEST(Fs, HookRunsOnceJustBeforeTheChosenCall) {
  TempFolder root;
  put(root / "f", "before");
  FaultFs faults(real_fs());
  int runs = 0;
  // The hook rewrites the file with plain calls that do not pass through the wrapper, so it does
  // not add to the count it waits on.
  faults.before_nth(FsOp::kOpen, 2, [&] {
    ++runs;
    put(root / "f", "after");
  });
  std::string seen[3];
  // Each round must make exactly one open for the second open to belong to the second round. The
  // first round then still reads "before", and the third open must not run the hook again.
  for (std::string& text : seen) {
    auto fd = open_regular_for_read(faults, Fs::kCwd, (root / "f").string());
    ASSERT_TRUE(fd.ok());
    text = read_all(faults, fd.value().get()).value();
  }
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen[0], "before");
  EXPECT_EQ(seen[1], "after");
}

}  // namespace
}  // namespace vw
