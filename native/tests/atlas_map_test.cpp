// The inspection of a stored map picture on real temporary folders: whole pictures of
// each format, the ways a picture can be missing or damaged, the path rules, a failed
// read, and a project tree left exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "atlas/map_images.h"
#include "image_fixture.h"
#include "project_fixture.h"
#include "support/fs.h"

namespace vw::atlas {
namespace {

using media::PixelLayout;
using media::testing::jpeg_of;
using media::testing::lying_png;
using media::testing::pattern;
using media::testing::png_of;
using media::testing::webp_of;
using project::testing::call_command;
using project::testing::HangGuard;
using project::testing::put;
using project::testing::TempFolder;
using project::testing::tree;
namespace sfs = std::filesystem;

constexpr std::string_view kOutside =
    "Project file path must be relative and remain inside the project";

class InspectMapTest : public ::testing::Test {
 protected:
  std::string inspect(const std::string& relative, Fs& fs = real_fs()) {
    auto answer = inspect_atlas_map(project_.str(), relative, fs);
    return answer.ok() ? answer.value() : "error: " + answer.error();
  }

  TempFolder project_;
};

TEST_F(InspectMapTest, TellsOkMissingAndCorrupt) {
  HangGuard guard;
  const std::string png = png_of(pattern(6, 4, PixelLayout::kRgba));
  put(project_ / "assets/maps/map-a.png", png);
  put(project_ / "assets/maps/map-b.jpg", jpeg_of(pattern(6, 4, PixelLayout::kRgb)));
  put(project_ / "assets/maps/map-c.webp", webp_of(pattern(6, 4, PixelLayout::kRgb), true));
  // The name plays no part: a PNG stored as .webp is whole.
  put(project_ / "assets/maps/named-wrong.webp", png);
  put(project_ / "assets/maps/empty.png", "");
  put(project_ / "assets/maps/old.gif", "GIF89a\x01\0\x01\0\0\0\0;");
  put(project_ / "assets/maps/notes.png", "a list of places");
  put(project_ / "assets/maps/truncated.png", png.substr(0, png.size() - 20));
  put(project_ / "assets/maps/huge-header.png", lying_png(20'000, 20'000));
  sfs::create_directory(project_ / "assets/maps/folder.png");
  ASSERT_EQ(::mkfifo((project_ / "assets/maps/pipe.png").c_str(), 0600), 0);
  sfs::create_symlink("map-a.png", project_ / "assets/maps/link.png");

  struct Case {
    std::string path, answer;
  };
  const std::vector<Case> cases = {
      {"assets/maps/map-a.png", "ok"},
      {"assets/maps/map-b.jpg", "ok"},
      {"assets/maps/map-c.webp", "ok"},
      {"assets/maps/named-wrong.webp", "ok"},
      {"assets\\maps\\map-a.png", "ok"},
      {"assets/maps/link.png", "ok"},
      {"assets/maps/absent.png", "missing"},
      {"assets/nothing/here.png", "missing"},
      {"assets/maps/map-a.png/inside", "missing"},
      {"assets/maps/folder.png", "missing"},
      {"assets/maps/pipe.png", "missing"},
      {"", "missing"},
      {"assets/maps/empty.png", "corrupt"},
      {"assets/maps/old.gif", "corrupt"},
      {"assets/maps/notes.png", "corrupt"},
      {"assets/maps/truncated.png", "corrupt"},
      {"assets/maps/huge-header.png", "corrupt"},
  };
  const auto before = tree(project_.path());
  for (const Case& c : cases) EXPECT_EQ(inspect(c.path), c.answer) << c.path;
  EXPECT_EQ(tree(project_.path()), before);
}

// Every prefix of a small picture of each format, and the picture with one bit of each
// byte flipped (the decoders' own sweep flips every bit): the answer is "ok" or
// "corrupt" (a cut file always "corrupt"), and the tree is left as it was.
TEST_F(InspectMapTest, CutAndFlippedPicturesGiveCleanAnswers) {
  const std::vector<std::string> files = {
      png_of(pattern(6, 5, PixelLayout::kRgba)),
      jpeg_of(pattern(9, 7, PixelLayout::kRgb)),
      webp_of(pattern(6, 5, PixelLayout::kRgb), /*lossless=*/false),
  };
  const sfs::path stored = project_ / "assets/maps/map.png";
  put(stored, files[0]);
  const auto before = tree(project_.path());
  for (const std::string& file : files) {
    for (std::size_t n = 0; n < file.size(); ++n) {
      put(stored, file.substr(0, n));
      EXPECT_EQ(inspect("assets/maps/map.png"), "corrupt") << n;
    }
    for (std::size_t at = 0; at < file.size(); ++at) {
      std::string flipped = file;
      flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
      put(stored, flipped);
      const std::string answer = inspect("assets/maps/map.png");
      EXPECT_TRUE(answer == "ok" || answer == "corrupt") << at << ": " << answer;
    }
  }
  put(stored, files[0]);
  EXPECT_EQ(tree(project_.path()), before);
}

// No import brings in a larger file: it is refused unread, as a picture that is no map.
TEST_F(InspectMapTest, AFileOverTheMapLimitIsCorruptAndNotRead) {
  const std::string png = png_of(pattern(2, 2, PixelLayout::kRgb));
  put(project_ / "assets/maps/at-limit.png", png);
  ASSERT_EQ(::truncate((project_ / "assets/maps/at-limit.png").c_str(), kMapFileLimit), 0);
  put(project_ / "assets/maps/over.png", png);
  ASSERT_EQ(::truncate((project_ / "assets/maps/over.png").c_str(), kMapFileLimit + 1), 0);
  EXPECT_EQ(inspect("assets/maps/at-limit.png"), "ok");
  FaultFs counting(real_fs());
  EXPECT_EQ(inspect("assets/maps/over.png", counting), "corrupt");
  for (FsOp op : counting.calls()) EXPECT_NE(op, FsOp::kRead);
}

TEST_F(InspectMapTest, ThePathRulesPassUnchanged) {
  TempFolder elsewhere;
  put(elsewhere / "map.png", png_of(pattern(2, 2, PixelLayout::kRgb)));
  sfs::create_symlink(elsewhere / "map.png", project_ / "outside.png");
  sfs::create_symlink(elsewhere.path(), project_ / "assets");
  for (const std::string& path : {std::string("../map.png"), std::string("/etc/hostname"),
                                  std::string("outside.png"), std::string("assets/map.png")}) {
    EXPECT_EQ(inspect(path), "error: " + std::string(kOutside)) << path;
  }
  auto bad_root = inspect_atlas_map("relative", "assets/maps/a.png");
  EXPECT_EQ(bad_root.error(), "Invalid project folder: choose an existing directory");
}

TEST_F(InspectMapTest, AFailedReadIsReported) {
  put(project_ / "assets/maps/map.png", png_of(pattern(2, 2, PixelLayout::kRgb)));
  for (FsOp op : {FsOp::kRead, FsOp::kOpen}) {
    // The read of the picture is the last of its kind: fail from the end backwards
    // until the failure reaches it.
    FaultFs counting(real_fs());
    ASSERT_EQ(inspect("assets/maps/map.png", counting), "ok");
    const auto calls = counting.calls();
    const auto total = static_cast<std::uint64_t>(std::count(calls.begin(), calls.end(), op));
    FaultFs faults(real_fs());
    faults.fail_nth(op, total, EIO);
    EXPECT_EQ(inspect("assets/maps/map.png", faults),
              "error: Could not read map image: Input/output error (os error 5)")
        << fs_op_name(op);
  }
}

TEST_F(InspectMapTest, AnswersThroughTheCommandTable) {
  put(project_ / "assets/maps/map.png", png_of(pattern(2, 2, PixelLayout::kRgb)));
  for (const auto& [path, answer] : std::vector<std::pair<std::string, std::string>>{
           {"assets/maps/map.png", "ok"}, {"assets/maps/none.png", "missing"}}) {
    CommandReply reply =
        call_command("inspect_atlas_map",
                     nlohmann::json{{"root", project_.str()}, {"relativePath", path}}.dump());
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value, answer);
  }
}

}  // namespace
}  // namespace vw::atlas
