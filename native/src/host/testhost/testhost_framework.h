// The loopback test host as a framework backend: the same bridge, permission
// check, dispatcher and protocols as the window, carried over HTTP on 127.0.0.1.
#pragma once

#include <cstdint>

#include "lib/framework.h"

namespace vw::testhost {

class TestHostFramework final : public Framework {
 public:
  explicit TestHostFramework(uint16_t port) : port_(port) {}

  // Listens until SIGINT or SIGTERM, which the caller must have blocked in every
  // thread before starting any (see block_stop_signals).
  Status run(const ApplicationBuilder& builder, ApplicationContext context) override;

 private:
  uint16_t port_;
};

// Blocks SIGINT and SIGTERM in the calling thread and so in every thread it starts;
// run() then takes them with sigwait and shuts the server down in order.
void block_stop_signals();

}  // namespace vw::testhost
