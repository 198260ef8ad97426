// POSIX path text operations for the path plugin.
#include "host/posix_path.h"

namespace vw::host::posix_path {
namespace {

// Stops at one character so that the root survives: "///" becomes "/", "/a//" becomes "/a", and an
// empty path stays empty.
std::string_view trim_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

std::string basename(std::string_view path, const std::optional<std::string>& ext) {
  path = trim_trailing_slashes(path);
  if (path == "/") return "";
  const size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The strict size test keeps a name that consists only of the ending: ".txt" with ext ".txt"
  // stays ".txt", while "b.txt" becomes "b".
  if (ext && !ext->empty() && name.size() > ext->size() && name.ends_with(*ext)) {
    name.remove_suffix(ext->size());
  }
  return std::string(name);
}

std::string dirname(std::string_view path) {
  path = trim_trailing_slashes(path);
  if (path.empty()) return ".";
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // Trimming again handles repeated separators: "/a//b" leaves "/a/" before the last slash, which
  // becomes "/a".
  std::string_view parent = trim_trailing_slashes(path.substr(0, slash));
  // Everything before the name was slashes: the parent is the root.
  if (parent.empty() || parent == "/" || parent.find_first_not_of('/') == std::string_view::npos) {
    return "/";
  }
  return std::string(parent);
}

std::string extname(std::string_view path) {
  const std::string name = basename(path);
  const size_t dot = name.rfind('.');
  // Working on the last component keeps dots in directory names out of it. ".." needs its own test
  // because its last dot is at index 1, not 0. "a.tar.gz" gives ".gz" and "a." gives ".".
  if (dot == std::string::npos || dot == 0 || name == "..") return "";
  return name.substr(dot);
}

std::string normalize(std::string_view path) {
  if (path.empty()) return ".";
  const bool absolute = path.front() == '/';
  const bool trailing = path.back() == '/';
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." removes the previous real name but never another kept "..": "a/../../b" drops "a",
      // keeps the second ".." and gives "../b".
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);
      }
      continue;
    }
    parts.push_back(part);
  }
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  // Everything cancelled out: "a/.." gives "." and "a/../" gives "./".
  if (out.empty()) return absolute ? "/" : (trailing ? "./" : ".");
  if (trailing && out != "/") out += '/';
  return out;
}

// A later part with a leading "/" does not restart the path: "a" and "/b" give "a//b", normalized
// to "a/b". A ".." can cancel an earlier part, so "a" and "../b" give "b".
std::string join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined.empty() ? "." : normalize(joined);
}

bool is_absolute(std::string_view path) { return path.starts_with('/'); }

}  // namespace vw::host::posix_path
