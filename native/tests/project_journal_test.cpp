// The transaction journal: writing a transaction, replaying journals at opening, the
// rule that keeps an old journal from overwriting newer saves, a fault sweep, and a
// truncation and bit-flip sweep of a tiny journal.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

#include "project/file_commands.h"
#include "project/journal.h"
#include "project_fixture.h"
#include "support/fs.h"

namespace vw::project {
namespace {

using testing::get;
using testing::present;
using testing::put;
using testing::TempFolder;
namespace sfs = std::filesystem;

const char* kFolder = ".vellumwick/transactions";

std::vector<ProjectRecordWrite> two_scenes(const std::string& version) {
  return {{"manuscript/scenes/scene-a.json", "a " + version},
          {"challenges/challenge-collection.json", "c " + version}};
}

size_t journal_count(const TempFolder& root) {
  if (!sfs::exists(root / kFolder)) return 0;
  size_t n = 0;
  for (const auto& entry : sfs::directory_iterator(root / kFolder)) n += entry.path().extension() == ".json";
  return n;
}

TEST(AtomicWriteProjectRecords, EmptyListTouchesNothing) {
  TempFolder root;
  for (std::string id : {"", "a b", "../x"})
    EXPECT_TRUE(atomic_write_project_records(root.str(), id, {}).ok());
  EXPECT_TRUE(testing::tree(root.path()).empty());
}

TEST(AtomicWriteProjectRecords, IdentifierRule) {
  TempFolder root;
  for (std::string id : {"", "a b", "a.b", "a/b", "a\\b", "\xC3\xA9"}) {
    Status written = atomic_write_project_records(root.str(), id, two_scenes("1"));
    ASSERT_FALSE(written.ok()) << id;
    EXPECT_EQ(written.error(), "Invalid project transaction identifier");
  }
  EXPECT_TRUE(testing::tree(root.path()).empty());
  for (std::string id : {"0f8fad5b-d9cb-469f-a165-70867728950e", "0F8FAD5B-D9CB-469F-A165-70867728950E"})
    EXPECT_TRUE(atomic_write_project_records(root.str(), id, two_scenes("1")).ok()) << id;
}

TEST(AtomicWriteProjectRecords, WritesEveryFileAndRemovesTheJournal) {
  TempFolder root;
  ASSERT_TRUE(atomic_write_project_records(root.str(), "t-1", two_scenes("1")).ok());
  EXPECT_EQ(get(root / "manuscript/scenes/scene-a.json"), "a 1");
  EXPECT_EQ(get(root / "challenges/challenge-collection.json"), "c 1");
  EXPECT_TRUE(sfs::is_empty(root / kFolder));
}

TEST(AtomicWriteProjectRecords, JournalTextAndKeptJournalOnApplyFailure) {
  TempFolder root;
  FaultFs faults(real_fs());
  // Call 1 writes the journal, call 2 the first record, call 3 the second.
  faults.fail_nth(FsOp::kWrite, 3, ENOSPC);
  std::vector<ProjectRecordWrite> records = {{"a.json", "{\n  \"x\": \"\\u00e9\"\n}"}, {"b.json", "b"}};
  Status written = atomic_write_project_records(root.str(), "t-2", records, faults);
  EXPECT_EQ(written.error(), "Could not write temporary file: No space left on device (os error 28)");
  EXPECT_EQ(get(root / "a.json"), records[0].contents);
  EXPECT_FALSE(present(root / "b.json"));
  EXPECT_EQ(get(root / ".vellumwick/transactions/t-2.json"),
            "[\n  {\n    \"relativePath\": \"a.json\",\n    \"contents\": \"{\\n  \\\"x\\\": "
            "\\\"\\\\u00e9\\\"\\n}\"\n  },\n  {\n    \"relativePath\": \"b.json\",\n    "
            "\"contents\": \"b\"\n  }\n]");
  auto replayed = recover_project_transactions(root.str());
  ASSERT_TRUE(replayed.ok()) << replayed.error();
  EXPECT_EQ(replayed.value(), 1u);
  EXPECT_EQ(get(root / "b.json"), "b");
  EXPECT_EQ(journal_count(root), 0u);
}

TEST(AtomicWriteProjectRecords, BadRecordsAreRefusedBeforeTheJournal) {
  TempFolder root;
  sfs::create_directories(root / "world/lore");
  struct Case {
    std::string path, error;
  };
  for (const Case& c : std::vector<Case>{
           {"../scene.json", "Project file path must be relative and remain inside the project"},
           {"/abs.json", "Project file path must be relative and remain inside the project"},
           {"world/lore", "Could not replace project file: Is a directory (os error 21)"},
           {".", "Project file has no parent directory"}}) {
    std::vector<ProjectRecordWrite> records = {{"a.json", "a"}, {c.path, "x"}};
    Status written = atomic_write_project_records(root.str(), "t", records);
    ASSERT_FALSE(written.ok()) << c.path;
    EXPECT_EQ(written.error(), c.error);
    EXPECT_FALSE(present(root / "a.json"));
    EXPECT_EQ(journal_count(root), 0u);
  }
}

TEST(AtomicWriteProjectRecords, JournalThatCannotBeClearedIsReported) {
  TempFolder root;
  FaultFs faults(real_fs());
  // Removals: the journal's temporary, the record's temporary, then the journal.
  faults.fail_nth(FsOp::kUnlink, 3, EIO);
  Status written = atomic_write_project_records(root.str(), "t", {{"a.json", "a"}}, faults);
  EXPECT_EQ(written.error(),
            "Transaction committed, but its journal could not be cleared: Input/output error (os error 5)");
  EXPECT_EQ(get(root / "a.json"), "a");
  EXPECT_EQ(recover_project_transactions(root.str()).value(), 1u);
  EXPECT_EQ(get(root / "a.json"), "a");
}

TEST(RecoverProjectTransactions, NothingToReplay) {
  TempFolder root;
  EXPECT_EQ(recover_project_transactions(root.str()).value(), 0u) << "no folder";
  put(root / ".vellumwick/transactions/t.json.vellumwick-tmp", "[");
  put(root / ".vellumwick/transactions/t.json.vellumwick-backup", "[");
  put(root / ".vellumwick/transactions/u.JSON", "[{\"relativePath\":\"a.json\",\"contents\":\"a\"}]");
  put(root / ".vellumwick/transactions/.json", "[");
  put(root / ".vellumwick/transactions/json", "[");
  EXPECT_EQ(recover_project_transactions(root.str()).value(), 0u);
  EXPECT_FALSE(present(root / "a.json"));
  EXPECT_EQ(recover_project_transactions("relative").error(),
            "Invalid project folder: choose an existing directory");
}

TEST(RecoverProjectTransactions, StrictReading) {
  struct Case {
    std::string text, reason;
  };
  const std::vector<Case> cases = {
      {"[{\"relativePath\": \"a.json\"}]", "missing field `contents`"},
      {"[{\"contents\": \"x\"}]", "missing field `relativePath`"},
      {"[{\"relativePath\": \"a\", \"relativePath\": \"b\", \"contents\": \"\"}]",
       "duplicate field `relativePath`"},
      {"[{\"relativePath\": \"a.json\", \"contents\": 1}]",
       "invalid type: integer `1`, expected a string"},
      {"{}", "invalid type: map, expected a sequence"},
  };
  for (const Case& c : cases) {
    TempFolder root;
    put(root / ".vellumwick/transactions/t.json", c.text);
    auto replayed = recover_project_transactions(root.str());
    ASSERT_FALSE(replayed.ok()) << c.text;
    EXPECT_EQ(replayed.error(),
              "Invalid transaction journal " + (root / ".vellumwick/transactions/t.json").string() +
                  ": " + c.reason);
    EXPECT_TRUE(present(root / ".vellumwick/transactions/t.json"));
  }
  TempFolder root;
  put(root / ".vellumwick/transactions/t.json", "[[\"a.json\", \"from an array\"]]");
  EXPECT_EQ(recover_project_transactions(root.str()).value(), 1u);
  EXPECT_EQ(get(root / "a.json"), "from an array");
}

TEST(RecoverProjectTransactions, RecordLeavingTheProjectStopsReplay) {
  TempFolder root;
  const std::string journal = "[{\"relativePath\":\"a.json\",\"contents\":\"a\"},"
                              "{\"relativePath\":\"../b.json\",\"contents\":\"b\"}]";
  put(root / ".vellumwick/transactions/t.json", journal);
  for (int opening = 0; opening < 2; ++opening) {
    EXPECT_EQ(recover_project_transactions(root.str()).error(),
              "Project file path must be relative and remain inside the project");
    EXPECT_EQ(get(root / "a.json"), "a");
    EXPECT_TRUE(present(root / ".vellumwick/transactions/t.json"));
  }
  EXPECT_FALSE(present(root.path().parent_path() / "b.json"));
}

TEST(RecoverProjectTransactions, OldestJournalFirst) {
  TempFolder root;
  // By name "b" would follow "a"; by age it goes first, so "a" (newer) wins.
  put(root / ".vellumwick/transactions/a.json", "[{\"relativePath\":\"s.json\",\"contents\":\"newer\"}]");
  put(root / ".vellumwick/transactions/b.json", "[{\"relativePath\":\"s.json\",\"contents\":\"older\"}]");
  auto now = sfs::file_time_type::clock::now();
  sfs::last_write_time(root / ".vellumwick/transactions/a.json", now);
  sfs::last_write_time(root / ".vellumwick/transactions/b.json", now - std::chrono::seconds(5));
  EXPECT_EQ(recover_project_transactions(root.str()).value(), 2u);
  EXPECT_EQ(get(root / "s.json"), "newer");
}

TEST(RecoverProjectTransactions, FailuresCarrySystemText) {
  TempFolder root;
  put(root / ".vellumwick/transactions/t.json", "[{\"relativePath\":\"a.json\",\"contents\":\"a\"}]");
  FaultFs faults(real_fs());
  faults.fail_nth(FsOp::kList, 1, EACCES);
  EXPECT_EQ(recover_project_transactions(root.str(), faults).error(), "Permission denied (os error 13)");
  faults.fail_nth(FsOp::kRead, 1, EIO);
  EXPECT_EQ(recover_project_transactions(root.str(), faults).error(), "Input/output error (os error 5)");
  put(root / ".vellumwick/transactions/t.json", "[{\"relativePath\":\"a.json\",\"contents\":\"\xff\"}]");
  EXPECT_EQ(recover_project_transactions(root.str()).error(), "stream did not contain valid UTF-8");
}

// A save that failed half-way leaves its journal; a later save of the same files must
// not be undone when that journal is replayed at the next opening.
class StaleJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    FaultFs faults(real_fs());
    faults.fail_nth(FsOp::kWrite, 3, ENOSPC);  // journal, first record, then fail
    ASSERT_FALSE(atomic_write_project_records(root_.str(), "first", two_scenes("1"), faults).ok());
    ASSERT_EQ(journal_count(root_), 1u);
  }
  void expect_no_regression_at_opening() {
    EXPECT_EQ(journal_count(root_), 0u);
    ASSERT_TRUE(recover_project_transactions(root_.str()).ok());
    EXPECT_EQ(get(root_ / "manuscript/scenes/scene-a.json"), "a 2");
  }
  TempFolder root_;
};

TEST_F(StaleJournal, LaterTransactionWins) {
  ASSERT_TRUE(atomic_write_project_records(root_.str(), "second", two_scenes("2")).ok());
  EXPECT_EQ(get(root_ / "challenges/challenge-collection.json"), "c 2");
  expect_no_regression_at_opening();
}

TEST_F(StaleJournal, LaterSingleFileWriteWins) {
  ASSERT_TRUE(write_project_file(root_.str(), "manuscript/scenes/scene-a.json", "a 2").ok());
  EXPECT_EQ(get(root_ / "challenges/challenge-collection.json"), "c 1") << "the journal completed";
  expect_no_regression_at_opening();
}

TEST_F(StaleJournal, LaterDeleteIsNotUndone) {
  ASSERT_TRUE(delete_project_file(root_.str(), "manuscript/scenes/scene-a.json").ok());
  EXPECT_EQ(journal_count(root_), 0u);
  ASSERT_TRUE(recover_project_transactions(root_.str()).ok());
  EXPECT_FALSE(present(root_ / "manuscript/scenes/scene-a.json"));
}

TEST(StaleJournalRule, UnreadableJournalBlocksTheWrite) {
  TempFolder root;
  put(root / "s.json", "old");
  put(root / ".vellumwick/transactions/t.json", "[");
  Status written = write_project_file(root.str(), "s.json", "new");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().rfind("Invalid transaction journal ", 0), 0u) << written.error();
  EXPECT_EQ(get(root / "s.json"), "old");
}

// Fails call 1, 2, … of a two-record transaction over existing files. After each: every
// file holds old or new bytes; the reply agrees; the next opening's replay leaves the
// set whole (all old or all new) and no journal.
TEST(TransactionSweep, FaultAtEveryStep) {
  for (std::uint64_t nth = 1;; ++nth) {
    TempFolder root;
    for (const auto& record : two_scenes("old")) put(root / record.relative_path, record.contents);
    FaultFs faults(real_fs());
    faults.fail_nth(nth, EIO);
    Status written = atomic_write_project_records(root.str(), "t", two_scenes("new"), faults);
    auto a = get(root / "manuscript/scenes/scene-a.json");
    auto c = get(root / "challenges/challenge-collection.json");
    ASSERT_TRUE(a == "a old" || a == "a new") << nth;
    ASSERT_TRUE(c == "c old" || c == "c new") << nth;
    if (written.ok() || written.error().rfind("Transaction committed", 0) == 0) {
      EXPECT_EQ(a, "a new") << nth;
      EXPECT_EQ(c, "c new") << nth;
    }
    if (journal_count(root) == 0 && !written.ok() && written.error().rfind("Transaction committed", 0) != 0 &&
        written.error().rfind("Saved, but", 0) != 0) {
      EXPECT_EQ(c, "c old") << nth << ": " << written.error();
    }
    auto replayed = recover_project_transactions(root.str());
    ASSERT_TRUE(replayed.ok()) << nth << ": " << replayed.error();
    a = get(root / "manuscript/scenes/scene-a.json");
    c = get(root / "challenges/challenge-collection.json");
    EXPECT_EQ(a == "a new", c == "c new") << nth << ": " << written.error();
    EXPECT_EQ(journal_count(root), 0u);
    if (faults.injected() == 0) {
      EXPECT_TRUE(written.ok()) << written.error();
      EXPECT_GT(nth, 20u);
      return;
    }
  }
}

TEST(JournalSweep, TruncationsAndBitFlipsNeverMisbehave) {
  const std::string journal = "[\n  {\n    \"relativePath\": \"a.json\",\n    \"contents\": \"x\"\n  }\n]";
  std::vector<std::string> variants;
  for (size_t n = 0; n < journal.size(); ++n) variants.push_back(journal.substr(0, n));
  for (size_t i = 0; i < journal.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = journal;
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      variants.push_back(flipped);
    }
  TempFolder tmp;
  put(tmp / "outside/a.json", "sentinel");
  const auto sentinel = testing::tree(tmp / "outside");
  size_t replayed = 0, refused = 0;
  for (const std::string& text : variants) {
    const auto root = tmp / "project";
    sfs::remove_all(root);
    put(root / ".vellumwick/transactions/t.json", text);
    auto result = recover_project_transactions(root.string());
    const bool journal_left = present(root / ".vellumwick/transactions/t.json");
    if (result.ok()) {
      ++replayed;
      EXPECT_EQ(result.value(), 1u);
      EXPECT_FALSE(journal_left);
    } else {
      ++refused;
      EXPECT_TRUE(journal_left) << result.error();
      const std::string& e = result.error();
      EXPECT_TRUE(e.rfind("Invalid transaction journal ", 0) == 0 ||
                  e == "stream did not contain valid UTF-8" ||
                  e == "Project file path must be relative and remain inside the project" ||
                  e.rfind("Could not ", 0) == 0 || e == "Project file has no parent directory")
          << e;
    }
  }
  EXPECT_EQ(testing::tree(tmp / "outside"), sentinel);
  EXPECT_GT(replayed, 0u);
  EXPECT_GT(refused, journal.size());
}

}  // namespace
}  // namespace vw::project
