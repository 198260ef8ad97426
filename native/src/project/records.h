// The project area's argument record: `ProjectRecordWrite`, one file of a journaled
// write, as `atomic_write_project_records` takes it and a transaction journal holds it.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "lib/record_decoding.h"
#include "support/result.h"

namespace vw::project {

struct ProjectRecordWrite {
  std::string relative_path;
  std::string contents;
  friend bool operator==(const ProjectRecordWrite&, const ProjectRecordWrite&) = default;
};

// Fields "relativePath", "contents"; the rules and texts of lib/record_decoding.h.
Result<ProjectRecordWrite> decode_from_json(const nlohmann::json& value, RecordSource source,
                                            RecordTag<ProjectRecordWrite>);

}  // namespace vw::project
