// The two custom URI schemes of the window: the application's own origin, answered
// from the embedded table, and the file protocol, answered from the disk.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "host/gtk/gobject_ptr.h"
#include "host/serving.h"
#include "lib/embedded_assets.h"

namespace vw::host {

// Registers both schemes on `context` and marks them secure, CORS-enabled and local,
// so the page of the application's origin may load and fetch files by absolute path
// and no other page may reach either. `table` must outlive the context.
void register_schemes(WebKitWebContext* context, const EmbeddedAssetTable* table);

// A stream of `range`'s bytes, read chunk by chunk as the web view takes them; a
// failed read fails the stream with the range's text.
GObjectPtr<GInputStream> file_range_stream(std::shared_ptr<FileRange> range);

}  // namespace vw::host
