// Thumbnail writing and rebuilding.
#include "media/thumbnail.h"

#include "media/image_scale.h"
#include "media/media_files.h"
#include "media/names.h"
#include "support/clock.h"

namespace vw::media {
namespace {

// Both functions end in the same write: the rebuild reads and decodes the stored original, then
// hands the pixels to `write_media_thumbnail`, which scales, encodes and stores them and returns
// the project-relative path. The caller's record is never changed; an updated copy comes back only
// once the thumbnail has been written.
constexpr MediaWriteTexts kThumbnailTexts = {
    .copy = "Could not create thumbnail: ",
    .finish = "Could not finish thumbnail: ",
    .unflushed = "Thumbnail written, but could not flush its folder: ",
};

}  // namespace

Result<std::string> write_media_thumbnail(Fs& fs, const project::ProjectRoot& root,
                                          std::string_view id, const DecodedImage& image) {
  const std::string relative = thumbnail_relative_path(id);
  ASSIGN_OR_RETURN(project::ProjectPath target, project::resolve_project_path(fs, root, relative));
  // The reduction to 8 bits is needed as well as the scaling, since `encode_webp_lossless` refuses
  // any other depth.
  const DecodedImage scaled = scale_to_8bit(image, fit_into_box(image.width, image.height));
  auto encoded = encode_webp_lossless(scaled);
  if (!encoded.ok()) return make_error(std::string(kThumbnailTexts.copy) + encoded.error());
  RETURN_IF_ERROR(write_media_file(fs, target, encoded.value(), kThumbnailTexts));
  return relative;
}

Result<MediaAsset> regenerate_project_thumbnail(std::string_view root, const MediaAsset& asset,
                                                Fs& fs) {
  ASSIGN_OR_RETURN(project::ProjectRoot project, project::open_project_root(fs, root));
  ASSIGN_OR_RETURN(project::ProjectPath original,
                   project::resolve_project_path(fs, project, asset.relative_path));
  // Inside the lambda a failed open returns from the lambda alone, so open and read failures both
  // reach the one prefix below.
  auto bytes = [&]() -> Result<std::string> {
    ASSIGN_OR_RETURN(Fd file, open_regular_beneath(fs, original.dir(), original.relative()));
    return read_bounded(fs, file.get(), kMediaFileLimit);
  }();
  if (!bytes.ok()) return make_error("Could not read original: " + bytes.error());
  auto image = decode_image(bytes.value());
  if (!image.ok()) return make_error("Corrupt image: " + image.error());
  MediaAsset out = asset;
  ASSIGN_OR_RETURN(out.thumbnail_path, write_media_thumbnail(fs, project, asset.id, image.value()));
  // Set after the write, so a failed rebuild yields no record with a new time.
  out.updated_at = utc_now_ms();
  return out;
}

}  // namespace vw::media
