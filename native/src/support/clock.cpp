// Millisecond UTC timestamps from the system clock.
#include "support/clock.h"

#include <cstdio>
#include <ctime>

namespace vw {

std::string utc_timestamp_ms(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // floor, not duration_cast: a time before 1970 must not round towards zero.
  const auto ms = floor<milliseconds>(time.time_since_epoch());
  const auto secs = floor<seconds>(ms);
  const std::time_t whole = static_cast<std::time_t>(secs.count());
  std::tm parts{};
  gmtime_r(&whole, &parts);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<int>((ms - secs).count()));
  return text;
}

std::string utc_now_ms() { return utc_timestamp_ms(std::chrono::system_clock::now()); }

}  // namespace vw
