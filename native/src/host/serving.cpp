// GET answers of both backends: embedded assets and the file protocol, with byte
// ranges. The file protocol streams only the range that was asked for, so seeking in
// a long audio or video file neither reads nor holds the whole file.
#include "host/serving.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vw::host {
namespace {

// Since both ends are inclusive, {0, 0} means one byte. An empty body has no such range, so code
// that computes a length must treat size 0 separately.
struct ByteRange {
  uint64_t first = 0, last = 0;  // inclusive
};

// `kNone` means the header is ignored and the whole body is sent; `kUnsatisfiable` means a
// well-formed range that selects no byte and leads to a 416.
enum class RangeKind { kNone, kSatisfiable, kUnsatisfiable };

// One "bytes=" range over a body of `size` bytes. Several ranges, other units and
// malformed headers are answered with the whole body, as HTTP allows.
RangeKind parse_range(std::optional<std::string_view> header, uint64_t size, ByteRange& out) {
  if (!header) return RangeKind::kNone;
  std::string_view h = *header;
  constexpr std::string_view kUnit = "bytes=";
  if (!h.starts_with(kUnit) || h.find(',') != std::string_view::npos) return RangeKind::kNone;
  h.remove_prefix(kUnit.size());
  size_t dash = h.find('-');
  if (dash == std::string_view::npos) return RangeKind::kNone;
  // The whole text must be digits that fit in 64 bits. Empty text, trailing characters and
  // overflow all fail, and the header is then ignored.
  auto number = [](std::string_view t, uint64_t& v) {
    if (t.empty()) return false;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && end == t.data() + t.size();
  };
  std::string_view a = h.substr(0, dash), b = h.substr(dash + 1);
  uint64_t first = 0, last = 0;
  if (a.empty()) {  // suffix: the last N bytes
    uint64_t n = 0;
    if (!number(b, n)) return RangeKind::kNone;
    if (n == 0 || size == 0) return RangeKind::kUnsatisfiable;
    // With a size of 1000, "bytes=-200" gives 800 to 999. A suffix longer than the body selects
    // all of it, and the test also keeps the unsigned subtraction from wrapping.
    first = n >= size ? 0 : size - n;
    last = size - 1;
  } else {
    if (!number(a, first)) return RangeKind::kNone;
    if (b.empty()) {
      last = size == 0 ? 0 : size - 1;
    } else if (!number(b, last) || last < first) {
      return RangeKind::kNone;
    }
    // An empty body lands here for any start, since 0 >= 0. This test must come before the clamp
    // below, which could otherwise put `last` before `first`.
    if (first >= size) return RangeKind::kUnsatisfiable;
    // An end past the body is cut, not refused: "bytes=900-5000" of 1000 bytes gives 900 to 999.
    if (last >= size) last = size - 1;
  }
  out = {first, last};
  return RangeKind::kSatisfiable;
}

void set_partial(ServedResponse& response, ByteRange range, uint64_t size) {
  response.status = 206;
  response.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                     std::to_string(range.last) + "/" +
                                                     std::to_string(size));
}

// `size` is the full length of the resource, passed in because the body is cleared here and is not
// filled at all for files.
void set_unsatisfiable(ServedResponse& response, uint64_t size) {
  response.status = 416;
  response.body.clear();
  response.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
}

ServedResponse failure(int status, std::string reason) {
  ServedResponse r;
  r.status = status;
  r.content_type = "text/plain; charset=utf-8";
  r.body = std::move(reason);
  return r;
}

// Writes each "</" as "<\/". Inside a JavaScript string literal both spell the same text, but the
// HTML parser no longer sees an end tag.
std::string script_safe(std::string_view script) {
  // Nothing inside an inline script may close the element.
  std::string out;
  out.reserve(script.size());
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '<' && i + 1 < script.size() && script[i + 1] == '/') {
      out += "<\\/";
      ++i;
    } else {
      out += script[i];
    }
  }
  return out;
}

// Places the script directly after the opening head tag, ahead of whatever else the head holds.
// Without a head tag, or when its ">" is missing, the script goes to the very start of the
// document.
void insert_head_script(std::string& html, std::string_view script) {
  const std::string element = "<script>" + script_safe(script) + "</script>";
  size_t at = 0;
  for (size_t i = 0; i + 5 <= html.size(); ++i) {
    // The character after "<head" must end the tag name, otherwise "<header>" would match. At the
    // end of the text a ">" stands in, which avoids reading past the string.
    const char next = i + 5 < html.size() ? html[i + 5] : '>';
    if (strncasecmp(html.data() + i, "<head", 5) == 0 &&
        (next == '>' || std::isspace(static_cast<unsigned char>(next)))) {
      size_t close = html.find('>', i);
      if (close != std::string::npos) at = close + 1;
      break;
    }
  }
  html.insert(at, element);
}

}  // namespace

// Returns the next piece of the range, at most `kFileChunkSize` bytes, and 0 once the range is
// used up. A read may return fewer bytes than asked for, so the caller repeats until it gets 0.
Result<std::size_t> FileRange::read_next(char* buffer, std::size_t size) {
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>({size, remaining_, kFileChunkSize}));
  if (want == 0) return std::size_t{0};
  ASSIGN_OR_RETURN(std::size_t n, fs_.read_at(fd_.get(), buffer, want, next_));
  // Bytes are still owed at this point, so an end of file is an error; returning 0 would look like
  // a normal end of the range.
  if (n == 0) return make_error("the file shrank while it was read");
  next_ += n;
  remaining_ -= n;
  return n;
}

void apply_range(ServedResponse& response, std::optional<std::string_view> range_header) {
  response.headers.emplace_back("Accept-Ranges", "bytes");
  ByteRange range;
  // Taken before the body is cut or cleared, because Content-Range must state the full length.
  const uint64_t size = response.body.size();
  switch (parse_range(range_header, size, range)) {
    case RangeKind::kNone: return;
    case RangeKind::kUnsatisfiable: set_unsatisfiable(response, size); return;
    case RangeKind::kSatisfiable:
      response.body = response.body.substr(range.first, range.last - range.first + 1);
      set_partial(response, range, size);
      return;
  }
}

ServedResponse serve_embedded(const EmbeddedAssetTable& table, std::string_view request_path,
                              std::optional<std::string_view> range_header,
                              std::string_view head_script) {
  // The resolved asset's path, not the request path, decides the content type and the script
  // insertion below, as the two may differ.
  const EmbeddedAsset* asset = resolve_asset_request(table, request_path);
  if (!asset) return failure(404, "Not found");
  std::optional<std::string> body = decompress_asset(*asset);
  if (!body) return failure(500, "Embedded asset is damaged: " + std::string(asset->path));
  ServedResponse response;
  response.content_type = std::string(content_type_for_path(asset->path));
  response.body = std::move(*body);
  if (!head_script.empty() && asset->path.ends_with(".html")) {
    insert_head_script(response.body, head_script);
  }
  // Must come after the script insertion, so that offsets and the total length count the page as
  // it is sent.
  apply_range(response, range_header);
  return response;
}

ServedResponse serve_file(std::string_view encoded_path,
                          std::optional<std::string_view> range_header, Fs& fs) {
  std::string path = percent_decode_utf8(encoded_path);
  // The file is always opened by an absolute path: "music/a.mp3" becomes "/music/a.mp3", and an
  // empty path becomes "/".
  if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  // Checked after decoding, since "%00" only becomes a NUL there. A system call taking a C string
  // would stop at it and open a different path from the one used for the content type.
  if (path.find('\0') != std::string::npos) return failure(404, "Invalid file path");
  Result<Fd> opened = open_regular_for_read(fs, Fs::kCwd, path);
  if (!opened.ok()) return failure(404, opened.error());
  Fd file = std::move(opened).value();
  // The size is read from the open descriptor rather than from the path, so it belongs to the same
  // file that is streamed even if the path is replaced in between.
  Result<FileStat> stat = fs.stat_fd(file.get());
  if (!stat.ok()) return failure(404, stat.error());

  const uint64_t size = stat.value().size;
  ServedResponse response;
  response.content_type = std::string(content_type_for_path(path));
  response.headers.emplace_back("Accept-Ranges", "bytes");
  ByteRange range{0, size == 0 ? 0 : size - 1};
  RangeKind kind = parse_range(range_header, size, range);
  if (kind == RangeKind::kUnsatisfiable) {
    set_unsatisfiable(response, size);
    return response;
  }
  if (kind == RangeKind::kNone) range = {0, size == 0 ? 0 : size - 1};
  // An empty file has the placeholder range {0, 0}, which the formula would count as one byte, so
  // size 0 is handled apart. "bytes=800-999" gives 200.
  const uint64_t count = size == 0 ? 0 : range.last - range.first + 1;
  if (kind == RangeKind::kSatisfiable) set_partial(response, range, size);
  // The response takes over the open descriptor and no content has been read yet; `read_next`
  // reads it in pieces later.
  response.file = std::make_shared<FileRange>(fs, std::move(file), range.first, count);
  return response;
}

// Builds one script text: the settings assignment comes first so that the bundled scripts can read
// it when they run. The JSON is inserted as a JavaScript expression without any check, so the
// caller must pass valid JSON.
std::string page_scripts(std::string_view host_settings_json, bool open_links) {
  const EmbeddedAssetTable scripts = host_script_table();
  std::string out = "window.__VELLUMWICK_HOST__ = " + std::string(host_settings_json) + ";\n";
  for (std::string_view name : {"/bridge.js", "/opener.js"}) {
    if (name == "/opener.js" && !open_links) continue;
    const EmbeddedAsset* asset = scripts.find(name);
    // A script that is not in the table or does not decompress is left out silently, and the rest
    // is still returned.
    if (!asset) continue;
    if (auto body = decompress_asset(*asset)) out += *body + "\n";
  }
  return out;
}

}  // namespace vw::host
