// The three picture imports of the shared single-file pipeline (paper texture, emblem,
// map image) on real temporary folders: every refusal in the order of the checks, the
// size limits on sparse files, the side bounds on generated pictures that compress to
// almost nothing, special files, blocked folders and copies, the result records through
// the command table, and byte-exact copies named by their content's format.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <regex>

#include "atlas/map_images.h"
#include "image_fixture.h"
#include "media/asset_import.h"
#include "media/image_format.h"
#include "project_fixture.h"
#include "support/fs.h"

namespace vw::media {
namespace {

using project::testing::get;
using project::testing::HangGuard;
using project::testing::present;
using project::testing::put;
using project::testing::TempFolder;
using project::testing::tree;
using testing::jpeg_of;
using testing::lying_png;
using testing::pattern;
using testing::png_of;
using testing::webp_of;
namespace sfs = std::filesystem;

// Expected word for word from all three imports, whether the root is relative, absent or a plain
// file, so it stands here and not in Kind.
constexpr std::string_view kInvalidRoot = "Invalid project folder: choose an existing directory";
// Expected when a folder on the way to the copy is a symbolic link that leads out of the project.
// It too is the same text for the three imports.
constexpr std::string_view kOutside =
    "Project file path must be relative and remain inside the project";

// One of the three imports, with what the tests need to know of it.
struct Kind {
  // Becomes the last part of each test's name, so it must be unique among the three and hold only
  // letters, digits or underscores, or GoogleTest rejects the suite.
  std::string name;
  std::string command;
  // Type-erased, so that imports with different record types can be called alike; as_json supplies
  // the conversion. The arguments are the project root, the picked file and the file system to
  // work through.
  std::function<Result<nlohmann::ordered_json>(const std::string&, const std::string&, Fs&)> run;
  std::string folder, prefix;
  // Inclusive, in bytes: a file of exactly this size is imported and one byte more is refused.
  std::uint64_t limit;
  // The upper bound is inclusive as well; TheSideBounds builds its cases from max_side and
  // max_side + 1.
  std::uint32_t min_side, max_side;
  // In the order the record writes them. The key of the file name must stay at index 1, and a list
  // of two keys marks a record without sizes: TheRecordThroughTheCommandTable relies on both.
  std::vector<std::string> keys;
  // A text that ends in a colon and a space is a prefix, to which the import adds the system's or
  // the decoder's reason. The others are compared whole.
  std::string not_found, read_failed, empty, too_large, decode_failed, bad_dimensions,
      folder_failed, copy_failed;
};

// Adapts an import to Kind::run. The caller's lambda is copied into the returned one, so the
// result can outlive this call and be stored in a std::function.
template <class F>
auto as_json(F body) {
  // The return type is spelled out because the two return statements have different types, an
  // error and a JSON value, and both must convert to one Result.
  return [body](const std::string& root, const std::string& source,
                Fs& fs) -> Result<nlohmann::ordered_json> {
    auto result = body(root, source, fs);
    if (!result.ok()) return std::move(result).take_error();
    // This conversion is what serializes the record. The ordered type keeps the keys as they were
    // inserted; plain nlohmann::json would sort them and hide a wrong order.
    nlohmann::ordered_json out = result.value();
    return out;
  };
}

// The values are positional and must follow the order of Kind's fields; two swapped texts would
// still compile. The limit is 100 × 1024 × 1024 = 104,857,600, so the MB of the message are
// counted in powers of two.
const Kind kTexture{
    "Texture",
    "import_paper_texture",
    as_json([](const std::string& r, const std::string& s, Fs& fs) {
      return import_paper_texture(r, s, fs);
    }),
    "assets/paper-textures",
    "paper-",
    104'857'600,
    1,
    16'000,
    {"relativePath", "filename", "width", "height", "byteSize"},
    "Selected texture does not exist or cannot be read",
    "Could not read texture: ",
    "The selected texture is empty",
    "Texture is larger than the 100 MB safety limit",
    "The selected file is not a decodable image: ",
    "Texture dimensions must be between 1 and 16,000 pixels per side",
    "Could not create texture asset folder: ",
    "Could not copy texture into the project: ",
};

// The limit is 25 × 1024 × 1024 = 26,214,400 bytes. This record has no width, height or byteSize,
// which is why shared tests ask contains() before they compare those. The side text names no lower
// bound, yet a side of 0 still fails, in the decoder.
const Kind kEmblem{
    "Emblem",
    "import_project_identity_image",
    as_json([](const std::string& r, const std::string& s, Fs& fs) {
      return import_project_identity_image(r, s, fs);
    }),
    "assets/emblems",
    "emblem-",
    26'214'400,
    0,
    8'000,
    {"relativePath", "originalFilename"},
    "Selected emblem does not exist or cannot be read",
    "Could not read emblem: ",
    "The selected emblem is empty",
    "Emblem is larger than the 25 MB safety limit",
    "The selected emblem is not a decodable image: ",
    "Emblem dimensions must not exceed 8,000 pixels per side",
    "Could not create emblem folder: ",
    "Could not copy emblem into the project: ",
};

// Shares its limits and its decode text with the texture import, but calls the file name
// originalFilename, where the texture record says filename.
const Kind kMap{
    "Map",
    "import_atlas_map",
    as_json([](const std::string& r, const std::string& s, Fs& fs) {
      return atlas::import_atlas_map(r, s, fs);
    }),
    "assets/maps",
    "map-",
    104'857'600,
    1,
    16'000,
    {"relativePath", "originalFilename", "width", "height", "byteSize"},
    "Selected map image does not exist or cannot be read",
    "Could not read map image: ",
    "The selected map image is empty",
    "Map image is larger than the 100 MB safety limit",
    "The selected file is not a decodable image: ",
    "Map dimensions must be between 1 and 16,000 pixels per side",
    "Could not create map asset folder: ",
    "Could not copy map into the project: ",
};

// GoogleTest finds this through the namespace of Kind and uses it to show the parameter of a
// failed test; without it the report would hold the raw bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// PNG stores its integers with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
std::string be32(std::uint32_t v) {
  // The braces choose the constructor that takes a list of characters, so zero bytes count like
  // others and the result is four bytes long for any value.
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A whole, valid PNG of `w` × `h` black pixels at `depth` bits of grey, its rows
// deflated as they are made: a picture of 20000 × 20000 pixels takes a few kilobytes.
std::string flat_png(std::uint32_t w, std::uint32_t h, int depth = 1) {
  // The 13 bytes of IHDR: width, height, depth, then four zeros for colour type grey, the standard
  // compression and filter methods, and no interlacing.
  const std::string ihdr = be32(w) + be32(h) + static_cast<char>(depth) + std::string(4, '\0');
  // Zeroed because deflateInit reads the allocator fields, where null selects zlib's own
  // functions.
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, Z_BEST_COMPRESSION), Z_OK);
  // One filter byte, 0 for no filter, and the pixel bits rounded up to whole bytes. A width of
  // 20000 at 1 bit gives 1 + 2500 = 2501 bytes, and a width of 1 gives 2. The cast does the
  // multiplication in 64 bits.
  const std::string row(1 + (static_cast<std::uint64_t>(w) * depth + 7) / 8, '\0');
  std::string idat;
  char out[64 * 1024];
  // Feeds one piece and empties the output buffer until deflate leaves room in it. A completely
  // full buffer may mean that more output is waiting, so the loop then goes round again.
  auto pump = [&](const std::string& in, int flush) {
    // zlib declares its input pointer as non-const by default but does not write through it, so
    // casting the const away changes nothing in the row.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      deflate(&z, flush);
      idat.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0);
  };
  // No flush between rows, so the equal rows compress together. With a height of 0 no row is fed,
  // and the result is still a well-formed, empty stream.
  for (std::uint32_t y = 0; y < h; ++y) pump(row, Z_NO_FLUSH);
  // Writes out what deflate still holds and the closing checksum; the stream would be cut short
  // without it.
  pump(std::string(), Z_FINISH);
  deflateEnd(&z);
  return std::string("\x89PNG\r\n\x1a\n", 8) + testing::png_chunk("IHDR", ihdr) +
         testing::png_chunk("IDAT", idat) + testing::png_chunk("IEND", "");
}

// A file of `size` bytes that starts with `head`, the rest a hole: big files cost no
// disk.
void sparse(const sfs::path& file, const std::string& head, std::uint64_t size) {
  // The file must exist first, since truncate does not create one. It then extends the file with
  // bytes that read as zero.
  put(file, head);
  // A failed ASSERT leaves only this helper, not the test that called it, so the test would go on
  // with a file of the wrong size. The helper must return void for ASSERT to compile.
  ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(size)), 0) << file;
}

// Names each entry of the import's folder, in no fixed order. A leftover under a temporary name
// counts too, so the tests that expect a certain number also catch partial files there.
std::vector<std::string> imported_files(const TempFolder& project, const Kind& kind) {
  std::vector<std::string> out;
  std::error_code error;
  // With the error code the iterator becomes empty where the folder is absent instead of throwing,
  // so a project without the folder simply has no imported files.
  for (const auto& entry : sfs::directory_iterator(project / kind.folder, error))
    out.push_back(entry.path().filename().string());
  return out;
}

// Each test runs once per import with two new folders. Picked files are kept outside the project,
// so an empty project tree proves that a refused import wrote nothing there.
class PictureImportTest : public ::testing::TestWithParam<Kind> {
 protected:
  const Kind& kind() const { return GetParam(); }
  Result<nlohmann::ordered_json> run(const std::string& source, Fs& fs = real_fs()) {
    return kind().run(project_.str(), source, fs);
  }
  // An unexpected success is recorded as a failure and returned as an empty text, because a
  // successful result has no error to read. A comparison in the caller then fails too.
  std::string error_of(const std::string& source, Fs& fs = real_fs()) {
    auto result = run(source, fs);
    EXPECT_FALSE(result.ok()) << source << " was imported";
    return result.ok() ? std::string() : result.error();
  }
  std::string source(const std::string& name) const { return (picked_ / name).string(); }
  // Returns the full path, so a test can create the file within the argument of run or error_of.
  std::string make(const std::string& name, const std::string& bytes) {
    put(picked_ / name, bytes);
    return source(name);
  }

  TempFolder project_;
  TempFolder picked_;
  const std::string small_png_ = png_of(pattern(3, 2, PixelLayout::kRgb));
};

TEST_P(PictureImportTest, RefusesInTheOrderOfTheChecks) {
  const Kind& k = kind();
  HangGuard guard;
  sfs::create_directory(picked_ / "folder.png");
  // A plain open of a FIFO for reading waits for a writer, and none comes here, so the refusal has
  // to come without such a wait.
  ASSERT_EQ(::mkfifo((picked_ / "pipe.png").c_str(), 0600), 0);
  // IEND takes up the last 12 bytes of a PNG, so cutting 20 also removes 8 bytes of the chunk
  // before it.
  std::string truncated = small_png_.substr(0, small_png_.size() - 20);
  std::string damaged = small_png_;
  // The signature fills bytes 0 to 7 and IHDR bytes 8 to 32, so byte 40 is the last letter of the
  // second chunk's type. XOR with a value other than zero is sure to change it.
  damaged[40] = static_cast<char>(damaged[40] ^ 0x55);
  struct Case {
    std::string label, path, error;
  };
  // Each case would also fail every later check, so its text shows which came first.
  const std::vector<Case> cases = {
      {"relative path", "picked/a.png", k.not_found},
      {"relative path of a picture", "a.png", k.not_found},
      {"absent", source("absent.png"), k.not_found},
      {"a folder", source("folder.png"), k.not_found},
      {"a FIFO", source("pipe.png"), k.not_found},
      {"trailing separator", make("file.png", small_png_) + "/", k.not_found},
      {"embedded NUL", source("file.png") + std::string(1, '\0') + "x", k.not_found},
      {"empty", make("empty.png", ""), k.empty},
      {"a text file", make("notes.png", "Dear diary"), std::string(kUnsupportedImage)},
      {"one byte", make("one.png", "\x89"), std::string(kUnsupportedImage)},
      {"RIFF but not WebP", make("riff.webp", "RIFF\x10\0\0\0WAVEfmt "),
       std::string(kUnsupportedImage)},
      {"truncated PNG", make("truncated.png", truncated),
       k.decode_failed + "the file ends too early"},
      {"PNG signature alone", make("bare.png", small_png_.substr(0, 8)),
       k.decode_failed + "the file ends too early"},
      {"JPEG signature alone", make("bare.jpg", "\xFF\xD8\xFF"), ""},
      {"damaged PNG", make("damaged.png", damaged), ""},
  };
  for (const Case& c : cases) {
    const std::string error = error_of(c.path);
    // An empty expectation means that the decoder's exact words are left open: only the import's
    // own prefix has to be there.
    if (c.error.empty()) {
      EXPECT_TRUE(error.starts_with(k.decode_failed)) << c.label << ": " << error;
    } else {
      EXPECT_EQ(error, c.error) << c.label;
    }
  }
  // Not even the assets folder may exist, so all these checks have to run before the import makes
  // its folders.
  EXPECT_TRUE(tree(project_.path()).empty());
}

TEST_P(PictureImportTest, EveryOtherFormatIsRefusedWithThePickedPath) {
  // Heads that contain a zero byte are given a length. As a plain literal, the first of them would
  // end after MM.
  const std::vector<std::string> signatures = {"GIF89a",
                                               "GIF87a",
                                               std::string("MM\0\x2A", 4),
                                               std::string("II\x2A\0", 4),
                                               "DDS ",
                                               "BM",
                                               std::string("\0\0\1\0", 4),
                                               "#?RADIANCE",
                                               std::string("\0\0\0\x20", 4) + "ftypavif",
                                               "v/1\x01",
                                               "qoif",
                                               "P1",
                                               "P2",
                                               "P3",
                                               "P4",
                                               "P5",
                                               "P6",
                                               "P7",
                                               "farbfeld"};
  // Gives each head its own file name, so the path expected in the message differs from case to
  // case.
  int n = 0;
  for (const std::string& head : signatures) {
    // The name says PNG; the content decides.
    const std::string path = make("other-" + std::to_string(n++) + ".png", head + "rest of it");
    EXPECT_EQ(error_of(path), "Unsupported image format: " + path) << head;
  }
  EXPECT_TRUE(tree(project_.path()).empty());
}

TEST_P(PictureImportTest, ReadFailuresComeBeforeTheContentChecks) {
  const Kind& k = kind();
  // Left alone, the first content would be refused as empty, the second as unsupported, and the
  // third would be imported. With the fault, all three must give the read error.
  for (FsOp op : {FsOp::kOpen, FsOp::kRead}) {
    for (const std::string& bytes : {std::string(), std::string("nope"), small_png_}) {
      // A new wrapper for each case starts the count again, so 1 means the first open or read of
      // this import.
      FaultFs faults(real_fs());
      faults.fail_nth(op, 1, EIO);
      // For the empty file this also demands that a read is attempted: if a size of 0 were refused
      // first, k.empty would come back.
      EXPECT_EQ(error_of(make("unreadable.png", bytes), faults),
                k.read_failed + "Input/output error (os error 5)")
          << fs_op_name(op) << " " << bytes.size();
    }
  }
  EXPECT_TRUE(tree(project_.path()).empty());
}

TEST_P(PictureImportTest, TheLimitPassesExactlyAndRefusesOneByteMore) {
  const Kind& k = kind();
  // Bytes after the picture's end are no part of it: the decoder stops at its end.
  sparse(picked_ / "at-limit.png", small_png_, k.limit);
  // For the emblem this is 26,214,401 bytes against a limit of 26,214,400.
  sparse(picked_ / "over.png", small_png_, k.limit + 1);
  sparse(picked_ / "over-text.png", "not a picture", k.limit + 1);

  auto at_limit = run(source("at-limit.png"));
  ASSERT_TRUE(at_limit.ok()) << at_limit.error();
  // An ASSERT, because the next line takes element 0 of the list.
  ASSERT_EQ(imported_files(project_, k).size(), 1u);
  EXPECT_EQ(sfs::file_size(project_ / k.folder / imported_files(project_, k)[0]), k.limit);
  if (at_limit.value().contains("byteSize")) {
    EXPECT_EQ(at_limit.value()["byteSize"], k.limit);
  }
  EXPECT_EQ(error_of(source("over.png")), k.too_large);
  // The size is judged before the content.
  EXPECT_EQ(error_of(source("over-text.png")), k.too_large);
  // Still the one copy from the accepted file; neither refusal added another.
  EXPECT_EQ(imported_files(project_, k).size(), 1u);
}

TEST_P(PictureImportTest, AHugeFileIsRefusedWithoutReadingIt) {
  const Kind& k = kind();
  // 3 GiB is 3,221,225,472 bytes, above every limit and above what a signed 32-bit number holds.
  // The suffix makes the shift itself run in 64 bits.
  sparse(picked_ / "huge.png", small_png_, 3ull << 30);
  // No fault is set, so the wrapper serves here only to record the calls that pass through it.
  FaultFs counting(real_fs());
  EXPECT_EQ(error_of(source("huge.png"), counting), k.too_large);
  for (FsOp op : counting.calls()) EXPECT_NE(op, FsOp::kRead);
}

TEST_P(PictureImportTest, SpecialFilesAreRefusedWithoutWaiting) {
  const Kind& k = kind();
  HangGuard guard;
  const sfs::path fifo = picked_ / "pipe.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // /dev/zero never reaches an end, so an import that read it to the end would not return.
  sfs::create_symlink("/dev/zero", picked_ / "zero.png");
  sfs::create_symlink(picked_ / "missing", picked_ / "dangling.png");
  // The link is followed to a FIFO, so the kind of file has to be judged on the target and not on
  // the link.
  sfs::create_symlink(fifo, picked_ / "to-pipe.png");
  for (const std::string& path : {fifo.string(), source("zero.png"), source("dangling.png"),
                                  source("to-pipe.png"), std::string("/dev/zero")}) {
    // Linux reports a size of 0 for a FIFO and for /dev/zero, so a check for empty files placed
    // before the check of the file's kind would answer k.empty here.
    EXPECT_EQ(error_of(path), k.not_found) << path;
  }
  EXPECT_TRUE(tree(project_.path()).empty());
}

// Sides of 0 cannot decode; 1 and the upper bound pass; one more is refused. The
// pictures are whole and tiny on disk, so only the rule decides.
TEST_P(PictureImportTest, TheSideBounds) {
  const Kind& k = kind();
  const std::uint32_t max = k.max_side;
  struct Case {
    std::uint32_t w, h;
    bool passes;
  };
  // The last case is still refused for its sides and not for memory: at one byte per pixel 16,001
  // × 16,001 needs 256,032,001 bytes, below the decoder's limit of 536,870,912.
  const std::vector<Case> cases = {
      {0, 1, false},  {1, 0, false},       {1, 1, true},        {max, 1, true},
      {1, max, true}, {max + 1, 1, false}, {1, max + 1, false}, {max + 1, max + 1, false},
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.w) + " x " + std::to_string(c.h);
    auto result = run(make("side.png", flat_png(c.w, c.h)));
    if (c.passes) {
      ASSERT_TRUE(result.ok()) << label << ": " << result.error();
      // The emblem record carries no sizes, so for it success alone is checked.
      if (result.value().contains("width")) {
        EXPECT_EQ(result.value()["width"], c.w) << label;
        EXPECT_EQ(result.value()["height"], c.h) << label;
      }
    } else if (c.w == 0 || c.h == 0) {
      ASSERT_FALSE(result.ok()) << label;
      EXPECT_TRUE(result.error().starts_with(k.decode_failed)) << label << ": " << result.error();
    } else {
      ASSERT_FALSE(result.ok()) << label;
      EXPECT_EQ(result.error(), k.bad_dimensions) << label;
    }
  }
  // One copy for each of the three passing cases: 1 x 1, max x 1 and 1 x max.
  EXPECT_EQ(imported_files(project_, k).size(), 3u);
}

// A picture too large for the decode limit is refused by the decoder's reason; one
// inside the limit but past the sides is refused from its header, before its pixels
// exist: with its pixel data cut away it still gets the side text, not a decode one.
TEST_P(PictureImportTest, HugeHeadersAreRefusedBeforeThePixelsAreMade) {
  const Kind& k = kind();
  // 20,000 × 20,000 × 3 bytes are 1,200,000,000. The sides are too long as well, so this text also
  // shows that the memory limit is applied before the side rule.
  EXPECT_EQ(error_of(make("rgb.png", lying_png(20'000, 20'000))),
            k.decode_failed +
                "the decoded image of 20000 x 20000 pixels needs 1200000000 bytes, more than "
                "the limit of 536870912");
  const std::string grey = flat_png(20'000, 20'000);
  // Before compression the rows come to 20,000 × 2501 = 50,020,000 bytes. A small file keeps the
  // cost of reading it out of the peak measured below.
  EXPECT_LT(grey.size(), 200'000u);
  const std::string grey_path = make("grey.png", grey);
  // Its 400,000,000 decoded bytes fit the limit; the peak shows they were never made.
  std::ofstream("/proc/self/clear_refs") << "5";
  // Writing 5 to clear_refs sets the kernel's peak back to the present size. The temporary stream
  // closes at the end of its statement, so the reset is done before this reading.
  const std::uint64_t before = testing::peak_resident();
  EXPECT_EQ(error_of(grey_path), k.bad_dimensions);
  const std::uint64_t after = testing::peak_resident();
  // If no figure could be read, both would be 0 and the comparison below would pass without
  // proving anything.
  ASSERT_GT(before, 0u);
  EXPECT_LT(after - before, 32u << 20) << "the import's peak grew by " << (after - before);
  // Keeps the 8 bytes of the signature and the 25 of IHDR (length 4, type 4, data 13, checksum 4).
  // The new IDAT holds just the two-byte zlib header, so a decoder that went on to the pixels
  // would run out of data.
  const std::string headless = grey.substr(0, 8 + 25) + testing::png_chunk("IDAT", "\x78\xda") +
                               testing::png_chunk("IEND", "");
  EXPECT_EQ(error_of(make("cut.png", headless)), k.bad_dimensions);
  EXPECT_TRUE(tree(project_.path()).empty());
}

TEST_P(PictureImportTest, TheExtensionComesFromTheContent) {
  const Kind& k = kind();
  struct Case {
    std::string name, bytes, extension;
  };
  // The names disagree with the contents or have no extension at all, and even the matching
  // photo.jpeg must become jpg.
  const std::vector<Case> cases = {
      {"photo.jpeg", jpeg_of(pattern(5, 4, PixelLayout::kRgb)), "jpg"},
      {"picture.webp", png_of(pattern(5, 4, PixelLayout::kRgba)), "png"},
      {"noext", webp_of(pattern(5, 4, PixelLayout::kRgb), /*lossless=*/true), "webp"},
      {"LOUD.PNG", webp_of(pattern(5, 4, PixelLayout::kRgba), /*lossless=*/false), "webp"},
  };
  for (const Case& c : cases) {
    auto result = run(make(c.name, c.bytes));
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
    const std::string path = result.value().at("relativePath");
    // The 32 digits are lowercase hex without hyphens. Folder and prefix can go into the pattern
    // as they are, since they hold no character with a special meaning there.
    EXPECT_TRUE(std::regex_match(
        path, std::regex(k.folder + "/" + k.prefix + "[0-9a-f]{32}\\." + c.extension)))
        << c.name << ": " << path;
    // The picture is decoded for the checks, but the file itself must be copied, not encoded
    // again.
    EXPECT_EQ(get(project_ / path), c.bytes) << c.name;
    // The texture record says filename where the other two say originalFilename.
    const auto name = result.value().contains("filename") ? result.value()["filename"]
                                                          : result.value()["originalFilename"];
    EXPECT_EQ(name, c.name);
  }
}

TEST_P(PictureImportTest, CopiesAreByteExactNewFilesEachTime) {
  const Kind& k = kind();
  const std::string bytes = png_of(pattern(300, 200, PixelLayout::kRgb));
  const std::string picked = make("Old Harbour.png", bytes);
  auto first = run(picked);
  auto second = run(picked);
  ASSERT_TRUE(first.ok() && second.ok());
  // Importing the same file twice must give two names: an earlier copy is neither reused nor
  // overwritten.
  EXPECT_NE(first.value()["relativePath"], second.value()["relativePath"]);
  const std::vector<std::string> files = imported_files(project_, k);
  ASSERT_EQ(files.size(), 2u);
  for (const std::string& name : files) EXPECT_EQ(get(project_ / k.folder / name), bytes) << name;
  EXPECT_EQ(get(picked), bytes);
}

TEST_P(PictureImportTest, TheProjectPathRulesPassUnchangedAndNothingIsMade) {
  const Kind& k = kind();
  const std::string good = make("good.png", small_png_);
  const std::string bad = make("bad.png", "nope");
  // The content is judged before the project folder is looked at.
  EXPECT_EQ(k.run("relative/root", bad, real_fs()).error(), kUnsupportedImage);
  // The same root as above with a valid picture: now that the content passes, the root is what
  // gets refused.
  EXPECT_EQ(k.run("relative/root", good, real_fs()).error(), kInvalidRoot);
  EXPECT_EQ(k.run((project_ / "absent").string(), good, real_fs()).error(), kInvalidRoot);
  put(project_ / "file", "x");
  EXPECT_EQ(k.run((project_ / "file").string(), good, real_fs()).error(), kInvalidRoot);

  // No write lands through a link out of the project, at either level of the folder.
  TempFolder elsewhere;
  sfs::create_symlink(elsewhere.path(), project_ / "assets");
  EXPECT_EQ(error_of(good), kOutside);
  // Removes the link itself and leaves the folder it points to.
  sfs::remove(project_ / "assets");
  sfs::create_directory(project_ / "assets");
  // This time assets is a real folder and the link sits one level lower, so checking the first
  // level alone would let the copy out.
  sfs::create_symlink(elsewhere.path(), project_ / k.folder);
  EXPECT_EQ(error_of(good), kOutside);
  // Making a folder through either link would leave a trace here, so this covers more than the
  // copied file.
  EXPECT_TRUE(tree(elsewhere.path()).empty());
}

TEST_P(PictureImportTest, AFolderThatCannotBeMadeIsReported) {
  const Kind& k = kind();
  const std::string good = make("good.png", small_png_);
  // The file blocks the upper level, so the import's own folder cannot be made beneath it.
  put(project_ / "assets", "a file where the folder belongs");
  EXPECT_EQ(error_of(good), k.folder_failed + "Not a directory (os error 20)");
  sfs::remove(project_ / "assets");
  sfs::create_directory(project_ / "assets");
  // Here the file has the name of the last folder. The import must still say that it is not a
  // directory, although a bare mkdir on an existing name reports that the file exists.
  put(project_ / k.folder, "a file where the folder belongs");
  EXPECT_EQ(error_of(good), k.folder_failed + "Not a directory (os error 20)");
  sfs::remove_all(project_ / "assets");

  FaultFs faults(real_fs());
  // The first mkdir makes assets and the second the import's own folder, so the fault falls
  // between the two levels.
  faults.fail_nth(FsOp::kMkdir, 2, ENOSPC);
  EXPECT_EQ(error_of(good, faults), k.folder_failed + "No space left on device (os error 28)");
  // The upper folder stays after the failure; it is not rolled back.
  EXPECT_TRUE(present(project_ / "assets"));
  EXPECT_FALSE(present(project_ / k.folder));
}

TEST_P(PictureImportTest, ABlockedCopyLeavesNoPartialFile) {
  const Kind& k = kind();
  const std::string picked = make("good.png", png_of(pattern(400, 300, PixelLayout::kRgb)));
  struct Case {
    FsOp op;
    std::uint64_t nth;
    int error;
  };
  // The write itself, and each of the two flushes (the copy, then its folder) once the
  // folders of the first import exist.
  ASSERT_TRUE(run(picked).ok());
  for (const Case& c : std::vector<Case>{{FsOp::kWrite, 1, ENOSPC},
                                         {FsOp::kWrite, 1, EIO},
                                         {FsOp::kFsync, 1, EIO},
                                         {FsOp::kFsync, 2, EIO}}) {
    // A new wrapper per case, so that the numbers count from the start of this import.
    FaultFs faults(real_fs());
    faults.fail_nth(c.op, c.nth, c.error);
    EXPECT_EQ(error_of(picked, faults), k.copy_failed + system_error_text(c.error))
        << fs_op_name(c.op) << " " << c.nth;
    // The one file is that of the first import. In the last case the copy is already written and
    // flushed when its folder's flush fails, so it has to be taken away again.
    EXPECT_EQ(imported_files(project_, k).size(), 1u) << fs_op_name(c.op) << " " << c.nth;
  }
}

TEST_P(PictureImportTest, AFaultAtEveryStepLeavesTheReplyAndTheDiskAgreeing) {
  const Kind& k = kind();
  const std::string bytes = small_png_;
  const std::string picked = make("good.png", bytes);
  bool copy_failure_seen = false;
  // Moves the fault one call further on each turn. The loop has no fixed end: it stops at the
  // first run that makes fewer than nth calls.
  for (std::uint64_t nth = 1;; ++nth) {
    // A new project each time, so that making the folders is among the steps that can fail on
    // every turn.
    TempFolder project;
    FaultFs faults(real_fs());
    // No operation is named, so calls of every kind are counted together.
    faults.fail_nth(nth, EIO);
    auto result = k.run(project.str(), picked, faults);
    const std::vector<std::string> files = imported_files(project, k);
    // An import may succeed in spite of a fault, but then the file must be whole and the record
    // must name it.
    if (result.ok()) {
      ASSERT_EQ(files.size(), 1u) << "fault " << nth;
      EXPECT_EQ(get(project / k.folder / files[0]), bytes);
      EXPECT_EQ(result.value()["relativePath"], k.folder + "/" + files[0]);
    } else {
      EXPECT_TRUE(files.empty()) << "fault " << nth << ": " << result.error();
      copy_failure_seen |= result.error().starts_with(k.copy_failed);
    }
    EXPECT_EQ(get(picked), bytes);
    // The fault was never reached, so this was an undisturbed run and must succeed.
    if (faults.injected() == 0) {
      EXPECT_TRUE(result.ok()) << result.error();
      // An import that bypassed the given file system would end the loop on its first turn; the
      // bound catches that.
      EXPECT_GT(nth, 5u);
      break;
    }
  }
  // Proves that the sweep reached the copying and did not stop at failures before it.
  EXPECT_TRUE(copy_failure_seen);
}

// Hands the arguments over as JSON text, so the test also covers how they are read by name.
CommandReply call(std::string_view name, const nlohmann::json& args) {
  return project::testing::call_command(name, args.dump());
}

// Keeps the order of the object, so comparing the lists also checks the order in which the record
// is written.
std::vector<std::string> keys_of(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

TEST_P(PictureImportTest, TheRecordThroughTheCommandTable) {
  const Kind& k = kind();
  const std::string bytes = jpeg_of(pattern(7, 3, PixelLayout::kRgb));
  const std::string picked = make("Chart_of-the Isles.jpeg", bytes);
  CommandReply reply = call(k.command, {{"root", project_.str()}, {"sourcePath", picked}});
  ASSERT_TRUE(reply.ok) << reply.value.dump();
  EXPECT_EQ(keys_of(reply.value), k.keys);
  std::smatch id;
  const std::string path = reply.value.at("relativePath");
  ASSERT_TRUE(
      std::regex_match(path, id, std::regex(k.folder + "/" + k.prefix + "([0-9a-f]{32})\\.jpg")))
      << path;
  // In the hyphenated form the version digit opens the third group, after 8 + 4 digits; without
  // hyphens that is index 12.
  EXPECT_EQ(id[1].str()[12], '4');  // a version 4 UUID
  EXPECT_EQ(get(project_ / path), bytes);
  // Integers cross as JSON integers.
  const nlohmann::ordered_json expected_rest =
      k.keys.size() == 2 ? nlohmann::ordered_json{{"originalFilename", "Chart_of-the Isles.jpeg"}}
                         : nlohmann::ordered_json{{k.keys[1], "Chart_of-the Isles.jpeg"},
                                                  {"width", 7},
                                                  {"height", 3},
                                                  {"byteSize", bytes.size()}};
  nlohmann::ordered_json rest = reply.value;
  // The path holds a random id and was checked above; without it the rest can be compared whole.
  rest.erase("relativePath");
  // Comparing the text also covers key order and number form: a width of 7.0 or "7" would differ
  // from 7.
  EXPECT_EQ(rest.dump(), expected_rest.dump());
  for (const auto& item : rest.items()) {
    if (item.key() != k.keys[1]) {
      EXPECT_TRUE(item.value().is_number_unsigned()) << item.key();
    }
  }

  CommandReply refused = call(k.command, {{"root", project_.str()}, {"sourcePath", "map.png"}});
  EXPECT_FALSE(refused.ok);
  // A refusal carries its message as a plain JSON string, not as an object.
  EXPECT_EQ(refused.value, k.not_found);
}

// The last argument names the variants by import, as in
// Imports/PictureImportTest.TheSideBounds/Map, where GoogleTest would otherwise number them.
INSTANTIATE_TEST_SUITE_P(Imports, PictureImportTest, ::testing::Values(kTexture, kEmblem, kMap),
                         [](const auto& info) { return info.param.name; });

// Every prefix of a small picture of each format goes through the whole pipeline: a cut
// file is refused with a format or decode text and leaves nothing behind.
TEST(PictureImportSweep, CutFilesGetTheirTextsAndLeaveNothing) {
  TempFolder project, picked;
  const std::vector<std::string> files = {
      png_of(pattern(6, 5, PixelLayout::kRgba)),
      jpeg_of(pattern(9, 7, PixelLayout::kRgb)),
      webp_of(pattern(6, 5, PixelLayout::kRgba), /*lossless=*/true),
  };
  const std::string path = (picked / "cut.png").string();
  for (const std::string& file : files) {
    // Starts at 1 because a file of 0 bytes gets the text for empty files, which is neither of the
    // two accepted below.
    for (std::size_t n = 1; n < file.size(); ++n) {
      put(path, file.substr(0, n));
      auto result = atlas::import_atlas_map(project.str(), path);
      ASSERT_FALSE(result.ok()) << n;
      // A PNG cut to 1 to 7 bytes lacks its full signature and gets the first text; from 8 bytes
      // on the decoder gives its reason.
      EXPECT_TRUE(result.error() == kUnsupportedImage ||
                  result.error().starts_with("The selected file is not a decodable image: "))
          << n << ": " << result.error();
    }
  }
  EXPECT_TRUE(tree(project.path()).empty());
}

// The spec's own corner: an emblem may be as large as 8000 pixels on both sides.
TEST(EmblemImport, TakesTheLargestSquare) {
  TempFolder project, picked;
  put(picked / "crest.png", flat_png(8'000, 8'000));
  auto result = import_project_identity_image(project.str(), (picked / "crest.png").string());
  ASSERT_TRUE(result.ok()) << result.error();
  // One side over the bound is enough, however small the other.
  put(picked / "wide.png", flat_png(8'001, 10));
  EXPECT_EQ(import_project_identity_image(project.str(), (picked / "wide.png").string()).error(),
            "Emblem dimensions must not exceed 8,000 pixels per side");
}

}  // namespace
}  // namespace vw::media
