// Power-loss sweeps of the project writes. A killed process keeps the page cache, so
// it cannot show a flush that is missing or comes too late; these tests cut the power
// instead, through CrashFs. The disk is taken to be strict POSIX: file data is durable
// only once the file is flushed, and a create, mkdir, link, unlink or rename only once
// the folder that holds the name is flushed (a new folder therefore needs its parent
// flushed as well). Each save runs on a real temporary folder and is stopped at every
// flush point in turn, and at every call; then the folder is rewritten to what such a
// disk could hold (every unflushed change lost, or a seeded random part of them kept),
// the project is reopened on the real file system (replaying journals, as opening
// does), and:
//  - every record is whole and holds its old or its new contents; one that existed
//    before is never missing; a save that had finished holds the new contents;
//  - a journaled set is all old or all new;
//  - the next save of the same records succeeds and leaves no sibling or journal.
#include <fcntl.h>
#include <stdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/file_commands.h"
#include "project/folders.h"
#include "project/journal.h"
#include "project/setup_commands.h"
#include "project_fixture.h"
#include "support/crash_fs.h"
#include "support/fs.h"

namespace vw::project {
namespace {

using testing::get;
using testing::present;
using testing::put;
using testing::TempFolder;
using vw::testing::CrashFs;
namespace sfs = std::filesystem;

constexpr const char* kJournals = ".vellumwick/transactions";
// The seeds tried at each flush point besides the loss of every unflushed change; a
// crash at a call tries one seed.
constexpr std::uint64_t kSeedsPerFlush = 6;

// A file and the contents it may hold, oldest first: before the save (absent: the
// file does not exist yet), then after each step of it.
struct Record {
  std::string path;
  std::vector<std::optional<std::string>> versions;

  const std::optional<std::string>& before() const { return versions.front(); }
  const std::string& after() const { return *versions.back(); }
};

struct Scenario {
  std::string name;
  std::vector<std::string> folders;  // made before the save
  std::vector<Record> records;
  // The records change together: all old or all new.
  bool journaled = false;
  // A journal holding the new contents is already on the disk: they must win.
  bool journal_pending = false;
  // Folders that the save makes and that a finished save keeps.
  std::vector<std::string> made_folders;
  std::function<Status(const std::string& root, Fs& fs)> save;
  // Faults the disk shows during the save (none: a plain disk).
  std::function<void(FaultFs& faults)> faults;
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

Record old_and_new(const std::string& path) {
  return {path, {path + " as it was", path + " as the last save wrote it"}};
}
Record brand_new(const std::string& path) {
  return {path, {std::nullopt, path + " as the first save wrote it"}};
}

std::vector<ProjectRecordWrite> writes_of(const std::vector<Record>& records) {
  std::vector<ProjectRecordWrite> writes;
  for (const Record& record : records) writes.push_back({record.path, record.after()});
  return writes;
}

Scenario single(std::string name, Record record, std::vector<std::string> folders) {
  Scenario s{std::move(name), std::move(folders), {record}};
  s.save = [record](const std::string& root, Fs& fs) {
    return write_project_file(root, record.path, record.after(), fs);
  };
  return s;
}

Scenario journaled(std::string name, std::vector<Record> records,
                   std::vector<std::string> folders) {
  Scenario s{std::move(name), std::move(folders), records, /*journaled=*/true};
  s.save = [records](const std::string& root, Fs& fs) {
    return atomic_write_project_records(root, "0f8fad5b-d9cb-469f-a165-70867728950e",
                                        writes_of(records), fs);
  };
  return s;
}

std::vector<Scenario> scenarios() {
  std::vector<Scenario> all;
  all.push_back(
      single("NewFile", brand_new("manuscript/scenes/scene-a.json"), {"manuscript/scenes"}));
  all.push_back(single("Replacement", old_and_new("project.json"), {}));
  // Where the file system has no hard links, the previous file is copied aside.
  all.push_back(single("ReplacementWithoutHardLinks", old_and_new("project.json"), {}));
  all.back().faults = [](FaultFs& faults) {
    faults.fail_nth(FsOp::kLink, 1, EPERM, FaultFs::Mode::kPersistent);
  };
  all.push_back(single("IntoMissingFolders", brand_new("manuscript/scenes/scene-a.json"), {}));
  all.back().made_folders = {"manuscript/scenes"};

  const std::vector<Record> three_old = {old_and_new("manuscript/scenes/scene-a.json"),
                                         old_and_new("manuscript/scenes/scene-b.json"),
                                         old_and_new("challenges/challenge-collection.json")};
  all.push_back(journaled("JournaledReplacement", three_old, {kJournals}));
  // A project made before the journal existed has no journal folder yet.
  all.push_back(journaled("JournaledReplacementIntoANewJournalFolder", three_old, {".vellumwick"}));
  all.push_back(journaled(
      "JournaledNewFilesInNewFolders",
      {brand_new("manuscript/scenes/scene-a.json"), brand_new("world/characters/character-a.json"),
       brand_new("challenges/challenge-collection.json")},
      {}));

  Scenario replay{"JournalReplayAndRemoval", {kJournals}, three_old, true, true};
  replay.save = [](const std::string& root, Fs& fs) -> Status {
    auto replayed = recover_project_transactions(root, fs);
    if (!replayed.ok()) return std::move(replayed).take_error();
    return {};
  };
  all.push_back(replay);

  // A removed journal must stay removed: brought back, it would be replayed over the
  // save that followed it.
  Scenario overtaken = journaled("JournalOvertakenByALaterSave", three_old, {kJournals});
  overtaken.journaled = false;
  overtaken.records[0].versions.push_back(overtaken.records[0].path + " as a later save wrote it");
  overtaken.save = [records = overtaken.records, set = overtaken.save](const std::string& root,
                                                                       Fs& fs) -> Status {
    RETURN_IF_ERROR(set(root, fs));
    return write_project_file(root, records[0].path, records[0].after(), fs);
  };
  all.push_back(overtaken);

  // A backup that is there is kept as it is, so it must never be there torn.
  const std::string layout = "layouts/layout-overrides.json";
  Scenario backup{"LayoutBackupBeforeMigration", {}, {{layout, {layout + " of the first layout"}}}};
  backup.records.push_back(
      {"layouts/layout-overrides.v1-backup.json", {std::nullopt, *backup.records[0].before()}});
  backup.save = [](const std::string& root, Fs& fs) -> Status {
    auto copied = backup_layout_for_migration(root, fs);
    if (!copied.ok()) return std::move(copied).take_error();
    return {};
  };
  all.push_back(backup);

  Scenario setup{"NewProjectFolders"};
  setup.made_folders.assign(kStandardFolders.begin(), kStandardFolders.end());
  setup.save = [](const std::string& root, Fs& fs) { return ensure_new_project(root, fs); };
  all.push_back(setup);
  return all;
}

void prepare(const TempFolder& root, const Scenario& s) {
  for (const std::string& folder : s.folders) sfs::create_directories(root / folder);
  for (const Record& record : s.records)
    if (record.before()) put(root / record.path, *record.before());
  if (s.journal_pending) {
    nlohmann::ordered_json journal = nlohmann::ordered_json::array();
    for (const Record& record : s.records)
      journal.push_back({{"relativePath", record.path}, {"contents", record.after()}});
    put(root / kJournals / "0f8fad5b-d9cb-469f-a165-70867728950e.json", journal.dump(2));
  }
}

// Where the sweeps make their folders: memory when the machine has it. CrashFs decides
// what survives, so the real disk's flushes would only cost time.
sfs::path scratch_base() {
  std::error_code error;
  return sfs::is_directory("/dev/shm", error) ? sfs::path("/dev/shm") : sfs::temp_directory_path();
}

struct Crash {
  bool at_call = false;  // the nth call rather than the nth flush
  std::uint64_t nth = 0;
  std::optional<std::uint64_t> seed;  // absent: every unflushed change is lost

  std::string describe() const {
    return std::string(at_call ? "call " : "flush ") + std::to_string(nth) +
           (seed ? ", seed " + std::to_string(*seed) : ", all unflushed changes lost");
  }
};

// Saves, crashes as `crash` says, cuts the power, reopens and checks. Whether the crash
// point was reached (false: the save finished first).
bool crash_and_check(const Scenario& s, const Crash& crash) {
  SCOPED_TRACE(s.name + ", crash at " + crash.describe());
  TempFolder root(scratch_base());
  prepare(root, s);
  bool reached;
  bool saved;
  {
    FaultFs faults(real_fs());
    if (s.faults) s.faults(faults);
    CrashFs disk(faults, root.str());
    crash.at_call ? disk.crash_at_call(crash.nth) : disk.crash_at_fsync(crash.nth);
    saved = s.save(root.str(), disk).ok();
    reached = disk.crashed();
    disk.lose_power(crash.seed);
  }
  EXPECT_TRUE(saved || reached) << "the save failed without a crash";
  const bool finished = saved && !reached;
  if (finished) {
    for (const std::string& folder : s.made_folders)
      EXPECT_TRUE(sfs::is_directory(root / folder)) << folder << " lost after the save";
  }

  auto reopened = recover_project_transactions(root.str());
  EXPECT_TRUE(reopened.ok()) << reopened.error();
  if (reopened.ok()) {
    EXPECT_TRUE(reopened.value().set_aside.empty()) << reopened.value().set_aside[0].reason;
    EXPECT_TRUE(reopened.value().blocked.empty()) << reopened.value().blocked[0].reason;
  }

  bool all_old = true, all_new = true;
  for (const Record& record : s.records) {
    std::optional<std::string> now = get(root / record.path);
    const bool is_new = now == record.after(), is_old = now == record.before();
    const bool known =
        std::find(record.versions.begin(), record.versions.end(), now) != record.versions.end();
    EXPECT_TRUE(known) << record.path << " holds "
                       << (now ? "'" + *now + "'" : std::string("nothing"));
    if (finished || s.journal_pending) {
      EXPECT_TRUE(is_new) << record.path << " lost the save";
    }
    all_old = all_old && is_old;
    all_new = all_new && is_new;
  }
  if (s.journaled) {
    EXPECT_TRUE(all_old || all_new) << "the set is torn";
  }

  Status again = s.save(root.str(), real_fs());
  EXPECT_TRUE(again.ok()) << "the next save: " << again.error();
  for (const Record& record : s.records) {
    EXPECT_EQ(get(root / record.path), record.after());
    const sfs::path folder = (root / record.path).parent_path();
    const std::string name = (root / record.path).filename().string();
    EXPECT_FALSE(present(folder / sibling_name(name, kTempExtension))) << record.path;
    EXPECT_FALSE(present(folder / sibling_name(name, kBackupExtension))) << record.path;
  }
  if (sfs::is_directory(root / kJournals)) {
    for (const auto& entry : sfs::directory_iterator(root / kJournals))
      EXPECT_NE(entry.path().extension(), ".json") << entry.path() << " left behind";
  }
  return reached;
}

// The model itself: what survives when every unflushed change is lost. The folder
// starts with old.json ("old") and an empty folder f.
struct ModelCase {
  const char* name;
  std::function<void(Fs& fs, int root)> steps;
  std::map<std::string, std::string> after;
};

void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.name; }

Fd make_file(Fs& fs, int dir, const std::string& name, const std::string& data) {
  Fd file = std::move(fs.open_at(dir, name, O_WRONLY | O_CREAT | O_EXCL, 0666).value());
  EXPECT_TRUE(write_all(fs, file.get(), data).ok());
  return file;
}

const std::map<std::string, std::string> kUntouched = {{"f/", ""}, {"old.json", "old"}};

const ModelCase kModelCases[] = {
    {"UnflushedDataIsLostEvenWhenItsNameSurvives",
     [](Fs& fs, int root) {
       make_file(fs, root, "a", "data");
       ASSERT_TRUE(fs.fsync(root).ok());
     },
     {{"a", ""}, {"f/", ""}, {"old.json", "old"}}},
    {"FlushedDataIsLostWithoutItsName",
     [](Fs& fs, int root) { ASSERT_TRUE(fs.fsync(make_file(fs, root, "a", "data").get()).ok()); },
     kUntouched},
    {"RenameIsUndoneWithoutAFolderFlush",
     [](Fs& fs, int root) {
       ASSERT_TRUE(fs.fsync(make_file(fs, root, "tmp", "new").get()).ok());
       ASSERT_TRUE(fs.rename_at(root, "tmp", root, "old.json").ok());
     },
     kUntouched},
    {"FlushedRenameHolds",
     [](Fs& fs, int root) {
       ASSERT_TRUE(fs.fsync(make_file(fs, root, "tmp", "new").get()).ok());
       ASSERT_TRUE(fs.rename_at(root, "tmp", root, "old.json").ok());
       ASSERT_TRUE(fs.fsync(root).ok());
     },
     {{"f/", ""}, {"old.json", "new"}}},
    {"UnlinkIsUndoneWithoutAFolderFlush",
     [](Fs& fs, int root) { ASSERT_TRUE(fs.unlink_at(root, "old.json").value()); }, kUntouched},
    {"NewFolderIsLostWithoutItsParentFlushed",
     [](Fs& fs, int root) {
       ASSERT_TRUE(fs.mkdir_at(root, "g", 0777).ok());
       Fd g = std::move(fs.open_at(root, "g", O_RDONLY | O_DIRECTORY, 0).value());
       ASSERT_TRUE(fs.fsync(make_file(fs, g.get(), "a", "data").get()).ok());
       ASSERT_TRUE(fs.fsync(g.get()).ok());
     },
     kUntouched},
    {"HardLinkIsASecondNameOfOneFile",
     [](Fs& fs, int root) {
       ASSERT_TRUE(fs.link_at(root, "old.json", root, "copy.json").ok());
       ASSERT_TRUE(fs.unlink_at(root, "old.json").value());
       ASSERT_TRUE(fs.fsync(root).ok());
     },
     {{"copy.json", "old"}, {"f/", ""}}},
    {"NamedUnnamedFileHoldsItsFlushedData",
     [](Fs& fs, int root) {
       Fd file = std::move(fs.open_tmpfile(root, 0666).value());
       ASSERT_TRUE(write_all(fs, file.get(), "draft").ok());
       ASSERT_TRUE(fs.fsync(file.get()).ok());
       ASSERT_TRUE(fs.link_fd(file.get(), root, "named").ok());
       ASSERT_TRUE(fs.fsync(root).ok());
     },
     {{"f/", ""}, {"named", "draft"}, {"old.json", "old"}}},
    {"NamingAnUnnamedFileIsLostWithoutAFolderFlush",
     [](Fs& fs, int root) {
       Fd file = std::move(fs.open_tmpfile(root, 0666).value());
       ASSERT_TRUE(fs.fsync(file.get()).ok());
       ASSERT_TRUE(fs.link_fd(file.get(), root, "named").ok());
     },
     kUntouched},
    {"FlushedExchangeSwapsTheNames",
     [](Fs& fs, int root) {
       ASSERT_TRUE(fs.fsync(make_file(fs, root, "new.json", "new").get()).ok());
       ASSERT_TRUE(fs.rename_at2(root, "new.json", root, "old.json", RENAME_EXCHANGE).ok());
       ASSERT_TRUE(fs.fsync(root).ok());
     },
     {{"f/", ""}, {"new.json", "old"}, {"old.json", "new"}}},
    {"FolderRemovalIsUndoneWithoutAFolderFlush",
     [](Fs& fs, int root) { ASSERT_TRUE(fs.remove_dir_at(root, "f").value()); }, kUntouched},
};

class CrashFsModel : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    put(root_ / "old.json", "old");
    sfs::create_directory(root_ / "f");
  }
  TempFolder root_;
};

TEST_P(CrashFsModel, KeepsOnlyWhatWasFlushed) {
  CrashFs disk(real_fs(), root_.str());
  {
    Fd root = std::move(disk.open_at(Fs::kCwd, root_.str(), O_RDONLY | O_DIRECTORY, 0).value());
    GetParam().steps(disk, root.get());
  }
  disk.lose_power();
  EXPECT_EQ(testing::tree(root_.path()), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashFsModel, ::testing::ValuesIn(kModelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrashFsModelStop, EveryCallFailsFromTheCrashPointOn) {
  TempFolder root;
  CrashFs disk(real_fs(), root.str());
  disk.crash_at_fsync(2);
  Fd dir = std::move(disk.open_at(Fs::kCwd, root.str(), O_RDONLY | O_DIRECTORY, 0).value());
  Fd file = make_file(disk, dir.get(), "a", "data");
  EXPECT_TRUE(disk.fsync(file.get()).ok());
  EXPECT_FALSE(disk.crashed());
  EXPECT_EQ(disk.fsync(dir.get()).error(), "Input/output error (os error 5)");
  EXPECT_TRUE(disk.crashed());
  EXPECT_FALSE(disk.write(file.get(), "more", 4).ok());
  EXPECT_FALSE(disk.unlink_at(dir.get(), "a").ok());
  EXPECT_EQ(get(root / "a"), "data") << "a stopped call reached the disk";
  disk.lose_power();
  EXPECT_TRUE(testing::tree(root.path()).empty());
}

// A seed picks which unflushed changes survive: the same seed the same disk, and over
// many seeds every outcome, torn data included.
TEST(CrashFsModelSeeds, ReproducibleAndCoverEveryOutcome) {
  auto outcome = [](std::uint64_t seed) {
    TempFolder root;
    put(root / "old.json", "old");
    CrashFs disk(real_fs(), root.str());
    {
      Fd dir = std::move(disk.open_at(Fs::kCwd, root.str(), O_RDONLY | O_DIRECTORY, 0).value());
      make_file(disk, dir.get(), "tmp", "new data");
      EXPECT_TRUE(disk.rename_at(dir.get(), "tmp", dir.get(), "old.json").ok());
    }
    disk.lose_power(seed);
    return testing::tree(root.path());
  };
  std::set<std::string> seen;
  for (std::uint64_t seed = 0; seed < 64; ++seed) {
    auto disk = outcome(seed);
    EXPECT_EQ(outcome(seed), disk) << "seed " << seed;
    seen.insert(disk.count("old.json") ? disk["old.json"] : "(absent)");
  }
  EXPECT_TRUE(seen.count("old") && seen.count("new data") && seen.count(""));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                          [](const std::string& v) {
                            return !v.empty() && v.size() < 8 &&
                                   std::string("new data").rfind(v, 0) == 0;
                          }))
      << "no torn write among " << seen.size() << " outcomes";
}

class PowerLoss : public ::testing::TestWithParam<Scenario> {};

TEST_P(PowerLoss, AtEveryFlush) {
  std::uint64_t nth = 1;
  for (;; ++nth) {
    bool reached = crash_and_check(GetParam(), {false, nth, std::nullopt});
    for (std::uint64_t i = 0; i < kSeedsPerFlush; ++i)
      crash_and_check(GetParam(), {false, nth, nth * 100 + i});
    if (!reached || ::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(nth, 1u) << "the save never flushed";
}

TEST_P(PowerLoss, AtEveryCall) {
  for (std::uint64_t nth = 1; crash_and_check(GetParam(), {true, nth, nth}); ++nth)
    if (::testing::Test::HasFailure()) break;
}

INSTANTIATE_TEST_SUITE_P(Saves, PowerLoss, ::testing::ValuesIn(scenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vw::project
