// Random identifiers for new files, from the system's cryptographic generator, so that
// two imports never pick the same name.
#pragma once

#include <string>

#include "support/result.h"

namespace vw {

// A new random UUID (version 4) written as 32 lower-case hexadecimal digits, without
// hyphens. Fails only when the generator gives no bytes: "Could not make a random id".
Result<std::string> random_uuid_hex();

}  // namespace vw
