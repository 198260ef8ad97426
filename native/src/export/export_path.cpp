// The export destination's name rules and its walk from "/" as a chain of pinned
// folder descriptors.
#include "export/export_path.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace vw::exporting {
namespace {

// Path-only, so that pinning a folder needs no right to read it; never through a link.
constexpr int kPinFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW;

// Entries whose presence marks a folder as project data.
constexpr std::array<const char*, 2> kProjectMarkers{"project.json", ".vellumwick"};

Error refused() { return make_error(std::string(kRefusal)); }

// kRefusal with what failed and the system's reason after it.
Error refused(const std::string& where, const std::string& reason) {
  return make_error(std::string(kRefusal) + ": " + where + ": " + reason);
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string ascii_upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ascii_upper(c);
  return upper;
}

// CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9 name devices on the platform the
// program was designed for, whatever extension follows them.
bool device_stem(std::string_view name) {
  const std::string stem = ascii_upper(name.substr(0, name.find('.')));
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '0' && stem[3] <= '9';
}

bool plain_component(std::string_view name) {
  if (name == "." || name == "..") return false;
  if (name.back() == ' ' || name.back() == '.') return false;
  if (name.find(':') != std::string_view::npos) return false;
  return !device_stem(name);
}

std::string child_path(const std::string& prefix, std::string_view name) {
  return (prefix == "/" ? prefix : prefix + "/") + std::string(name);
}

// Opens the folder `name` of the pinned folder `dir` (Fs::kCwd with "/" for the root),
// checks the descriptor and what the folder holds, and adds it to `pinned`.
Status pin_folder(Fs& fs, int dir, const std::string& name, const std::string& prefix,
                  PinnedFolders& pinned) {
  auto opened = fs.open_at(dir, name, kPinFlags);
  if (!opened.ok()) return refused("opening " + prefix, opened.error());
  // O_DIRECTORY already refuses a link here; the descriptor is checked all the same,
  // since it is what every later step trusts.
  auto held = fs.stat_fd(opened.value().get());
  if (!held.ok() || held.value().kind != FileKind::kDirectory) return refused();
  for (const char* marker : kProjectMarkers) {
    auto probed = fs.stat_at(opened.value().get(), marker, /*follow=*/false);
    if (!probed.ok()) return refused(child_path(prefix, marker), probed.error());
    if (probed.value()) return refused();
  }
  pinned.folders.push_back(std::move(opened).value());
  return {};
}

enum class Missing { kEndsTheWalk, kIsCreated };

// The walk shared by the check and the preparation: `count` names of `path` (its
// folders, then its file name), each looked at without following a link.
Result<PinnedFolders> walk(Fs& fs, const ExportPath& path, std::size_t count, bool folders_allowed,
                           Missing missing) {
  PinnedFolders pinned;
  auto root = fs.stat_at(Fs::kCwd, "/", /*follow=*/false);
  if (!root.ok() || !root.value() || root.value()->kind != FileKind::kDirectory) return refused();
  RETURN_IF_ERROR(pin_folder(fs, Fs::kCwd, "/", "/", pinned));

  std::string prefix = "/";
  for (std::size_t i = 0; i < count; ++i) {
    const bool is_file_name = i == path.folders.size();
    const std::string& name = is_file_name ? path.name : path.folders[i];
    prefix = child_path(prefix, name);
    const int dir = pinned.folders.back().get();
    auto looked = fs.stat_at(dir, name, /*follow=*/false);
    if (!looked.ok()) return refused();
    if (!looked.value() && missing == Missing::kIsCreated) {
      Status made = fs.mkdir_at(dir, name, 0777);
      // A folder made meanwhile by someone else will do: it is checked below as any.
      if (!made.ok() && made.os_error() != EEXIST)
        return make_error("Export folder is not writable: " + made.error());
      looked = fs.stat_at(dir, name, /*follow=*/false);
      if (!looked.ok() || !looked.value()) return refused();
    }
    if (!looked.value()) break;  // the rest of the path is still to be made
    const FileKind kind = looked.value()->kind;
    if (kind == FileKind::kSymlink) return refused();
    if (kind != FileKind::kDirectory) {
      if (is_file_name) break;  // an existing file, to be replaced
      return refused();
    }
    if (is_file_name && !folders_allowed) return make_error(std::string(kNotAFile));
    RETURN_IF_ERROR(pin_folder(fs, dir, name, prefix, pinned));
  }
  return pinned;
}

}  // namespace

Result<ExportPath> parse_export_path(std::string_view destination) {
  if (destination.empty() || destination.front() != '/' || destination.back() == '/')
    return refused();
  if (destination.find('\0') != std::string_view::npos) return refused();
  ExportPath path;
  std::size_t at = 0;
  while (at < destination.size()) {
    const std::size_t end = std::min(destination.find('/', at), destination.size());
    const std::string_view name = destination.substr(at, end - at);
    at = end + 1;
    if (name.empty()) continue;  // "//" names the same folder as "/"
    if (!plain_component(name)) return refused();
    path.folders.emplace_back(name);
  }
  path.name = std::move(path.folders.back());
  path.folders.pop_back();
  if (ascii_upper(path.name) == "PROJECT.JSON") return refused();
  return path;
}

Result<PinnedFolders> pin_export_path(Fs& fs, const ExportPath& path, bool folders_allowed) {
  return walk(fs, path, path.folders.size() + 1, folders_allowed, Missing::kEndsTheWalk);
}

Result<PinnedFolders> prepare_export_destination(Fs& fs, const ExportPath& path) {
  return walk(fs, path, path.folders.size(), /*folders_allowed=*/true, Missing::kIsCreated);
}

}  // namespace vw::exporting
