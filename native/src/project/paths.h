// The two rules that turn the page's `root` and project-relative paths into places on
// disk. Every project command resolves its paths here before it touches the disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/fs.h"
#include "support/result.h"

namespace vw::project {

inline constexpr std::string_view kInvalidProjectFolder =
    "Invalid project folder: choose an existing directory";
inline constexpr std::string_view kPathOutsideProject =
    "Project file path must be relative and remain inside the project";

// The largest record file any project read accepts (a journal holds several records,
// so it is bounded by the same figure). No real record comes near it; it only keeps
// a stray huge file from exhausting the program.
inline constexpr std::uint64_t kRecordSizeLimit = 256ull * 1024 * 1024;

// A project folder, checked and opened once. Every read, write and delete of a
// command resolves beneath `dir`, so a folder swapped for a link after the path was
// checked cannot redirect it outside the project.
struct ProjectRoot {
  std::string path;               // canonical root
  std::shared_ptr<const Fd> dir;  // the root, opened O_PATH | O_DIRECTORY
};

// A project-relative path checked against its root.
struct ProjectPath {
  std::string root;                    // canonical root
  std::vector<std::string> parts;      // the components, "." and empty ones dropped
  std::string path;                    // `root` joined with `parts` by "/"
  std::shared_ptr<const Fd> root_dir;  // the opened root, shared by the command's paths

  int dir() const { return root_dir->get(); }

  // The parts joined by "/" (empty for the root itself).
  std::string relative() const;
  bool is_root() const { return parts.empty(); }
};

// Resolves `relative_path` inside `root`:
//  1. `root` must be absolute, free of NUL and name an existing folder (links
//     followed), else kInvalidProjectFolder;
//  2. its canonical form, else "Invalid project folder: {system text}";
//  3. `relative_path` may hold only plain names and ".", separated by "/" or "\"; a
//     leading separator, a drive prefix ("C:"), a ".." component or a NUL byte gives
//     kPathOutsideProject;
//  4. the deepest part of the result that exists must, with every link resolved, lie
//     under the canonical root; a link that leads out, dangles or loops gives
//     kPathOutsideProject (a failure to look gives its system text).
// The target need not exist. An empty path, or one of only ".", is the root itself.
Result<ProjectPath> resolve_project_path(Fs& fs, std::string_view root,
                                         std::string_view relative_path);

// Steps 1-2 of the above, and the opening of the root: "Invalid project folder: {}"
// when it cannot be opened.
Result<ProjectRoot> open_project_root(Fs& fs, std::string_view root);
// Steps 3-4 against a root already opened.
Result<ProjectPath> resolve_project_path(Fs& fs, const ProjectRoot& root,
                                         std::string_view relative_path);

// For a read only: `root` opened as given (links followed) and `relative_path` checked
// as text (step 3), with no canonical forms and no link check. A read opened beneath
// the root through this path cannot leave it, since the kernel refuses the way out;
// when it fails, resolve_project_path names what went wrong.
Result<ProjectPath> project_path_for_read(Fs& fs, std::string_view root,
                                          std::string_view relative_path);

// The canonical root for commands that work on the whole folder: "Project root must be
// an absolute path", "Could not access the project folder: {}", "Project root is not a
// folder".
Result<std::string> validate_project_root(Fs& fs, std::string_view root);

}  // namespace vw::project
