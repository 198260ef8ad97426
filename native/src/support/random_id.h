// Random identifiers for new files, from the system's cryptographic generator, so that
// two imports never pick the same name.
#pragma once

#include <string>

#include "support/result.h"

namespace vw {

// A new random UUID (version 4) written as 32 lower-case hexadecimal digits, without
// hyphens. Fails only when the generator gives no bytes: "Could not make a random id".
Result<std::string> random_uuid_hex();
// The same kind of UUID in its hyphenated lower-case form, 8-4-4-4-12 digits
// ("1b4e28ba-2fa1-41d2-883f-0016d3cca427"). Fails as random_uuid_hex does.
Result<std::string> random_uuid();

}  // namespace vw
