// Bodies of the media deletion and inspection.
#include "media/maintenance.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "media/media_files.h"
#include "media/names.h"
#include "project/paths.h"
#include "support/utf8.h"

namespace vw::media {
namespace {

// Deletes the files of one media record, and compares a list of records with what is on disk. Both
// jobs open the project root first and resolve each recorded path against it, so a path that fails
// to resolve ends the call with an error. Deletion then accepts only a name directly inside the
// expected media folder and removes it through a handle to that folder. Inspection looks up every
// record's files first, then lists the originals folder and reports the regular files that no
// record names.
Status remove_media_path(Fs& fs, const project::ProjectRoot& root, std::string_view relative,
                         MediaFolder folder) {
  ASSIGN_OR_RETURN(project::ProjectPath path, project::resolve_project_path(fs, root, relative));
  std::optional<std::string> name = name_in_media_folder(path, folder);
  if (!name) return make_error("Not a media library file: " + std::string(relative));
  ASSIGN_OR_RETURN(std::optional<Fd> dir, open_media_folder(fs, path.dir(), folder));
  if (!dir) return {};
  // Metadata that cannot be read counts as a file that is not there.
  auto looked = fs.stat_at(dir->get(), *name, /*follow=*/false);
  // Nothing to remove counts as success, so deleting the same record twice does not fail on the
  // second call.
  if (!looked.ok() || !looked.value()) return {};
  auto removed = fs.unlink_at(dir->get(), *name);
  if (!removed.ok()) return std::move(removed).take_error();
  return {};
}

// Whether anything is at `relative` (links followed: a resolved path stays inside).
Result<bool> present(Fs& fs, const project::ProjectRoot& root, std::string_view relative) {
  ASSIGN_OR_RETURN(project::ProjectPath path, project::resolve_project_path(fs, root, relative));
  // The root itself is looked up as ".", the name of a folder within itself.
  auto looked = fs.stat_at(path.dir(), path.is_root() ? "." : path.relative(), /*follow=*/true);
  // A failed lookup counts as absent; only a path that does not resolve is passed on as an error.
  return looked.ok() && looked.value().has_value();
}

}  // namespace

Status delete_project_media(std::string_view root, const MediaAsset& asset, Fs& fs) {
  ASSIGN_OR_RETURN(project::ProjectRoot project, project::open_project_root(fs, root));
  // If the thumbnail's removal fails after this, the call can be repeated: the original that is
  // already gone is skipped.
  RETURN_IF_ERROR(remove_media_path(fs, project, asset.relative_path, MediaFolder::kOriginals));
  if (asset.thumbnail_path)
    RETURN_IF_ERROR(
        remove_media_path(fs, project, *asset.thumbnail_path, MediaFolder::kThumbnails));
  return {};
}

std::set<std::string> indexed_media_paths(const std::vector<MediaAsset>& assets) {
  std::set<std::string> out;
  for (const MediaAsset& asset : assets) {
    std::string path = asset.relative_path;
    // Brings a stored `media\originals\a.png` to the form `media/originals/a.png`, the one that
    // `inspect_project_media` builds for listed files. The comparison there is by exact text.
    std::replace(path.begin(), path.end(), '\\', '/');
    out.insert(std::move(path));
  }
  return out;
}

Result<MediaInspection> inspect_project_media(std::string_view root,
                                              const std::vector<MediaAsset>& assets, Fs& fs) {
  ASSIGN_OR_RETURN(project::ProjectRoot project, project::open_project_root(fs, root));
  const std::set<std::string> indexed = indexed_media_paths(assets);
  MediaInspection out;
  for (const MediaAsset& asset : assets) {
    ASSIGN_OR_RETURN(bool original, present(fs, project, asset.relative_path));
    if (!original) out.missing_originals.push_back(asset.id);
    if (asset.thumbnail_path) {
      ASSIGN_OR_RETURN(bool thumbnail, present(fs, project, *asset.thumbnail_path));
      if (!thumbnail) out.missing_thumbnails.push_back(asset.id);
    }
  }

  ASSIGN_OR_RETURN(project::ProjectPath originals,
                   project::resolve_project_path(fs, project, kOriginalsFolder));
  auto dir = fs.open_beneath(originals.dir(), originals.relative(), O_RDONLY | O_DIRECTORY);
  // Without the folder there are no files to compare, but the missing originals and thumbnails
  // found above are still returned.
  if (!dir.ok() && (dir.os_error() == ENOENT || dir.os_error() == ENOTDIR)) return out;
  if (!dir.ok()) return std::move(dir).take_error();
  ASSIGN_OR_RETURN(std::vector<DirEntry> entries, fs.list_dir(dir.value().get()));
  for (const DirEntry& entry : entries) {
    // An entry that is not listed as a regular file may be a link to one, so its target decides.
    // Folders, broken links and entries that cannot be looked up are passed over.
    if (entry.kind != FileKind::kFile) {
      auto looked = fs.stat_at(dir.value().get(), entry.name, /*follow=*/true);
      if (!looked.ok() || !looked.value() || looked.value()->kind != FileKind::kFile) continue;
    }
    std::string path = std::string(kOriginalsFolder) + "/" + lossy_utf8(entry.name);
    if (!indexed.contains(path)) out.unindexed_files.push_back(std::move(path));
  }
  return out;
}

}  // namespace vw::media
