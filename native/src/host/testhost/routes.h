// The test host's HTTP surface: the application's origin, the file protocol, the
// command bridge and the test control routes, each behind the request guard.
#pragma once

#include <string>

#include <httplib.h>

#include "host/bridge.h"
#include "host/command_order.h"
#include "host/testhost/close_channel.h"
#include "host/testhost/command_controls.h"
#include "host/testhost/request_guard.h"
#include "host/testhost/test_platform.h"
#include "lib/embedded_assets.h"

namespace vw::testhost {

struct HostParts {
  const RequestGuard& guard;
  const EmbeddedAssetTable& assets;
  const std::string& head_script;  // the page scripts with the test host's settings
  host::Bridge& bridge;
  TestPlatform& platform;
  CommandControls& controls;
  host::CommandGate& order;
  CloseChannel& close;
};

void install_routes(httplib::Server& server, const HostParts& parts);

}  // namespace vw::testhost
