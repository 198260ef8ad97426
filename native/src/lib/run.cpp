// Process start: the steps in order, and every way the start can end.
#include "lib/run.h"

#include <cstdio>
#include <iostream>

#include "lib/startup_thread.h"

namespace vw {

// Prepares the plugins and the command handler, builds the application context on a thread of its
// own, then runs the framework on the calling thread. A failed thread, an empty context and a
// failed run each write one line to standard error and give 101.
ApplicationContext build_context_on_thread(EmbeddedAssetTable assets,
                                           const ConfigurationConstants& constants) {
  return build_application_context(assets, constants);
}

int run(Framework& framework, CommandHandler commands, const ConfigurationConstants& constants) {
  ApplicationBuilder builder;
  builder.plugins.push_back({PluginKind::kOpener, /*open_links_from_page=*/true});
  builder.plugins.push_back({PluginKind::kDialog, false});
  builder.command_handler = commands;
  const EmbeddedAssetTable assets = web_asset_table();

  // Capturing by reference is sound because the join comes before the return, so both locals
  // outlive the thread.
  auto joined = run_on_sized_thread<ApplicationContext>(
      kStartupStackSize, [&] { return build_context_on_thread(assets, constants); });
  if (!joined.ok()) {
    std::cerr << "unable to create thread with 8MiB stack: " << joined.error() << std::endl;
    return 101;
  }
  // An exception thrown by the build arrives as an empty optional inside an ok result, so this
  // test must precede the dereference below.
  if (!joined.value().has_value()) {
    std::cerr << "the generated application context failed during its creation" << std::endl;
    return 101;
  }

  Status ran = framework.run(builder, std::move(*joined.value()));
  if (!ran.ok()) {
    std::cerr << "error while running Vellumwick: Penholm: " << ran.error() << std::endl;
    return 101;
  }
  return 0;
}

}  // namespace vw
