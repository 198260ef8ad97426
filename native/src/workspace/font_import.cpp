// The font import's rules (extensions, size limit, texts, the font signature check)
// and its result record, run through the shared single-file import.
#include "workspace/font_import.h"

#include <array>

#include "media/single_file_import.h"

namespace vw::workspace {
namespace {

// A picked font passes through import_single_file under kFontRules, which calls back into
// is_loadable_font_signature for the content check, and the copy that results is turned into an
// ImportedFont that to_json can write out.
constexpr std::array<std::string_view, 2> kFontExtensions = {"ttf", "otf"};

// The extension is ignored, so an OpenType file named .ttf still passes.
bool font_content_ok(std::string_view /*extension*/, std::string_view bytes) {
  return is_loadable_font_signature(bytes);
}

constexpr media::ImportRules kFontRules{
    .not_found = "Selected font does not exist or cannot be read",
    .read_failed = "Could not read font: ",
    .empty = "The selected font is empty",
    .max_bytes = 50ull * 1024 * 1024,
    .too_large = "Font is larger than the 50 MB safety limit",
    .content =
        media::SignatureRule{
            .extensions = kFontExtensions,
            .unsupported_type = "Unsupported font type. Choose a TTF or OTF file",
            .content_ok = font_content_ok,
            .bad_content = "The selected file is not a loadable TrueType or OpenType font",
        },
    .name_prefix = "font-",
    .folder = "assets/fonts",
    .folder_failed = "Could not create font asset folder: ",
    .copy_failed = "Could not copy font into the project: ",
};

}  // namespace

void to_json(nlohmann::ordered_json& out, const ImportedFont& font) {
  // The fresh object drops whatever `out` held before; the ordered type then keeps the keys as
  // assigned.
  out = nlohmann::ordered_json::object();
  out["relativePath"] = font.relative_path;
  out["originalFilename"] = font.original_filename;
  out["displayName"] = font.display_name;
  out["familyId"] = font.family_id;
}

bool is_loadable_font_signature(std::string_view bytes) {
  if (bytes.size() < 4) return false;
  const std::string_view head = bytes.substr(0, 4);
  // The first literal needs its explicit length: it starts with a zero byte, so a view built from
  // the pointer alone would be empty and never match.
  return head == std::string_view("\x00\x01\x00\x00", 4) || head == "true" || head == "typ1" ||
         head == "OTTO";
}

Result<ImportedFont> import_project_font(std::string_view root, std::string_view source_path,
                                         Fs& fs) {
  ASSIGN_OR_RETURN(media::ImportedCopy copy,
                   media::import_single_file(fs, root, source_path, kFontRules));
  // The members are filled by position, so this order must follow the struct. The family id reuses
  // the id from the new file's name.
  return ImportedFont{std::move(copy.relative_path), std::move(copy.original_filename),
                      std::move(copy.display_name), "ebbet-hand-" + copy.id};
}

}  // namespace vw::workspace
