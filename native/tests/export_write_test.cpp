// The guarded export write on real temporary folders: the refusals in their order and
// the name rules beside their passing neighbours; empty and undecodable contents; new
// folders, replacement and the command table; a fault at each step of the write; a
// folder swapped for a link between the check and the write; and no descriptor left
// open on any outcome.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "export/export_path.h"
#include "export/export_write.h"
#include "project_fixture.h"
#include "support/base64.h"
#include "support/fs.h"

namespace vw::exporting {
namespace {

using project::testing::call_command;
using project::testing::get;
using project::testing::present;
using project::testing::put;
using project::testing::TempFolder;
using project::testing::tree;
namespace sfs = std::filesystem;
using Tree = std::map<std::string, std::string>;

const std::string kR(kRefusal);
const std::string kBytes = "the exported bytes\n";
const std::string kOld = "the previous export";

std::string b64(const std::string& bytes) { return base64_encode(bytes); }

std::string os_text(int error_number) { return system_error_text(error_number); }

// The descriptors this process holds now.
std::size_t open_descriptors() {
  std::size_t count = 0;
  for (const auto& entry : sfs::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

// Writes through the real file system and checks that no descriptor outlives the call.
Result<std::uint64_t> write(const std::string& destination, const std::string& base64,
                            Fs& fs = real_fs()) {
  const std::size_t before = open_descriptors();
  auto written = write_export_binary(destination, base64, fs);
  EXPECT_EQ(open_descriptors(), before) << "a descriptor outlived the command";
  return written;
}

std::string answer(const Result<std::uint64_t>& written) {
  return written.ok() ? "wrote " + std::to_string(written.value()) : written.error();
}

// ---- Refusals ------------------------------------------------------------------------

struct RefusalCase {
  const char* label;
  // The destination: absolute ones are used as they stand, others below the folder.
  std::string destination;
  std::function<void(const TempFolder&)> setup;
  std::string expected;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.label; }

void nothing(const TempFolder&) {}

std::string resolve(const TempFolder& root, const std::string& destination) {
  if (destination.rfind("@/", 0) == 0) return root.str() + destination.substr(1);
  return destination;
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// Every refusal leaves the folder exactly as it was: nothing made, nothing written.
TEST_P(Refusal, AnswersItsTextAndTouchesNothing) {
  const RefusalCase& c = GetParam();
  TempFolder root;
  c.setup(root);
  const Tree before = tree(root.path());
  EXPECT_EQ(answer(write(resolve(root, c.destination), b64(kBytes))), c.expected);
  EXPECT_EQ(tree(root.path()), before);
}

void project_at(const TempFolder& root, const std::string& folder) {
  put(root / folder / "project.json", "{}");
}

// clang-format off
const RefusalCase kRefusals[] = {
    {"Relative", "exports/Book.md", nothing, kR},
    {"Empty", "", nothing, kR},
    {"DriveLetter", "C:\\Users\\a\\Book.md", nothing, kR},
    {"Verbatim", "\\\\?\\C:\\Book.md", nothing, kR},
    {"Device", "\\\\.\\COM1", nothing, kR},
    {"EndsInASlash", "@/out/", nothing, kR},
    {"Root", "/", nothing, kR},
    {"Dot", "@/./Book.md", nothing, kR},
    {"DotDot", "@/a/../Book.md", nothing, kR},
    {"Nul", std::string("@/Bo\0ok.md", 10), nothing, kR},
    {"FolderEndingInASpace", "@/draft /Book.md", nothing, kR},
    {"FolderEndingInADot", "@/draft./Book.md", nothing, kR},
    {"NameEndingInADot", "@/Book.md.", nothing, kR},
    {"NameEndingInASpace", "@/Book.md ", nothing, kR},
    {"ColonInAFolder", "@/a:b/Book.md", nothing, kR},
    {"ColonInTheName", "@/Book.md:stream", nothing, kR},
    {"AuxFolder", "@/AUX/Book.md", nothing, kR},
    {"ConLowerCase", "@/con", nothing, kR},
    {"NulWithExtension", "@/nul.txt", nothing, kR},
    {"Com1MixedCase", "@/Com1.md", nothing, kR},
    {"Com0", "@/COM0", nothing, kR},
    {"Lpt1TwoExtensions", "@/LPT1.tar.gz", nothing, kR},
    {"Lpt9", "@/lpt9.pdf", nothing, kR},
    {"Prn", "@/prn.docx", nothing, kR},
    {"ProjectJson", "@/out/project.json", nothing, kR},
    {"ProjectJsonUpperCase", "@/out/PROJECT.JSON", nothing, kR},
    {"ProjectJsonMixedCase", "@/out/Project.Json", nothing, kR},
    {"InAProjectFolder", "@/book/Book.md", [](auto& r) { project_at(r, "book"); }, kR},
    {"BelowAProjectFolder", "@/book/media/originals/Book.md",
     [](auto& r) { project_at(r, "book"); sfs::create_directories(r / "book/media/originals"); }, kR},
    {"NewFolderBelowAProject", "@/book/exports/new/Book.md",
     [](auto& r) { project_at(r, "book"); }, kR},
    {"ProjectJsonAsAFolder", "@/book/Book.md",
     [](auto& r) { sfs::create_directories(r / "book/project.json"); }, kR},
    {"ProjectJsonAsADanglingLink", "@/book/Book.md",
     [](auto& r) { sfs::create_directories(r / "book");
                   sfs::create_symlink("/nowhere", r / "book/project.json"); }, kR},
    {"VellumwickAtAnAncestor", "@/book/a/new/Book.md",
     [](auto& r) { put(r / "book/.vellumwick", ""); sfs::create_directories(r / "book/a"); }, kR},
    {"VellumwickFolderAtTheFolder", "@/book/Book.md",
     [](auto& r) { sfs::create_directories(r / "book/.vellumwick"); }, kR},
    {"LinkedFolderToAHarmlessTarget", "@/link/Book.md",
     [](auto& r) { sfs::create_directories(r / "real");
                   sfs::create_symlink(r / "real", r / "link"); }, kR},
    {"LinkedFolderDeeper", "@/real/link/new/Book.md",
     [](auto& r) { sfs::create_directories(r / "real/target");
                   sfs::create_symlink("target", r / "real/link"); }, kR},
    {"LinkAsTheFileName", "@/out/Book.md",
     [](auto& r) { put(r / "elsewhere/victim", "victim");
                   sfs::create_directories(r / "out");
                   sfs::create_symlink(r / "elsewhere/victim", r / "out/Book.md"); }, kR},
    {"DanglingLinkAsTheFileName", "@/out/Book.md",
     [](auto& r) { sfs::create_directories(r / "out");
                   sfs::create_symlink(r / "out/missing", r / "out/Book.md"); }, kR},
    {"AFileWhereAFolderShouldBe", "@/notes.txt/Book.md",
     [](auto& r) { put(r / "notes.txt", "notes"); }, kR},
    {"AFolderAsTheDestination", "@/out",
     [](auto& r) { sfs::create_directories(r / "out"); }, std::string(kNotAFile)},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Destinations, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.label); });

// The neighbours of the refused names that pass: only a whole device stem is one.
class PassingName : public ::testing::TestWithParam<const char*> {};

TEST_P(PassingName, IsWritten) {
  TempFolder root;
  const std::string destination = root.str() + "/" + GetParam() + "/" + GetParam();
  EXPECT_EQ(answer(write(destination, b64(kBytes))), "wrote " + std::to_string(kBytes.size()));
  EXPECT_EQ(get(destination), kBytes);
}

INSTANTIATE_TEST_SUITE_P(Names, PassingName,
                         ::testing::Values("aux2.txt", "connect.md", "com10", "console", "lpt",
                                           "nul_", "COM1x.md", ".hidden", "project.json.md",
                                           "a.b.c", "back\\slash", "une étoile.md"),
                         [](const auto& info) {
                           std::string name;
                           for (char c : std::string(info.param))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name + "_" + std::to_string(info.index);
                         });

// ---- The contents ---------------------------------------------------------------------

TEST(ExportWrite, EmptyContentsMakeNoFolder) {
  TempFolder root;
  EXPECT_EQ(answer(write(root.str() + "/new/deeper/Book.md", "")), "Export output is empty");
  EXPECT_FALSE(present(root / "new"));
}

TEST(ExportWrite, UndecodableContentsMakeNoFolder) {
  TempFolder root;
  const std::string destination = root.str() + "/new/Book.md";
  EXPECT_EQ(answer(write(destination, "abc")),
            "Invalid export data: Base64 text length 3 is not a multiple of 4");
  EXPECT_EQ(answer(write(destination, "ab-_")),
            "Invalid export data: Base64 text has a character outside the alphabet at offset 2");
  EXPECT_FALSE(present(root / "new"));
}

TEST(ExportWrite, APathIsCheckedBeforeItsContents) {
  TempFolder root;
  project_at(root, "book");
  EXPECT_EQ(answer(write(root.str() + "/book/Book.md", "")), kR);
}

// ---- Writing ---------------------------------------------------------------------------

TEST(ExportWrite, MakesMissingFoldersAndAnswersTheSize) {
  TempFolder root;
  put(root / "kept/other.txt", "other");
  const std::string destination = root.str() + "/kept/new/deeper/Book.md";
  EXPECT_EQ(answer(write(destination, b64(kBytes))), "wrote " + std::to_string(kBytes.size()));
  EXPECT_EQ(tree(root.path()), (Tree{{"kept/", ""},
                                     {"kept/other.txt", "other"},
                                     {"kept/new/", ""},
                                     {"kept/new/deeper/", ""},
                                     {"kept/new/deeper/Book.md", kBytes}}));
}

TEST(ExportWrite, ReplacesAnExistingFileAndLeavesNoSibling) {
  TempFolder root;
  put(root / "out/Book.md", kOld);
  EXPECT_EQ(answer(write(root.str() + "/out/Book.md", b64(kBytes))),
            "wrote " + std::to_string(kBytes.size()));
  EXPECT_EQ(tree(root.path()), (Tree{{"out/", ""}, {"out/Book.md", kBytes}}));
}

// Just before the temporary is renamed, both siblings sit beside the destination, each
// named by its own fresh UUID in hyphenated lower-case form.
TEST(ExportWrite, SiblingsAreNamedByFreshUuids) {
  TempFolder root;
  put(root / "out/Book.md", kOld);
  std::vector<std::string> names;
  FaultFs faults(real_fs());
  faults.before_nth(FsOp::kRename, 1, [&] {
    for (const auto& entry : sfs::directory_iterator(root / "out"))
      names.push_back(entry.path().filename().string());
  });
  ASSERT_TRUE(write(root.str() + "/out/Book.md", b64(kBytes), faults).ok());
  const std::string uuid = "([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})";
  const std::regex sibling("\\.vellumwick-export-" + uuid + "\\.(tmp|backup)");
  std::map<std::string, std::string> ids;  // by suffix
  for (const std::string& name : names) {
    std::smatch parts;
    if (name == "Book.md") continue;
    ASSERT_TRUE(std::regex_match(name, parts, sibling)) << name;
    ids[parts[2]] = parts[1];
  }
  EXPECT_EQ(names.size(), 3u);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids["tmp"], ids["backup"]);
}

// Where the disk has no hard links (FAT), the previous file is kept as a copy meanwhile.
TEST(ExportWrite, ReplacesOnADiskWithoutHardLinks) {
  TempFolder root;
  put(root / "out/Book.md", kOld);
  FaultFs faults(real_fs());
  faults.fail_nth(FsOp::kLink, 1, EPERM, FaultFs::Mode::kPersistent);
  EXPECT_EQ(answer(write(root.str() + "/out/Book.md", b64(kBytes), faults)),
            "wrote " + std::to_string(kBytes.size()));
  EXPECT_EQ(tree(root.path()), (Tree{{"out/", ""}, {"out/Book.md", kBytes}}));
}

// A mount point is a folder like any other, not a link: a separate file system mounted
// on the way (here the tmpfs at /dev/shm, below "/" and /dev) is walked through.
TEST(ExportWrite, AMountPointOnTheWayIsNotALink) {
  struct stat shm{};
  struct stat dev{};
  if (::stat("/dev/shm", &shm) != 0 || ::stat("/dev", &dev) != 0 || shm.st_dev == dev.st_dev)
    GTEST_SKIP() << "/dev/shm is not a mount point here";
  TempFolder root("/dev/shm");
  EXPECT_EQ(answer(write(root.str() + "/Book.md", b64(kBytes))),
            "wrote " + std::to_string(kBytes.size()));
  EXPECT_EQ(get(root / "Book.md"), kBytes);
}

TEST(ExportWrite, RepeatedSlashesNameTheSameFolder) {
  TempFolder root;
  EXPECT_TRUE(write(root.str() + "//out///Book.md", b64(kBytes)).ok());
  EXPECT_EQ(get(root / "out/Book.md"), kBytes);
}

TEST(ExportWrite, ThroughTheCommandTable) {
  TempFolder root;
  const std::string destination = root.str() + "/out/Book.md";
  auto reply =
      call_command("write_export_binary", R"({"destination":")" + destination +
                                              R"(","contentsBase64":")" + b64(kBytes) + R"("})");
  EXPECT_TRUE(reply.ok) << reply.value.dump();
  EXPECT_EQ(reply.value, kBytes.size());
  EXPECT_EQ(get(destination), kBytes);
}

// ---- Failures of the file system -------------------------------------------------------

// The first calls of a walk from "/": a look at "/", its opening, the check of the
// descriptor, then the look for "project.json" in it.
TEST(ExportWrite, ACheckThatCannotOpenOrLookSaysWhere) {
  TempFolder root;
  const std::string destination = root.str() + "/Book.md";
  FaultFs faults(real_fs());
  faults.fail_nth(FsOp::kOpen, 1, EACCES);
  EXPECT_EQ(answer(write(destination, b64(kBytes), faults)),
            kR + ": opening /: " + os_text(EACCES));
  faults.fail_nth(FsOp::kStat, 3, EACCES);
  EXPECT_EQ(answer(write(destination, b64(kBytes), faults)),
            kR + ": /project.json: " + os_text(EACCES));
  EXPECT_FALSE(present(destination));
}

TEST(ExportWrite, AFolderThatCannotBeMade) {
  TempFolder root;
  FaultFs faults(real_fs());
  faults.fail_nth(FsOp::kMkdir, 2, EACCES);
  EXPECT_EQ(answer(write(root.str() + "/a/b/Book.md", b64(kBytes), faults)),
            "Export folder is not writable: " + os_text(EACCES));
  // The folder made before the failure stays.
  EXPECT_EQ(tree(root.path()), (Tree{{"a/", ""}}));
}

TEST(ExportWrite, AFolderMadeMeanwhileByAnotherIsAccepted) {
  TempFolder root;
  FaultFs faults(real_fs());
  faults.before_nth(FsOp::kMkdir, 1, [&] { sfs::create_directory(root / "a"); });
  EXPECT_TRUE(write(root.str() + "/a/Book.md", b64(kBytes), faults).ok());
  EXPECT_EQ(get(root / "a/Book.md"), kBytes);
}

struct StepFault {
  const char* step;
  FsOp op;
  // The call of `op` to fail, counted from the end of a clean run's calls when negative.
  int nth;
  int error_number;
  std::string expected;
  // What the destination holds after the failure.
  std::string left;
  // Whether the backup sibling may outlive the export.
  bool backup_stays = false;
};

void PrintTo(const StepFault& c, std::ostream* out) { *out << c.step; }

// A backup sibling holding the previous export.
bool is_backup(const std::pair<const std::string, std::string>& entry) {
  const std::string& name = entry.first;
  return name.rfind("out/.vellumwick-export-", 0) == 0 && name.ends_with(".backup") &&
         entry.second == kOld;
}

class WriteStep : public ::testing::TestWithParam<StepFault> {};

// The count of `op` calls in `calls`.
std::uint64_t count_of(const std::vector<FsOp>& calls, FsOp op) {
  return static_cast<std::uint64_t>(std::count(calls.begin(), calls.end(), op));
}

// A failure at each step of the write itself: the previous export stays whole (or the
// new one is in place once renamed), and neither sibling is left behind.
TEST_P(WriteStep, LeavesTheOldFileWholeAndNoSibling) {
  const StepFault& c = GetParam();
  std::uint64_t nth = static_cast<std::uint64_t>(c.nth);
  if (c.nth < 0) {
    TempFolder clean;
    put(clean / "out/Book.md", kOld);
    FaultFs counting(real_fs());
    ASSERT_TRUE(write(clean.str() + "/out/Book.md", b64(kBytes), counting).ok());
    nth = count_of(counting.calls(), c.op) + 1 + static_cast<std::uint64_t>(c.nth);
  }
  TempFolder root;
  put(root / "out/Book.md", kOld);
  FaultFs faults(real_fs());
  faults.fail_nth(c.op, nth, c.error_number);
  EXPECT_EQ(answer(write(root.str() + "/out/Book.md", b64(kBytes), faults)), c.expected);
  EXPECT_EQ(faults.injected(), 1u);
  Tree left = tree(root.path());
  if (c.backup_stays) {
    EXPECT_EQ(std::erase_if(left, [](const auto& entry) { return is_backup(entry); }), 1u);
  }
  EXPECT_EQ(left, (Tree{{"out/", ""}, {"out/Book.md", c.left}}));
}

const StepFault kStepFaults[] = {
    {"Create", FsOp::kOpen, -1, EACCES, "Could not create temporary export: " + os_text(EACCES),
     kOld},
    {"Write", FsOp::kWrite, 1, ENOSPC, "Could not write temporary export: " + os_text(ENOSPC),
     kOld},
    {"Flush", FsOp::kFsync, 1, EIO, "Could not write temporary export: " + os_text(EIO), kOld},
    {"Preserve", FsOp::kLink, 1, EACCES,
     "Could not preserve the existing output: " + os_text(EACCES), kOld},
    {"Finalize", FsOp::kRename, 1, EBUSY, "Could not finalize export: " + os_text(EBUSY), kOld},
    // After the rename the export is in place: a backup that stays is not worth a failure,
    // an unflushed folder is.
    {"RemoveBackup", FsOp::kUnlink, -1, EBUSY, "wrote " + std::to_string(kBytes.size()), kBytes,
     true},
    {"FlushFolder", FsOp::kFsync, 2, EIO,
     "Exported, but could not flush the folder: " + os_text(EIO), kBytes},
};

INSTANTIATE_TEST_SUITE_P(Steps, WriteStep, ::testing::ValuesIn(kStepFaults),
                         [](const auto& info) { return std::string(info.param.step); });

// Fails call 1, 2, … until a run injects nothing: whatever fails, the destination holds
// the old or the new bytes as the answer says, and no temporary is left behind.
TEST(ExportWrite, FaultAtEveryCall) {
  for (std::uint64_t nth = 1;; ++nth) {
    SCOPED_TRACE("call " + std::to_string(nth));
    TempFolder root;
    put(root / "out/Book.md", kOld);
    FaultFs faults(real_fs());
    faults.fail_nth(nth, EIO);
    auto written = write(root.str() + "/out/Book.md", b64(kBytes), faults);
    const bool exported = written.ok() || written.error().rfind("Exported, but", 0) == 0;
    Tree left = tree(root.path());
    // Only the removal of the backup after the rename may leave it: the export stands.
    if (written.ok()) std::erase_if(left, [](const auto& entry) { return is_backup(entry); });
    EXPECT_EQ(left, (Tree{{"out/", ""}, {"out/Book.md", exported ? kBytes : kOld}}))
        << answer(written);
    if (faults.injected() == 0) {
      EXPECT_TRUE(written.ok()) << written.error();
      break;
    }
  }
}

// ---- Races -------------------------------------------------------------------------------

// Moves `folder` aside to `aside` and puts a link to `target` in its place.
void swap_for_link(const sfs::path& folder, const sfs::path& aside, const sfs::path& target) {
  sfs::rename(folder, aside);
  sfs::create_symlink(target, folder);
}

// How many folders a walk to the file `destination` pins: "/" and each folder on the way.
std::uint64_t folders_on_the_way(const std::string& destination) {
  std::uint64_t count = 0;
  for (const auto& part : sfs::path(destination).parent_path()) count += !part.empty();
  return count;  // "/" is one of the parts
}

struct RaceCase {
  const char* label;
  // Before which opening the swap happens, in pinned walks: 1 swaps after the first
  // walk, 3 after the check made once the folders exist.
  std::uint64_t after_walks;
  std::string expected;
};

void PrintTo(const RaceCase& c, std::ostream* out) { *out << c.label; }

class Race : public ::testing::TestWithParam<RaceCase> {};

// The destination's folder is swapped for a link to another folder after it was checked:
// either a later check sees the link and refuses, or the bytes go to the folder that was
// checked, wherever it now is. They never appear in the link's target.
TEST_P(Race, AFolderSwappedForALinkNeverRedirectsTheBytes) {
  const RaceCase& c = GetParam();
  TempFolder root;
  put(root / "out/Book.md", kOld);
  put(root / "elsewhere/Book.md", "theirs");
  const std::string destination = root.str() + "/out/Book.md";
  FaultFs faults(real_fs());
  faults.before_nth(FsOp::kOpen, c.after_walks * folders_on_the_way(destination) + 1,
                    [&] { swap_for_link(root / "out", root / "moved", root / "elsewhere"); });
  EXPECT_EQ(answer(write(destination, b64(kBytes), faults)), c.expected);
  ASSERT_TRUE(sfs::is_symlink(root / "out"));
  EXPECT_EQ(get(root / "elsewhere/Book.md"), "theirs");
  const bool written = c.expected.rfind("wrote", 0) == 0;
  EXPECT_EQ(tree(root / "moved"), (Tree{{"Book.md", written ? kBytes : kOld}}));
  EXPECT_EQ(tree(root / "elsewhere"), (Tree{{"Book.md", "theirs"}}));
}

const RaceCase kRaces[] = {
    {"AfterTheFirstCheck", 1, kR},
    {"AfterTheSecondCheck", 3, "wrote " + std::to_string(kBytes.size())},
};

INSTANTIATE_TEST_SUITE_P(Swaps, Race, ::testing::ValuesIn(kRaces),
                         [](const auto& info) { return std::string(info.param.label); });

// A link planted at the file name after the checks is replaced as an entry: the file it
// points to is never written.
TEST(ExportWrite, ALinkPlantedAtTheNameIsReplacedNotFollowed) {
  TempFolder root;
  put(root / "elsewhere/victim", "victim");
  sfs::create_directories(root / "out");
  const std::string destination = root.str() + "/out/Book.md";
  FaultFs faults(real_fs());
  faults.before_nth(FsOp::kOpen, 3 * folders_on_the_way(destination) + 1,
                    [&] { sfs::create_symlink(root / "elsewhere/victim", root / "out/Book.md"); });
  EXPECT_TRUE(write(destination, b64(kBytes), faults).ok());
  EXPECT_FALSE(sfs::is_symlink(root / "out/Book.md"));
  EXPECT_EQ(get(root / "out/Book.md"), kBytes);
  EXPECT_EQ(get(root / "elsewhere/victim"), "victim");
}

}  // namespace
}  // namespace vw::exporting
