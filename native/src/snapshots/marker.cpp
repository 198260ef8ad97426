// The label rule and the marker's exact bytes.
#include "snapshots/marker.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "support/clock.h"

namespace vw::snapshots {

bool valid_snapshot_label(std::string_view label) {
  return !label.empty() && std::all_of(label.begin(), label.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

std::string snapshot_folder_name(std::string_view label,
                                 std::chrono::system_clock::time_point started) {
  return std::string(label) + "-" + utc_compact_stamp(started);
}

std::string snapshot_marker_text(std::string_view label,
                                 std::chrono::system_clock::time_point written) {
  nlohmann::ordered_json marker;
  marker["createdAt"] = utc_timestamp_offset(written);
  // The label passed the label rule, so it is ASCII and dump cannot refuse it.
  marker["label"] = std::string(label);
  marker["schemaVersion"] = 1;
  return marker.dump();
}

}  // namespace vw::snapshots
