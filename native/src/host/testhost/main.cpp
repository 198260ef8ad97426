// The loopback test host: serves the application to a browser on 127.0.0.1 so that
// end-to-end tests drive the real page against the real command bodies.
#include <cstdio>

#include "app_commands.h"
#include "host/testhost/options.h"
#include "host/testhost/testhost_framework.h"
#include "lib/run.h"

int main(int argc, char** argv) {
  auto port = vw::testhost::parse_port(argc, argv);
  if (!port.ok()) {
    std::fprintf(stderr, "vellumwick-testhost: %s\n", port.error().c_str());
    return 2;
  }
  // Before any thread starts, so that every thread inherits the mask.
  vw::testhost::block_stop_signals();
  vw::testhost::TestHostFramework framework(port.value());
  return vw::run(framework, &vw::dispatch_command);
}
