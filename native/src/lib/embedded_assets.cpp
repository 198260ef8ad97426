// Lookup, request resolution and decompression over the generated asset table.
#include "lib/embedded_assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "support/utf8.h"

namespace vw {

// Maps request paths to embedded files, unpacks their bodies and names their content types.
// resolve_asset_request cleans the path and tries several spellings of it through the table's
// binary search, which relies on the entries being sorted by bytewise path order. The entry it
// returns still holds compressed data, which decompress_asset expands into a string of its own.
const EmbeddedAsset* EmbeddedAssetTable::find(std::string_view path) const {
  // The generator writes the entries sorted by path.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                             [](const EmbeddedAsset& a, std::string_view p) { return a.path < p; });
  // lower_bound yields the first entry not less than `path`, which may be a different, later one,
  // so equality is still tested.
  if (it == entries_.end() || it->path != path) return nullptr;
  return &*it;
}

std::optional<std::string> decompress_asset(const EmbeddedAsset& asset) {
  std::string out(asset.size, '\0');
  size_t size = out.size();
  // `size` goes in as the buffer's capacity and comes back as the bytes written. A body longer
  // than recorded fails in the decoder, a shorter one fails the size comparison.
  if (BrotliDecoderDecompress(asset.stored_size, asset.stored, &size,
                              reinterpret_cast<uint8_t*>(out.data())) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      size != asset.size) {
    return std::nullopt;
  }
  return out;
}

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percent_decode_utf8(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it is kept as it stands: "%41" becomes "A", while "100%"
    // stays unchanged.
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  // Repair waits until all bytes are decoded, because one character may span several escapes, as
  // in "%C3%A9".
  return lossy_utf8(bytes);
}

const EmbeddedAsset* resolve_asset_request(const EmbeddedAssetTable& table,
                                           std::string_view request_path) {
  // This runs before decoding, so a final "%2F" is not removed. "/docs/" becomes "/docs" and is
  // tried as "/docs", "/docs.html" and "/docs/index.html".
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  std::string path = percent_decode_utf8(request_path);
  if (path.empty()) path = "index.html";
  if (!path.starts_with('/')) path.insert(path.begin(), '/');
  for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
    if (const EmbeddedAsset* asset = table.find(candidate)) return asset;
  }
  // An unknown path gets the start page, so callers cannot tell a miss from a hit by testing for
  // nullptr.
  return table.find("/index.html");
}

std::string_view content_type_for_path(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".gif", "image/gif"},
      {".ico", "image/x-icon"},
      {".mp3", "audio/mpeg"},
      {".wav", "audio/wav"},
      {".ogg", "audio/ogg"},
      {".webm", "video/webm"},
      {".mp4", "video/mp4"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".woff2", "font/woff2"},
      {".md", "text/markdown; charset=utf-8"},
      {".csv", "text/csv; charset=utf-8"},
  }};
  // Only the last path segment counts, so the dot in "/v1.2/readme" is not taken for an extension.
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string ext(name.substr(dot));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [suffix, type] : kTypes) {
    if (ext == suffix) return type;
  }
  if (ext == ".pdf") return "application/pdf";
  if (ext == ".zip" || ext == ".vwstudy") return "application/zip";
  return "application/octet-stream";
}

}  // namespace vw
