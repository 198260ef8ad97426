// A folder of the project swapped for a link to an outside folder in the middle of a
// command, at every step the command takes: the command may fail, but it never reads,
// writes or removes anything outside the project. The swap is made by the fault
// wrapper's hook just before the nth call of one operation.
#include <gtest/gtest.h>

#include <functional>

#include "project/file_commands.h"
#include "project/journal.h"
#include "project_fixture.h"
#include "support/fs.h"
#include "workspace/font_import.h"

namespace vw::project {
namespace {

using testing::put;
using testing::TempFolder;
namespace sfs = std::filesystem;

const std::string kScenes = "manuscript/scenes";

// One command run on a project whose `manuscript/scenes` may be swapped mid-way.
struct SwapCase {
  const char* name;
  // Runs the command; the text it read, when it reads.
  std::function<Result<std::string>(const std::string& root, Fs& fs)> run;
};

Result<std::string> status_only(Status status) {
  if (!status.ok()) return std::move(status).take_error();
  return std::string();
}

const SwapCase kCases[] = {
    {"write",
     [](const std::string& root, Fs& fs) {
       return status_only(write_project_file(root, kScenes + "/scene-a.json", "NEW", fs));
     }},
    {"write_new_folder",
     [](const std::string& root, Fs& fs) {
       return status_only(write_project_file(root, kScenes + "/deeper/scene-b.json", "NEW", fs));
     }},
    {"transaction",
     [](const std::string& root, Fs& fs) {
       return status_only(atomic_write_project_records(
           root, "t", {{kScenes + "/scene-a.json", "NEW"}, {"other.json", "NEW"}}, fs));
     }},
    {"delete",
     [](const std::string& root, Fs& fs) {
       return status_only(delete_project_file(root, kScenes + "/scene-a.json", fs));
     }},
    {"read", [](const std::string& root,
                Fs& fs) { return read_project_file(root, kScenes + "/scene-a.json", fs); }},
};

// The operations before whose calls the swap is tried.
const FsOp kOps[] = {FsOp::kOpen, FsOp::kStat, FsOp::kMkdir, FsOp::kRealpath, FsOp::kUnlink};

class FolderSwap : public ::testing::TestWithParam<SwapCase> {};

TEST_P(FolderSwap, NeverReachesOutside) {
  TempFolder tmp;
  const sfs::path outside = tmp / "outside";
  put(outside / "scene-a.json", "SECRET");
  sfs::create_directories(outside / "deeper");
  const auto sentinel = testing::tree(outside);
  const sfs::path project = tmp / "project";

  for (FsOp op : kOps) {
    for (std::uint64_t nth = 1;; ++nth) {
      sfs::remove_all(project);
      put(project / kScenes / "scene-a.json", "OLD");
      bool swapped = false;
      FaultFs faults(real_fs());
      faults.before_nth(op, nth, [&] {
        swapped = true;
        sfs::rename(project / kScenes, project / "moved-scenes");
        sfs::create_directory_symlink(outside, project / kScenes);
      });
      auto result = GetParam().run(project.string(), faults);
      const std::string at = std::string(fs_op_name(op)) + " #" + std::to_string(nth);
      ASSERT_EQ(testing::tree(outside), sentinel) << at;
      if (result.ok()) {
        EXPECT_EQ(result.value().find("SECRET"), std::string::npos) << at;
      }
      if (!swapped) break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Project, FolderSwap, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The import makes its copy in `assets/fonts`; swapped at any step, the copy still
// lands inside the project or nowhere.
TEST(FolderSwap, FontImportNeverWritesOutside) {
  TempFolder tmp;
  const sfs::path outside = tmp / "outside";
  sfs::create_directories(outside);
  put(tmp / "picked/hand.ttf", std::string("\x00\x01\x00\x00", 4) + "glyphs");
  const sfs::path project = tmp / "project";
  for (FsOp op : kOps) {
    for (std::uint64_t nth = 1;; ++nth) {
      sfs::remove_all(project);
      sfs::create_directories(project / "assets/fonts");
      bool swapped = false;
      FaultFs faults(real_fs());
      faults.before_nth(op, nth, [&] {
        swapped = true;
        sfs::rename(project / "assets/fonts", project / "moved-fonts");
        sfs::create_directory_symlink(outside, project / "assets/fonts");
      });
      ignore_failure(workspace::import_project_font(project.string(),
                                                    (tmp / "picked/hand.ttf").string(), faults),
                     "only where the copy lands matters here");
      ASSERT_TRUE(sfs::is_empty(outside)) << fs_op_name(op) << " #" << nth;
      if (!swapped) break;
    }
  }
}

}  // namespace
}  // namespace vw::project
