// Answers the page's GET requests in both backends: the application's own origin
// from the embedded table, and the file protocol from the disk, each with a content
// type and byte ranges (audio and video elements ask for them).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/embedded_assets.h"
#include "support/fs.h"

namespace vw::host {

// How much of a file the file protocol reads at a time.
inline constexpr std::size_t kFileChunkSize = 64 * 1024;

// A byte range of an open file, read chunk by chunk while the response goes out, so
// that a long audio or video file is never held in memory whole. One reader at a time.
class FileRange {
 public:
  FileRange(Fs& fs, Fd fd, std::uint64_t offset, std::uint64_t length)
      : fs_(fs), fd_(std::move(fd)), next_(offset), remaining_(length) {}

  std::uint64_t remaining() const { return remaining_; }
  // Reads the next bytes of the range, at most `size` and at most one chunk: the
  // count read, 0 once the range is done. Fails with the system's text, or with "the
  // file shrank while it was read" when the file ends before the range does.
  Result<std::size_t> read_next(char* buffer, std::size_t size);

 private:
  Fs& fs_;
  Fd fd_;
  std::uint64_t next_;
  std::uint64_t remaining_;
};

struct ServedResponse {
  int status = 200;
  std::string content_type;
  // The body, unless `file` is set: then the body is the file range, `body` is empty.
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Range, Accept-Ranges
  std::shared_ptr<FileRange> file;
};

// The embedded entry that answers `request_path` (without query or fragment).
// `head_script`, when not empty, is placed as an inline script at the start of an
// HTML page's <head>: how the host gives the page its bridge.
ServedResponse serve_embedded(const EmbeddedAssetTable& table, std::string_view request_path,
                              std::optional<std::string_view> range_header,
                              std::string_view head_script = {});

// The file at `encoded_path`, the percent-encoded absolute path that follows the
// file protocol's prefix, as a file range to stream. It is opened without waiting
// (a FIFO or a device is refused at once, never read). 404 when it is missing, not a
// regular file or unreadable; the body of a failure is the reason as text.
ServedResponse serve_file(std::string_view encoded_path,
                          std::optional<std::string_view> range_header, Fs& fs = real_fs());

// Applies a "Range: bytes=..." header to a whole body: 206 with Content-Range for a
// satisfiable single range, 416 for an unsatisfiable one, the whole body otherwise.
void apply_range(ServedResponse& response, std::optional<std::string_view> range_header);

// The page scripts that every page of the application's origin gets, with the
// backend's settings in front: the bridge, then the opener's link handler when
// `open_links` is on.
std::string page_scripts(std::string_view host_settings_json, bool open_links);

}  // namespace vw::host
