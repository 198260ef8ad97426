// Runs the application on the loopback test host: binds 127.0.0.1, prints the
// "listening" line with a fresh token, and serves the routes until SIGINT or SIGTERM.
#include "host/testhost/testhost_framework.h"

#include <glib.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "host/bridge.h"
#include "host/command_order.h"
#include "host/serving.h"
#include "host/testhost/close_channel.h"
#include "host/testhost/command_controls.h"
#include "host/testhost/request_guard.h"
#include "host/testhost/routes.h"
#include "host/testhost/test_platform.h"
#include "host/testhost/token.h"

namespace vw::testhost {
namespace {

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

bool opens_links(const ApplicationBuilder& builder) {
  for (const PluginSpec& plugin : builder.plugins) {
    if (plugin.kind == PluginKind::kOpener && plugin.open_links_from_page) return true;
  }
  return false;
}

Result<uint16_t> bind(httplib::Server& server, uint16_t port) {
  constexpr char kLoopback[] = "127.0.0.1";
  if (port == 0) {
    const int bound = server.bind_to_any_port(kLoopback);
    if (bound <= 0) return Error{"cannot listen on 127.0.0.1"};
    return static_cast<uint16_t>(bound);
  }
  if (!server.bind_to_port(kLoopback, port)) {
    return Error{"cannot listen on 127.0.0.1:" + std::to_string(port)};
  }
  return port;
}

}  // namespace

void block_stop_signals() {
  const sigset_t set = stop_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

Status TestHostFramework::run(const ApplicationBuilder& builder, ApplicationContext context) {
  ASSIGN_OR_RETURN(std::string token, make_token());

  httplib::Server server;
  // Headers and body go out in separate writes; without this Nagle's algorithm
  // holds the body back for a delayed acknowledgement.
  server.set_tcp_nodelay(true);
  // A stop waits for idle kept-alive connections to time out, so they end soon;
  // but node's HTTP clients reuse a connection only when the announced timeout
  // is over one second.
  server.set_keep_alive_timeout(2);
  server.set_keep_alive_max_count(100000);
  ASSIGN_OR_RETURN(const uint16_t port, bind(server, port_));

  const RequestGuard guard(port, token);
  TestPlatform platform(main_window(context));
  CommandControls controls;
  host::CommandGate order;
  CloseChannel close;
  const char* data_dir = g_get_user_data_dir();
  host::Bridge bridge(context, builder, platform, AppHandle{data_dir ? data_dir : ""});
  const nlohmann::json settings = {
      {"transport", "http"}, {"token", token}, {"fileBase", "/_file/"}};
  const std::string head_script = host::page_scripts(settings.dump(), opens_links(builder));
  install_routes(server,
                 {guard, context.assets, head_script, bridge, platform, controls, order, close});

  std::printf("listening http://127.0.0.1:%u/ token %s\n", static_cast<unsigned>(port),
              token.c_str());
  std::fflush(stdout);

  std::thread listener([&server] {
    if (!server.listen_after_bind()) kill(getpid(), SIGTERM);
  });
  const sigset_t set = stop_signals();
  int signal = 0;
  sigwait(&set, &signal);
  // The page's waiting close request holds a server thread until it is released.
  close.shut_down();
  server.stop();
  listener.join();
  return {};
}

}  // namespace vw::testhost
