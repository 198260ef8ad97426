// The front end's files, compiled into the program as one read-only table. Each
// entry points at a Brotli-compressed body in read-only data; identical files share
// one body. Nothing is copied until a request decompresses an entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vw {

struct EmbeddedAsset {
  std::string_view path;  // below the front end's output folder, beginning with "/"
  const uint8_t* stored;  // Brotli stream
  size_t stored_size;
  size_t size;  // decompressed size
};

// A sorted, read-only view over the generated entries; looked up by exact path.
class EmbeddedAssetTable {
 public:
  constexpr EmbeddedAssetTable() = default;
  explicit constexpr EmbeddedAssetTable(std::span<const EmbeddedAsset> entries)
      : entries_(entries) {}

  // The entry whose path is exactly `path`, or nullptr. Does not allocate.
  const EmbeddedAsset* find(std::string_view path) const;
  std::span<const EmbeddedAsset> entries() const { return entries_; }

 private:
  std::span<const EmbeddedAsset> entries_;
};

// The whole file that `asset` stands for, or nullopt when its body is damaged.
std::optional<std::string> decompress_asset(const EmbeddedAsset& asset);

// Finds the entry that answers a request path of the application's origin: one
// trailing "/" removed, percent-decoded (invalid UTF-8 replaced), "" meaning
// "index.html"; then the path itself, path + ".html", path + "/index.html", and
// last "/index.html". nullptr only when none of these is present.
const EmbeddedAsset* resolve_asset_request(const EmbeddedAssetTable& table,
                                           std::string_view request_path);

// Percent-decodes `text`; bytes that do not form valid UTF-8 become U+FFFD.
std::string percent_decode_utf8(std::string_view text);

// The content type that fits a file name, from its extension.
std::string_view content_type_for_path(std::string_view path);

// The generated tables (web/dist and the host's page scripts).
EmbeddedAssetTable web_asset_table();
EmbeddedAssetTable host_script_table();

}  // namespace vw
