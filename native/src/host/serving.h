// Answers the page's GET requests in both backends: the application's own origin
// from the embedded table, and the file protocol from the disk, each with a content
// type and byte ranges (audio and video elements ask for them).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/embedded_assets.h"

namespace vw::host {

struct ServedResponse {
  int status = 200;
  std::string content_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Range, Accept-Ranges
};

// The embedded entry that answers `request_path` (without query or fragment).
// `head_script`, when not empty, is placed as an inline script at the start of an
// HTML page's <head>: how the host gives the page its bridge.
ServedResponse serve_embedded(const EmbeddedAssetTable& table, std::string_view request_path,
                              std::optional<std::string_view> range_header,
                              std::string_view head_script = {});

// The file at `encoded_path`, the percent-encoded absolute path that follows the
// file protocol's prefix. 404 when it is missing, a folder or unreadable; the body of
// a failure is the reason as text.
ServedResponse serve_file(std::string_view encoded_path,
                          std::optional<std::string_view> range_header);

// Applies a "Range: bytes=..." header to a whole body: 206 with Content-Range for a
// satisfiable single range, 416 for an unsatisfiable one, the whole body otherwise.
void apply_range(ServedResponse& response, std::optional<std::string_view> range_header);

// The page scripts that every page of the application's origin gets, with the
// backend's settings in front: the bridge, then the opener's link handler when
// `open_links` is on.
std::string page_scripts(std::string_view host_settings_json, bool open_links);

}  // namespace vw::host
