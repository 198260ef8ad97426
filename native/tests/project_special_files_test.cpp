// A FIFO, a device or a folder where a project read expects a file: every read path
// answers at once with its own text, never waiting on the pipe or reading the device
// without end (a hang ends the run through the guard).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "project/file_commands.h"
#include "project/journal.h"
#include "project/setup_commands.h"
#include "project_fixture.h"
#include "support/fs.h"
#include "workspace/font_import.h"

namespace vw::project {
namespace {

using testing::HangGuard;
using testing::put;
using testing::TempFolder;
namespace sfs = std::filesystem;

struct OddKind {
  const char* name;
  std::function<void(const sfs::path&)> make;
  std::string refusal;
};

const OddKind kKinds[] = {
    {"fifo", [](const sfs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, kNotRegularFile},
    {"device", [](const sfs::path& p) { testing::make_zero_device(p); }, kNotRegularFile},
    {"folder", [](const sfs::path& p) { sfs::create_directory(p); }, system_error_text(EISDIR)},
};

// One read path: where the odd file goes (project-relative), and the command that
// reads it, returning its failure text ("" when it succeeded).
struct ReadPath {
  const char* name;
  std::string where;
  std::function<std::string(const TempFolder& tmp, const OddKind& kind)> run;
  std::string prefix;         // of the expected text, before the refusal
  std::string folder_prefix;  // the same for a folder, where it differs
};

std::string failure_of(const Status& status) { return status.ok() ? "" : status.error(); }
template <class T>
std::string failure_of(const Result<T>& result) {
  return result.ok() ? "" : result.error();
}

std::string project_of(const TempFolder& tmp) { return (tmp / "project").string(); }

const ReadPath kPaths[] = {
    {"read_project_file", "manuscript/scenes/s.json",
     [](const TempFolder& tmp, const OddKind&) {
       return failure_of(read_project_file(project_of(tmp), "manuscript/scenes/s.json"));
     },
     "Project file 'manuscript/scenes/s.json' not found or unreadable: "},
    // Where hard links are refused, the previous file is copied as the backup.
    {"backup_copy", "book/settings.json",
     [](const TempFolder& tmp, const OddKind&) {
       FaultFs no_links(real_fs());
       no_links.fail_nth(FsOp::kLink, 1, EPERM, FaultFs::Mode::kPersistent);
       return failure_of(
           write_project_file(project_of(tmp), "book/settings.json", "new", no_links));
     },
     "Could not preserve previous project file: ",
     // A folder is refused before any backup is tried.
     "Could not replace project file: "},
    {"layout_backup", "layouts/layout-overrides.json",
     [](const TempFolder& tmp, const OddKind&) {
       return failure_of(backup_layout_for_migration(project_of(tmp)));
     },
     "Could not back up the existing layout file: "},
    {"journal", ".vellumwick/transactions/t.json",
     [](const TempFolder& tmp, const OddKind&) {
       auto report = recover_project_transactions(project_of(tmp));
       if (!report.ok()) return report.error();
       if (report.value().set_aside.size() != 1) return std::string("not set aside");
       return "set aside: " + report.value().set_aside[0].reason;
     },
     "set aside: "},
    // The picked font turns into the odd file between its check and its opening.
    {"font_import", "../picked/hand.ttf",
     [](const TempFolder& tmp, const OddKind& kind) {
       const sfs::path source = tmp / "picked/hand.ttf";
       sfs::remove_all(source);
       put(source, std::string("\x00\x01\x00\x00", 4));
       FaultFs faults(real_fs());
       faults.before_nth(FsOp::kOpen, 1, [&] {
         sfs::remove(source);
         kind.make(source);
       });
       return failure_of(workspace::import_project_font(project_of(tmp), source.string(), faults));
     },
     "Could not read font: "},
};

class SpecialFile : public ::testing::TestWithParam<std::tuple<ReadPath, OddKind>> {};

TEST_P(SpecialFile, IsRefusedAtOnce) {
  HangGuard guard;
  const auto& [path, kind] = GetParam();
  TempFolder tmp;
  put(tmp / "project/project.json", "{}");
  const sfs::path odd = tmp / "project" / path.where;
  sfs::create_directories(odd.parent_path());
  if (path.where.rfind("../", 0) != 0) kind.make(odd);
  const bool folder_differs = !path.folder_prefix.empty() && std::string(kind.name) == "folder";
  EXPECT_EQ(path.run(tmp, kind),
            (folder_differs ? path.folder_prefix : path.prefix) + kind.refusal);
}

INSTANTIATE_TEST_SUITE_P(Project, SpecialFile,
                         ::testing::Combine(::testing::ValuesIn(kPaths),
                                            ::testing::ValuesIn(kKinds)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace vw::project
