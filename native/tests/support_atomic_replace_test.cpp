// The shared atomic replacement on real temporary folders: a fault at every step in
// turn and a power cut at every flush, for bytes in memory and for a descriptor
// source, under each policy; the refusal of an existing target, also one that appears
// just before the rename; permission bits kept or given; names that are not one plain
// name; the backup's removal reported or only attempted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "project_fixture.h"
#include "support/atomic_replace.h"
#include "support/crash_fs.h"
#include "support/fs.h"

namespace vw {
namespace {

using project::testing::get;
using project::testing::present;
using project::testing::put;
using project::testing::TempFolder;
using project::testing::tree;
using testing::CrashFs;
namespace sfs = std::filesystem;

constexpr const char* kName = "cover.webp";
constexpr const char* kTemp = ".cover.webp.vellumwick-tmp";
constexpr const char* kBackup = ".cover.webp.vellumwick-backup";
const std::string kNew = "new contents";

Fd open_folder(Fs& fs, const sfs::path& folder) {
  auto opened = fs.open_at(Fs::kCwd, folder.string(), O_RDONLY | O_DIRECTORY);
  EXPECT_TRUE(opened.ok()) << opened.error();
  return std::move(opened).value();
}

enum class Policy { kBackup, kNoBackup, kRefuse };

ReplaceOptions options_for(Policy policy) {
  ReplaceOptions options;
  options.temp_name = kTemp;
  if (policy == Policy::kBackup) options.backup = ReplaceBackup{kBackup, 1024};
  if (policy == Policy::kRefuse) options.existing = ExistingTarget::kRefuse;
  return options;
}

bool starts_with(const std::string& text, std::string_view prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The new contents, from memory or from a file outside the folder, opened afresh for
// each replacement so that every copy starts at its beginning.
class Source {
 public:
  explicit Source(bool from_descriptor) : from_descriptor_(from_descriptor) {
    put(outside_ / "source", kNew);
  }
  ReplaceSource get() {
    if (!from_descriptor_) return std::string_view(kNew);
    auto opened = real_fs().open_at(Fs::kCwd, (outside_ / "source").string(), O_RDONLY);
    EXPECT_TRUE(opened.ok()) << opened.error();
    fd_ = std::move(opened).value();
    return DescriptorSource{fd_.get(), kNew.size()};
  }

 private:
  bool from_descriptor_;
  TempFolder outside_;
  Fd fd_;
};

struct SweepCase {
  const char* name;
  Policy policy;
  bool from_descriptor;
  // Every hard link fails with EPERM, as on a disk without them: the backup is a copy.
  bool without_links = false;
};

void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }

const SweepCase kCases[] = {
    {"BytesWithBackup", Policy::kBackup, false},
    {"DescriptorWithBackup", Policy::kBackup, true},
    {"BytesWithCopiedBackup", Policy::kBackup, false, true},
    {"DescriptorWithCopiedBackup", Policy::kBackup, true, true},
    {"BytesWithoutBackup", Policy::kNoBackup, false},
    {"DescriptorWithoutBackup", Policy::kNoBackup, true},
    {"BytesRefusingAnExistingTarget", Policy::kRefuse, false},
    {"DescriptorRefusingAnExistingTarget", Policy::kRefuse, true},
};

// A refusing replacement only ever makes a new file; the others replace "old".
std::optional<std::string> before(const SweepCase& c) {
  if (c.policy == Policy::kRefuse) return std::nullopt;
  return "old";
}

class Sweep : public ::testing::TestWithParam<SweepCase> {};

// Fails call 1, 2, … until a run injects nothing. After each: the target holds the old
// or the new bytes, the reply agrees with the disk, a success leaves no sibling, and the
// next replacement clears whatever a failure left.
TEST_P(Sweep, FaultAtEveryStep) {
  const SweepCase& c = GetParam();
  for (FaultFs::Mode mode : {FaultFs::Mode::kTransient, FaultFs::Mode::kPersistent}) {
    FaultFs disk(real_fs());
    if (c.without_links) disk.fail_nth(FsOp::kLink, 1, EPERM, FaultFs::Mode::kPersistent);
    Source source(c.from_descriptor);
    for (std::uint64_t nth = 1;; ++nth) {
      SCOPED_TRACE("call " + std::to_string(nth) +
                   (mode == FaultFs::Mode::kPersistent ? " on" : " alone"));
      TempFolder root;
      if (before(c)) put(root / kName, *before(c));
      FaultFs faults(static_cast<Fs&>(disk));
      faults.fail_nth(nth, EIO, mode);
      Status replaced = [&] {
        Fd dir = open_folder(real_fs(), root.path());
        return atomic_replace(faults, dir.get(), kName, source.get(), options_for(c.policy));
      }();
      const std::optional<std::string> now = get(root / kName);
      if (replaced.ok()) {
        EXPECT_EQ(now, kNew);
        EXPECT_EQ(tree(root.path()).size(), 1u) << "a sibling outlived the success";
      } else if (starts_with(replaced.error(), "Saved, but")) {
        EXPECT_EQ(now, kNew) << replaced.error();
      } else {
        EXPECT_EQ(now, before(c)) << replaced.error();
      }
      if (faults.injected() == 0) {
        EXPECT_TRUE(replaced.ok()) << replaced.error();
        EXPECT_GT(nth, 5u);
        break;
      }
      ReplaceOptions again = options_for(c.policy);
      again.existing = ExistingTarget::kReplace;
      Fd dir = open_folder(real_fs(), root.path());
      ASSERT_TRUE(atomic_replace(disk, dir.get(), kName, std::string_view("again"), again).ok());
      EXPECT_EQ(tree(root.path()), (std::map<std::string, std::string>{{kName, "again"}}));
    }
  }
}

// Cuts the power at every flush in turn: with every unflushed change lost, the new
// contents are there exactly when the replacement had reported success; with a random
// part of them kept, the target holds its old or its new contents, the new ones once
// success was reported.
TEST_P(Sweep, PowerLossAtEveryFlush) {
  const SweepCase& c = GetParam();
  Source source(c.from_descriptor);
  bool reached = true;
  for (std::uint64_t nth = 1; reached; ++nth) {
    for (std::optional<std::uint64_t> seed : {std::optional<std::uint64_t>(), {1u}, {2u}, {3u}}) {
      SCOPED_TRACE("flush " + std::to_string(nth) +
                   (seed ? ", seed " + std::to_string(*seed) : ", all unflushed lost"));
      TempFolder root;
      if (before(c)) put(root / kName, *before(c));
      bool replaced;
      {
        FaultFs faults(real_fs());
        if (c.without_links) faults.fail_nth(FsOp::kLink, 1, EPERM, FaultFs::Mode::kPersistent);
        CrashFs disk(faults, root.str());
        disk.crash_at_fsync(nth);
        {
          Fd dir = open_folder(disk, root.path());
          replaced =
              atomic_replace(disk, dir.get(), kName, source.get(), options_for(c.policy)).ok();
        }
        reached = disk.crashed();
        EXPECT_NE(replaced, reached);
        disk.lose_power(seed);
      }
      const std::optional<std::string> now = get(root / kName);
      if (replaced || !seed) {
        EXPECT_EQ(now, replaced ? std::optional(kNew) : before(c));
      } else {
        EXPECT_TRUE(now == kNew || now == before(c)) << (now ? *now : "nothing");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Policies, Sweep, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicReplace, RefusesAnExistingTargetAndLeavesItUntouched) {
  for (const char* kind : {"file", "empty file", "folder", "link"}) {
    SCOPED_TRACE(kind);
    TempFolder root;
    const std::string k = kind;
    if (k == "file") put(root / kName, "theirs");
    if (k == "empty file") put(root / kName, "");
    if (k == "folder") put(root / kName / "inside", "theirs");
    if (k == "link") sfs::create_symlink("elsewhere", root / kName);
    const auto was = tree(root.path());
    Fd dir = open_folder(real_fs(), root.path());
    Status replaced = atomic_replace(real_fs(), dir.get(), kName, std::string_view(kNew),
                                     options_for(Policy::kRefuse));
    EXPECT_EQ(replaced.error(), "Could not replace file: File exists (os error 17)");
    EXPECT_EQ(tree(root.path()), was);
  }
}

// A target made by someone else after it was looked at and before the rename wins: the
// rename refuses to replace it, and the next replacement clears the temporary.
TEST(AtomicReplace, RefusingNeverOverwritesATargetThatAppearsMeanwhile) {
  TempFolder root;
  FaultFs faults(real_fs());
  faults.before_nth(FsOp::kRename, 1, [&] { put(root / kName, "theirs"); });
  Fd dir = open_folder(real_fs(), root.path());
  Status replaced = atomic_replace(faults, dir.get(), kName, std::string_view(kNew),
                                   options_for(Policy::kRefuse));
  EXPECT_EQ(replaced.error(), "Could not replace file: File exists (os error 17)");
  EXPECT_EQ(get(root / kName), "theirs");
  EXPECT_EQ(get(root / kTemp), kNew);
  sfs::remove(root / kName);
  ASSERT_TRUE(atomic_replace(real_fs(), dir.get(), kName, std::string_view(kNew),
                             options_for(Policy::kRefuse))
                  .ok());
  EXPECT_EQ(tree(root.path()), (std::map<std::string, std::string>{{kName, kNew}}));
}

// The removal of the backup after the rename: reported by default, only attempted when
// the caller's answer is the new contents being in place.
TEST(AtomicReplace, BackupRemovalReportedOrOnlyAttempted) {
  for (bool reported : {true, false}) {
    SCOPED_TRACE(reported ? "reported" : "only attempted");
    TempFolder root;
    put(root / kName, "old");
    FaultFs faults(real_fs());
    faults.fail_nth(FsOp::kUnlink, 3, EBUSY);
    ReplaceOptions options = options_for(Policy::kBackup);
    options.report_backup_removal = reported;
    Fd dir = open_folder(real_fs(), root.path());
    Status replaced = atomic_replace(faults, dir.get(), kName, std::string_view(kNew), options);
    EXPECT_EQ(replaced.ok() ? "" : replaced.error(),
              reported ? "Saved, but could not remove backup: Device or resource busy (os error 16)"
                       : "");
    EXPECT_EQ(tree(root.path()),
              (std::map<std::string, std::string>{{kName, kNew}, {kBackup, "old"}}));
  }
}

TEST(AtomicReplace, PermissionBitsKeptOrGiven) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct Case {
    const char* name;
    bool keep_mode;
    mode_t create_mode;
    std::optional<mode_t> previous;
    mode_t expected;
  };
  for (const Case& c : {
           Case{"kept", true, 0666, 0640, 0640},
           Case{"kept beyond the umask", true, 0600, 0666, 0666},
           Case{"new file gets the given mode", true, 0640, std::nullopt, 0640 & ~mask},
           Case{"given mode over the previous", false, 0600, 0644, 0600 & ~mask},
       }) {
    SCOPED_TRACE(c.name);
    TempFolder root;
    if (c.previous) {
      put(root / kName, "old");
      ASSERT_EQ(::chmod((root / kName).c_str(), *c.previous), 0);
    }
    ReplaceOptions options = options_for(Policy::kBackup);
    options.keep_mode = c.keep_mode;
    options.create_mode = c.create_mode;
    Fd dir = open_folder(real_fs(), root.path());
    ASSERT_TRUE(atomic_replace(real_fs(), dir.get(), kName, std::string_view(kNew), options).ok());
    struct stat st;
    ASSERT_EQ(::stat((root / kName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected);
  }
}

// A name that is not one plain name, or siblings that collide with the target or each
// other, are refused before any call reaches the disk.
TEST(AtomicReplace, RefusesNamesThatAreNotOnePlainName) {
  struct Case {
    std::string name, temp, backup;
  };
  const std::string ok_name = kName, ok_temp = kTemp, ok_backup = kBackup;
  for (const Case& c : {
           Case{"", ok_temp, ok_backup},
           Case{".", ok_temp, ok_backup},
           Case{"..", ok_temp, ok_backup},
           Case{"sub/cover.webp", ok_temp, ok_backup},
           Case{"/tmp/cover.webp", ok_temp, ok_backup},
           Case{"cover/", ok_temp, ok_backup},
           Case{std::string("cover\0.webp", 11), ok_temp, ok_backup},
           Case{ok_name, "../escape", ok_backup},
           Case{ok_name, "", ok_backup},
           Case{ok_name, ok_temp, "sub/backup"},
           Case{ok_name, ok_name, ok_backup},
           Case{ok_name, ok_temp, ok_name},
           Case{ok_name, ok_temp, ok_temp},
       }) {
    SCOPED_TRACE("name '" + c.name + "', temp '" + c.temp + "', backup '" + c.backup + "'");
    TempFolder root;
    put(root / kName, "old");
    ReplaceOptions options = options_for(Policy::kBackup);
    options.temp_name = c.temp;
    options.backup->name = c.backup;
    FaultFs traced(real_fs());
    Fd dir = open_folder(real_fs(), root.path());
    Status replaced = atomic_replace(traced, dir.get(), c.name, std::string_view(kNew), options);
    EXPECT_EQ(replaced.error(), "Could not replace file: not a plain file name");
    EXPECT_TRUE(traced.calls().empty());
    EXPECT_EQ(tree(root.path()), (std::map<std::string, std::string>{{kName, "old"}}));
  }
}

// A descriptor source is copied from its current offset; one longer than its limit is
// refused before the commit, and the caller's wording leads every text.
TEST(AtomicReplace, DescriptorSourceWithinItsLimit) {
  TempFolder outside;
  put(outside / "source", "skip:0123456789");
  struct Case {
    std::uint64_t limit;
    std::string error;  // empty: replaced
  };
  for (const Case& c :
       {Case{10, ""}, Case{100, ""}, Case{9, "Could not write cover: larger than 9 bytes"}}) {
    SCOPED_TRACE(c.limit);
    TempFolder root;
    put(root / kName, "old");
    Fd from =
        std::move(real_fs().open_at(Fs::kCwd, (outside / "source").string(), O_RDONLY).value());
    ASSERT_EQ(::lseek(from.get(), 5, SEEK_SET), 5);
    ReplaceOptions options = options_for(Policy::kBackup);
    options.texts.write_temp = "Could not write cover: ";
    Fd dir = open_folder(real_fs(), root.path());
    Status replaced =
        atomic_replace(real_fs(), dir.get(), kName, DescriptorSource{from.get(), c.limit}, options);
    if (c.error.empty()) {
      ASSERT_TRUE(replaced.ok()) << replaced.error();
      EXPECT_EQ(tree(root.path()), (std::map<std::string, std::string>{{kName, "0123456789"}}));
    } else {
      EXPECT_EQ(replaced.error(), c.error);
      EXPECT_EQ(get(root / kName), "old");
    }
  }
}

// Where the backup has to be a copy, a link at the target is read through only while it
// stays in the folder: the routine never reads past the folder its caller opened.
TEST(AtomicReplace, CopiedBackupNeverReadsOutOfTheFolder) {
  TempFolder root;
  put(root / "outside/secret", "secret");
  put(root / "inside/real.webp", "old");
  FaultFs disk(real_fs());
  disk.fail_nth(FsOp::kLink, 1, EPERM, FaultFs::Mode::kPersistent);
  struct Case {
    const char* link;
    std::string error;  // empty: replaced
  };
  for (const Case& c : {Case{"real.webp", ""}, Case{"../outside/secret",
                                                    "Could not preserve previous file: "
                                                    "Invalid cross-device link (os error 18)"}}) {
    SCOPED_TRACE(c.link);
    sfs::remove(root / "inside" / kName);
    sfs::create_symlink(c.link, root / "inside" / kName);
    Fd dir = open_folder(real_fs(), root / "inside");
    Status replaced = atomic_replace(disk, dir.get(), kName, std::string_view(kNew),
                                     options_for(Policy::kBackup));
    if (c.error.empty()) {
      ASSERT_TRUE(replaced.ok()) << replaced.error();
      EXPECT_EQ(get(root / "inside" / kName), kNew);
      EXPECT_FALSE(present(root / "inside" / kBackup));
    } else {
      EXPECT_EQ(replaced.error(), c.error);
      EXPECT_EQ(sfs::read_symlink(root / "inside" / kName), c.link);
      EXPECT_FALSE(present(root / "inside" / kBackup));
    }
  }
}

}  // namespace
}  // namespace vw
