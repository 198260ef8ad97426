// The framework that runs the application: the window, its event loop, the two
// protocols, the plugins and the command bridge. Two backends implement it: the
// GTK + WebKitGTK window and the loopback test host.
#pragma once

#include <functional>
#include <vector>

#include "lib/app_context.h"
#include "lib/command_request.h"
#include "support/result.h"

namespace vw {

enum class PluginKind { kOpener, kDialog };

struct PluginSpec {
  PluginKind kind;
  bool open_links_from_page = false;  // the opener's page link handling
};

// What run assembles before handing over: the plugins in order and the one handler
// of the program's own commands.
struct ApplicationBuilder {
  std::vector<PluginSpec> plugins;
  CommandHandler command_handler = nullptr;
};

class Framework {
 public:
  virtual ~Framework() = default;
  // Builds the application from the builder and the context, creates the window
  // "main" and runs the event loop on the calling thread until the last window
  // closes. Returns an error text when the application cannot be built.
  virtual Status run(const ApplicationBuilder& builder, ApplicationContext context) = 0;
};

}  // namespace vw
