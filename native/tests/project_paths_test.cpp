// The project path rules: a table of relative paths, a table of roots, and the link
// cases that only the disk can decide.
#include <gtest/gtest.h>

#include <cerrno>

#include "project/paths.h"
#include "project_fixture.h"
#include "support/fs.h"

namespace vw::project {
namespace {

using testing::TempFolder;
namespace sfs = std::filesystem;

// Checks resolve_project_path and validate_project_root against real temporary folders, so links,
// missing entries and plain files are met as they stand on disk. Tables pair each input with the
// form or error text it must give. The text also tells which check refused: kOutside for a
// relative path, kInvalidProjectFolder for a root. One test puts a FaultFs in front of the real
// file system to make a system call fail on demand.
const std::string kOutside(kPathOutsideProject);

struct PathCase {
  const char* name;
  std::string relative;
  // An empty string is a valid answer, the root itself, so a refusal needs a mark of its own.
  std::string expected;  // the resolved relative form, or "!" when refused
};

class RelativePathRule : public ::testing::TestWithParam<PathCase> {};

TEST_P(RelativePathRule, ResolvesOrRefuses) {
  // The folder stays empty, so the accepted cases also show that a path resolves before anything
  // exists there.
  TempFolder root;
  auto resolved = resolve_project_path(real_fs(), root.str(), GetParam().relative);
  if (GetParam().expected == "!") {
    ASSERT_FALSE(resolved.ok());
    EXPECT_EQ(resolved.error(), kOutside);
  } else {
    ASSERT_TRUE(resolved.ok()) << resolved.error();
    EXPECT_EQ(resolved.value().relative(), GetParam().expected);
    // Holds only while the temporary folder's own path is already canonical, since the resolved
    // root is the canonical one.
    EXPECT_EQ(resolved.value().root, root.str());
    // The root alone gets no trailing slash: "a//b.json" ends as root + "/a/b.json", but "." ends
    // as root.
    std::string expected_path =
        GetParam().expected.empty() ? root.str() : root.str() + "/" + GetParam().expected;
    EXPECT_EQ(resolved.value().path, expected_path);
  }
}

// A drive letter counts only at the start: "C:project.json" is refused, "notes/C:x" passes. Two
// dots count only as a whole component: "...json" passes, while "a/../b.json" is refused although
// it would end inside. The NUL cases give their length, 8 and 15 bytes, because a bare literal
// would stop at the NUL and test the acceptable names "a" and "a.json".
INSTANTIATE_TEST_SUITE_P(
    Table, RelativePathRule,
    ::testing::Values(
        PathCase{"plain", "project.json", "project.json"},
        PathCase{"dot_first", "./project.json", "project.json"},
        PathCase{"nested", "manuscript/chapters/chapter-ch_001.json",
                 "manuscript/chapters/chapter-ch_001.json"},
        PathCase{"backslash", "manuscript\\scenes\\scene-1.json", "manuscript/scenes/scene-1.json"},
        PathCase{"mixed_separators", "a\\b/c.json", "a/b/c.json"},
        PathCase{"doubled_separator", "a//b.json", "a/b.json"},
        PathCase{"inner_dot", "a/./b.json", "a/b.json"}, PathCase{"empty_is_root", "", ""},
        PathCase{"dot_is_root", ".", ""}, PathCase{"colon_later", "notes/C:x", "notes/C:x"},
        PathCase{"dots_in_name", "...json", "...json"},
        PathCase{"encoded_traversal_is_a_name", "%2e%2e%2fproject.json", "%2e%2e%2fproject.json"},
        PathCase{"parent_first", "../project.json", "!"},
        PathCase{"parent_inside", "a/../b.json", "!"},
        PathCase{"parent_backslash", "..\\project.json", "!"}, PathCase{"parent_last", "a/..", "!"},
        PathCase{"parent_alone", "..", "!"}, PathCase{"leading_slash", "/project.json", "!"},
        PathCase{"leading_backslash", "\\project.json", "!"},
        PathCase{"drive_absolute", "C:\\Books\\project.json", "!"},
        PathCase{"drive_forward", "c:/project.json", "!"},
        PathCase{"drive_relative", "C:project.json", "!"},
        PathCase{"unc", "\\\\server\\share\\project.json", "!"},
        PathCase{"unc_forward", "//server/share/project.json", "!"},
        PathCase{"verbatim", "\\\\?\\C:\\project.json", "!"},
        PathCase{"device", "\\\\.\\COM1", "!"},
        PathCase{"nul_inside", std::string("a\0b.json", 8), "!"},
        PathCase{"nul_hiding_traversal", std::string("a.json\0/../../x", 15), "!"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RootCase {
  const char* name;
  std::string root;  // "{tmp}" stands for a temporary folder
};

TEST(ProjectRoot, RefusedBeforeThePathIsLookedAt) {
  TempFolder tmp;
  testing::put(tmp / "file.json", "{}");
  // The "nul" root appends three bytes: NUL, slash, x. Without the length nothing would be
  // appended, the root would be valid, and the error would be the one for "../x".
  const std::vector<RootCase> cases = {
      {"relative", "project"},
      {"empty", ""},
      {"missing", tmp.str() + "/missing"},
      {"a_file", tmp.str() + "/file.json"},
      {"nul", tmp.str() + std::string("\0/x", 3)},
      {"drive", "C:\\Books\\Tide"},
      {"unc", "\\\\server\\share"},
  };
  for (const RootCase& c : cases) {
    // A refused relative path too: the root's text must win.
    auto resolved = resolve_project_path(real_fs(), c.root, "../x");
    ASSERT_FALSE(resolved.ok()) << c.name;
    EXPECT_EQ(resolved.error(), std::string(kInvalidProjectFolder)) << c.name;
  }
}

TEST(ProjectRoot, IsMadeCanonical) {
  TempFolder tmp;
  sfs::create_directory(tmp / "real");
  sfs::create_directory_symlink(tmp / "real", tmp / "alias");
  // The link, the dot and the trailing slash must all be gone from the resolved root.
  auto resolved = resolve_project_path(real_fs(), tmp.str() + "/alias/./", "a.json");
  ASSERT_TRUE(resolved.ok()) << resolved.error();
  EXPECT_EQ(resolved.value().root, (tmp / "real").string());
  EXPECT_EQ(resolved.value().path, (tmp / "real" / "a.json").string());
}

TEST(ProjectRoot, CanonicalFormFailureCarriesSystemText) {
  TempFolder tmp;
  FaultFs faults(real_fs());
  // Fails the first realpath call, which must therefore be the one for the root; EIO is the 5 in
  // the expected text.
  faults.fail_nth(FsOp::kRealpath, 1, EIO);
  auto resolved = resolve_project_path(faults, tmp.str(), "a.json");
  ASSERT_FALSE(resolved.ok());
  EXPECT_EQ(resolved.error(), "Invalid project folder: Input/output error (os error 5)");
}

// A project holding links that stay inside and links that lead out.
class LinkedProject : public ::testing::Test {
 protected:
  void SetUp() override {
    sfs::create_directories(tmp_ / "project/manuscript");
    sfs::create_directories(tmp_ / "outside");
    testing::put(tmp_ / "outside/secret.json", "secret");
    testing::put(tmp_ / "project/manuscript/a.json", "a");
    // A relative target is read from the folder holding the link, so "manuscript" stays in the
    // project and "../outside" leaves it.
    sfs::create_directory_symlink("manuscript", tmp_ / "project/inside");
    sfs::create_symlink("manuscript/a.json", tmp_ / "project/a-link.json");
    sfs::create_directory_symlink("../outside", tmp_ / "project/out");
    sfs::create_symlink("../outside/secret.json", tmp_ / "project/secret.json");
    sfs::create_symlink("nowhere", tmp_ / "project/dangling");
    sfs::create_symlink("loop", tmp_ / "project/loop");
    // Takes two hops to leave: its direct target, "out", is itself a name inside the project.
    sfs::create_directory_symlink("out", tmp_ / "project/chain");
  }
  std::string root() const { return (tmp_ / "project").string(); }
  TempFolder tmp_;
};

TEST_F(LinkedProject, LinksThatStayInsideResolve) {
  // Neither "new" nor "b.json" exists in the last case: missing components below an inside link
  // are accepted.
  for (std::string relative :
       {"inside/a.json", "inside/new.json", "a-link.json", "inside/new/b.json"}) {
    auto resolved = resolve_project_path(real_fs(), root(), relative);
    EXPECT_TRUE(resolved.ok()) << relative << ": " << resolved.error();
  }
}

TEST_F(LinkedProject, LinksThatLeadOutAreRefused) {
  // Missing components do not excuse a link that leads out, as "out/new/deeper.json" shows.
  // "dangling" and "loop" name targets within the project, yet are refused with the same text
  // because they cannot be followed to an end.
  for (std::string relative :
       {"out", "out/secret.json", "out/new.json", "out/new/deeper.json", "secret.json", "dangling",
        "dangling/x.json", "loop", "loop/x.json", "chain/secret.json", "out\\secret.json"}) {
    auto resolved = resolve_project_path(real_fs(), root(), relative);
    ASSERT_FALSE(resolved.ok()) << relative;
    EXPECT_EQ(resolved.error(), kOutside) << relative;
  }
}

TEST(ValidateProjectRoot, Texts) {
  TempFolder tmp;
  testing::put(tmp / "file", "x");
  struct Case {
    std::string root;
    std::string error;
  };
  // An empty root counts as not absolute. A missing folder carries the system's text here, whereas
  // resolve_project_path answers it with kInvalidProjectFolder.
  const std::vector<Case> cases = {
      {"relative/root", "Project root must be an absolute path"},
      {"", "Project root must be an absolute path"},
      {tmp.str() + "/missing",
       "Could not access the project folder: No such file or directory (os error 2)"},
      {tmp.str() + "/file", "Project root is not a folder"},
  };
  for (const Case& c : cases) {
    auto validated = validate_project_root(real_fs(), c.root);
    ASSERT_FALSE(validated.ok()) << c.root;
    EXPECT_EQ(validated.error(), c.error) << c.root;
  }
  // The accepted root comes back cleaned, without the "/." it was given.
  auto ok = validate_project_root(real_fs(), tmp.str() + "/.");
  ASSERT_TRUE(ok.ok()) << ok.error();
  EXPECT_EQ(ok.value(), tmp.str());
}

}  // namespace
}  // namespace vw::project
