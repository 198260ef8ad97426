// The steps every single-file import shares (fonts, soundscapes, pictures): the source
// checked and read within its bound, the content judged, and a new copy under a random
// name flushed into the project.
#include "media/single_file_import.h"

#include <fcntl.h>

#include <algorithm>
#include <optional>

#include "media/image.h"
#include "media/image_format.h"
#include "project/folders.h"
#include "project/paths.h"
#include "support/random_id.h"
#include "support/utf8.h"

namespace vw::media {
namespace {

Error with_reason(std::string_view prefix, const std::string& reason) {
  return make_error(std::string(prefix) + reason);
}

// The position of the dot that starts the extension, if the name has one.
std::optional<std::size_t> extension_dot(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return dot;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

Status write_new_file(Fs& fs, int dir, const std::string& name, std::string_view bytes) {
  // O_EXCL: an import makes a new file and never replaces one.
  ASSIGN_OR_RETURN(Fd file, fs.open_at(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666));
  Status written = write_all(fs, file.get(), bytes);
  // Flushed, file then folder, before the command answers: the record that will name
  // this copy must never reach the disk before it.
  if (written.ok()) written = fs.fsync(file.get());
  if (written.ok()) written = fs.fsync(dir);
  if (!written.ok()) {
    ignore_failure(fs.unlink_at(dir, name),
                   "the partial copy is only removed so that no half file stays; the copy's "
                   "own failure is what the user is told");
    return written;
  }
  return {};
}

// What a picture's check leaves for the copy and the answer.
struct CheckedImage {
  std::string_view extension;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

Result<CheckedImage> check_image(std::string_view source_path, std::string_view bytes,
                                 const ImageRule& rule) {
  ASSIGN_OR_RETURN(ImageFormat format, detect_image_format(source_path, bytes));
  bool sides_refused = false;
  auto sides = [&](std::uint32_t width, std::uint32_t height) -> Status {
    auto within = [&](std::uint32_t side) {
      return side >= rule.min_side && side <= rule.max_side;
    };
    if (within(width) && within(height)) return {};
    sides_refused = true;
    return make_error(std::string(rule.bad_dimensions));
  };
  // Only the sides are kept: the pixels go as soon as they have proved the file whole.
  auto image = decode_image(bytes, sides);
  if (!image.ok()) {
    if (sides_refused) return std::move(image).take_error();
    return with_reason(rule.decode_failed, image.error());
  }
  return CheckedImage{format.extension, image.value().width, image.value().height};
}

}  // namespace

std::string display_name_from_file_stem(std::string_view file_name) {
  std::string stem(file_name.substr(0, extension_dot(file_name).value_or(file_name.size())));
  std::replace(stem.begin(), stem.end(), '-', ' ');
  std::replace(stem.begin(), stem.end(), '_', ' ');
  return stem;
}

Result<ImportedCopy> import_single_file(Fs& fs, std::string_view root, std::string_view source_path,
                                        const ImportRules& rules) {
  // 1. An absolute path of an existing regular file.
  if (source_path.empty() || source_path.front() != '/' ||
      source_path.find('\0') != std::string_view::npos) {
    return make_error(std::string(rules.not_found));
  }
  const std::string source(source_path);
  auto looked = fs.stat_at(Fs::kCwd, source, /*follow=*/true);
  if (!looked.ok() || !looked.value() || looked.value()->kind != FileKind::kFile) {
    return make_error(std::string(rules.not_found));
  }
  const std::string_view file_name = source_path.substr(source_path.rfind('/') + 1);

  // 2. The extension, for a file whose name announces its format.
  const auto* by_signature = std::get_if<SignatureRule>(&rules.content);
  std::string extension;
  if (by_signature != nullptr) {
    std::optional<std::size_t> dot = extension_dot(file_name);
    if (dot) extension = ascii_lower(file_name.substr(*dot + 1));
    if (!dot || std::find(by_signature->extensions.begin(), by_signature->extensions.end(),
                          extension) == by_signature->extensions.end()) {
      return make_error(std::string(by_signature->unsupported_type));
    }
  }

  // 3-5. Open, judge the size before reading, read. Should the path have become a FIFO
  // or a device since it was looked at, the open refuses it at once.
  auto opened = open_regular_for_read(fs, Fs::kCwd, source);
  if (!opened.ok()) return with_reason(rules.read_failed, opened.error());
  auto read = read_bounded(fs, opened.value().get(), rules.max_bytes);
  if (!read.ok()) {
    // The bound's own refusal carries no errno; a failed look or read does.
    if (read.os_error() == 0) return make_error(std::string(rules.too_large));
    return with_reason(rules.read_failed, read.error());
  }
  const std::string& bytes = read.value();
  if (bytes.empty()) return make_error(std::string(rules.empty));

  // 6. The content.
  CheckedImage picture;
  if (by_signature != nullptr) {
    if (!by_signature->content_ok(extension, bytes))
      return make_error(std::string(by_signature->bad_content));
  } else {
    ASSIGN_OR_RETURN(picture, check_image(source_path, bytes, std::get<ImageRule>(rules.content)));
    extension = std::string(picture.extension);
  }

  // 7-8. The new name inside the project.
  ASSIGN_OR_RETURN(std::string id, random_uuid_hex());
  const std::string relative =
      std::string(rules.folder) + "/" + std::string(rules.name_prefix) + id + "." + extension;
  ASSIGN_OR_RETURN(project::ProjectPath target, project::resolve_project_path(fs, root, relative));

  // 9-10. The folder, then the copy.
  auto folder = project::make_folders(fs, target.dir(), target.parts, target.parts.size() - 1);
  if (!folder.ok()) return with_reason(rules.folder_failed, folder.error());
  Status copied = write_new_file(fs, folder.value().get(), target.parts.back(), bytes);
  if (!copied.ok()) return with_reason(rules.copy_failed, copied.error());

  return ImportedCopy{std::move(id),         relative,
                      lossy_utf8(file_name), lossy_utf8(display_name_from_file_stem(file_name)),
                      bytes.size(),          picture.width,
                      picture.height};
}

}  // namespace vw::media
