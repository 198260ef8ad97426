// UTC timestamps from the system clock.
#include "support/clock.h"

#include <cstdio>
#include <ctime>

namespace vw {
namespace {

using namespace std::chrono;

// The calendar parts of the whole second that holds `time`, and the nanoseconds past it.
struct Split {
  // The fields keep the offsets that gmtime_r gives: tm_year counts from 1900 and tm_mon from 0,
  // so each formatter below adds 1900 and 1.
  std::tm parts{};
  long long nanos = 0;
};

Split split(system_clock::time_point time) {
  // floor, not duration_cast: a time before 1970 must not round towards zero.
  const auto ns = floor<nanoseconds>(time.time_since_epoch());
  // Half a second before 1970 is -500,000,000 ns, which floors to second -1 and leaves 500,000,000
  // ns, so it prints as 23:59:59.500 on 1969-12-31.
  const auto secs = floor<seconds>(ns);
  const std::time_t whole = static_cast<std::time_t>(secs.count());
  Split out;
  gmtime_r(&whole, &out.parts);
  // Because the second was floored, this stays within 0 to 999,999,999 for times on either side of
  // 1970.
  out.nanos = (ns - secs).count();
  return out;
}

}  // namespace

std::string utc_timestamp_ms(system_clock::time_point time) {
  const Split at = split(time);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", at.parts.tm_year + 1900,
                at.parts.tm_mon + 1, at.parts.tm_mday, at.parts.tm_hour, at.parts.tm_min,
                at.parts.tm_sec, static_cast<int>(at.nanos / 1'000'000));
  return text;
}

std::string utc_now_ms() { return utc_timestamp_ms(system_clock::now()); }

std::string utc_timestamp_offset(system_clock::time_point time) {
  const Split at = split(time);
  char fraction[32] = "";
  // The coarsest exact form is tried first: 120,000,000 ns gives ".120", while 120,500,000 ns
  // fails this test, passes the next and gives ".120500". A zero fraction matches no branch and
  // leaves the text empty.
  if (at.nanos % 1'000'000 == 0 && at.nanos != 0) {
    std::snprintf(fraction, sizeof fraction, ".%03lld", at.nanos / 1'000'000);
  } else if (at.nanos % 1'000 == 0 && at.nanos != 0) {
    std::snprintf(fraction, sizeof fraction, ".%06lld", at.nanos / 1'000);
  } else if (at.nanos != 0) {
    std::snprintf(fraction, sizeof fraction, ".%09lld", at.nanos);
  }
  char text[128];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%s+00:00", at.parts.tm_year + 1900,
                at.parts.tm_mon + 1, at.parts.tm_mday, at.parts.tm_hour, at.parts.tm_min,
                at.parts.tm_sec, fraction);
  return text;
}

std::string utc_compact_stamp(system_clock::time_point time) {
  const Split at = split(time);
  char text[64];
  // The nanoseconds are dropped, so two moments within one second share a stamp.
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", at.parts.tm_year + 1900,
                at.parts.tm_mon + 1, at.parts.tm_mday, at.parts.tm_hour, at.parts.tm_min,
                at.parts.tm_sec);
  return text;
}

}  // namespace vw
