// The secret that every request to the test host must carry.
#pragma once

#include <string>
#include <string_view>

#include "support/result.h"

namespace vw::testhost {

// 32 random bytes from the system's generator, as 64 lower-case hex digits.
Result<std::string> make_token();

// Compares in time independent of where the texts differ.
bool token_matches(std::string_view given, std::string_view token);

}  // namespace vw::testhost
