// The readers of member values that are not templates.
#include "lib/record_decoding.h"

namespace vw::records {

using nlohmann::json;

Status read_value(const json& v, std::string& out) {
  // The type is checked before `out` is written, so a refusal leaves it unchanged.
  if (!v.is_string()) return make_error(invalid_type(v, "a string"));
  out = v.get_ref<const std::string&>();
  return {};
}

Status read_value(const json& v, double& out) {
  // Integers count as numbers too, so 3 is read as 3.0.
  if (!v.is_number()) return make_error(invalid_type(v, "f64"));
  out = v.get<double>();
  return {};
}

Status read_value(const json& v, std::vector<std::string>& out) {
  if (!v.is_array()) return make_error(invalid_type(v, "a sequence"));
  // Replaces earlier contents; if a later element is refused, those before it remain in `out`.
  out.clear();
  out.reserve(v.size());
  for (const json& element : v) {
    if (!element.is_string()) return make_error(invalid_type(element, "a string"));
    out.push_back(element.get_ref<const std::string&>());
  }
  return {};
}

}  // namespace vw::records
