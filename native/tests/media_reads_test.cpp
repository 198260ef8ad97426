// The media reads, deletion and inspection on real temporary folders: base64 of the
// bytes, PNG conversion in each image's own layout, removals kept to the media
// folders, and the inspection's three lists in order.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "image_fixture.h"
#include "media/image.h"
#include "media/maintenance.h"
#include "media/media_reads.h"
#include "project_fixture.h"
#include "support/base64.h"
#include "support/clock.h"
#include "support/fs.h"

namespace vw::media {
namespace {

using namespace std::string_literals;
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
using testing::webp_of;
namespace sfs = std::filesystem;

// Expected wherever a path is absolute, starts with a drive, climbs out with ".." or leads out
// through a link. Reads, deletion and inspection give the same words, without naming the path.
constexpr std::string_view kOutside =
    "Project file path must be relative and remain inside the project";

// A failed decode is recorded with its message but does not stop the test. The empty string
// returned then fails the caller's own check too, without reading the value of a failed result.
std::string unbase64(const std::string& text) {
  auto bytes = base64_decode(text, text.size());
  EXPECT_TRUE(bytes.ok()) << bytes.error();
  return bytes.ok() ? bytes.value() : std::string();
}

// Sets only the id, the kind and the paths; the other fields keep their defaults. Without a third
// argument the asset names no thumbnail, which deletion and inspection treat differently from a
// named one that is absent.
MediaAsset asset_at(std::string id, std::string relative, std::optional<std::string> thumb = {}) {
  MediaAsset a;
  a.id = std::move(id);
  a.kind = "image";
  a.relative_path = std::move(relative);
  a.thumbnail_path = std::move(thumb);
  return a;
}

// ---- Reads -----------------------------------------------------------------------

TEST(ReadProjectBinary, BytesAsBase64AndItsRefusals) {
  HangGuard guard;
  TempFolder project;
  std::string bytes;
  // 7 has no factor in common with 256, so the low byte passes through all 256 values, zero and
  // those above 127 included. 1000 bytes are 333 groups of three and one left over, so a short
  // last base64 group is covered as well.
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7);
  put(project / "assets/audio/rain.mp3", bytes);
  // The request mixes both separators while the file was stored with forward slashes, so a
  // backslash has to be read as a folder separator.
  auto read = read_project_binary(project.str(), "assets\\audio/rain.mp3");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(unbase64(read.value()), bytes);
  // An empty file is a success with empty text, not an error.
  put(project / "empty.bin", "");
  EXPECT_EQ(read_project_binary(project.str(), "empty.bin").value(), "");

  // A plain blocking open of a pipe waits until a writer appears, and none does here. The refusal
  // expected below therefore has to come without such a wait.
  ASSERT_EQ(::mkfifo((project / "pipe").c_str(), 0600), 0);
  sfs::create_directory(project / "folder");
  struct Case {
    std::string path, error;
  };
  // Read failures name the path as it was given, followed by the system's text and number where a
  // system call failed. The last two paths break the path rule and get its bare text instead.
  for (const Case& c : {
           Case{"absent.bin",
                "Could not read project asset absent.bin: No such file or "
                "directory (os error 2)"},
           Case{"pipe", "Could not read project asset pipe: not a regular file"},
           Case{"folder", "Could not read project asset folder: Is a directory (os error 21)"},
           Case{"../x", std::string(kOutside)},
           Case{"/etc/passwd", std::string(kOutside)},
       }) {
    EXPECT_EQ(read_project_binary(project.str(), c.path).error(), c.error) << c.path;
  }
  TempFolder elsewhere;
  put(elsewhere / "secret", "s");
  // The name "link" is a harmless relative path; only its target lies outside. The refusal shows
  // that links are resolved before the path is judged, so the contents of "secret" are not
  // returned.
  sfs::create_symlink(elsewhere / "secret", project / "link");
  EXPECT_EQ(read_project_binary(project.str(), "link").error(), kOutside);
}

struct PngReadCase {
  const char* label;
  std::string file;
  PixelLayout layout;
  int depth;
};

TEST(ReadProjectImagePng, EachImageKeepsItsOwnLayout) {
  TempFolder project;
  // The largest sample is 8 * 20 = 160, which fits in 8 bits.
  const DecodedImage grey =
      make_image(9, 4, PixelLayout::kGrey, 8, [](auto x, auto, int) { return x * 20u; });
  // The largest sample is 4 * 10000 + 2 * 7 + 2 = 40016, inside the 16-bit range. The small terms
  // for row and channel sit in the low byte, so a conversion that cut samples to 8 bits would
  // change the pixels.
  const DecodedImage rgb16 = make_image(
      5, 3, PixelLayout::kRgb, 16, [](auto x, auto y, int c) { return x * 10000u + y * 7u + c; });
  // Alpha runs from 1 to 1 + 5 * 40 = 201 and is never 0. WebP encoders may change the colour
  // under fully transparent pixels, which would break the exact comparison at the end of this
  // test.
  const DecodedImage rgba = make_image(6, 6, PixelLayout::kRgba, 8, [](auto x, auto y, int c) {
    return c == 3 ? 1u + x * 40u : y * 30u + c;
  });
  const std::vector<PngReadCase> cases = {
      {"grey 8-bit PNG", png_of(grey), PixelLayout::kGrey, 8},
      {"RGB 16-bit PNG", png_of(rgb16), PixelLayout::kRgb, 16},
      {"grey JPEG", jpeg_of(pattern(8, 8, PixelLayout::kGrey)), PixelLayout::kGrey, 8},
      {"colour JPEG", jpeg_of(pattern(8, 8, PixelLayout::kRgb)), PixelLayout::kRgb, 8},
      {"WebP with alpha", webp_of(rgba, true), PixelLayout::kRgba, 8},
  };
  for (const PngReadCase& c : cases) {
    // Each case overwrites the same file, and its name has no extension, so the format can be told
    // only from the contents.
    put(project / "media/originals/image", c.file);
    auto read = read_project_image_png(project.str(), "media/originals/image");
    ASSERT_TRUE(read.ok()) << c.label << ": " << read.error();
    const std::string png = unbase64(read.value());
    ASSERT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n"s)) << c.label;
    auto back = decode_png(png);
    ASSERT_TRUE(back.ok()) << c.label << ": " << back.error();
    // JPEG loses detail, so the reference is a direct decode of the same file and not the source
    // pattern. What remains to compare is whether writing and reading the PNG kept those pixels.
    auto direct = decode_image(c.file);
    EXPECT_EQ(back.value().layout, c.layout) << c.label;
    EXPECT_EQ(back.value().bit_depth, c.depth) << c.label;
    EXPECT_EQ(back.value().pixels, direct.value().pixels) << c.label;
  }
  // The WebP file of the last case is still in place. Comparing it with the source pixels catches
  // an error in the WebP decoder, which would alter both sides of the comparison in the loop
  // alike.
  EXPECT_EQ(
      decode_png(unbase64(read_project_image_png(project.str(), "media/originals/image").value()))
          .value()
          .pixels,
      rgba.pixels);
}

TEST(ReadProjectImagePng, Refusals) {
  TempFolder project;
  put(project / "notes.txt", "words");
  // A PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep a whole header and
  // stop 7 bytes into the next chunk. The file is recognised as a PNG and fails only for its
  // length.
  put(project / "cut.png", png_of(pattern(8, 8, PixelLayout::kRgb)).substr(0, 40));
  put(project / "huge.png", testing::lying_png(20000, 20000));
  EXPECT_EQ(read_project_image_png(project.str(), "notes.txt").error(),
            "Could not decode project image notes.txt: not a PNG, JPEG or WebP image");
  EXPECT_EQ(read_project_image_png(project.str(), "cut.png").error(),
            "Could not decode project image cut.png: the file ends too early");
  // Three bytes for each pixel give 20000 * 20000 * 3 = 1200000000, against a limit of 512 * 1024
  // * 1024 = 536870912. The message holds both numbers, so a change of the limit has to be
  // repeated here.
  EXPECT_EQ(read_project_image_png(project.str(), "huge.png").error(),
            "Could not decode project image huge.png: the decoded image of 20000 x 20000 pixels "
            "needs 1200000000 bytes, more than the limit of 536870912");
  // A file that cannot be opened is reported as "read", while the unusable contents above are
  // reported as "decode".
  EXPECT_EQ(read_project_image_png(project.str(), "gone.png").error(),
            "Could not read project image gone.png: No such file or directory (os error 2)");
  // On a POSIX system this could be an ordinary file name, yet the drive prefix is refused by the
  // path rule before the file is looked for.
  EXPECT_EQ(read_project_image_png(project.str(), "C:\\x.png").error(), kOutside);
}

// ---- Deletion --------------------------------------------------------------------

TEST(DeleteProjectMedia, RemovesTheOriginalThenTheThumbnail) {
  TempFolder project;
  put(project / "media/originals/media-a.png", "o");
  put(project / "media/thumbnails/media-a.webp", "t");
  put(project / "media/thumbnails/media-b.webp", "t");
  put(project / "media/originals/media-b.png", "o");
  // The same record is used three times: with both files present, with both gone, and against a
  // project that has no media folder.
  const MediaAsset a =
      asset_at("a", "media/originals/media-a.png", "media/thumbnails/media-a.webp");
  ASSERT_TRUE(delete_project_media(project.str(), a).ok());
  EXPECT_FALSE(present(project / "media/originals/media-a.png"));
  EXPECT_FALSE(present(project / "media/thumbnails/media-a.webp"));
  // Both already gone: still success.
  EXPECT_TRUE(delete_project_media(project.str(), a).ok());
  // No thumbnail named: any thumbnail file stays.
  ASSERT_TRUE(
      delete_project_media(project.str(), asset_at("b", "media\\originals\\media-b.png")).ok());
  // The record spelled its path with backslashes, so the file's absence also shows that deletion
  // accepts them as separators. The thumbnail stays because the path is taken from the record and
  // not worked out from the id.
  EXPECT_FALSE(present(project / "media/originals/media-b.png"));
  EXPECT_TRUE(present(project / "media/thumbnails/media-b.webp"));
  // No media folder at all.
  TempFolder bare;
  EXPECT_TRUE(delete_project_media(bare.str(), a).ok());
}

TEST(DeleteProjectMedia, NeverRemovesAnythingOutsideTheMediaFolders) {
  TempFolder project;
  put(project / "project.json", "{}");
  put(project / "manuscript/scenes/s.json", "{}");
  put(project / "media/originals/media-a.png", "o");
  put(project / "media/thumbnails/media-a.webp", "t");
  put(project / "media/other.png", "x");
  struct Case {
    MediaAsset asset;
    std::string error;
  };
  // The original has to be a file below media/originals: the folder itself, its neighbours in
  // media and even a thumbnail are refused. The path with two ".." steps would land on
  // project.json inside the project, but it still gets the path rule's text, not the library's.
  const std::vector<Case> cases = {
      {asset_at("a", "project.json"), "Not a media library file: project.json"},
      {asset_at("a", "media/originals"), "Not a media library file: media/originals"},
      {asset_at("a", "media/other.png"), "Not a media library file: media/other.png"},
      {asset_at("a", "media/thumbnails/media-a.webp"),
       "Not a media library file: media/thumbnails/media-a.webp"},
      {asset_at("a", "media/originals/../../project.json"), std::string(kOutside)},
      {asset_at("a", "/etc/hostname"), std::string(kOutside)},
  };
  // The whole tree is compared once after all the refusals, so a case that gave the right error
  // but removed something would still fail.
  const auto before = tree(project.path());
  for (const Case& c : cases) {
    EXPECT_EQ(delete_project_media(project.str(), c.asset).error(), c.error)
        << c.asset.relative_path;
  }
  EXPECT_EQ(tree(project.path()), before);
  // A thumbnail path that names a record fails after the original is gone.
  EXPECT_EQ(delete_project_media(project.str(), asset_at("a", "media/originals/media-a.png",
                                                         "manuscript/scenes/s.json"))
                .error(),
            "Not a media library file: manuscript/scenes/s.json");
  EXPECT_FALSE(present(project / "media/originals/media-a.png"));
  // The original is already lost at this point, but the record named as a thumbnail must keep its
  // contents.
  EXPECT_EQ(get(project / "manuscript/scenes/s.json"), "{}");
}

TEST(DeleteProjectMedia, LinksAreRemovedNotFollowed) {
  TempFolder project, elsewhere;
  put(elsewhere / "keep.png", "k");
  put(project / "chapters/c.json", "{}");
  // This creates media as well, which both links below need. Their targets are relative to the
  // folder that holds the link: "../chapters" starts from media, "../../chapters/c.json" from
  // media/thumbnails.
  sfs::create_directories(project / "media/thumbnails");
  sfs::create_symlink("../../chapters/c.json", project / "media/thumbnails/media-a.webp");
  sfs::create_directory_symlink("../chapters", project / "media/originals");
  // Through the folder link this file can also be reached as media/originals/media-a.png, the very
  // path that the record names. Following the link would delete it.
  put(project / "chapters/media-a.png", "in chapters");
  ASSERT_TRUE(delete_project_media(project.str(), asset_at("a", "media/originals/media-a.png",
                                                           "media/thumbnails/media-a.webp"))
                  .ok());
  // The folder link was not walked through; the file link went, its target stayed.
  EXPECT_EQ(get(project / "chapters/media-a.png"), "in chapters");
  EXPECT_FALSE(present(project / "media/thumbnails/media-a.webp"));
  EXPECT_EQ(get(project / "chapters/c.json"), "{}");
  // A link that leads out of the project is refused by the path rule.
  sfs::create_symlink(elsewhere / "keep.png", project / "media/thumbnails/media-b.webp");
  // The same folder link did not make the earlier deletion fail, so this refusal comes from the
  // thumbnail, whose link has its target in the other folder.
  EXPECT_EQ(delete_project_media(project.str(), asset_at("b", "media/originals/media-b.png",
                                                         "media/thumbnails/media-b.webp"))
                .error(),
            kOutside);
  EXPECT_EQ(get(elsewhere / "keep.png"), "k");
}

TEST(DeleteProjectMedia, AFailedRemovalGivesTheSystemsText) {
  TempFolder project;
  // A folder stands where the original should be, so unlinking it fails with the system's own
  // error. The thumbnail must then stay, because the original is handled first and its failure
  // ends the deletion.
  sfs::create_directories(project / "media/originals/media-a.png");
  put(project / "media/thumbnails/media-a.webp", "t");
  const MediaAsset a =
      asset_at("a", "media/originals/media-a.png", "media/thumbnails/media-a.webp");
  EXPECT_EQ(delete_project_media(project.str(), a).error(), "Is a directory (os error 21)");
  EXPECT_TRUE(present(project / "media/thumbnails/media-a.webp"));
  sfs::remove(project / "media/originals/media-a.png");
  put(project / "media/originals/media-a.png", "o");
  FaultFs faults(real_fs());
  // The first unlink of the call removes the original and the second is the thumbnail's, so only
  // the latter fails. The earlier removal is not undone: the original is gone although the call
  // reports an error.
  faults.fail_nth(FsOp::kUnlink, 2, EACCES);
  EXPECT_EQ(delete_project_media(project.str(), a, faults).error(),
            "Permission denied (os error 13)");
  EXPECT_FALSE(present(project / "media/originals/media-a.png"));
  EXPECT_TRUE(present(project / "media/thumbnails/media-a.webp"));
}

// ---- Inspection ------------------------------------------------------------------

// The names of media/originals in the order the file system lists them.
std::vector<std::string> listing(const sfs::path& folder) {
  std::vector<std::string> out;
  // Directory iteration has no fixed order, and the names are deliberately not sorted here, since
  // the inspection is expected to follow that same order.
  for (const auto& entry : sfs::directory_iterator(folder)) out.push_back(entry.path().filename());
  return out;
}

TEST(InspectProjectMedia, ListsInOrder) {
  TempFolder project;
  for (const char* name : {"media-a.png", "media-b.jpg", "stray.png", "media-c.png.vellumwick-tmp",
                           "zz.webp", "media-d.png"})
    put(project / "media/originals" / name, "x");
  // The file inside this folder must not be listed, so the inspection looks at the direct entries
  // of media/originals only.
  sfs::create_directories(project / "media/originals/sub-folder");
  put(project / "media/originals/sub-folder/deep.png", "x");
  put(project / "media/thumbnails/media-a.webp", "t");
  put(project / "media/thumbnails/unindexed.webp", "t");
  // An asset below names this folder as its original. It is not reported as missing, since
  // something exists at the path, nor as unindexed, since it is no regular file.
  sfs::create_directories(project / "media/originals/media-folder.png");
  // A link to a regular file counts as a file and is listed under its own name; the dangling link
  // after it is not listed.
  sfs::create_symlink("stray.png", project / "media/originals/link-to-stray");
  sfs::create_symlink("absent", project / "media/originals/dangling");

  // The id "gone" appears twice, but only the first record names a thumbnail. "case" differs from
  // media-d.png only in letter case, so its original counts as missing and the real file as
  // unindexed.
  const std::vector<MediaAsset> assets = {
      asset_at("a", "media/originals/media-a.png", "media/thumbnails/media-a.webp"),
      asset_at("gone", "media/originals/media-gone.png", "media/thumbnails/media-gone.webp"),
      asset_at("b", "media\\originals\\media-b.jpg", "media/thumbnails/media-b.webp"),
      asset_at("folder", "media/originals/media-folder.png"),
      asset_at("gone", "media/originals/media-gone.png"),
      asset_at("case", "media/originals/MEDIA-D.PNG"),
  };
  auto inspected = inspect_project_media(project.str(), assets);
  ASSERT_TRUE(inspected.ok()) << inspected.error();
  // The ids follow the order of the records and are not reduced to distinct ones, so "gone" is
  // reported once for each of its records.
  EXPECT_EQ(inspected.value().missing_originals,
            (std::vector<std::string>{"gone", "gone", "case"}));
  EXPECT_EQ(inspected.value().missing_thumbnails, (std::vector<std::string>{"gone", "b"}));
  std::vector<std::string> expected;
  for (const std::string& name : listing(project / "media/originals")) {
    // Skipped are the two files that records name, the two folders and the dangling link. Of the
    // ten entries in the folder five remain, which the fixed count below confirms, so an empty
    // listing cannot pass unnoticed.
    if (name == "media-a.png" || name == "media-b.jpg" || name == "sub-folder" ||
        name == "media-folder.png" || name == "dangling")
      continue;
    expected.push_back("media/originals/" + name);
  }
  EXPECT_EQ(inspected.value().unindexed_files, expected);
  EXPECT_EQ(expected.size(), 5u);  // stray, the sibling, zz, media-d, the link to a file

  // Every regular file with no records; three empty lists without the folder.
  auto none = inspect_project_media(project.str(), {});
  ASSERT_TRUE(none.ok());
  // The five from before and the two files that the records had covered. The folders and the
  // dangling link still do not count, nor does the unindexed file in media/thumbnails.
  EXPECT_EQ(none.value().unindexed_files.size(), 7u);
  TempFolder bare;
  // A project without media folders is no error: all six originals are missing, and so are the
  // thumbnails of the three records that name one.
  EXPECT_EQ(
      inspect_project_media(bare.str(), assets).value(),
      (MediaInspection{{"a", "gone", "b", "folder", "gone", "case"}, {"a", "gone", "b"}, {}}));
}

TEST(InspectProjectMedia, Refusals) {
  TempFolder project;
  EXPECT_EQ(inspect_project_media(project.str(), {asset_at("a", "media/../../x.png")}).error(),
            kOutside);
  // The original's path is acceptable here, so the refusal can come only from the thumbnail, which
  // has to pass the same path rule.
  EXPECT_EQ(inspect_project_media(project.str(),
                                  {asset_at("a", "media/originals/a.png", "C:/thumb.webp")})
                .error(),
            kOutside);
  // Without the folder there would be nothing to list, the injected failure would not be reached,
  // and the call would succeed with empty lists.
  sfs::create_directories(project / "media/originals");
  FaultFs faults(real_fs());
  faults.fail_nth(FsOp::kList, 1, EIO);
  EXPECT_EQ(inspect_project_media(project.str(), {}, faults).error(),
            "Input/output error (os error 5)");
  TempFolder elsewhere;
  // The folder is empty and can be removed, which frees its name for the link. No records are
  // passed afterwards, so the folder itself is being checked, not an asset's path.
  sfs::remove(project / "media/originals");
  sfs::create_directory_symlink(elsewhere.path(), project / "media/originals");
  EXPECT_EQ(inspect_project_media(project.str(), {}).error(), kOutside);
}

TEST(InspectProjectMedia, TheCommandAnswersThreeListsInOrder) {
  TempFolder project;
  // The empty array is written out because empty braces would become a JSON null.
  nlohmann::json args = {{"root", project.str()}, {"assets", nlohmann::json::array()}};
  auto reply = project::testing::call_command("inspect_project_media", args.dump());
  ASSERT_TRUE(reply.ok) << reply.value.dump();
  // The answer is compared as text, so empty lists must be written as [] and not left out or sent
  // as null.
  EXPECT_EQ(reply.value.dump(),
            R"({"missingOriginals":[],"missingThumbnails":[],"unindexedFiles":[]})");
}

// ---- The clock ---------------------------------------------------------------------

TEST(UtcTimestamp, MillisecondsAndZ) {
  using namespace std::chrono;
  EXPECT_EQ(utc_timestamp_ms(system_clock::time_point(milliseconds(0))),
            "1970-01-01T00:00:00.000Z");
  // A moment just after the leap day of 2024, so a calendar that missed February 29 would print
  // the wrong date.
  EXPECT_EQ(utc_timestamp_ms(system_clock::time_point(milliseconds(1709286600123))),
            "2024-03-01T09:50:00.123Z");
  // 1.999999 seconds print as 01.999: the rest below a millisecond is cut off, not rounded up to
  // 02.000.
  EXPECT_EQ(utc_timestamp_ms(system_clock::time_point(microseconds(1999999))),
            "1970-01-01T00:00:01.999Z");
  // Times before 1970 have to round down to the second: -1 ms is second -1 plus 999 ms. Dividing
  // toward zero would give second 0 and a negative fraction.
  EXPECT_EQ(utc_timestamp_ms(system_clock::time_point(milliseconds(-1))),
            "1969-12-31T23:59:59.999Z");
}

}  // namespace
}  // namespace vw::media
