// The font and soundscape imports on real temporary folders: every refusal in the order
// of the checks, the size limits, file signatures, special files, the result records
// and byte-exact copies, and injected faults that must leave no partial copy.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <regex>

#include "project_fixture.h"
#include "support/fs.h"
#include "workspace/font_import.h"
#include "workspace/soundscape_import.h"

namespace vw::workspace {
namespace {

using project::testing::get;
using project::testing::present;
using project::testing::put;
using project::testing::TempFolder;
using project::testing::tree;
namespace sfs = std::filesystem;

// Both imports answer with these two texts word for word, so they stand outside the per-kind
// table.
constexpr std::string_view kInvalidRoot = "Invalid project folder: choose an existing directory";
constexpr std::string_view kOutside =
    "Project file path must be relative and remain inside the project";

// One of the two imports, with what the tests need to know of it.
struct Kind {
  // Also the suffix of the gtest names and what a failure message prints.
  std::string name;
  // Takes the project root, the picked file and the file system to use, in that order. The last
  // lets a test inject faults.
  std::function<Result<nlohmann::ordered_json>(const std::string&, const std::string&, Fs&)> run;
  std::string ext;    // a valid extension, lower case
  std::string magic;  // bytes that pass the content check for `ext`
  std::string folder;
  // The largest size in bytes that is still accepted.
  std::uint64_t limit;
  // The exact refusal texts. Those for a failed read, folder or copy end in a colon and a space
  // and are only the start: the system's error text follows.
  std::string not_found, unsupported, read_failed, empty, too_large, bad_content, folder_failed,
      copy_failed;
};

// Gives both imports one signature so that a single set of tests can run them. The result is
// ordered JSON because the tests take the first key to be the path of the copy.
template <class F>
auto as_json(F body) {
  return [body](const std::string& root, const std::string& source,
                Fs& fs) -> Result<nlohmann::ordered_json> {
    auto result = body(root, source, fs);
    if (!result.ok()) return std::move(result).take_error();
    // The record becomes JSON in a step of its own, apart from the step from JSON to Result, so
    // neither depends on the other being found implicitly.
    nlohmann::ordered_json out = result.value();
    return out;
  };
}

// The magic bytes begin with a NUL, so their length is given: built from the bare literal, the
// string would be empty. The limit of 52,428,800 is 50 times 1024 times 1024.
const Kind kFont{
    "Font",
    as_json([](const std::string& r, const std::string& s, Fs& fs) {
      return import_project_font(r, s, fs);
    }),
    "ttf",
    std::string("\x00\x01\x00\x00", 4),
    "assets/fonts",
    52'428'800,
    "Selected font does not exist or cannot be read",
    "Unsupported font type. Choose a TTF or OTF file",
    "Could not read font: ",
    "The selected font is empty",
    "Font is larger than the 50 MB safety limit",
    "The selected file is not a loadable TrueType or OpenType font",
    "Could not create font asset folder: ",
    "Could not copy font into the project: ",
};

// The limit is 100 times 1024 times 1024 bytes, twice that of the font.
const Kind kSoundscape{
    "Soundscape",
    as_json([](const std::string& r, const std::string& s, Fs& fs) {
      return import_project_soundscape(r, s, fs);
    }),
    "mp3",
    "ID3",
    "assets/audio",
    104'857'600,
    "Selected audio file does not exist or cannot be read",
    "Unsupported audio type. Choose an MP3, WAV, or OGG file",
    "Could not read audio file: ",
    "The selected audio file is empty",
    "Audio file is larger than the 100 MB safety limit",
    "The selected file is not a valid supported audio file",
    "Could not create audio asset folder: ",
    "Could not copy audio into the project: ",
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Kind.
// Failures then show the name instead of a dump of the object's raw bytes.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// A file of `size` bytes that starts with `head`, the rest a hole: big files cost no
// disk.
void sparse(const sfs::path& file, const std::string& head, std::uint64_t size) {
  put(file, head);
  // The bytes past the head read as zeros, so an empty head gives an all-zero file. A failed
  // ASSERT returns only from this helper; the calling test goes on.
  ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(size)), 0) << file;
}

// The files that an import has left in the project's folder for its kind.
std::vector<std::string> imported_files(const TempFolder& project, const Kind& kind) {
  std::vector<std::string> out;
  std::error_code error;
  // With the error code given, a folder that does not exist yields an empty list instead of an
  // exception, which is what a refused import often leaves. The order of the names is not defined.
  for (const auto& entry : sfs::directory_iterator(project / kind.folder, error))
    out.push_back(entry.path().filename().string());
  return out;
}

class ImportTest : public ::testing::TestWithParam<Kind> {
 protected:
  const Kind& kind() const { return GetParam(); }
  Result<nlohmann::ordered_json> run(const std::string& source, Fs& fs = real_fs()) {
    return kind().run(project_.str(), source, fs);
  }
  // An import that succeeds against expectation is recorded as a failure and gives an empty
  // string, because a good result has no error to read.
  std::string error_of(const std::string& source, Fs& fs = real_fs()) {
    auto result = run(source, fs);
    EXPECT_FALSE(result.ok()) << source << " was imported";
    return result.ok() ? std::string() : result.error();
  }
  std::string source(const std::string& name) const { return (picked_ / name).string(); }
  // Writes the file and returns its path, whereas source only builds a path and touches nothing.
  std::string make(const std::string& name, const std::string& bytes) {
    put(picked_ / name, bytes);
    return source(name);
  }

  // The picked files live outside the project, so anything found in the project was put there by
  // the import or by the test itself.
  TempFolder project_;
  TempFolder picked_;
};

TEST_P(ImportTest, RefusesInTheOrderOfTheChecks) {
  const Kind& k = kind();
  // The name has a valid extension, so only the fact that it is a folder can cause the refusal.
  sfs::create_directory(picked_ / ("folder." + k.ext));
  // Each case also fails every later check, so its text shows which check came first.
  struct Case {
    std::string label, path, error;
  };
  // The list runs in the order of the checks: path and kind of file, extension, emptiness,
  // content. An empty ".txt" must be called unsupported and not empty, which puts the extension
  // before the size. All files are made before the first import runs.
  const std::vector<Case> cases = {
      {"relative path", "picked/a.txt", k.not_found},
      {"relative path with a good name", "a." + k.ext, k.not_found},
      {"absent", source("absent.txt"), k.not_found},
      {"a folder", source("folder." + k.ext), k.not_found},
      {"trailing separator", make("file." + k.ext, k.magic) + "/", k.not_found},
      {"embedded NUL", source("a." + k.ext) + std::string(1, '\0') + "x", k.not_found},
      {"wrong extension, empty", make("empty.txt", ""), k.unsupported},
      {"no extension", make("noext", k.magic), k.unsupported},
      {"only a leading dot", make("." + k.ext, k.magic), k.unsupported},
      {"extension not last", make("a." + k.ext + ".bak", k.magic), k.unsupported},
      {"empty, bad content", make("empty." + k.ext, ""), k.empty},
      {"bad content", make("bad." + k.ext, "nope"), k.bad_content},
      {"bad content, short", make("short." + k.ext, "x"), k.bad_content},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.path), c.error) << c.label;
  // Not even the asset folder may appear for a refused file.
  EXPECT_TRUE(tree(project_.path()).empty());
}

TEST_P(ImportTest, ReadFailuresComeBeforeTheContentChecks) {
  const Kind& k = kind();
  for (FsOp op : {FsOp::kOpen, FsOp::kRead}) {
    // Without the fault, the first file would be refused as empty and the second for its content,
    // so the read error shows that neither verdict is given on a file that could not be read.
    for (const std::string& bytes : {std::string(), std::string("nope")}) {
      FaultFs faults(real_fs());
      // A new wrapper each round starts its count from zero, so the fault hits the first call of
      // this kind. The empty file also has a read to fail.
      faults.fail_nth(op, 1, EIO);
      EXPECT_EQ(error_of(make("unreadable." + k.ext, bytes), faults),
                k.read_failed + "Input/output error (os error 5)")
          << fs_op_name(op) << " " << bytes.size();
    }
  }
}

TEST_P(ImportTest, TheLimitPassesExactlyAndRefusesOneByteMore) {
  const Kind& k = kind();
  // Two sizes, each with good and bad content: exactly the limit and one byte over. A missing head
  // makes the file all zeros, which matches neither kind's signature.
  sparse(picked_ / ("at-limit." + k.ext), k.magic, k.limit);
  sparse(picked_ / ("at-limit-bad." + k.ext), "", k.limit);
  sparse(picked_ / ("over." + k.ext), k.magic, k.limit + 1);
  sparse(picked_ / ("over-bad." + k.ext), "", k.limit + 1);

  auto at_limit = run(source("at-limit." + k.ext));
  ASSERT_TRUE(at_limit.ok()) << at_limit.error();
  ASSERT_EQ(imported_files(project_, k).size(), 1u);
  EXPECT_EQ(sfs::file_size(project_ / k.folder / imported_files(project_, k)[0]), k.limit);
  // Past the size check, the all-zero file is refused for its content.
  EXPECT_EQ(error_of(source("at-limit-bad." + k.ext)), k.bad_content);
  EXPECT_EQ(error_of(source("over." + k.ext)), k.too_large);
  // The size is checked before the content.
  EXPECT_EQ(error_of(source("over-bad." + k.ext)), k.too_large);
  // The three refusals left nothing next to the one good copy.
  EXPECT_EQ(imported_files(project_, k).size(), 1u);
}

TEST_P(ImportTest, AHugeFileIsRefusedWithoutReadingIt) {
  const Kind& k = kind();
  // 10 GiB, far over both limits. The suffix makes the shift 64-bit; as an int it would overflow.
  sparse(picked_ / ("huge." + k.ext), k.magic, 10ull << 30);
  FaultFs counting(real_fs());
  EXPECT_EQ(error_of(source("huge." + k.ext), counting), k.too_large);
  // The size must come from the file's metadata: not even the first bytes for the signature may be
  // read. The wrapper has no fault set and serves only as a log.
  for (FsOp op : counting.calls()) EXPECT_NE(op, FsOp::kRead);
}

TEST_P(ImportTest, SpecialFilesAreRefusedWithoutWaiting) {
  const Kind& k = kind();
  const sfs::path fifo = picked_ / ("pipe." + k.ext);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The links carry a valid extension, so the extension check cannot be what stops them; what they
  // lead to has to be looked at.
  sfs::create_symlink("/dev/zero", picked_ / ("zero." + k.ext));
  sfs::create_symlink(picked_ / "missing", picked_ / ("dangling." + k.ext));
  sfs::create_symlink(fifo, picked_ / ("to-pipe." + k.ext));
  // The last two paths have no extension at all and still get the not-found text, so the kind of
  // file is judged before the extension.
  for (const std::string& path :
       {fifo.string(), source("zero." + k.ext), source("dangling." + k.ext),
        source("to-pipe." + k.ext), std::string("/dev/zero"), std::string("/dev/null")}) {
    EXPECT_EQ(error_of(path), k.not_found) << path;
  }
  EXPECT_TRUE(tree(project_.path()).empty());
}

TEST_P(ImportTest, ALinkToARegularFileIsFollowed) {
  const Kind& k = kind();
  // The target's own extension is unsupported. The import must take both the extension and the
  // original name from the link that was picked.
  const std::string target = make("real.bin", k.magic + "body");
  sfs::create_symlink(target, picked_ / ("link." + k.ext));
  auto result = run(source("link." + k.ext));
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value().at("originalFilename"), "link." + k.ext);
}

TEST_P(ImportTest, TheProjectPathRulesPassUnchangedAndNothingIsMade) {
  const Kind& k = kind();
  const std::string good = make("good." + k.ext, k.magic);
  const std::string bad = make("bad." + k.ext, "nope");
  // The content is checked before the project folder is looked at.
  EXPECT_EQ(kind().run("relative/root", bad, real_fs()).error(), k.bad_content);
  EXPECT_EQ(kind().run("relative/root", good, real_fs()).error(), kInvalidRoot);
  // Three roots are refused with one text: a relative path, a path that is absent and a path that
  // is a regular file.
  EXPECT_EQ(kind().run((project_ / "absent").string(), good, real_fs()).error(), kInvalidRoot);
  put(project_ / "file", "x");
  EXPECT_EQ(kind().run((project_ / "file").string(), good, real_fs()).error(), kInvalidRoot);

  TempFolder elsewhere;
  // The asset folder would be made through this link, outside the project. The refusal has to come
  // before any folder is made, so the other folder is checked as well.
  sfs::create_symlink(elsewhere.path(), project_ / "assets");
  EXPECT_EQ(error_of(good), kOutside);
  EXPECT_TRUE(tree(elsewhere.path()).empty());
}

TEST_P(ImportTest, AFolderThatCannotBeMadeIsReported) {
  const Kind& k = kind();
  // A regular file in the place of the parent makes the folder step fail with ENOTDIR, which is 20
  // on Linux.
  put(project_ / "assets", "a file where the folder belongs");
  EXPECT_EQ(error_of(make("good." + k.ext, k.magic)),
            k.folder_failed + "Not a directory (os error 20)");
  FaultFs faults(real_fs());
  sfs::remove(project_ / "assets");
  // The first mkdir makes "assets" and the second the folder inside it. The blocking file is
  // removed before the run, or the import would stop before it reached the second.
  faults.fail_nth(FsOp::kMkdir, 2, ENOSPC);
  EXPECT_EQ(error_of(source("good." + k.ext), faults),
            k.folder_failed + "No space left on device (os error 28)");
  // The parent made before the failure stays; only the inner folder is missing.
  EXPECT_TRUE(present(project_ / "assets"));
  EXPECT_FALSE(present(project_ / k.folder));
}

TEST_P(ImportTest, AFailedCopyLeavesNoPartialFile) {
  const Kind& k = kind();
  const std::string bytes = k.magic + std::string(300'000, 'z');
  const std::string picked = make("good." + k.ext, bytes);
  for (int error : {ENOSPC, EIO}) {
    FaultFs faults(real_fs());
    // The write fails after the target file has been created, so an empty file would stay behind
    // unless the import removes it.
    faults.fail_nth(FsOp::kWrite, 1, error);
    EXPECT_EQ(error_of(picked, faults), k.copy_failed + system_error_text(error));
    EXPECT_TRUE(imported_files(project_, k).empty());
  }
}

// The copy reaches the disk, file then folder, before the import answers: the record
// that will name it is written only after.
TEST_P(ImportTest, TheCopyIsFlushedBeforeTheAnswer) {
  const Kind& k = kind();
  const std::string picked = make("good." + k.ext, k.magic + "payload");
  FaultFs traced(real_fs());
  ASSERT_TRUE(kind().run(project_.str(), picked, traced).ok());
  const auto& calls = traced.calls();
  // The search runs backwards from the end, so the range from rbegin to the hit holds exactly the
  // calls made after the last write. Any other step added there, not only a missing flush, fails
  // this check.
  auto last_write = std::find(calls.rbegin(), calls.rend(), FsOp::kWrite);
  // Without a write in the log the range below would be the whole log.
  ASSERT_NE(last_write, calls.rend());
  EXPECT_EQ(std::vector<FsOp>(calls.rbegin(), last_write),
            (std::vector<FsOp>{FsOp::kFsync, FsOp::kFsync}));
  // Either flush failing fails the import and takes the copy away. (The folders made
  // by the first import are flushed no more, so the copy's flushes are the only ones.)
  for (std::uint64_t nth : {1u, 2u}) {
    FaultFs faults(real_fs());
    faults.fail_nth(FsOp::kFsync, nth, EIO);
    // The first import's copy is still in the folder, so the count must stay the same and not drop
    // to zero.
    const std::size_t before = imported_files(project_, k).size();
    EXPECT_EQ(error_of(picked, faults), k.copy_failed + system_error_text(EIO)) << nth;
    EXPECT_EQ(imported_files(project_, k).size(), before) << nth;
  }
}

TEST_P(ImportTest, AFaultAtEveryStepLeavesTheReplyAndTheDiskAgreeing) {
  const Kind& k = kind();
  const std::string bytes = k.magic + "payload";
  const std::string picked = make("good." + k.ext, bytes);
  bool copy_failure_seen = false;
  // Each round fails the next call in turn, whatever its kind. The loop has no bound of its own:
  // it ends in the first round whose number is higher than the count of calls, where no fault is
  // injected.
  for (std::uint64_t nth = 1;; ++nth) {
    // A new project each round, so that the steps that make the folders are run, and can fail,
    // every time.
    TempFolder project;
    FaultFs faults(real_fs());
    faults.fail_nth(nth, EIO);
    auto result = kind().run(project.str(), picked, faults);
    std::vector<std::string> files = imported_files(project, k);
    // A look that the path rules may skip can fail and the import still succeed; what
    // counts is that the reply and the disk agree.
    if (result.ok()) {
      ASSERT_EQ(files.size(), 1u) << "fault " << nth;
      EXPECT_EQ(get(project / k.folder / files[0]), bytes);
      // The first key of either record holds the path of the copy relative to the project, under a
      // different name in each kind.
      EXPECT_EQ(result.value().begin().value(), k.folder + "/" + files[0]);
    } else {
      EXPECT_TRUE(files.empty()) << "fault " << nth << ": " << result.error();
      copy_failure_seen |= result.error().starts_with(k.copy_failed);
    }
    // No fault may touch the file the user picked.
    EXPECT_EQ(get(picked), bytes);
    if (faults.injected() == 0) {
      EXPECT_TRUE(result.ok()) << result.error();
      // Shows that at least five calls were failed one by one before the clean round, so the loop
      // cannot pass by ending at once.
      EXPECT_GT(nth, 5u);
      break;
    }
  }
  // Without this, a sweep that never reached the copy step would pass unnoticed.
  EXPECT_TRUE(copy_failure_seen);
}

TEST_P(ImportTest, CopiesAreByteExactNewFilesEachTime) {
  const Kind& k = kind();
  std::string bytes = k.magic;
  // 4,100 rows of 256 bytes are 1,049,600 bytes, a little over 1 MiB. As 7 is odd, each row holds
  // every byte value once, NUL and line ends included, so a copy treated as text would differ.
  for (int round = 0; round < 4100; ++round) {
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>((b * 7 + round) & 0xFF);
  }
  const std::string picked = make("Night_Rain-2." + k.ext, bytes);
  auto first = run(picked);
  auto second = run(picked);
  ASSERT_TRUE(first.ok() && second.ok());
  std::vector<std::string> files = imported_files(project_, k);
  ASSERT_EQ(files.size(), 2u);
  for (const std::string& name : files) EXPECT_EQ(get(project_ / k.folder / name), bytes) << name;
  // Both records share the original and display names, so they can differ only in what is made
  // anew for each copy.
  EXPECT_NE(first.value().dump(), second.value().dump());
}

TEST_P(ImportTest, ExtensionsAreMatchedInAnyCaseAndStoredInLowerCase) {
  const Kind& k = kind();
  std::string upper = k.ext;
  // toupper is undefined for negative values, which a plain char may have, hence the cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto result = run(make("LOUD." + upper, k.magic));
  ASSERT_TRUE(result.ok()) << result.error();
  const std::string path = result.value().begin().value();
  EXPECT_TRUE(path.ends_with("." + k.ext)) << path;
  // Only the stored file's extension is lowered; the record keeps the name as it was picked.
  EXPECT_EQ(result.value().at("originalFilename"), "LOUD." + upper);
}

TEST_P(ImportTest, DisplayNamesAndOriginalNames) {
  const Kind& k = kind();
  struct Case {
    std::string file, original, display;
  };
  // The display name loses the last extension only, so "a.b" keeps its dot. Each "_" and "-"
  // becomes one space, with no trimming or merging: " spaced _ name " ends up with three spaces in
  // the middle. A byte that is not UTF-8 turns into U+FFFD in both names.
  const std::vector<Case> cases = {
      {"My_Hand-Font." + k.ext, "My_Hand-Font." + k.ext, "My Hand Font"},
      {"a.b." + k.ext, "a.b." + k.ext, "a.b"},
      {" spaced _ name ." + k.ext, " spaced _ name ." + k.ext, " spaced   name "},
      {"..." + k.ext, "..." + k.ext, ".."},
      {"caf\xC3\xA9." + k.ext, "caf\xC3\xA9." + k.ext, "caf\xC3\xA9"},
      {"bad\xFF-name." + k.ext, "bad\xEF\xBF\xBD-name." + k.ext, "bad\xEF\xBF\xBD name"},
  };
  for (const Case& c : cases) {
    auto result = run(make(c.file, k.magic));
    ASSERT_TRUE(result.ok()) << c.file << ": " << result.error();
    EXPECT_EQ(result.value().at("originalFilename"), c.original);
    EXPECT_EQ(result.value().at("displayName"), c.display);
  }
}

INSTANTIATE_TEST_SUITE_P(Imports, ImportTest, ::testing::Values(kFont, kSoundscape),
                         [](const auto& info) { return info.param.name; });

// ---- Signatures -------------------------------------------------------------------

struct Signature {
  std::string ext;
  std::string bytes;
  bool accepted;
};

TEST(FontImport, Signatures) {
  // Only the first four bytes count and they must match exactly, case included: "OTT" is too
  // short, "otto" differs in case, and whatever follows the four bytes is not looked at. Strings
  // with NUL bytes are given their length so that they are not cut.
  const std::vector<Signature> cases = {
      {"ttf", std::string("\x00\x01\x00\x00", 4), true},
      {"otf", "true", true},
      {"ttf", "typ1", true},
      {"ttf", "OTTO", true},  // not matched against the extension
      {"otf", std::string("\x00\x01\x00\x00", 4) + "tables", true},
      {"ttf", "OTT", false},
      {"ttf", "otto", false},
      {"ttf", "wOFF", false},
      {"ttf", std::string("\x00\x01\x00\x01", 4), false},
      {"ttf", std::string("\x00\x01\x00", 3), false},
  };
  for (const Signature& c : cases) {
    // New folders for each case, so that no case sees the files of an earlier one.
    TempFolder project, picked;
    put(picked / ("f." + c.ext), c.bytes);
    auto result = import_project_font(project.str(), (picked / ("f." + c.ext)).string());
    EXPECT_EQ(result.ok(), c.accepted) << c.ext << " " << c.bytes;
    if (!c.accepted) {
      EXPECT_EQ(result.error(), "The selected file is not a loadable TrueType or OpenType font");
    }
  }
}

TEST(SoundscapeImport, Signatures) {
  // The four bytes between the two tags are the RIFF size field. Their value does not fit this
  // 12-byte file and it is accepted all the same, so the field is not compared with the real size.
  const std::string riff = "RIFF\x24\x01\x02\x03WAVE";
  // Unlike fonts, audio is matched against its extension: "OggS" named mp3 is refused. Without an
  // ID3 tag, an mp3 needs 0xFF and then a byte with its top three bits set: 0xE0 (1110 0000)
  // passes and 0xDF (1101 1111) does not. A wav needs all 12 bytes, so 11 are refused.
  const std::vector<Signature> cases = {
      {"mp3", "ID3", true},
      {"mp3", "\xFF\xFB", true},
      {"mp3", "\xFF\xE0", true},
      {"mp3", "\xFF\xFF\x90", true},
      {"mp3", "\xFF", false},
      {"mp3", "\xFF\xDF", false},
      {"mp3", "ID", false},
      {"mp3", "id3", false},
      {"mp3", "OggS", false},
      {"wav", riff, true},
      {"wav", riff + "fmt ", true},
      {"wav", riff.substr(0, 11), false},
      {"wav", "RIFX\x24\x01\x02\x03WAVE", false},
      {"wav", "RIFF\x24\x01\x02\x03AVI ", false},
      {"wav", "ID3", false},
      {"ogg", "OggS", true},
      {"ogg", "OggS\x00\x02", true},
      {"ogg", "Ogg", false},
      {"ogg", riff, false},
  };
  for (const Signature& c : cases) {
    TempFolder project, picked;
    put(picked / ("s." + c.ext), c.bytes);
    auto result = import_project_soundscape(project.str(), (picked / ("s." + c.ext)).string());
    EXPECT_EQ(result.ok(), c.accepted) << c.ext << " " << c.bytes.size();
    // The size is printed instead of the content, which is partly unprintable.
    if (!c.accepted) {
      EXPECT_EQ(result.error(), "The selected file is not a valid supported audio file");
    }
  }
}

// ---- Through the command table ----------------------------------------------------

CommandReply call(std::string_view name, const nlohmann::json& args) {
  // The arguments go in as JSON text, so these tests also cover the parsing of the arguments and
  // the form of the reply.
  return project::testing::call_command(name, args.dump());
}

// The order means something only because the parameter is ordered_json; the plain json type sorts
// its keys.
std::vector<std::string> keys_of(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

TEST(WorkspaceImportDispatch, TheFontRecordHasItsKeysInOrder) {
  TempFolder project, picked;
  put(picked / "My_Hand-Font.otf", "OTTO-bytes");
  CommandReply reply =
      call("import_project_font",
           {{"root", project.str()}, {"sourcePath", (picked / "My_Hand-Font.otf").string()}});
  ASSERT_TRUE(reply.ok) << reply.value.dump();
  EXPECT_EQ(keys_of(reply.value), (std::vector<std::string>{"relativePath", "originalFilename",
                                                            "displayName", "familyId"}));
  std::smatch id;
  // The match results point into this string, so it must be a named variable that lives as long as
  // they are used.
  const std::string path = reply.value.at("relativePath");
  // The whole path must match. The group catches the 32 hex digits, which the family id below has
  // to repeat.
  ASSERT_TRUE(std::regex_match(path, id, std::regex("assets/fonts/font-([0-9a-f]{32})\\.otf")))
      << path;
  EXPECT_EQ(reply.value.at("familyId"), "ebbet-hand-" + id[1].str());
  // A UUID has its version digit after 8 and 4 digits, which is index 12 once the dashes are gone.
  EXPECT_EQ(id[1].str()[12], '4');  // a version 4 UUID
  EXPECT_EQ(reply.value.at("originalFilename"), "My_Hand-Font.otf");
  EXPECT_EQ(reply.value.at("displayName"), "My Hand Font");
  EXPECT_EQ(get(project / path), "OTTO-bytes");
}

TEST(WorkspaceImportDispatch, TheSoundscapeRecordHasItsKeysInOrder) {
  TempFolder project, picked;
  // "1234" fills the place of the size field. The upper-case extension must come out as ".wav" in
  // the stored path but stay as it is in the original name.
  put(picked / "rain_on-tin.WAV", "RIFF1234WAVE");
  CommandReply reply =
      call("import_project_soundscape",
           {{"root", project.str()}, {"sourcePath", (picked / "rain_on-tin.WAV").string()}});
  ASSERT_TRUE(reply.ok) << reply.value.dump();
  // A soundscape has no family id, and its path goes by another key than the font's.
  EXPECT_EQ(keys_of(reply.value),
            (std::vector<std::string>{"assetPath", "originalFilename", "displayName"}));
  const std::string path = reply.value.at("assetPath");
  EXPECT_TRUE(std::regex_match(path, std::regex("assets/audio/soundscape-[0-9a-f]{32}\\.wav")))
      << path;
  EXPECT_EQ(reply.value.at("originalFilename"), "rain_on-tin.WAV");
  EXPECT_EQ(reply.value.at("displayName"), "rain on tin");
  EXPECT_EQ(get(project / path), "RIFF1234WAVE");
}

TEST(WorkspaceImportDispatch, RefusalsReachThePageAsTheirText) {
  TempFolder project;
  // The path is relative, so it is refused before any file is looked for.
  CommandReply reply =
      call("import_project_soundscape", {{"root", project.str()}, {"sourcePath", "rain.mp3"}});
  EXPECT_FALSE(reply.ok);
  // A refusal is a bare JSON string, not an object with an error field.
  EXPECT_EQ(reply.value, "Selected audio file does not exist or cannot be read");
}

}  // namespace
}  // namespace vw::workspace
