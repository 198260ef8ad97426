// The one pipeline of every single-file import (fonts, soundscapes, paper textures,
// emblems, map images): check the picked file, read it within a size limit, judge its
// content, and copy it into the project under a new random name. Each import is a table
// of its texts, limit, content rule, name prefix and folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "support/fs.h"
#include "support/result.h"

namespace vw::media {

// The content rule of a file whose name announces its format (fonts, audio): the
// extension is judged before anything is read, the bytes after the read; the copy keeps
// the lower-cased extension.
struct SignatureRule {
  std::span<const std::string_view> extensions;  // lower-case
  std::string_view unsupported_type;             // extension not among `extensions`
  // Whether `bytes` are acceptable for the lower-cased `extension`.
  bool (*content_ok)(std::string_view extension, std::string_view bytes);
  std::string_view bad_content;
};

// The content rule of a picture: the name plays no part. The format comes from the
// first bytes (`detect_image_format` and its texts) and gives the copy's extension; the
// picture must decode under kDecodeLimit, and each side must lie within the bounds.
struct ImageRule {
  std::string_view decode_failed;  // prefix of "{prefix}{decoder's reason}"
  std::uint32_t min_side;          // 0: no lower bound
  std::uint32_t max_side;
  std::string_view bad_dimensions;
};

struct ImportRules {
  std::string_view not_found;    // not an absolute path of an existing regular file
  std::string_view read_failed;  // prefix of "{prefix}{system text}"
  std::string_view empty;
  std::uint64_t max_bytes;  // a file of exactly this size passes
  std::string_view too_large;
  std::variant<SignatureRule, ImageRule> content;
  std::string_view name_prefix;    // the new file is "{prefix}{id}.{extension}"
  std::string_view folder;         // project-relative, "/"-separated
  std::string_view folder_failed;  // prefix of "{prefix}{system text}"
  std::string_view copy_failed;    // prefix of "{prefix}{system text}"
};

struct ImportedCopy {
  std::string id;                 // the new name's 32 hexadecimal digits
  std::string relative_path;      // "{folder}/{prefix}{id}.{extension}"
  std::string original_filename;  // the source's last component
  std::string display_name;       // see display_name_from_file_stem
  std::uint64_t byte_size = 0;    // the bytes copied
  std::uint32_t width = 0;        // a picture's decoded sides; 0 for other files
  std::uint32_t height = 0;
};

// Checks `source_path` and copies it byte for byte into `rules.folder` of the project
// `root`. In order, the first failure ending the import:
//  1. `source_path` is absolute, free of NUL and names a regular file (links
//     followed), else `not_found`; a folder, FIFO or device is refused here, so that
//     nothing waits on a pipe or reads a device without end;
//  2. a SignatureRule only: the extension (after the name's last ".", none when the
//     only dot leads), lower-cased in ASCII, is among `extensions`, else
//     `unsupported_type`;
//  3. the file opens for reading (without blocking, regular files only), its size is at
//     most `max_bytes` (else `too_large`: the size comes from the file before anything
//     is read) and it is read, else `read_failed`; the read stops one byte past the
//     limit, so a file that grows meanwhile is refused the same way, never read whole;
//  4. it holds at least one byte, else `empty`;
//  5. it holds at most `max_bytes`, else `too_large`;
//  6. SignatureRule: `content_ok`, else `bad_content`. ImageRule: the texts of
//     `detect_image_format`; then the decode, else `decode_failed` + the reason; then
//     the sides, else `bad_dimensions`. The sides are judged from the header, before the
//     pixels are allocated: a picture out of bounds is refused with `bad_dimensions`
//     without being decoded (one too big for kDecodeLimit with `decode_failed` first);
//  7. the new name from a random id; 8. `resolve_project_path`, its texts unchanged;
//  9. the folder and those above it are made, never through a link out of the
//     project, else `folder_failed`;
//  10. a new file (never one that exists) gets the bytes and is flushed, then its
//     folder, before the import answers, else `copy_failed`; a file that was made and
//     then failed is removed, so no partial copy stays behind under the new name.
Result<ImportedCopy> import_single_file(Fs& fs, std::string_view root, std::string_view source_path,
                                        const ImportRules& rules);

// The file name without its last extension, with every "-" and "_" turned into a
// space; nothing else changes and nothing is trimmed.
std::string display_name_from_file_stem(std::string_view file_name);

}  // namespace vw::media
