// The field table of `ProjectRecordWrite`.
#include "project/records.h"

#include <array>

namespace vw::project {
namespace {

// Each row ties a JSON key to the member it fills. A member added to the struct stays unread until
// it has a row here, and the array's size must grow with it.
constexpr std::array<Field<ProjectRecordWrite>, 2> kProjectRecordWriteFields = {
    field<&ProjectRecordWrite::relative_path>("relativePath"),
    field<&ProjectRecordWrite::contents>("contents"),
};

}  // namespace

Result<ProjectRecordWrite> decode_from_json(const nlohmann::json& value, RecordSource source,
                                            RecordTag<ProjectRecordWrite>) {
  return decode_fields(value, kProjectRecordWriteFields, "ProjectRecordWrite", source);
}

}  // namespace vw::project
