// The soundscape import's rules (extensions, size limit, texts, the audio signature
// check) and its result record, run through the shared single-file import.
#include "workspace/soundscape_import.h"

#include <array>

#include "media/single_file_import.h"

namespace vw::workspace {
namespace {

// A picked recording passes through import_single_file under kAudioRules, with is_supported_audio
// matching the bytes against the extension, and the resulting copy becomes an ImportedSoundscape
// that to_json can write out.
constexpr std::array<std::string_view, 3> kAudioExtensions = {"mp3", "wav", "ogg"};

constexpr media::ImportRules kAudioRules{
    .not_found = "Selected audio file does not exist or cannot be read",
    .read_failed = "Could not read audio file: ",
    .empty = "The selected audio file is empty",
    .max_bytes = 100ull * 1024 * 1024,
    .too_large = "Audio file is larger than the 100 MB safety limit",
    .content =
        media::SignatureRule{
            .extensions = kAudioExtensions,
            .unsupported_type = "Unsupported audio type. Choose an MP3, WAV, or OGG file",
            .content_ok = is_supported_audio,
            .bad_content = "The selected file is not a valid supported audio file",
        },
    .name_prefix = "soundscape-",
    .folder = "assets/audio",
    .folder_failed = "Could not create audio asset folder: ",
    .copy_failed = "Could not copy audio into the project: ",
};

}  // namespace

void to_json(nlohmann::ordered_json& out, const ImportedSoundscape& soundscape) {
  out = nlohmann::ordered_json::object();
  out["assetPath"] = soundscape.asset_path;
  out["originalFilename"] = soundscape.original_filename;
  out["displayName"] = soundscape.display_name;
}

bool is_supported_audio(std::string_view extension, std::string_view bytes) {
  if (extension == "mp3") {
    // A leading tag is enough; the audio after it is not looked at.
    if (bytes.starts_with("ID3")) return true;
    // Without the casts a signed char would hold FF as -1 and never equal 0xFF. The second byte
    // needs its top three bits set: FF FB passes, FF D8 does not.
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) >= 0xE0;
  }
  if (extension == "wav") {
    // Bytes 4 to 7 hold the chunk size and are not checked. The length test comes first because
    // substr throws when its start lies past the end.
    return bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WAVE";
  }
  if (extension == "ogg") return bytes.starts_with("OggS");
  // The comparisons are case-sensitive, so "MP3" in capitals would end here.
  return false;
}

Result<ImportedSoundscape> import_project_soundscape(std::string_view root,
                                                     std::string_view source_path, Fs& fs) {
  ASSIGN_OR_RETURN(media::ImportedCopy copy,
                   media::import_single_file(fs, root, source_path, kAudioRules));
  return ImportedSoundscape{std::move(copy.relative_path), std::move(copy.original_filename),
                            std::move(copy.display_name)};
}

}  // namespace vw::workspace
