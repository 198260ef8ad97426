// The steps that the font and soundscape imports share: check the picked file, read it
// within a size limit, test its content, and copy it into the project under a new
// random name. Each import brings its own texts, limit, extensions and content rule.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "support/fs.h"
#include "support/result.h"

namespace vw::workspace {

struct ImportRules {
  std::string_view not_found;                    // not an absolute path of an existing regular file
  std::string_view unsupported_type;             // extension not among `extensions`
  std::span<const std::string_view> extensions;  // lower-case
  std::string_view read_failed;                  // prefix of "{prefix}{system text}"
  std::string_view empty;
  std::uint64_t max_bytes;  // a file of exactly this size passes
  std::string_view too_large;
  // Whether `bytes` are acceptable for the lower-cased `extension`.
  bool (*content_ok)(std::string_view extension, std::string_view bytes);
  std::string_view bad_content;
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
};

// Checks `source_path` and copies it byte for byte into `rules.folder` of the project
// `root`. In order, the first failure ending the import:
//  1. `source_path` is absolute, free of NUL and names a regular file (links
//     followed), else `not_found`; a folder, FIFO or device is refused here, so that
//     nothing waits on a pipe or reads a device without end;
//  2. the extension (after the name's last ".", none when the only dot leads), lower-
//     cased in ASCII, is among `extensions`, else `unsupported_type`;
//  3. the file opens for reading (without blocking, regular files only), its size is at most
//     `max_bytes` (else `too_large`: the size comes from the file before anything is
//     read) and it is read, else `read_failed`; the read stops one byte past the
//     limit, so a file that grows meanwhile is refused the same way, never read whole;
//  4. it holds at least one byte, else `empty`;
//  5. it holds at most `max_bytes`, else `too_large`;
//  6. `content_ok`, else `bad_content`;
//  7. the new name from a random id; 8. `resolve_project_path`, its texts unchanged;
//  9. the folder and those above it are made, else `folder_failed`;
//  10. a new file (never one that exists) gets the bytes and is flushed, then its
//     folder, before the import answers, else `copy_failed`; a file that was made and
//     then failed is removed, so no partial copy stays behind.
Result<ImportedCopy> import_single_file(Fs& fs, std::string_view root, std::string_view source_path,
                                        const ImportRules& rules);

// The file name without its last extension, with every "-" and "_" turned into a
// space; nothing else changes and nothing is trimmed.
std::string display_name_from_file_stem(std::string_view file_name);

}  // namespace vw::workspace
