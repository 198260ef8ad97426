// The destination check of an export: a path chosen in a dialog is taken apart by plain
// name rules, then walked from "/" down as a chain of folder descriptors, each opened
// without following a link and checked on the descriptor itself, so that every later
// step can work relative to a folder that cannot be swapped under it. A folder that
// holds project data, or lies below one, is refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/fs.h"
#include "support/result.h"

namespace vw::exporting {

// The refusal of a destination; some refusals add details after it.
inline constexpr std::string_view kRefusal =
    "Choose an export folder outside project data, without links or path aliases";
inline constexpr std::string_view kNotAFile = "Export destination must be a file, not a directory";

// A destination taken apart: its folder names below "/" and its file name.
struct ExportPath {
  std::vector<std::string> folders;
  std::string name;
};

// Splits an absolute destination into its names, or refuses it with kRefusal: not
// absolute (so also a drive letter or a \\?\ or \\.\ form), not ending in a name, a NUL,
// a "." or ".." component, a name ending in a space or a dot, holding a ":" or whose
// stem (the part before its first dot) is a device name (CON, PRN, AUX, NUL, COM0-9,
// LPT0-9 in any case), or a file name "project.json" in any case. Repeated "/" count as
// one. Those name rules come from the platform the program was designed for; they are
// kept here as plain string rules so that the same destinations are refused on both.
Result<ExportPath> parse_export_path(std::string_view destination);

// Folders held open from "/" down, path-only: the first is "/", each next one a folder
// inside the one before it.
struct PinnedFolders {
  std::vector<Fd> folders;
};

// Walks `path` from "/" towards its file name and pins every folder on the way. Each
// step looks at the next name without following a link: nothing there ends the walk
// successfully (the rest is to be created); a link refuses (kRefusal); a folder as the
// file name refuses with kNotAFile unless `folders_allowed`; a folder is opened with
// O_PATH | O_DIRECTORY | O_NOFOLLOW relative to the one before it ("{R}: opening
// {prefix}: {}") and its descriptor checked again with fstat (not a folder: kRefusal);
// then the folder must hold no entry "project.json" or ".vellumwick" of any kind
// (kRefusal; a failed look: "{R}: {prefix}/{entry}: {}"). Anything that is not a folder
// is accepted only as the file name. Because no link is followed, the folders pinned
// before a folder are its canonical ancestors, each checked in its own step.
Result<PinnedFolders> pin_export_path(Fs& fs, const ExportPath& path, bool folders_allowed);

// Creates the folders of `path` that are missing, from the top down (one made meanwhile
// by someone else is accepted), and pins every one of them as `pin_export_path` does,
// relative to the folder pinned before it. A creation failure other than EEXIST answers
// "Export folder is not writable: {}"; a failed look at a folder refuses with kRefusal.
// The folders made stay whatever happens later.
Result<PinnedFolders> prepare_export_destination(Fs& fs, const ExportPath& path);

}  // namespace vw::exporting
