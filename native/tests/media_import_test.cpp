// Image import, replacement and thumbnail rebuilding on real temporary folders: the
// refusals of each command in order, the size limit on sparse files, the stored
// original and its record, thumbnail sizes and pixels, and injected faults.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <regex>

#include "image_fixture.h"
#include "media/image.h"
#include "media/image_format.h"
#include "media/image_import.h"
#include "media/thumbnail.h"
#include "project_fixture.h"
#include "support/fs.h"

namespace vw::media {
namespace {

using namespace std::string_literals;
using project::testing::call_command;
using project::testing::get;
using project::testing::HangGuard;
using project::testing::present;
using project::testing::put;
using project::testing::TempFolder;
using project::testing::tree;
using testing::jpeg_of;
using testing::make_image;
using testing::pattern;
using testing::png_of;
using testing::webp_chunks;
namespace sfs = std::filesystem;

// This is 250 * 1024 * 1024 bytes, so an MB in the message below is 1,048,576 bytes. A file of
// exactly this size is still accepted by the size check; one byte more is refused.
constexpr std::uint64_t kLimit = 262'144'000;
constexpr std::string_view kTooLarge = "Image is larger than the 250 MB safety limit";

// Writes the head, then lets truncate extend the file to the full size; the added bytes read as
// zeros and need no writing here. A failed ASSERT returns from this helper only, so the calling
// test carries on.
void sparse(const sfs::path& file, const std::string& head, std::uint64_t size) {
  put(file, head);
  ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(size)), 0) << file;
}

// Takes the expected hash from the system tool, which makes it independent of the code under test.
// The first 64 characters of its output are the hex digest, and the zeroed 65th byte ends the
// string. The quotes let a name such as "Sea Wall.png" pass through the shell.
std::string sha256sum(const sfs::path& file) {
  std::string command = "sha256sum '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  char digest[65] = {};
  EXPECT_EQ(fread(digest, 1, 64, pipe), 64u);
  pclose(pipe);
  return digest;
}

// The error_code overload turns a missing folder into an empty list instead of an exception, so an
// empty answer does not prove that the folder exists. Every entry is listed, leftover temporary
// files included, and sorted because directory order is unspecified.
std::vector<std::string> files_in(const sfs::path& folder) {
  std::vector<std::string> out;
  std::error_code error;
  for (const auto& entry : sfs::directory_iterator(folder, error))
    out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The test framework builds a new fixture for each test, so both folders start fresh and nothing
// carries over from one test to the next.
class MediaImportTest : public ::testing::Test {
 protected:
  std::string make(const std::string& name, const std::string& bytes) {
    put(picked_ / name, bytes);
    return (picked_ / name).string();
  }
  Result<MediaAsset> import(const std::string& source,
                            const std::vector<ExistingHash>& existing = {}, Fs& fs = real_fs()) {
    return import_project_image(project_.str(), source, existing, fs);
  }
  // On an unexpected success this records a failure and returns an empty string, so error() is not
  // asked of a good result and the caller's comparison with a real message fails too.
  std::string import_error(const std::string& source,
                           const std::vector<ExistingHash>& existing = {}, Fs& fs = real_fs()) {
    auto result = import(source, existing, fs);
    EXPECT_FALSE(result.ok()) << source << " was imported";
    return result.ok() ? std::string() : result.error();
  }
  // ASSERT cannot be used in a function that returns a value, so a failed import is recorded with
  // EXPECT and a default record is handed back. The text after << is evaluated only when the check
  // fails.
  MediaAsset imported(const std::string& source) {
    auto result = import(source);
    EXPECT_TRUE(result.ok()) << result.error();
    return result.ok() ? result.value() : MediaAsset{};
  }
  // Decodes the stored file itself, so callers check what is on disk rather than what the record
  // says. A missing path or file falls back to empty text, which ends as a reported failure and
  // not as an exception.
  DecodedImage thumbnail_of(const MediaAsset& asset) {
    EXPECT_TRUE(asset.thumbnail_path.has_value());
    auto decoded = decode_image(get(project_ / asset.thumbnail_path.value_or("")).value_or(""));
    EXPECT_TRUE(decoded.ok()) << decoded.error();
    return decoded.ok() ? decoded.value() : DecodedImage{};
  }

  // Sources live outside the project, so whatever tree() finds under project_ was put there by a
  // command or explicitly by the test.
  TempFolder project_;
  TempFolder picked_;
};

// ---- Refusals ----------------------------------------------------------------------

// The texts of the two commands that read a picked file, in the order of their checks.
struct PickCommand {
  const char* name;
  // not_found and empty are whole messages; read_failed is a prefix that the system's error text
  // follows.
  std::string not_found, read_failed, empty;
  // Gives both commands one signature, so a single loop can drive them with the same paths and the
  // same file system.
  std::function<Result<MediaAsset>(const std::string& root, const std::string& source, Fs&)> run;
};

// A record with no file behind it: a test that needs its original must write one at relative_path.
// The 20-digit content_hash cannot equal a real SHA-256, which has 64 digits, and the filename is
// built from the id just as an import builds it.
const MediaAsset kHeld = [] {
  MediaAsset a;
  a.id = "img_00000000000000000000000000000001";
  a.kind = "image";
  a.filename = "media-" + a.id + ".png";
  a.original_filename = "old.png";
  a.relative_path = "media/originals/" + a.filename;
  a.mime_type = "image/png";
  a.byte_size = 1;
  a.content_hash = "0123456789abcdef0123";
  a.imported_at = a.updated_at = "2024-01-02T03:04:05.006Z";
  return a;
}();

const std::vector<PickCommand> kPickCommands = {
    {"import", "Selected image does not exist",
     "Could not read image: ", "The selected image is empty",
     [](const std::string& root, const std::string& source, Fs& fs) {
       // The list of known hashes is empty, so a duplicate refusal cannot stand in for the one
       // being tested.
       return import_project_image(root, source, {}, fs);
     }},
    {"replace", "Selected replacement does not exist",
     "Could not read replacement: ", "The selected replacement is empty",
     [](const std::string& root, const std::string& source, Fs& fs) {
       return replace_project_image(root, kHeld, source, fs);
     }},
};

// Runs one table of bad sources through both commands. The path cases share one message, while the
// content cases each reach a later check: emptiness, then format, then decoding.
TEST_F(MediaImportTest, EachCommandRefusesInTheOrderOfItsChecks) {
  // Opening a FIFO without a writer blocks and /dev/zero never ends, so a command that read before
  // checking the kind of file would hang here instead of failing.
  HangGuard guard;
  const sfs::path fifo = picked_ / "pipe.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  sfs::create_directory(picked_ / "folder.png");
  // The target is never created, so the link exists while the file it names does not.
  sfs::create_symlink(picked_ / "missing.png", picked_ / "dangling.png");
  // The PNG signature and IHDR chunk take 8 + 25 = 33 bytes. A cut at 60 therefore leaves a file
  // that is recognised as PNG but stops before its image is complete.
  const std::string damaged = png_of(pattern(8, 8, PixelLayout::kRgb)).substr(0, 60);
  for (const PickCommand& command : kPickCommands) {
    struct Case {
      std::string label, path, error;
    };
    // The s suffix keeps the bytes after the NUL; a plain literal would end there. In "\x89P" the
    // escape stops at P, which is no hex digit, so the file holds the first two bytes of a PNG
    // signature, too few to be recognised. Only the GIF refusal repeats the path.
    const std::vector<Case> cases = {
        {"relative", "picked/a.png", command.not_found},
        {"absent", (picked_ / "absent.png").string(), command.not_found},
        {"a folder", (picked_ / "folder.png").string(), command.not_found},
        {"a FIFO", fifo.string(), command.not_found},
        {"a device", "/dev/zero", command.not_found},
        {"a dangling link", (picked_ / "dangling.png").string(), command.not_found},
        {"embedded NUL", (picked_ / "a.png").string() + "\0x"s, command.not_found},
        {"empty", make("empty.png", ""), command.empty},
        {"text", make("notes.png", "Dear diary"), std::string(kUnsupportedImage)},
        {"2 bytes", make("two.png", "\x89P"), std::string(kUnsupportedImage)},
        {"GIF", make("anim.gif", "GIF89a..."),
         "Unsupported image format: " + (picked_ / "anim.gif").string()},
        {"damaged PNG", make("damaged.png", damaged), "Corrupt image: the file ends too early"},
    };
    for (const Case& c : cases) {
      auto result = command.run(project_.str(), c.path, real_fs());
      ASSERT_FALSE(result.ok()) << command.name << " " << c.label;
      EXPECT_EQ(result.error(), c.error) << command.name << " " << c.label;
    }
    // A valid image, so the next two refusals can come only from the root and from the injected
    // fault.
    const std::string good = make("good.png", png_of(pattern(4, 4, PixelLayout::kRgb)));
    EXPECT_EQ(command.run("relative/root", good, real_fs()).error(),
              "Invalid project folder: choose an existing directory");
    FaultFs faults(real_fs());
    // The file exists and has a size, and only its first read fails. EIO is number 5 on Linux,
    // which is where the "os error 5" of the message comes from.
    faults.fail_nth(FsOp::kRead, 1, EIO);
    EXPECT_EQ(command.run(project_.str(), good, faults).error(),
              command.read_failed + "Input/output error (os error 5)");
  }
  // Checked once after both commands: no refusal may leave anything in the project, not even an
  // empty media folder.
  EXPECT_TRUE(tree(project_.path()).empty());
}

TEST_F(MediaImportTest, TheSizeLimitIsTheFilesOwnSize) {
  // The 8-byte signature alone is enough for a file to be taken as PNG; the zeros that follow it
  // are not valid chunks.
  const std::string png_head = png_of(pattern(4, 4, PixelLayout::kRgb)).substr(0, 8);
  sparse(picked_ / "at-limit.png", png_head, kLimit);
  sparse(picked_ / "over.png", png_head, kLimit + 1);
  // Has no image signature at all, yet must be refused for its size, which shows that the size is
  // checked before the format.
  sparse(picked_ / "over-text.png", "", kLimit + 1);
  for (const PickCommand& command : kPickCommands) {
    // Exactly the limit passes the size check and goes on to be decoded.
    auto at_limit = command.run(project_.str(), (picked_ / "at-limit.png").string(), real_fs());
    ASSERT_FALSE(at_limit.ok());
    EXPECT_TRUE(at_limit.error().starts_with("Corrupt image: ")) << at_limit.error();
    for (const char* name : {"over.png", "over-text.png"}) {
      // No fault is set, so this wrapper only records the calls passing through it.
      FaultFs counting(real_fs());
      EXPECT_EQ(command.run(project_.str(), (picked_ / name).string(), counting).error(),
                kTooLarge);
      // The refusal must come without a single read: an oversized file is never loaded in order to
      // be measured.
      for (FsOp op : counting.calls()) EXPECT_NE(op, FsOp::kRead) << name;
    }
  }
  EXPECT_TRUE(tree(project_.path()).empty());
}

TEST_F(MediaImportTest, ADuplicateIsFoundBeforeDecodingAndWritesNothing) {
  const std::string bytes = png_of(pattern(30, 20, PixelLayout::kRgb));
  const std::string first = make("first.png", bytes);
  // This first import supplies the id and hash that the later calls treat as already held.
  const MediaAsset held = imported(first);
  const auto before = tree(project_.path());
  // The first entry does not match, and the second and third share the hash, so the answer shows
  // which of two matches is reported.
  const std::vector<ExistingHash> existing = {
      {"img_other", "0000"}, {held.id, held.content_hash}, {"img_later", held.content_hash}};
  // The same content under another name is still the same image; the first match wins.
  EXPECT_EQ(import_error(make("copy.png", bytes), existing), "DUPLICATE:" + held.id);
  // Before the decode: a damaged file whose hash is known is a duplicate.
  const std::string damaged = make("damaged.png", bytes.substr(0, 50));
  // Fifty bytes cannot be decoded, so decoding first would have answered "Corrupt image" instead
  // of the duplicate.
  EXPECT_EQ(import_error(damaged, {{"img_damaged", sha256sum(damaged)}}), "DUPLICATE:img_damaged");
  // Must stand before the last import of this test, which succeeds and adds files.
  EXPECT_EQ(tree(project_.path()), before);
  // The hash is compared as exact text: upper-case digits are another hash.
  std::string upper = held.content_hash;
  // Digits stay as they are and only a to f change. The cast to unsigned char is needed because
  // toupper is undefined for negative values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(import(first, {{"img_upper", upper}}).ok());
}

// ---- What an import stores and answers -------------------------------------------

TEST_F(MediaImportTest, TheOriginalIsByteIdenticalAndTheRecordComplete) {
  const std::string bytes = png_of(pattern(120, 48, PixelLayout::kRgba));
  const std::string source = make("Sea Wall.png", bytes);
  const MediaAsset a = imported(source);
  // regex_match must cover the whole string, so extra characters before or after the 32 lower-case
  // hex digits would fail.
  EXPECT_TRUE(std::regex_match(a.id, std::regex("img_[0-9a-f]{32}"))) << a.id;
  EXPECT_EQ(a.schema_version, 1);
  EXPECT_EQ(a.kind, "image");
  EXPECT_EQ(a.filename, "media-" + a.id + ".png");
  EXPECT_EQ(a.original_filename, "Sea Wall.png");
  EXPECT_EQ(a.relative_path, "media/originals/" + a.filename);
  // An empty optional compares unequal to text, so this also proves that a thumbnail was made.
  EXPECT_EQ(a.thumbnail_path, "media/thumbnails/media-" + a.id + ".webp");
  EXPECT_EQ(a.mime_type, "image/png");
  EXPECT_EQ(a.byte_size, bytes.size());
  EXPECT_EQ(a.width, 120u);
  EXPECT_EQ(a.height, 48u);
  EXPECT_EQ(a.aspect_ratio, 120.0 / 48.0);
  EXPECT_EQ(a.content_hash, sha256sum(source));
  EXPECT_TRUE(a.tags.empty());
  // These are optionals, so the check is that none is set; even an empty text would fail it.
  EXPECT_FALSE(a.title || a.caption || a.alt_text || a.credit || a.source_notes);
  EXPECT_TRUE(
      std::regex_match(a.imported_at, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
      << a.imported_at;
  EXPECT_EQ(a.updated_at, a.imported_at);
  EXPECT_EQ(get(project_ / a.relative_path), bytes);
  // Comparing the complete listing also proves that no temporary file was left beside the
  // original.
  EXPECT_EQ(files_in(project_ / "media/originals"), std::vector<std::string>{a.filename});
  EXPECT_EQ(files_in(project_ / "media/thumbnails"),
            std::vector<std::string>{"media-" + a.id + ".webp"});
}

TEST_F(MediaImportTest, TheCommandAnswersTheRecordWithIntegersAndNoNulls) {
  const std::string source = make("a.png", png_of(pattern(10, 5, PixelLayout::kRgb)));
  nlohmann::json args = {
      {"root", project_.str()}, {"sourcePath", source}, {"existing", nlohmann::json::array()}};
  auto reply = call_command("import_project_image", args.dump());
  ASSERT_TRUE(reply.ok) << reply.value.dump();
  // ordered_json keeps the order of insertion, so the reply's key order can be compared below; the
  // plain json type would sort the keys.
  const nlohmann::ordered_json& record = reply.value;
  std::vector<std::string> keys;
  for (const auto& [key, value] : record.items()) {
    keys.push_back(key);
    EXPECT_FALSE(value.is_null()) << key;
  }
  // The unset title, caption, alt text, credit and source notes must be absent altogether, not
  // present as null.
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "schemaVersion", "id", "kind", "filename", "originalFilename", "relativePath",
                      "thumbnailPath", "mimeType", "byteSize", "width", "height", "aspectRatio",
                      "contentHash", "tags", "importedAt", "updatedAt"}));
  // A value written as 10.0 would be a float and fail here, even though it equals 10.
  for (const char* key : {"byteSize", "width", "height", "schemaVersion"})
    EXPECT_TRUE(record[key].is_number_unsigned()) << key;
  // 10 / 5 = 2. The library compares integers and floats by value, so this fixes the number and
  // not how it is stored.
  EXPECT_EQ(record["aspectRatio"], 2.0);
}

// The stored extension and MIME type follow the content, not the picked name: .JPEG becomes .jpg,
// and WebP data named w.png is stored as .webp. Only original_filename keeps the user's spelling.
TEST_F(MediaImportTest, AJpegNamedJpegIsStoredAsJpg) {
  const std::string source = make("Lighthouse.JPEG", jpeg_of(pattern(40, 30, PixelLayout::kRgb)));
  const MediaAsset a = imported(source);
  EXPECT_EQ(a.filename, "media-" + a.id + ".jpg");
  EXPECT_EQ(a.mime_type, "image/jpeg");
  EXPECT_EQ(a.original_filename, "Lighthouse.JPEG");
  const std::string webp = make("w.png", testing::webp_of(pattern(8, 8, PixelLayout::kRgb), true));
  const MediaAsset b = imported(webp);
  EXPECT_EQ(b.filename, "media-" + b.id + ".webp");
  EXPECT_EQ(b.mime_type, "image/webp");
}

// Source width and height, then the width and height expected of the thumbnail.
struct ThumbCase {
  std::uint32_t w, h, tw, th;
};

// The scale is the smaller of 500 / width and 500 / height, and it enlarges as well as shrinks.
// 100x40 grows by 5 to 500x200; 300x200 gives a height of 333.3, stored as 333; 1x1000 would be
// half a pixel wide and is held at 1.
TEST_F(MediaImportTest, ThumbnailsFitTheBoxAsLosslessWebp) {
  // The list's type is deduced from its first element, so only that one has to name ThumbCase.
  for (ThumbCase c : {ThumbCase{100, 40, 500, 200},
                      {1000, 750, 500, 375},
                      {1, 1000, 1, 500},
                      {300, 200, 500, 333},
                      {3, 2, 500, 333}}) {
    const MediaAsset a = imported(make("t.png", png_of(pattern(c.w, c.h, PixelLayout::kRgb))));
    const DecodedImage thumb = thumbnail_of(a);
    EXPECT_EQ(thumb.width, c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(thumb.height, c.th) << c.w << "x" << c.h;
    const std::vector<std::string> chunks = webp_chunks(get(project_ / *a.thumbnail_path).value());
    // VP8L is the chunk of lossless WebP. The lossy one is "VP8 ", whose trailing space is part of
    // its four-character name.
    EXPECT_NE(std::find(chunks.begin(), chunks.end(), "VP8L"), chunks.end());
    EXPECT_EQ(std::find(chunks.begin(), chunks.end(), "VP8 "), chunks.end());
  }
}

TEST_F(MediaImportTest, ThumbnailPixelsReadBackExactly) {
  // One colour, and a transparent corner on an image with alpha.
  const MediaAsset plain = imported(
      make("plain.png", png_of(make_image(64, 40, PixelLayout::kRgb, 8,
                                          [](auto, auto, int c) { return 40u + 70u * c; }))));
  // The source is 40, 110, 180 everywhere. Resizing a single colour must give that colour back, so
  // any difference comes from rounding or lossy coding.
  const DecodedImage p = thumbnail_of(plain);
  EXPECT_EQ(p.layout, PixelLayout::kRgb);
  // Pixels are packed as R, G, B without padding, so i % 3 is the channel. ASSERT stops at the
  // first wrong value instead of reporting hundreds of thousands.
  for (std::size_t i = 0; i < p.pixels.size(); ++i) ASSERT_EQ(p.pixels[i], 40u + 70u * (i % 3));

  const MediaAsset corner = imported(make(
      "corner.png", png_of(make_image(100, 100, PixelLayout::kRgba, 8, [](auto x, auto y, int c) {
        // The transparent quarter still carries colour 9, to show that the colour under zero alpha
        // is kept and not cleared by the encoder.
        if (x < 50 && y < 50) return c == 3 ? 0u : 9u;
        return c == 3 ? 255u : 200u;
      }))));
  const DecodedImage t = thumbnail_of(corner);
  EXPECT_EQ(t.layout, PixelLayout::kRgba);
  // 100 pixels become 500, so the corner's edge moves from 50 to 250. Samples up to 239 lie inside
  // it and those shifted by 260 run from 260 to 499, the last pixel. Both stay at least 10 pixels
  // from the edge, where resizing blends the two colours.
  for (std::uint32_t y : {0u, 100u, 239u}) {
    for (std::uint32_t x : {0u, 120u, 239u}) {
      for (int c = 0; c < 4; ++c) EXPECT_EQ(testing::sample(t, x, y, c), c == 3 ? 0u : 9u);
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(testing::sample(t, x + 260, y + 260, c), c == 3 ? 255u : 200u);
    }
  }
}

TEST_F(MediaImportTest, AThumbnailThatCannotBeWrittenLeavesAWorkingImage) {
  // A regular file under the folder's name makes it impossible to create the folder or anything
  // within it.
  put(project_ / "media/thumbnails", "a file where the folder belongs");
  const MediaAsset a = imported(make("a.png", png_of(pattern(20, 10, PixelLayout::kRgb))));
  // The import still succeeds; the lost thumbnail shows only as an absent path in the record.
  EXPECT_FALSE(a.thumbnail_path.has_value());
  EXPECT_TRUE(present(project_ / a.relative_path));
  // The rebuild reports the same failure.
  EXPECT_EQ(regenerate_project_thumbnail(project_.str(), a).error(),
            "Not a directory (os error 20)");
  // With the obstacle gone, the same record can be rebuilt without importing the image again.
  sfs::remove(project_ / "media/thumbnails");
  auto rebuilt = regenerate_project_thumbnail(project_.str(), a);
  ASSERT_TRUE(rebuilt.ok()) << rebuilt.error();
  EXPECT_EQ(rebuilt.value().thumbnail_path, "media/thumbnails/media-" + a.id + ".webp");
}

// Fails the first write, flush or rename of each command and checks both the message and the disk.
// The message tells the stage: a failed write or flush is a copy or create error, a failed rename
// a finish error.
TEST_F(MediaImportTest, FailedWritesLeaveNoTemporarySibling) {
  const std::string source = make("a.png", png_of(pattern(20, 10, PixelLayout::kRgb)));
  struct Case {
    const char* command;
    FsOp op;
    std::string error;
  };
  const std::string enospc = "No space left on device (os error 28)";
  const std::vector<Case> cases = {
      {"import", FsOp::kWrite, "Could not copy image: " + enospc},
      {"import", FsOp::kFsync, "Could not copy image: " + enospc},
      {"import", FsOp::kRename, "Could not finish image import: " + enospc},
      {"replace", FsOp::kWrite, "Could not copy replacement: " + enospc},
      {"replace", FsOp::kFsync, "Could not copy replacement: " + enospc},
      {"replace", FsOp::kRename, "Could not finish replacement: " + enospc},
      {"regenerate", FsOp::kWrite, "Could not create thumbnail: " + enospc},
      {"regenerate", FsOp::kRename, "Could not finish thumbnail: " + enospc},
  };
  for (const Case& c : cases) {
    TempFolder project;
    // The folders exist, so the only flush before the rename is the copy's own.
    sfs::create_directories(project / "media/originals");
    sfs::create_directories(project / "media/thumbnails");
    // The replacement is also a PNG for the same id, so this file sits at the very name the new
    // one is to take. It must stay untouched until the rename succeeds.
    put(project / kHeld.relative_path, png_of(pattern(8, 8, PixelLayout::kRgb)));
    const auto before = tree(project.path());
    FaultFs faults(real_fs());
    // Only the first call of this kind fails. In an import or a replacement that call belongs to
    // the original, which is stored before its thumbnail.
    faults.fail_nth(c.op, 1, ENOSPC);
    // Made a std::string so that == below compares text and not pointers.
    const std::string command = c.command;
    auto result = command == "import" ? import_project_image(project.str(), source, {}, faults)
                  : command == "replace"
                      ? replace_project_image(project.str(), kHeld, source, faults)
                      : regenerate_project_thumbnail(project.str(), kHeld, faults);
    ASSERT_FALSE(result.ok()) << c.command << " " << fs_op_name(c.op);
    EXPECT_EQ(result.error(), c.error);
    EXPECT_EQ(tree(project.path()), before) << c.command << " " << fs_op_name(c.op);
  }
}

TEST_F(MediaImportTest, AFaultAtEveryStepLeavesTheReplyAndTheDiskAgreeing) {
  const std::string bytes = png_of(pattern(20, 10, PixelLayout::kRgb));
  const std::string source = make("a.png", bytes);
  // Each round repeats the import in a new project with the fault one file-system call later. Were
  // an import to make 12 calls, round 13 would inject nothing and end the loop, so the test
  // follows the code without a fixed count.
  for (std::uint64_t nth = 1;; ++nth) {
    TempFolder project;
    FaultFs faults(real_fs());
    faults.fail_nth(nth, EIO);
    auto result = import_project_image(project.str(), source, {}, faults);
    const std::vector<std::string> originals = files_in(project / "media/originals");
    if (result.ok()) {
      // A success in spite of the fault must still mean one complete original under its recorded
      // name.
      EXPECT_EQ(originals, std::vector<std::string>{result.value().filename}) << nth;
      EXPECT_EQ(get(project / result.value().relative_path), bytes) << nth;
      const std::vector<std::string> thumbs = files_in(project / "media/thumbnails");
      // A thumbnail left out of the record may still have reached its name (its
      // folder's flush failed after the rename); never a temporary sibling.
      const std::string thumb = "media-" + result.value().id + ".webp";
      if (result.value().thumbnail_path) {
        EXPECT_EQ(thumbs, std::vector<std::string>{thumb}) << nth;
      } else {
        EXPECT_LE(thumbs.size(), 1u) << nth;
        if (!thumbs.empty()) EXPECT_EQ(thumbs[0], thumb) << nth;
      }
    } else if (!result.error().starts_with("Image imported, but")) {
      // An error that begins with "Image imported, but" is exempt, since it admits that the
      // original may be in place. After any other error the folder must hold nothing, temporary
      // files included.
      EXPECT_TRUE(originals.empty()) << nth << ": " << result.error();
    }
    EXPECT_EQ(get(source), bytes);
    if (faults.injected() == 0) {
      // Without this check, an import that failed with no fault injected would end the loop
      // unnoticed.
      EXPECT_TRUE(result.ok()) << result.error();
      break;
    }
  }
}

// ---- Replacement -----------------------------------------------------------------

TEST_F(MediaImportTest, AReplacementRenewsTheContentAndKeepsTheUsersKeys) {
  MediaAsset held = imported(make("old.png", png_of(pattern(30, 20, PixelLayout::kRgb))));
  held.title = "Harbour";
  held.caption = "At dusk";
  held.alt_text = "Boats";
  held.credit = "Me";
  held.source_notes = "Sketchbook";
  // The repeated tag shows that the list is carried over as it stands, without removing
  // duplicates.
  held.tags = {"sea", "sea"};
  // An import gives 1, so a replacement that built a new record instead of carrying this one over
  // would be caught.
  held.schema_version = 2;
  held.imported_at = "2020-01-01T00:00:00.000Z";
  // A fixed past time makes the later inequality certain; two real times could fall within the
  // same millisecond.
  held.updated_at = "2020-01-01T00:00:00.000Z";
  // Must be read before the replacement, which writes the new thumbnail to the same path.
  const std::string old_thumb = get(project_ / *held.thumbnail_path).value();
  const std::string jpeg = jpeg_of(pattern(64, 16, PixelLayout::kRgb));
  const std::string source = make("New View.jpeg", jpeg);
  auto replaced = replace_project_image(project_.str(), held, source);
  ASSERT_TRUE(replaced.ok()) << replaced.error();
  const MediaAsset& r = replaced.value();
  // Kept.
  EXPECT_EQ(r.schema_version, 2);
  EXPECT_EQ(r.id, held.id);
  EXPECT_EQ(r.kind, held.kind);
  // tie builds tuples of references, so five fields are compared at once without copying.
  EXPECT_EQ(std::tie(r.title, r.caption, r.alt_text, r.credit, r.source_notes),
            std::tie(held.title, held.caption, held.alt_text, held.credit, held.source_notes));
  EXPECT_EQ(r.tags, held.tags);
  EXPECT_EQ(r.imported_at, held.imported_at);
  // Renewed.
  EXPECT_EQ(r.filename, "media-" + held.id + ".jpg");
  EXPECT_EQ(r.original_filename, "New View.jpeg");
  EXPECT_EQ(r.relative_path, "media/originals/media-" + held.id + ".jpg");
  // The thumbnail's name depends only on the id, so it stays the same although the original goes
  // from .png to .jpg.
  EXPECT_EQ(r.thumbnail_path, held.thumbnail_path);
  EXPECT_EQ(r.mime_type, "image/jpeg");
  EXPECT_EQ(r.byte_size, jpeg.size());
  EXPECT_EQ(r.width, 64u);
  EXPECT_EQ(r.height, 16u);
  EXPECT_EQ(r.aspect_ratio, 4.0);
  EXPECT_EQ(r.content_hash, sha256sum(picked_ / "New View.jpeg"));
  EXPECT_NE(r.updated_at, held.updated_at);
  // On disk: the new original only, the same thumbnail file rewritten.
  EXPECT_EQ(files_in(project_ / "media/originals"), std::vector<std::string>{r.filename});
  EXPECT_EQ(get(project_ / r.relative_path), jpeg);
  EXPECT_NE(get(project_ / *r.thumbnail_path), old_thumb);
  // 64x16 is scaled by 7.8125 to 500x125, while the old 30x20 image would have given a height of
  // 333.
  EXPECT_EQ(thumbnail_of(r).height, 125u);
}

TEST_F(MediaImportTest, AReplacementRemovesOnlyAnotherFileInTheOriginalsFolder) {
  const std::string png = png_of(pattern(8, 8, PixelLayout::kRgb));
  const std::string source = make("new.png", png);
  put(project_ / "project.json", "{\"keep\": true}");
  put(project_ / "manuscript/scene.json", "{}");
  MediaAsset held = kHeld;
  // The replacement is stored as kHeld.filename, so the backslash and "./" spellings can be read
  // as naming the file just written. The others name project files outside the originals folder,
  // and the folder itself.
  for (const std::string& old_path :
       {"project.json"s, "manuscript/scene.json"s, "media\\originals\\" + kHeld.filename,
        "media/./originals/" + kHeld.filename, "media/originals"s}) {
    held.relative_path = old_path;
    auto replaced = replace_project_image(project_.str(), held, source);
    ASSERT_TRUE(replaced.ok()) << old_path << ": " << replaced.error();
    EXPECT_EQ(get(project_ / "project.json"), "{\"keep\": true}");
    EXPECT_EQ(get(project_ / "manuscript/scene.json"), "{}");
    // Fails if an odd spelling of the new file's own path was taken for another file and removed.
    EXPECT_EQ(get(project_ / replaced.value().relative_path), png) << old_path;
  }
  // The old path's own rule ends the command, with the new original already in place.
  held.relative_path = "../outside.png";
  EXPECT_EQ(replace_project_image(project_.str(), held, source).error(),
            "Project file path must be relative and remain inside the project");
  // A link standing for the originals folder is never followed to remove.
  TempFolder elsewhere;
  put(elsewhere / "media-x.png", "keep");
  put(project_ / "other/media-x.png", "keep too");
  held.relative_path = "media/originals/media-x.png";
  // The real folder has to go first, because a link cannot be created under a name that exists.
  sfs::remove_all(project_ / "media/originals");
  // A relative target is resolved from the link's own folder, media, so it leads to the project's
  // "other" folder. The old path therefore reaches other/media-x.png through the link.
  sfs::create_directory_symlink("../other", project_ / "media/originals");
  auto through_link = replace_project_image(project_.str(), held, source);
  ASSERT_TRUE(through_link.ok()) << through_link.error();
  EXPECT_EQ(get(project_ / "other/media-x.png"), "keep too");
}

// Unlike an import, a replacement is given no list of known hashes, so equal content cannot be
// refused. kHeld has no original on disk here, which must not stop the command either.
TEST_F(MediaImportTest, AReplacementByAFileAlreadyHeldSucceeds) {
  const std::string png = png_of(pattern(8, 8, PixelLayout::kRgb));
  const MediaAsset first = imported(make("a.png", png));
  auto replaced = replace_project_image(project_.str(), kHeld, make("b.png", png));
  ASSERT_TRUE(replaced.ok()) << replaced.error();
  EXPECT_EQ(replaced.value().content_hash, first.content_hash);
}

// ---- Thumbnail rebuild -------------------------------------------------------------

TEST_F(MediaImportTest, TheRebuildChangesOnlyTheThumbnailAndTheTime) {
  MediaAsset held = imported(make("a.png", png_of(pattern(50, 50, PixelLayout::kRgb))));
  // The file is removed while the record still holds its path; resetting the path first would lose
  // it.
  sfs::remove(project_ / *held.thumbnail_path);
  held.thumbnail_path.reset();
  held.updated_at = "2020-01-01T00:00:00.000Z";
  auto rebuilt = regenerate_project_thumbnail(project_.str(), held);
  ASSERT_TRUE(rebuilt.ok()) << rebuilt.error();
  MediaAsset expected = held;
  expected.thumbnail_path = "media/thumbnails/media-" + held.id + ".webp";
  // The new time cannot be predicted, so it is copied from the answer; comparing whole records
  // then proves that no other field changed. That the time did move is checked separately.
  expected.updated_at = rebuilt.value().updated_at;
  EXPECT_EQ(rebuilt.value(), expected);
  EXPECT_NE(rebuilt.value().updated_at, held.updated_at);
  EXPECT_EQ(thumbnail_of(rebuilt.value()).width, 500u);
}

// The refusals go from a missing file through unreadable content to a forbidden path, and the
// failed rename comes last because it is the one that gets as far as writing.
TEST_F(MediaImportTest, TheRebuildsRefusals) {
  MediaAsset held = kHeld;
  EXPECT_EQ(regenerate_project_thumbnail(project_.str(), held).error(),
            "Could not read original: No such file or directory (os error 2)");
  put(project_ / held.relative_path, "not an image");
  EXPECT_EQ(regenerate_project_thumbnail(project_.str(), held).error(),
            "Corrupt image: not a PNG, JPEG or WebP image");
  // The cut lies beyond the 33 bytes of signature and header, so the file passes as PNG and fails
  // in decoding. Only the start of the message is fixed.
  put(project_ / held.relative_path, png_of(pattern(8, 8, PixelLayout::kRgb)).substr(0, 70));
  EXPECT_TRUE(
      regenerate_project_thumbnail(project_.str(), held).error().starts_with("Corrupt image: "));
  // On Linux a backslash is an ordinary character in a name, yet the path rule must treat this as
  // leaving the project.
  held.relative_path = "..\\x.png";
  EXPECT_EQ(regenerate_project_thumbnail(project_.str(), held).error(),
            "Project file path must be relative and remain inside the project");
  // Has to precede the rename case, which gets far enough to need the folder.
  EXPECT_FALSE(present(project_ / "media/thumbnails"));
  held.relative_path = "media/originals/" + kHeld.filename;
  put(project_ / held.relative_path, png_of(pattern(8, 8, PixelLayout::kRgb)));
  FaultFs faults(real_fs());
  faults.fail_nth(FsOp::kRename, 1, EIO);
  EXPECT_EQ(regenerate_project_thumbnail(project_.str(), held, faults).error(),
            "Could not finish thumbnail: Input/output error (os error 5)");
  // The thumbnail had been written under a temporary name when its rename failed, and that file
  // must be gone too.
  EXPECT_TRUE(files_in(project_ / "media/thumbnails").empty());
}

}  // namespace
}  // namespace vw::media
