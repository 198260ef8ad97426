// The transaction journal: writing a transaction, replaying journals at opening, the
// rule that keeps an old journal from overwriting newer saves, a fault sweep, and a
// truncation and bit-flip sweep of a tiny journal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <functional>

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

// Tests the journal from both ends. A transaction stores its records in one .json file in this
// folder, applies them in list order and then removes the file; recover_project_transactions takes
// up what a failed save left and reports each journal as replayed, set aside or blocked. Later
// saves and deletes deal with pending journals before their own work, which is what keeps old
// contents from overwriting new ones. Many tests aim a fault at a numbered disk call, so they
// depend on the journal being written first and the records after it. Replay order follows the age
// of the journals.
const char* kFolder = ".vellumwick/transactions";

// The version goes into the contents, so a test can tell which save a file came from: version 1
// gives a 1 and c 1. The scene is listed first and is therefore written first, which the fault
// tests count on.
std::vector<ProjectRecordWrite> two_scenes(const std::string& version) {
  return {{"manuscript/scenes/scene-a.json", "a " + version},
          {"challenges/challenge-collection.json", "c " + version}};
}

// Counts pending journals alone. A journal set aside ends in .damaged- and a stamp, so its
// extension is no longer .json. A missing folder gives 0, because the directory iterator would
// throw on it.
size_t journal_count(const TempFolder& root) {
  if (!sfs::exists(root / kFolder)) return 0;
  size_t n = 0;
  for (const auto& entry : sfs::directory_iterator(root / kFolder))
    n += entry.path().extension() == ".json";
  return n;
}

TEST(AtomicWriteProjectRecords, EmptyListTouchesNothing) {
  TempFolder root;
  // These identifiers are refused when there are records to write. With an empty list the call
  // succeeds before that rule applies and makes no journal folder.
  for (std::string id : {"", "a b", "../x"})
    EXPECT_TRUE(atomic_write_project_records(root.str(), id, {}).ok());
  EXPECT_TRUE(testing::tree(root.path()).empty());
}

TEST(AtomicWriteProjectRecords, IdentifierRule) {
  TempFolder root;
  // Dots, separators and spaces are refused, as is a non-ASCII letter. The identifier becomes the
  // journal's file name, so a separator would change the folder it lands in.
  for (std::string id : {"", "a b", "a.b", "a/b", "a\\b", "\xC3\xA9"}) {
    Status written = atomic_write_project_records(root.str(), id, two_scenes("1"));
    ASSERT_FALSE(written.ok()) << id;
    EXPECT_EQ(written.error(), "Invalid project transaction identifier");
  }
  EXPECT_TRUE(testing::tree(root.path()).empty());
  // Hexadecimal identifiers with hyphens pass in small and in capital letters.
  for (std::string id :
       {"0f8fad5b-d9cb-469f-a165-70867728950e", "0F8FAD5B-D9CB-469F-A165-70867728950E"})
    EXPECT_TRUE(atomic_write_project_records(root.str(), id, two_scenes("1")).ok()) << id;
}

TEST(AtomicWriteProjectRecords, WritesEveryFileAndRemovesTheJournal) {
  TempFolder root;
  ASSERT_TRUE(atomic_write_project_records(root.str(), "t-1", two_scenes("1")).ok());
  EXPECT_EQ(get(root / "manuscript/scenes/scene-a.json"), "a 1");
  EXPECT_EQ(get(root / "challenges/challenge-collection.json"), "c 1");
  // The journal is gone, but its folder stays for the next transaction.
  EXPECT_TRUE(sfs::is_empty(root / kFolder));
}

TEST(AtomicWriteProjectRecords, JournalTextAndKeptJournalOnApplyFailure) {
  TempFolder root;
  FaultFs faults(real_fs());
  // Call 1 writes the journal, call 2 the first record, call 3 the second.
  faults.fail_nth(FsOp::kWrite, 3, ENOSPC);
  // The first text holds quotes, line breaks and a literal backslash escape of six characters. The
  // journal has to escape that backslash again, or a replay would write the decoded letter and not
  // the original bytes.
  std::vector<ProjectRecordWrite> records = {{"a.json", "{\n  \"x\": \"\\u00e9\"\n}"},
                                             {"b.json", "b"}};
  Status written = atomic_write_project_records(root.str(), "t-2", records, faults);
  EXPECT_EQ(written.error(),
            "Could not write temporary file: No space left on device (os error 28)");
  EXPECT_EQ(get(root / "a.json"), records[0].contents);
  EXPECT_FALSE(present(root / "b.json"));
  // Pins the stored form: two spaces of indent per level, and the path before the contents in each
  // record.
  EXPECT_EQ(get(root / ".vellumwick/transactions/t-2.json"),
            "[\n  {\n    \"relativePath\": \"a.json\",\n    \"contents\": \"{\\n  \\\"x\\\": "
            "\\\"\\\\u00e9\\\"\\n}\"\n  },\n  {\n    \"relativePath\": \"b.json\",\n    "
            "\"contents\": \"b\"\n  }\n]");
  auto replayed = recover_project_transactions(root.str());
  ASSERT_TRUE(replayed.ok()) << replayed.error();
  // The count is of journals, not of records: two records in one journal give 1. The replay also
  // writes a.json again, which does no harm because the contents are the same.
  EXPECT_EQ(replayed.value().replayed, 1u);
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
    // The good record comes first on purpose. As a.json must be absent afterwards, the whole list
    // has to be checked before the first write and before the journal is made.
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
  // The error has its own wording because the records are already in place. The caller must not
  // take it for a save that did not happen.
  EXPECT_EQ(written.error(),
            "Transaction committed, but its journal could not be cleared: Input/output error (os "
            "error 5)");
  EXPECT_EQ(get(root / "a.json"), "a");
  // The leftover journal counts as replayed and writes the same contents once more, so the file
  // does not change.
  EXPECT_EQ(recover_project_transactions(root.str()).value().replayed, 1u);
  EXPECT_EQ(get(root / "a.json"), "a");
}

TEST(RecoverProjectTransactions, NothingToReplay) {
  TempFolder root;
  EXPECT_EQ(recover_project_transactions(root.str()).value().replayed, 0u) << "no folder";
  // None of these names is a journal: the extension has to be .json in small letters, at the very
  // end, with a name before it. The file ending in .JSON holds a valid record, so a.json would
  // appear if it were replayed; the others would be reported as damaged.
  put(root / ".vellumwick/transactions/t.json.vellumwick-tmp", "[");
  put(root / ".vellumwick/transactions/t.json.vellumwick-backup", "[");
  put(root / ".vellumwick/transactions/u.JSON",
      "[{\"relativePath\":\"a.json\",\"contents\":\"a\"}]");
  put(root / ".vellumwick/transactions/.json", "[");
  put(root / ".vellumwick/transactions/json", "[");
  put(root / ".vellumwick/transactions/t.json.damaged-20261216T141500Z", "[");
  auto replayed = recover_project_transactions(root.str());
  EXPECT_EQ(replayed.value().replayed, 0u);
  EXPECT_TRUE(replayed.value().set_aside.empty());
  EXPECT_TRUE(replayed.value().blocked.empty());
  EXPECT_FALSE(present(root / "a.json"));
  EXPECT_EQ(recover_project_transactions("relative").error(),
            "Invalid project folder: choose an existing directory");
}

TEST(RecoverProjectTransactions, StrictReading) {
  struct Case {
    std::string text, reason;
  };
  // Each text is valid JSON, or close to it, with the wrong shape. The reason says which rule
  // failed first, and the exact wording is part of the report.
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
    // A fresh folder for each case, so the single entry in the report belongs to the text under
    // test.
    TempFolder root;
    put(root / ".vellumwick/transactions/t.json", c.text);
    auto replayed = recover_project_transactions(root.str());
    ASSERT_TRUE(replayed.ok()) << replayed.error();
    ASSERT_EQ(replayed.value().set_aside.size(), 1u) << c.text;
    EXPECT_EQ(replayed.value().set_aside[0].reason, c.reason);
  }
  TempFolder root;
  // A record may also be an array of path and contents, so this journal is replayed and not set
  // aside.
  put(root / ".vellumwick/transactions/t.json", "[[\"a.json\", \"from an array\"]]");
  EXPECT_EQ(recover_project_transactions(root.str()).value().replayed, 1u);
  EXPECT_EQ(get(root / "a.json"), "from an array");
}

TEST(RecoverProjectTransactions, RecordLeavingTheProjectBlocksTheJournal) {
  TempFolder root;
  const std::string journal =
      "[{\"relativePath\":\"a.json\",\"contents\":\"a\"},"
      "{\"relativePath\":\"../b.json\",\"contents\":\"b\"}]";
  put(root / ".vellumwick/transactions/t.json", journal);
  // Two openings in a row must give the same report, since a blocked journal is neither removed
  // nor renamed.
  for (int opening = 0; opening < 2; ++opening) {
    auto replayed = recover_project_transactions(root.str());
    ASSERT_TRUE(replayed.ok()) << replayed.error();
    ASSERT_EQ(replayed.value().blocked.size(), 1u);
    const BlockedJournal& blocked = replayed.value().blocked[0];
    EXPECT_EQ(blocked.journal, ".vellumwick/transactions/t.json");
    // The report names both files, including the one already written and the one that was refused.
    EXPECT_EQ(blocked.files, (std::vector<std::string>{"a.json", "../b.json"}));
    EXPECT_EQ(blocked.reason, "Project file path must be relative and remain inside the project");
    // Records are applied in order, so the first is on disk although the second can never be
    // written.
    EXPECT_EQ(get(root / "a.json"), "a");
    EXPECT_TRUE(present(root / ".vellumwick/transactions/t.json"));
  }
  // Followed literally, ../b.json would land beside the temporary folder, so that is the place to
  // look.
  EXPECT_FALSE(present(root.path().parent_path() / "b.json"));
}

TEST(RecoverProjectTransactions, OldestJournalFirst) {
  TempFolder root;
  // By name "b" would follow "a"; by age it goes first, so "a" (newer) wins.
  put(root / ".vellumwick/transactions/a.json",
      "[{\"relativePath\":\"s.json\",\"contents\":\"newer\"}]");
  put(root / ".vellumwick/transactions/b.json",
      "[{\"relativePath\":\"s.json\",\"contents\":\"older\"}]");
  // The times are set by hand because two files written in quick succession could get times too
  // close to order. Five seconds leave no doubt about which is older.
  auto now = sfs::file_time_type::clock::now();
  sfs::last_write_time(root / ".vellumwick/transactions/a.json", now);
  sfs::last_write_time(root / ".vellumwick/transactions/b.json", now - std::chrono::seconds(5));
  EXPECT_EQ(recover_project_transactions(root.str()).value().replayed, 2u);
  // Both journals write the same file, so the one applied last decides its contents.
  EXPECT_EQ(get(root / "s.json"), "newer");
}

TEST(RecoverProjectTransactions, FailuresCarrySystemText) {
  TempFolder root;
  put(root / ".vellumwick/transactions/t.json",
      "[{\"relativePath\":\"a.json\",\"contents\":\"a\"}]");
  FaultFs faults(real_fs());
  // Failing to list the folder, or to read a journal, fails the whole call. A read error says
  // nothing about the journal's contents, so it must not lead to the journal being set aside as
  // damaged.
  faults.fail_nth(FsOp::kList, 1, EACCES);
  EXPECT_EQ(recover_project_transactions(root.str(), faults).error(),
            "Permission denied (os error 13)");
  // The journal is still there for this second attempt, as the failed listing changed nothing.
  faults.fail_nth(FsOp::kRead, 1, EIO);
  EXPECT_EQ(recover_project_transactions(root.str(), faults).error(),
            "Input/output error (os error 5)");
}

// A save that failed half-way leaves its journal; a later save of the same files must
// not be undone when that journal is replayed at the next opening.
class StaleJournal : public ::testing::Test {
 protected:
  // Leaves the state that the tests of this fixture start from: scene-a.json holds a 1, the
  // challenge file is not written yet, and one journal still names both.
  void SetUp() override {
    FaultFs faults(real_fs());
    faults.fail_nth(FsOp::kWrite, 3, ENOSPC);  // journal, first record, then fail
    ASSERT_FALSE(atomic_write_project_records(root_.str(), "first", two_scenes("1"), faults).ok());
    ASSERT_EQ(journal_count(root_), 1u);
  }
  // The journal must already be gone before the opening, which shows that the later save dealt
  // with it. The replay then has nothing left that could bring back a 1.
  void expect_no_regression_at_opening() {
    EXPECT_EQ(journal_count(root_), 0u);
    ASSERT_TRUE(recover_project_transactions(root_.str()).ok());
    EXPECT_EQ(get(root_ / "manuscript/scenes/scene-a.json"), "a 2");
  }
  TempFolder root_;
};

TEST_F(StaleJournal, LaterTransactionWins) {
  // The pending journal is finished first and the new transaction runs after it, so both files end
  // with version 2.
  ASSERT_TRUE(atomic_write_project_records(root_.str(), "second", two_scenes("2")).ok());
  EXPECT_EQ(get(root_ / "challenges/challenge-collection.json"), "c 2");
  expect_no_regression_at_opening();
}

TEST_F(StaleJournal, LaterSingleFileWriteWins) {
  ASSERT_TRUE(write_project_file(root_.str(), "manuscript/scenes/scene-a.json", "a 2").ok());
  // This file was not part of the single write. It can hold c 1 only because the old journal was
  // replayed before the new contents were written.
  EXPECT_EQ(get(root_ / "challenges/challenge-collection.json"), "c 1") << "the journal completed";
  expect_no_regression_at_opening();
}

TEST_F(StaleJournal, LaterDeleteIsNotUndone) {
  // The journal still holds contents for this scene. Were it left pending, the next opening would
  // write the deleted file again.
  ASSERT_TRUE(delete_project_file(root_.str(), "manuscript/scenes/scene-a.json").ok());
  EXPECT_EQ(journal_count(root_), 0u);
  ASSERT_TRUE(recover_project_transactions(root_.str()).ok());
  EXPECT_FALSE(present(root_ / "manuscript/scenes/scene-a.json"));
}

// Each kind of damage that no later replay could mend.
struct Damage {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores, and has
  // to be unique in the list.
  const char* name;
  // Creates the damaged journal at the given path. The test calls it twice, so it has to work
  // again once the first one has been moved away.
  std::function<void(const sfs::path&)> make;
  // The exact reason expected in the report.
  std::string reason;
};

class DamagedJournal : public ::testing::TestWithParam<Damage> {};

// A damaged journal is moved aside once, reported by the call that moved it, and
// never stops a save.
TEST_P(DamagedJournal, IsSetAsideAndSavingGoesOn) {
  // Opening a FIFO without a writer can block, and a zero device never ends. The alarm turns
  // either into a failed run.
  testing::HangGuard guard;
  TempFolder root;
  put(root / "s.json", "old");
  sfs::create_directories(root / kFolder);
  GetParam().make(root / kFolder / "t.json");
  // The save itself meets the damaged journal, moves it aside and still succeeds, although its
  // reply has no place to mention the journal.
  ASSERT_TRUE(write_project_file(root.str(), "s.json", "new").ok());
  EXPECT_EQ(get(root / "s.json"), "new");
  EXPECT_FALSE(present(root / kFolder / "t.json"));
  ASSERT_EQ(journal_count(root), 0u);

  // Made again: this time the opening's replay is the call that moves it.
  GetParam().make(root / kFolder / "t.json");
  auto replayed = recover_project_transactions(root.str());
  ASSERT_TRUE(replayed.ok()) << replayed.error();
  ASSERT_EQ(replayed.value().set_aside.size(), 1u);
  const SetAsideJournal& aside = replayed.value().set_aside[0];
  EXPECT_EQ(aside.journal, ".vellumwick/transactions/t.json");
  EXPECT_EQ(aside.reason, GetParam().reason);
  EXPECT_EQ(aside.moved_to.rfind(".vellumwick/transactions/t.json.damaged-", 0), 0u)
      << aside.moved_to;
  // The journal is renamed and not deleted, so its bytes remain for someone to look at. The
  // reported path is relative to the project.
  EXPECT_TRUE(present(root / aside.moved_to));
  // The prefix check above would also accept a name with nothing after the hyphen; this one
  // demands a stamp.
  EXPECT_NE(aside.moved_to, ".vellumwick/transactions/t.json.damaged-") << "stamped";

  auto again = recover_project_transactions(root.str());
  EXPECT_TRUE(again.value().set_aside.empty());
  EXPECT_TRUE(again.value().blocked.empty());
}

// The truncated text is 17 bytes long: two brackets, 14 for the quoted key and one colon. The
// parser therefore reports the end of input at column 18. The FIFO and the device share one
// reason, while a folder gets the system's own text.
INSTANTIATE_TEST_SUITE_P(
    Journal, DamagedJournal,
    ::testing::Values(
        Damage{"truncated", [](const sfs::path& p) { put(p, "[{\"relativePath\":"); },
               "[json.exception.parse_error.101] parse error at line 1, column 18: syntax error "
               "while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        Damage{"not_utf8",
               [](const sfs::path& p) {
                 // Apart from the byte FF this is a complete, well-formed record, so the encoding
                 // check alone has to reject it.
                 put(p, "[{\"relativePath\":\"a.json\",\"contents\":\"\xff\"}]");
               },
               "stream did not contain valid UTF-8"},
        Damage{"fifo", [](const sfs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
               kNotRegularFile},
        Damage{"device", [](const sfs::path& p) { testing::make_zero_device(p); }, kNotRegularFile},
        Damage{"oversized",
               [](const sfs::path& p) {
                 put(p, "");
                 // Extends the empty file without writing data, so passing the limit by one byte
                 // costs almost no disk space.
                 sfs::resize_file(p, kRecordSizeLimit + 1);
               },
               "larger than 256 MiB"},
        Damage{"folder", [](const sfs::path& p) { sfs::create_directory(p); },
               system_error_text(EISDIR)}),
    [](const auto& info) { return std::string(info.param.name); });

// A journal that parses but cannot be completed stays and holds back only the files
// it names; a later journal sharing one of them waits behind it.
TEST(BlockedJournal, BlocksOnlyItsOwnFiles) {
  TempFolder root;
  sfs::create_directories(root / "world/lore");
  // The first record can be written and the second cannot, because its target is a folder. The
  // path starts with ./ while the other journal spells it without, so they clash only if paths are
  // compared in normalized form.
  put(root / kFolder / "a.json",
      "[{\"relativePath\":\"./manuscript/scenes/scene-x.json\",\"contents\":\"x old\"},"
      "{\"relativePath\":\"world/lore\",\"contents\":\"cannot be a folder\"}]");
  put(root / kFolder / "b.json",
      "[{\"relativePath\":\"manuscript/scenes/scene-x.json\",\"contents\":\"x newer\"}]");
  auto now = sfs::file_time_type::clock::now();
  // Makes this journal the older of the two, so it is tried first and the other has to wait behind
  // it.
  sfs::last_write_time(root / kFolder / "a.json", now - std::chrono::seconds(5));
  sfs::last_write_time(root / kFolder / "b.json", now);

  auto replayed = recover_project_transactions(root.str());
  ASSERT_TRUE(replayed.ok()) << replayed.error();
  // The first journal wrote one of its files, but a journal counts as replayed only when it has
  // been completed.
  EXPECT_EQ(replayed.value().replayed, 0u);
  ASSERT_EQ(replayed.value().blocked.size(), 2u);
  const BlockedJournal& first = replayed.value().blocked[0];
  EXPECT_EQ(first.journal, ".vellumwick/transactions/a.json");
  EXPECT_EQ(first.files,
            (std::vector<std::string>{"manuscript/scenes/scene-x.json", "world/lore"}));
  EXPECT_EQ(first.reason, "Could not replace project file: Is a directory (os error 21)");
  // The second journal could be written by itself. If it were, a later retry of the first would
  // put the old text over the newer one, so it has to wait.
  EXPECT_EQ(replayed.value().blocked[1].reason,
            "Waits for the unfinished save in .vellumwick/transactions/a.json");
  EXPECT_EQ(get(root / "manuscript/scenes/scene-x.json"), "x old") << "b is not applied";

  // Names the file, the journal that holds it back and the cause, so the reader can find the
  // obstacle. The three commands below must answer with the same text.
  const std::string refusal =
      "Could not save manuscript/scenes/scene-x.json: an earlier save of it in "
      ".vellumwick/transactions/a.json could not be completed: Could not replace project "
      "file: Is a directory (os error 21)";
  EXPECT_EQ(write_project_file(root.str(), "manuscript/scenes/scene-x.json", "x 2").error(),
            refusal);
  EXPECT_EQ(delete_project_file(root.str(), "manuscript/scenes/scene-x.json").error(), refusal);
  // The free file is listed first and the held one second. The transaction is refused as a whole
  // before anything is written, so the free file must not appear.
  EXPECT_EQ(atomic_write_project_records(root.str(), "t",
                                         {{"manuscript/scenes/scene-y.json", "y 2"},
                                          {"manuscript/scenes/scene-x.json", "x 2"}})
                .error(),
            refusal);
  EXPECT_FALSE(present(root / "manuscript/scenes/scene-y.json")) << "refused before writing";
  EXPECT_EQ(get(root / "manuscript/scenes/scene-x.json"), "x old");

  // Files that no blocked journal names can still be saved, singly or in a transaction, while both
  // journals stay where they are.
  ASSERT_TRUE(write_project_file(root.str(), "manuscript/scenes/scene-y.json", "y 2").ok());
  ASSERT_TRUE(atomic_write_project_records(root.str(), "t", two_scenes("2")).ok());
  EXPECT_EQ(get(root / "manuscript/scenes/scene-a.json"), "a 2");

  // Once the obstacle is gone, both complete in order at the next replay.
  sfs::remove(root / "world/lore");
  auto mended = recover_project_transactions(root.str());
  // The older journal is completed first and writes x old again, then the newer one writes x
  // newer. The result shows that the order was kept across the failed attempt.
  EXPECT_EQ(mended.value().replayed, 2u);
  EXPECT_TRUE(mended.value().blocked.empty());
  EXPECT_EQ(get(root / "manuscript/scenes/scene-x.json"), "x newer");
}

// Fails call 1, 2, … of a two-record transaction over existing files. After each: every
// file holds old or new bytes; the reply agrees; the next opening's replay leaves the
// set whole (all old or all new) and no journal.
TEST(TransactionSweep, FaultAtEveryStep) {
  // There is no upper bound here. The loop ends through the return below, once nth is larger than
  // the number of disk calls that a whole transaction makes.
  for (std::uint64_t nth = 1;; ++nth) {
    TempFolder root;
    // Both files exist with old contents beforehand, so each later read has to give one of two
    // known texts, and a missing or cut file fails.
    for (const auto& record : two_scenes("old")) put(root / record.relative_path, record.contents);
    FaultFs faults(real_fs());
    // Without an operation, fail_nth counts disk calls of every kind, so successive rounds move
    // the fault through the transaction step by step.
    faults.fail_nth(nth, EIO);
    Status written = atomic_write_project_records(root.str(), "t", two_scenes("new"), faults);
    auto a = get(root / "manuscript/scenes/scene-a.json");
    auto c = get(root / "challenges/challenge-collection.json");
    ASSERT_TRUE(a == "a old" || a == "a new") << nth;
    ASSERT_TRUE(c == "c old" || c == "c new") << nth;
    // A plain success and the error about an uncleared journal both promise that the records are
    // in place, so both files must be new.
    if (written.ok() || written.error().rfind("Transaction committed", 0) == 0) {
      EXPECT_EQ(a, "a new") << nth;
      EXPECT_EQ(c, "c new") << nth;
    }
    // With no journal left and neither wording that admits a finished write, the reply says that
    // nothing was saved. The challenge file is the last record, so it must still be old.
    if (journal_count(root) == 0 && !written.ok() &&
        written.error().rfind("Transaction committed", 0) != 0 &&
        written.error().rfind("Saved, but", 0) != 0) {
      EXPECT_EQ(c, "c old") << nth << ": " << written.error();
    }
    // The replay runs without faults, like an opening after the trouble has passed.
    auto replayed = recover_project_transactions(root.str());
    ASSERT_TRUE(replayed.ok()) << nth << ": " << replayed.error();
    EXPECT_TRUE(replayed.value().set_aside.empty()) << nth;
    EXPECT_TRUE(replayed.value().blocked.empty()) << nth;
    a = get(root / "manuscript/scenes/scene-a.json");
    c = get(root / "challenges/challenge-collection.json");
    // Each side asks whether one file is new. Equal answers mean both are new or both are old, and
    // a mixture fails.
    EXPECT_EQ(a == "a new", c == "c new") << nth << ": " << written.error();
    EXPECT_EQ(journal_count(root), 0u);
    // No fault fired, so nth has passed the last disk call and the sweep is complete.
    if (faults.injected() == 0) {
      EXPECT_TRUE(written.ok()) << written.error();
      // A transaction takes more than 20 counted calls less one. Ending sooner would mean that
      // calls bypass the counter and were never tested.
      EXPECT_GT(nth, 20u);
      return;
    }
  }
}

TEST(JournalSweep, TruncationsAndBitFlipsNeverMisbehave) {
  const std::string journal =
      "[\n  {\n    \"relativePath\": \"a.json\",\n    \"contents\": \"x\"\n  }\n]";
  std::vector<std::string> variants;
  // Cuts the text after 0, 1, 2 and so on up to 60 of its 61 bytes, so the complete journal is not
  // among the variants.
  for (size_t n = 0; n < journal.size(); ++n) variants.push_back(journal.substr(0, n));
  for (size_t i = 0; i < journal.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = journal;
      // Flips one bit, which gives 61 times 8, or 488 variants, beside the 61 cut ones. Some
      // remain valid: changing the lowest bit of x gives y, and the journal simply replays with
      // other contents.
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      variants.push_back(flipped);
    }
  TempFolder tmp;
  put(tmp / "outside/a.json", "sentinel");
  const auto sentinel = testing::tree(tmp / "outside");
  size_t replayed = 0, set_aside = 0, blocked = 0;
  for (const std::string& text : variants) {
    const auto root = tmp / "project";
    // Each variant starts without a project, so neither files nor journals from the previous round
    // can affect it.
    sfs::remove_all(root);
    put(root / ".vellumwick/transactions/t.json", text);
    auto result = recover_project_transactions(root.string());
    ASSERT_TRUE(result.ok()) << result.error();
    const ReplayReport& report = result.value();
    const bool journal_left = present(root / ".vellumwick/transactions/t.json");
    // One journal went in, so it must come out as exactly one of replayed, set aside or blocked.
    ASSERT_EQ(report.replayed + report.set_aside.size() + report.blocked.size(), 1u) << text;
    replayed += report.replayed;
    set_aside += report.set_aside.size();
    blocked += report.blocked.size();
    // A blocked journal is the one kind that stays under its name; a replayed one is removed and a
    // damaged one renamed.
    EXPECT_EQ(journal_left, !report.blocked.empty()) << text;
    // A flipped bit can change the path into one that cannot be written. The reason must then be a
    // known text about paths or writing, not a parse error.
    for (const BlockedJournal& entry : report.blocked) {
      const std::string& e = entry.reason;
      EXPECT_TRUE(e == "Project file path must be relative and remain inside the project" ||
                  e.rfind("Could not ", 0) == 0 || e == "Project file has no parent directory")
          << e;
    }
    // Set aside once: a second replay finds nothing to do.
    auto again = recover_project_transactions(root.string());
    EXPECT_EQ(again.value().set_aside.size(), 0u) << text;
  }
  // Checked once after all variants, since no later step would restore a sentinel that an earlier
  // one had changed.
  EXPECT_EQ(testing::tree(tmp / "outside"), sentinel);
  EXPECT_GT(replayed, 0u);
  // The 61 cut texts alone cannot exceed the journal's length, so some of the bit flips must have
  // been recognized as damage as well.
  EXPECT_GT(set_aside, journal.size());
}

}  // namespace
}  // namespace vw::project
