// Importing a handwriting font (TrueType or OpenType) into the project's font folder.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/fs.h"
#include "support/result.h"

namespace vw::workspace {

struct ImportedFont {
  std::string relative_path;      // "assets/fonts/font-{id}.{ext}"
  std::string original_filename;  // the source's file name
  std::string display_name;       // the file stem, "-" and "_" as spaces
  std::string family_id;          // "ebbet-hand-{id}"
};

// Keys in this order: relativePath, originalFilename, displayName, familyId.
void to_json(nlohmann::ordered_json& out, const ImportedFont& font);

// Whether the first four bytes are a TrueType or OpenType signature: 00 01 00 00,
// "true", "typ1" or "OTTO". The extension plays no part.
bool is_loadable_font_signature(std::string_view bytes);

// Copies the font at `source_path` to a new file in assets/fonts/ of `root`, through
// the steps of `import_single_file`. Failures, in the order of the checks:
//   "Selected font does not exist or cannot be read"
//   "Unsupported font type. Choose a TTF or OTF file"
//   "Could not read font: {}"
//   "The selected font is empty"
//   "Font is larger than the 50 MB safety limit" (over 52,428,800 bytes)
//   "The selected file is not a loadable TrueType or OpenType font"
//   the project path texts of `resolve_project_path`
//   "Could not create font asset folder: {}"
//   "Could not copy font into the project: {}"
Result<ImportedFont> import_project_font(std::string_view root, std::string_view source_path,
                                         Fs& fs = real_fs());

}  // namespace vw::workspace
