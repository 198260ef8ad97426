// The test host's command line: only the port to listen on.
#pragma once

#include <cstdint>

#include "support/result.h"

namespace vw::testhost {

// "--port N" or "--port=N"; none or 0 means any free port.
Result<uint16_t> parse_port(int argc, const char* const* argv);

}  // namespace vw::testhost
