// Reads `--port N` or `--port=N`; anything else is refused with the usage line.
#include "host/testhost/options.h"

#include <charconv>
#include <string>
#include <string_view>

namespace vw::testhost {
namespace {

Result<uint16_t> port_number(std::string_view text) {
  uint16_t port = 0;
  // The uint16_t target sets the range: 65536 comes back as an error code, and so does "-1", as no
  // sign is accepted. "80x" parses as 80 but stops at the x, which only the check of the end
  // pointer catches.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    return Error{"--port needs a number from 0 to 65535, not \"" + std::string(text) + "\""};
  }
  return port;
}

}  // namespace

Result<uint16_t> parse_port(int argc, const char* const* argv) {
  uint16_t port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--port") {
      if (i + 1 >= argc) return Error{"--port needs a number from 0 to 65535"};
      // Stepping i here consumes the value, so the loop does not take it for an argument of its
      // own. When the port is given twice, the last one wins.
      ASSIGN_OR_RETURN(port, port_number(argv[++i]));
    } else if (arg.starts_with("--port=")) {
      ASSIGN_OR_RETURN(port, port_number(arg.substr(7)));
    } else {
      return Error{"unknown argument \"" + std::string(arg) +
                   "\"; usage: vellumwick-testhost [--port N]"};
    }
  }
  return port;
}

}  // namespace vw::testhost
