// Importing a soundscape recording (MP3, WAV or Ogg) into the project's audio folder.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/fs.h"
#include "support/result.h"

namespace vw::workspace {

struct ImportedSoundscape {
  std::string asset_path;         // "assets/audio/soundscape-{id}.{ext}"
  std::string original_filename;  // the source's file name
  std::string display_name;       // the file stem, "-" and "_" as spaces
};

// Keys in this order: assetPath, originalFilename, displayName.
void to_json(nlohmann::ordered_json& out, const ImportedSoundscape& soundscape);

// Whether `bytes` begin as a file of the lower-cased `extension` does: mp3 with "ID3"
// or an MPEG frame sync (FF, then a byte of E0 or more); wav with "RIFF" at 0 and
// "WAVE" at 8; ogg with "OggS".
bool is_supported_audio(std::string_view extension, std::string_view bytes);

// Copies the audio file at `source_path` to a new file in assets/audio/ of `root`,
// through the steps of `import_single_file`. Failures, in the order of the checks:
//   "Selected audio file does not exist or cannot be read"
//   "Unsupported audio type. Choose an MP3, WAV, or OGG file"
//   "Could not read audio file: {}"
//   "The selected audio file is empty"
//   "Audio file is larger than the 100 MB safety limit" (over 104,857,600 bytes)
//   "The selected file is not a valid supported audio file"
//   the project path texts of `resolve_project_path`
//   "Could not create audio asset folder: {}"
//   "Could not copy audio into the project: {}"
Result<ImportedSoundscape> import_project_soundscape(std::string_view root,
                                                     std::string_view source_path,
                                                     Fs& fs = real_fs());

}  // namespace vw::workspace
