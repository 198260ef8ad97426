// Power-loss sweeps of snapshot creation and restore, through CrashFs (see
// project_power_loss_test.cpp for the disk model). Each run is stopped at every flush
// point in turn (with every unflushed change lost, and with seeded random parts of them
// kept) and at every call; then the project is reopened on the real file system,
// replaying journals as opening does, and:
//  - a snapshot that verifies holds the project whole, exactly as it was copied; one
//    that does not is refused with an error, never answered true;
//  - after a restore every record holds its bytes from before or from the snapshot,
//    whole, and one that the snapshot lacks is untouched; no journal is pending;
//  - a finished run leaves the full result.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "project/journal.h"
#include "project_fixture.h"
#include "snapshots/snapshot_commands.h"
#include "support/crash_fs.h"
#include "support/fs.h"

namespace vw::snapshots {
namespace {

using project::testing::get;
using project::testing::put;
using project::testing::TempFolder;
using project::testing::tree;
using vw::testing::CrashFs;
namespace sfs = std::filesystem;

constexpr std::uint64_t kSeedsPerFlush = 4;

using Files = std::map<std::string, std::string>;

// The project as the snapshot holds it, and as it is when the restore begins.
const Files kThen = {
    {"project.json", R"({"schemaVersion": 5, "title": "then"})"},
    {"manuscript/scenes/scene-a.json", "scene a then"},
    {"media/originals/m.bin", std::string(70000, '\x07')},
    {".vellumwick/session.json", "session then"},
};
const Files kNow = {
    {"project.json", R"({"schemaVersion": 5, "title": "now", "scenes": ["b"]})"},
    {"manuscript/scenes/scene-a.json", "scene a now, longer than it was"},
    {"manuscript/scenes/scene-b.json", "scene b, only now"},
    {".vellumwick/session.json", "session now"},
};

void write_files(const TempFolder& root, const Files& files) {
  for (const auto& [path, bytes] : files) put(root / path, bytes);
}

// Files only: what the checks compare.
Files files_of(const sfs::path& folder) {
  Files out;
  for (const auto& [path, bytes] : tree(folder))
    if (path.back() != '/') out[path] = bytes;
  return out;
}

sfs::path scratch_base() {
  std::error_code error;
  return sfs::is_directory("/dev/shm", error) ? sfs::path("/dev/shm") : sfs::temp_directory_path();
}

struct Crash {
  bool at_call = false;
  std::uint64_t nth = 0;
  std::optional<std::uint64_t> seed;

  std::string describe() const {
    return std::string(at_call ? "call " : "flush ") + std::to_string(nth) +
           (seed ? ", seed " + std::to_string(*seed) : ", all unflushed changes lost");
  }
};

// Every snapshot folder that verifies holds `expected` exactly (besides its marker);
// the others are refused with a text. How many verify.
int check_snapshots(const TempFolder& root, const Files& expected) {
  int verified_count = 0;
  if (!sfs::is_directory(root / "snapshots")) return 0;
  for (const auto& entry : sfs::directory_iterator(root / "snapshots")) {
    const std::string path = "snapshots/" + entry.path().filename().string();
    auto verified = verify_project_snapshot(root.str(), path);
    if (!verified.ok()) continue;  // refused: never offered as a snapshot
    EXPECT_TRUE(verified.value()) << path;
    Files held = files_of(entry.path());
    held.erase("SNAPSHOT.json");
    EXPECT_EQ(held, expected) << path << " verifies but is not whole";
    ++verified_count;
  }
  return verified_count;
}

// Runs `action` on a CrashFs stopped as `crash` says, cuts the power, reopens. Whether
// the crash point was reached; `finished` tells whether the action succeeded first.
bool run_crashed(const TempFolder& root, const Crash& crash,
                 const std::function<bool(Fs& fs)>& action, bool& finished) {
  bool reached;
  bool ok;
  {
    CrashFs disk(real_fs(), root.str());
    crash.at_call ? disk.crash_at_call(crash.nth) : disk.crash_at_fsync(crash.nth);
    ok = action(disk);
    reached = disk.crashed();
    disk.lose_power(crash.seed);
  }
  EXPECT_TRUE(ok || reached) << "failed without a crash";
  finished = ok && !reached;
  auto reopened = project::recover_project_transactions(root.str());
  EXPECT_TRUE(reopened.ok()) << reopened.error();
  return reached;
}

bool create_crashed(const Crash& crash) {
  SCOPED_TRACE("create, crash at " + crash.describe());
  TempFolder root(scratch_base());
  write_files(root, kThen);
  bool finished = false;
  const bool reached = run_crashed(
      root, crash, [&](Fs& fs) { return create_project_snapshot(root.str(), "a", fs).ok(); },
      finished);
  const int verified = check_snapshots(root, kThen);
  if (finished) {
    EXPECT_EQ(verified, 1) << "the finished snapshot does not verify";
  }
  Files project = files_of(root.path());
  for (auto it = project.begin(); it != project.end();)
    it = it->first.rfind("snapshots/", 0) == 0 ? project.erase(it) : std::next(it);
  EXPECT_EQ(project, kThen) << "a creation changed the project";
  return reached;
}

bool restore_crashed(const Crash& crash) {
  SCOPED_TRACE("restore, crash at " + crash.describe());
  TempFolder root(scratch_base());
  write_files(root, kThen);
  auto made = create_project_snapshot(root.str(), "then");
  EXPECT_TRUE(made.ok()) << made.error();
  sfs::remove(root / "media/originals/m.bin");
  write_files(root, kNow);
  bool finished = false;
  const bool reached = run_crashed(
      root, crash,
      [&](Fs& fs) { return restore_project_snapshot(root.str(), made.value(), fs).ok(); },
      finished);

  // Each record is whole: before or after, never a part; the one the snapshot lacks
  // stays as it was.
  for (const auto& [path, bytes] : kNow) {
    const auto now = get(root / path);
    const auto then = kThen.count(path) ? std::optional(kThen.at(path)) : std::nullopt;
    EXPECT_TRUE(now == bytes || (then && now == then))
        << path << " holds " << (now ? "'" + now->substr(0, 60) + "'" : "nothing");
    if (finished && then) {
      EXPECT_EQ(now, then) << path << " not restored";
    }
  }
  const auto m = get(root / "media/originals/m.bin");
  EXPECT_TRUE(!m || m == kThen.at("media/originals/m.bin")) << "m.bin torn";
  if (finished) {
    EXPECT_EQ(m, kThen.at("media/originals/m.bin"));
  }
  if (sfs::is_directory(root / std::string(project::kJournalFolder))) {
    EXPECT_TRUE(sfs::is_empty(root / std::string(project::kJournalFolder)))
        << "a journal is pending";
  }

  // The snapshot restored from is whole; a safety snapshot that verifies holds the
  // project as it was before the restore.
  auto source = verify_project_snapshot(root.str(), made.value());
  EXPECT_TRUE(source.ok() && source.value());
  Files held = files_of(root / made.value());
  held.erase("SNAPSHOT.json");
  EXPECT_EQ(held, kThen);
  int safety = 0;
  for (const auto& entry : sfs::directory_iterator(root / "snapshots")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("pre-restore-", 0) != 0) continue;
    auto verified = verify_project_snapshot(root.str(), "snapshots/" + name);
    if (!verified.ok()) continue;
    Files before = files_of(entry.path());
    before.erase("SNAPSHOT.json");
    EXPECT_EQ(before, kNow) << name << " verifies but is not whole";
    ++safety;
  }
  if (finished) {
    EXPECT_EQ(safety, 1);
  }
  return reached;
}

using SweepRun = bool (*)(const Crash&);

class SnapshotPowerLoss : public ::testing::TestWithParam<std::pair<const char*, SweepRun>> {};

TEST_P(SnapshotPowerLoss, AtEveryFlush) {
  const SweepRun run = GetParam().second;
  std::uint64_t nth = 1;
  for (;; ++nth) {
    const bool reached = run({false, nth, std::nullopt});
    for (std::uint64_t i = 0; i < kSeedsPerFlush; ++i) run({false, nth, nth * 100 + i});
    if (!reached || ::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(nth, 5u) << "too few flushes";
}

TEST_P(SnapshotPowerLoss, AtEveryCall) {
  const SweepRun run = GetParam().second;
  for (std::uint64_t nth = 1; run({true, nth, nth}); ++nth)
    if (::testing::Test::HasFailure()) break;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SnapshotPowerLoss,
    ::testing::Values(std::pair<const char*, SweepRun>{"Create", create_crashed},
                      std::pair<const char*, SweepRun>{"Restore", restore_crashed}),
    [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace vw::snapshots
