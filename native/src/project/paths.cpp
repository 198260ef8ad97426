// Path rules: text checks first, so that a refused path never reaches the disk, then
// the link check on what already exists.
#include "project/paths.h"

#include <fcntl.h>

#include <cerrno>

namespace vw::project {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool inside(std::string_view root, std::string_view canonical) {
  if (root == "/") return true;
  return canonical == root ||
         (canonical.size() > root.size() && canonical.substr(0, root.size()) == root &&
          canonical[root.size()] == '/');
}

Result<std::vector<std::string>> split_relative(std::string_view relative) {
  if (relative.find('\0') != std::string_view::npos)
    return make_error(std::string(kPathOutsideProject));
  if (!relative.empty() && is_separator(relative.front()))
    return make_error(std::string(kPathOutsideProject));
  // A drive prefix ("C:", "C:\x", "C:x") makes a path absolute or drive-relative on
  // the platform the page's paths were designed for; it never names a project file.
  if (relative.size() >= 2 && is_ascii_letter(relative[0]) && relative[1] == ':')
    return make_error(std::string(kPathOutsideProject));
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = start;
    while (end < relative.size() && !is_separator(relative[end])) ++end;
    std::string_view part = relative.substr(start, end - start);
    if (part == "..") return make_error(std::string(kPathOutsideProject));
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

Result<std::string> canonical_root(Fs& fs, std::string_view root) {
  if (root.empty() || root.front() != '/' || root.find('\0') != std::string_view::npos)
    return make_error(std::string(kInvalidProjectFolder));
  std::string root_text(root);
  auto st = fs.stat_at(Fs::kCwd, root_text, /*follow=*/true);
  if (!st.ok() || !st.value() || st.value()->kind != FileKind::kDirectory)
    return make_error(std::string(kInvalidProjectFolder));
  auto canonical = fs.realpath(root_text);
  if (!canonical.ok()) return make_error("Invalid project folder: " + canonical.error());
  return std::move(canonical).value();
}

std::string join(const std::string& root, const std::vector<std::string>& parts,
                 std::size_t count) {
  std::string out = root;
  for (std::size_t i = 0; i < count; ++i) {
    if (out.empty() || out.back() != '/') out += '/';
    out += parts[i];
  }
  return out;
}

}  // namespace

std::string ProjectPath::relative() const {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

Result<ProjectRoot> open_project_root(Fs& fs, std::string_view root) {
  ProjectRoot out;
  ASSIGN_OR_RETURN(out.path, canonical_root(fs, root));
  auto dir = fs.open_at(Fs::kCwd, out.path, O_PATH | O_DIRECTORY);
  if (!dir.ok()) return make_error("Invalid project folder: " + dir.error());
  out.dir = std::make_shared<const Fd>(std::move(dir).value());
  return out;
}

Result<ProjectPath> resolve_project_path(Fs& fs, std::string_view root,
                                         std::string_view relative_path) {
  ASSIGN_OR_RETURN(ProjectRoot opened, open_project_root(fs, root));
  return resolve_project_path(fs, opened, relative_path);
}

Result<ProjectPath> resolve_project_path(Fs& fs, const ProjectRoot& root,
                                         std::string_view relative_path) {
  ProjectPath out;
  out.root = root.path;
  out.root_dir = root.dir;
  ASSIGN_OR_RETURN(out.parts, split_relative(relative_path));
  out.path = join(out.root, out.parts, out.parts.size());
  // Links are checked on the deepest part that exists: below it nothing can lead out
  // yet, and everything above it is covered by its canonical form.
  for (std::size_t count = out.parts.size(); count > 0; --count) {
    std::string prefix = join(out.root, out.parts, count);
    // A part that cannot be looked at (a link loop above it, no permission) is left
    // to the shorter prefixes: they decide whether anything leads out.
    auto st = fs.stat_at(Fs::kCwd, prefix, /*follow=*/false);
    if (!st.ok() || !st.value()) continue;
    auto canonical = fs.realpath(prefix);
    if (!canonical.ok() || !inside(out.root, canonical.value()))
      return make_error(std::string(kPathOutsideProject));
    break;
  }
  return out;
}

Result<ProjectPath> project_path_for_read(Fs& fs, std::string_view root,
                                          std::string_view relative_path) {
  if (root.empty() || root.front() != '/' || root.find('\0') != std::string_view::npos)
    return make_error(std::string(kInvalidProjectFolder));
  ProjectPath out;
  ASSIGN_OR_RETURN(out.parts, split_relative(relative_path));
  out.root = std::string(root);
  ASSIGN_OR_RETURN(Fd dir, fs.open_at(Fs::kCwd, out.root, O_PATH | O_DIRECTORY));
  out.root_dir = std::make_shared<const Fd>(std::move(dir));
  out.path = join(out.root, out.parts, out.parts.size());
  return out;
}

Result<std::string> validate_project_root(Fs& fs, std::string_view root) {
  if (root.empty() || root.front() != '/')
    return make_error("Project root must be an absolute path");
  if (root.find('\0') != std::string_view::npos)
    return make_error("Could not access the project folder: " + system_error_text(EINVAL));
  auto canonical = fs.realpath(std::string(root));
  if (!canonical.ok())
    return make_error("Could not access the project folder: " + canonical.error());
  auto st = fs.stat_at(Fs::kCwd, canonical.value(), /*follow=*/true);
  if (!st.ok()) return make_error("Could not access the project folder: " + st.error());
  if (!st.value() || st.value()->kind != FileKind::kDirectory)
    return make_error("Project root is not a folder");
  return std::move(canonical).value();
}

}  // namespace vw::project
