// The media library commands as the command table binds them: one plain function per
// command, its parameters those of the command's keys, on the process's real file
// system. Each forwards to the body of the same name in vw::media, which also takes an
// `Fs&` so that tests can inject faults.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "media/asset_import.h"
#include "media/image_import.h"
#include "media/maintenance.h"
#include "media/media_reads.h"
#include "media/records.h"
#include "media/thumbnail.h"
#include "support/result.h"

namespace vw::media::commands {

inline Result<std::string> read_project_binary(std::string_view root,
                                               std::string_view relative_path) {
  return media::read_project_binary(root, relative_path, real_fs());
}
inline Result<std::string> read_project_image_png(std::string_view root,
                                                  std::string_view relative_path) {
  return media::read_project_image_png(root, relative_path, real_fs());
}
inline Result<MediaAsset> import_project_image(std::string_view root, std::string_view source_path,
                                               const std::vector<ExistingHash>& existing) {
  return media::import_project_image(root, source_path, existing, real_fs());
}
inline Result<MediaAsset> replace_project_image(std::string_view root, const MediaAsset& asset,
                                                std::string_view source_path) {
  return media::replace_project_image(root, asset, source_path, real_fs());
}
inline Status delete_project_media(std::string_view root, const MediaAsset& asset) {
  return media::delete_project_media(root, asset, real_fs());
}
inline Result<MediaInspection> inspect_project_media(std::string_view root,
                                                     const std::vector<MediaAsset>& assets) {
  return media::inspect_project_media(root, assets, real_fs());
}
inline Result<MediaAsset> regenerate_project_thumbnail(std::string_view root,
                                                       const MediaAsset& asset) {
  return media::regenerate_project_thumbnail(root, asset, real_fs());
}
inline Result<ImportedPaperTexture> import_paper_texture(std::string_view root,
                                                         std::string_view source_path) {
  return media::import_paper_texture(root, source_path, real_fs());
}
inline Result<ImportedIdentityImage> import_project_identity_image(std::string_view root,
                                                                   std::string_view source_path) {
  return media::import_project_identity_image(root, source_path, real_fs());
}

}  // namespace vw::media::commands
