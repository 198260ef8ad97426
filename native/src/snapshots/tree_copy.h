// The copy of a project tree into a snapshot and back: folder by folder, each file
// streamed through the file-system layer and flushed, never held in memory.
#pragma once

#include <string>
#include <vector>

#include "support/fs.h"
#include "support/result.h"

namespace vw::snapshots {

// How a copied file reaches the destination.
enum class FileWrite {
  // A new file, made create-new: the destination folder is one the copy has just made.
  kCreateNew,
  // `atomic_replace` through a temporary sibling "{name}.vellumwick-tmp", flushed and
  // renamed over the file there: the file holds its old or its new bytes at every
  // moment, never a part of them.
  kReplaceAtomically,
};

struct TreeCopy {
  // The folder whose tree is read, opened, and its canonical path. A link is followed
  // only when what it leads to lies beneath it and outside every `fenced` folder.
  int source_dir = -1;
  std::string source_path;
  // Canonical folders inside the source that no link may lead into.
  std::vector<std::string> fenced;
  // Folders of the destination are opened or made beneath this one, so a link there
  // that leads out of it is refused rather than written through.
  int destination_root = -1;
  FileWrite write = FileWrite::kCreateNew;
  // Paths relative to `source_dir` ("/"-separated) skipped with all below them.
  std::vector<std::string> skipped;
};

// Copies the whole tree of `copy.source_dir` into the folder `destination` (relative to
// `copy.destination_root`, made with every missing folder above it; a made folder is
// flushed into its parent). The entries of each folder are taken in listing order:
//  1. an entry named exactly "snapshots", and one whose path is in `skipped`, is left
//     out, at every depth;
//  2. a folder is copied into the destination's entry of the same name;
//  3. a file is left out when its name ends in ".vellumwick-tmp" or
//     ".vellumwick-backup", and otherwise copied with its permission bits (less the
//     umask) and flushed;
//  4. a link is copied as what it leads to (a folder by 2, a file by 3) only when that
//     lies beneath the source folder and in no fenced folder; one that leads out,
//     dangles or loops is left out, and a folder that is already being copied higher
//     up the same walk is left out too, so no arrangement of links makes the copy
//     recurse without end;
//  5. anything else (a FIFO, a socket, a device) is left out.
// Each destination folder is flushed once its entries are in. Names are bytes: one that
// is not UTF-8 is copied as it stands. The first failure stops the copy and is returned
// as the system's text alone; what was copied before it stays.
Status copy_project_tree(Fs& fs, const TreeCopy& copy, const std::vector<std::string>& destination);

}  // namespace vw::snapshots
