// The top-level window "main", built from its window settings.
#pragma once

#include <gtk/gtk.h>

#include "lib/app_context.h"
#include "support/result.h"

namespace vw::host {

// A new, not yet shown window: exact title, default and minimum size (the minimum
// wins when larger), resizable and decorated as configured, full screen when asked,
// placed by the window system, with `icon` as its icon. The icon's pixels are used in
// place, not copied. Fails with "window icon has {n} bytes for {w}x{h} pixels" when
// the icon's pixels do not fill its size.
Result<GtkWindow*> create_main_window(const WindowSettings& settings, const WindowIcon& icon);

}  // namespace vw::host
