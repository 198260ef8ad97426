// What names and marks a snapshot: the label rule, the folder name, and the marker
// file `SNAPSHOT.json` written into the folder once the copy is complete.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace vw::snapshots {

inline constexpr std::string_view kMarkerName = "SNAPSHOT.json";
inline constexpr std::string_view kSnapshotsFolder = "snapshots";

// At least one character, each an ASCII letter, an ASCII digit, "-" or "_".
bool valid_snapshot_label(std::string_view label);

// "{label}-{stamp}", the stamp being `started` in UTC as "%Y%m%dT%H%M%SZ".
std::string snapshot_folder_name(std::string_view label,
                                 std::chrono::system_clock::time_point started);

// The marker's bytes: one line of compact JSON without a final newline,
// {"createdAt":…,"label":…,"schemaVersion":1}, the time with the "+00:00" offset.
std::string snapshot_marker_text(std::string_view label,
                                 std::chrono::system_clock::time_point written);

}  // namespace vw::snapshots
