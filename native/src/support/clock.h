// The UTC clock in the forms the program writes: RFC 3339 with exactly three digits
// of milliseconds and the "Z" designator, as project records store it
// ("2025-03-01T09:30:00.000Z"); RFC 3339 with the "+00:00" offset and only the
// fraction digits the moment needs, as the snapshot marker stores it; and the compact
// stamp that names folders and set-aside files ("20261216T141500Z").
#pragma once

#include <chrono>
#include <string>

namespace vw {

// `time` in UTC with milliseconds (truncated, never rounded up into the next second).
std::string utc_timestamp_ms(std::chrono::system_clock::time_point time);

// The current time in that form.
std::string utc_now_ms();

// `time` in UTC with the offset written "+00:00" and the fraction of a second in 3, 6
// or 9 digits, as few as hold it exactly, left out when it is zero
// ("2026-11-30T21:45:05.120+00:00", "2026-11-30T21:45:05+00:00").
std::string utc_timestamp_offset(std::chrono::system_clock::time_point time);

// `time` in UTC as "%Y%m%dT%H%M%SZ", whole seconds.
std::string utc_compact_stamp(std::chrono::system_clock::time_point time);

}  // namespace vw
