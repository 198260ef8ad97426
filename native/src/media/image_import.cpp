// The import and replacement of library images: the picked file checked, read once,
// hashed, decoded and copied, then the thumbnail.
#include "media/image_import.h"

#include "media/image.h"
#include "media/image_format.h"
#include "media/media_files.h"
#include "media/names.h"
#include "media/thumbnail.h"
#include "project/paths.h"
#include "support/clock.h"
#include "support/sha256.h"
#include "support/utf8.h"

namespace vw::media {
namespace {

constexpr std::string_view kTooLarge = "Image is larger than the 250 MB safety limit";

struct PickTexts {
  std::string_view not_found;
  std::string_view read_failed;  // "{}" the reason
  std::string_view empty;
};

constexpr PickTexts kImportPick = {
    .not_found = "Selected image does not exist",
    .read_failed = "Could not read image: ",
    .empty = "The selected image is empty",
};
constexpr PickTexts kReplacePick = {
    .not_found = "Selected replacement does not exist",
    .read_failed = "Could not read replacement: ",
    .empty = "The selected replacement is empty",
};

constexpr MediaWriteTexts kImportWrite = {
    .copy = "Could not copy image: ",
    .finish = "Could not finish image import: ",
    .unflushed = "Image imported, but could not flush its folder: ",
};
constexpr MediaWriteTexts kReplaceWrite = {
    .copy = "Could not copy replacement: ",
    .finish = "Could not finish replacement: ",
    .unflushed = "Replacement written, but could not flush its folder: ",
};

// The picked file, read once: its bytes serve the hash, the decode and the copy.
struct Picked {
  std::string bytes;
  ImageFormat format;
  std::string original_filename;
};

Result<Picked> read_picked(Fs& fs, std::string_view source_path, const PickTexts& texts) {
  if (source_path.empty() || source_path.front() != '/' ||
      source_path.find('\0') != std::string_view::npos)
    return make_error(std::string(texts.not_found));
  const std::string source(source_path);
  auto looked = fs.stat_at(Fs::kCwd, source, /*follow=*/true);
  if (!looked.ok() || !looked.value() || looked.value()->kind != FileKind::kFile)
    return make_error(std::string(texts.not_found));

  // Should the path have become a FIFO or a device since it was looked at, the open
  // refuses it at once; the size is judged from the descriptor before any read.
  auto opened = open_regular_for_read(fs, Fs::kCwd, source);
  if (!opened.ok()) return make_error(std::string(texts.read_failed) + opened.error());
  auto read = read_bounded(fs, opened.value().get(), kMediaFileLimit);
  if (!read.ok()) {
    // The bound's own refusal carries no errno; a failed look or read does.
    if (read.os_error() == 0) return make_error(std::string(kTooLarge));
    return make_error(std::string(texts.read_failed) + read.error());
  }
  if (read.value().empty()) return make_error(std::string(texts.empty));
  ASSIGN_OR_RETURN(ImageFormat format, detect_image_format(source_path, read.value()));
  return Picked{std::move(read).value(), format,
                lossy_utf8(source_path.substr(source_path.rfind('/') + 1))};
}

Result<DecodedImage> decode_picked(const Picked& picked) {
  auto image = decode_image(picked.bytes);
  if (!image.ok()) return make_error("Corrupt image: " + image.error());
  return image;
}

// The keys that follow from the new content.
void describe_content(MediaAsset& asset, const Picked& picked, const DecodedImage& image,
                      std::string content_hash) {
  asset.original_filename = picked.original_filename;
  asset.mime_type = std::string(picked.format.mime_type);
  asset.byte_size = picked.bytes.size();
  asset.width = image.width;
  asset.height = image.height;
  asset.aspect_ratio = static_cast<double>(image.width) / static_cast<double>(image.height);
  asset.content_hash = std::move(content_hash);
}

// The thumbnail's path, or nothing when it could not be made: an image without one
// still works, and the rebuild reports why.
std::optional<std::string> try_thumbnail(Fs& fs, const project::ProjectRoot& root,
                                         std::string_view id, const DecodedImage& image) {
  auto written = write_media_thumbnail(fs, root, id, image);
  if (!written.ok()) return std::nullopt;
  return std::move(written).value();
}

// Removes the replaced original when it is another file than the new one, directly in
// media/originals; anything else is left where it is.
void remove_replaced(Fs& fs, const project::ProjectPath& old_path, const std::string& new_name) {
  std::optional<std::string> old_name = name_in_media_folder(old_path, MediaFolder::kOriginals);
  if (!old_name) return;
  auto folder = open_media_folder(fs, old_path.dir(), MediaFolder::kOriginals);
  if (!folder.ok() || !folder.value()) return;
  const int dir = folder.value()->get();
  auto old_stat = fs.stat_at(dir, *old_name, /*follow=*/false);
  auto new_stat = fs.stat_at(dir, new_name, /*follow=*/false);
  if (!old_stat.ok() || !old_stat.value() || old_stat.value()->kind == FileKind::kDirectory) return;
  // Another spelling of the new original's own path (a backslash, a "./") names the
  // file just written: it must stay.
  if (new_stat.ok() && new_stat.value() && new_stat.value()->device == old_stat.value()->device &&
      new_stat.value()->inode == old_stat.value()->inode)
    return;
  ignore_failure(fs.unlink_at(dir, *old_name),
                 "the new original is in place and the record names it; an old file that "
                 "stays is listed by the next inspection");
}

}  // namespace

Result<MediaAsset> import_project_image(std::string_view root, std::string_view source_path,
                                        const std::vector<ExistingHash>& existing, Fs& fs) {
  ASSIGN_OR_RETURN(Picked picked, read_picked(fs, source_path, kImportPick));
  ASSIGN_OR_RETURN(std::string hash, sha256_hex(picked.bytes));
  for (const ExistingHash& known : existing) {
    if (known.content_hash == hash) return make_error("DUPLICATE:" + known.id);
  }
  ASSIGN_OR_RETURN(DecodedImage image, decode_picked(picked));

  MediaAsset asset;
  ASSIGN_OR_RETURN(asset.id, new_image_id());
  asset.schema_version = 1;
  asset.kind = "image";
  asset.filename = original_file_name(asset.id, picked.format.extension);
  asset.relative_path = original_relative_path(asset.filename);
  ASSIGN_OR_RETURN(project::ProjectRoot project, project::open_project_root(fs, root));
  ASSIGN_OR_RETURN(project::ProjectPath target,
                   project::resolve_project_path(fs, project, asset.relative_path));
  RETURN_IF_ERROR(write_media_file(fs, target, picked.bytes, kImportWrite));

  asset.thumbnail_path = try_thumbnail(fs, project, asset.id, image);
  describe_content(asset, picked, image, std::move(hash));
  asset.imported_at = utc_now_ms();
  asset.updated_at = asset.imported_at;
  return asset;
}

Result<MediaAsset> replace_project_image(std::string_view root, const MediaAsset& asset,
                                         std::string_view source_path, Fs& fs) {
  ASSIGN_OR_RETURN(Picked picked, read_picked(fs, source_path, kReplacePick));
  ASSIGN_OR_RETURN(DecodedImage image, decode_picked(picked));

  MediaAsset out = asset;
  out.filename = original_file_name(asset.id, picked.format.extension);
  out.relative_path = original_relative_path(out.filename);
  ASSIGN_OR_RETURN(project::ProjectRoot project, project::open_project_root(fs, root));
  ASSIGN_OR_RETURN(project::ProjectPath target,
                   project::resolve_project_path(fs, project, out.relative_path));
  RETURN_IF_ERROR(write_media_file(fs, target, picked.bytes, kReplaceWrite));

  if (out.relative_path != asset.relative_path) {
    ASSIGN_OR_RETURN(project::ProjectPath old_path,
                     project::resolve_project_path(fs, project, asset.relative_path));
    remove_replaced(fs, old_path, target.parts.back());
  }
  out.thumbnail_path = try_thumbnail(fs, project, asset.id, image);
  ASSIGN_OR_RETURN(std::string hash, sha256_hex(picked.bytes));
  describe_content(out, picked, image, std::move(hash));
  out.updated_at = utc_now_ms();
  return out;
}

}  // namespace vw::media
