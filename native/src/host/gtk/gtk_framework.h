// The real application window: a GTK 3 window holding a WebKitGTK web view that
// shows the embedded page of the application's own origin and carries the command
// bridge to the shared host bridge.
#pragma once

#include <string>
#include <vector>

#include "lib/framework.h"

namespace vw::host {

class GtkFramework : public vw::Framework {
 public:
  GtkFramework() = default;
  // A program that embeds the window (the test helpers) may add scripts that run at
  // document start after the page's own; the application adds none.
  explicit GtkFramework(std::vector<std::string> extra_page_scripts)
      : extra_page_scripts_(std::move(extra_page_scripts)) {}

  // Fails with "cannot open display: {name}" ("cannot open display" when no display is
  // named) when GTK cannot start; nothing is shown then.
  Status run(const ApplicationBuilder& builder, ApplicationContext context) override;

 private:
  std::vector<std::string> extra_page_scripts_;
};

}  // namespace vw::host
