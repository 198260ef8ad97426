// Runs the real start-up sequence against a framework that does not open a window,
// so tests can watch every way the start ends in a child process.
//   vw_run_probe ok | framework-error | bad-version | bad-dev-url | no-thread-stack
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "app_commands.h"
#include "lib/run.h"

namespace {

class ProbeFramework : public vw::Framework {
 public:
  explicit ProbeFramework(bool fail) : fail_(fail) {}
  vw::Status run(const vw::ApplicationBuilder& builder, vw::ApplicationContext context) override {
    if (fail_) return vw::Error{"no display available"};
    std::cout << "title=" << vw::main_window(context).title << "\n"
              << "plugins=" << builder.plugins.size() << "\n";
    return {};
  }

 private:
  bool fail_;
};

// Leaves the process just enough address space that an 8 MiB stack cannot be mapped.
void starve_address_space() {
  std::ifstream status("/proc/self/status");
  std::string key;
  unsigned long kib = 0;
  while (status >> key) {
    if (key == "VmSize:") {
      status >> kib;
      break;
    }
  }
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = (kib + 2048) * 1024;
  setrlimit(RLIMIT_AS, &limit);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "ok";
  vw::ConfigurationConstants constants;
  if (mode == "bad-version") constants.version = "0.11";
  if (mode == "bad-dev-url") constants.dev_url = "localhost";
  ProbeFramework framework(mode == "framework-error");
  if (mode == "no-thread-stack") starve_address_space();
  return vw::run(framework, &vw::dispatch_command, constants);
}
