// The UTC clock in the form project records store: RFC 3339 with exactly three digits
// of milliseconds and the "Z" designator, e.g. "2025-03-01T09:30:00.000Z".
#pragma once

#include <chrono>
#include <string>

namespace vw {

// `time` in UTC with milliseconds (truncated, never rounded up into the next second).
std::string utc_timestamp_ms(std::chrono::system_clock::time_point time);

// The current time in that form.
std::string utc_now_ms();

}  // namespace vw
