// Argument reading for the plugin commands.
#include "host/plugin_args.h"

#include "lib/decode_errors.h"

namespace vw::host {

using nlohmann::json;

namespace {

// A null member still comes back as a pointer, so each caller decides whether null counts as
// absent. The pointer refers into `object` and is good only as long as that object lives
// unchanged.
const json* member(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

Result<std::optional<std::string>> optional_string_member(const json& object,
                                                          std::string_view key) {
  const json* value = member(object, key);
  if (value == nullptr || value->is_null()) return std::optional<std::string>();
  if (!value->is_string()) return make_error(invalid_type(*value, "a string"));
  return std::optional<std::string>(value->get<std::string>());
}

Result<std::optional<bool>> optional_bool_member(const json& object, std::string_view key) {
  const json* value = member(object, key);
  if (value == nullptr || value->is_null()) return std::optional<bool>();
  if (!value->is_boolean()) return make_error(invalid_type(*value, "a boolean"));
  return std::optional<bool>(value->get<bool>());
}

// Unlike the optional readers, a null member is not taken as absent here: it passes the lookup and
// then fails the string test as an invalid type.
Result<std::string> string_member(const json& object, std::string_view key) {
  const json* value = member(object, key);
  if (value == nullptr) return make_error(missing_field(key));
  if (!value->is_string()) return make_error(invalid_type(*value, "a string"));
  return value->get<std::string>();
}

// One item of the wrong type rejects the whole list, and an empty array gives an empty list. The
// reason does not say which item failed; callers add the key.
Result<std::vector<std::string>> string_list(const json& value) {
  if (!value.is_array()) return make_error(invalid_type(value, "a sequence"));
  std::vector<std::string> out;
  for (const json& item : value) {
    if (!item.is_string()) return make_error(invalid_type(item, "a string"));
    out.push_back(item.get<std::string>());
  }
  return out;
}

Error PluginArgs::invalid(std::string_view key, std::string_view reason) const {
  return make_error("invalid args `" + std::string(key) + "` for command `" +
                    std::string(command_) + "`: " + std::string(reason));
}

// The returned pointer refers into the payload this object was built on, so it must not outlive
// that payload. A null member counts as present, and the typed readers then reject it by type.
Result<const json*> PluginArgs::required(std::string_view key) const {
  const std::string command(command_), name(key);
  if (!payload_) {
    return invalid(key, "command " + command + " expected a value for key " + name +
                            " but the IPC call used a bytes payload");
  }
  const json* value = member(*payload_, key);
  // A payload that is not an object also ends here. For command `save` and key `options` the full
  // text is "invalid args `options` for command `save`: command save missing required key
  // options".
  if (value == nullptr) return invalid(key, "command " + command + " missing required key " + name);
  return value;
}

// A raw bytes payload gives nullptr rather than an error, so a command reports that kind of call
// only once it reads a required key.
const json* PluginArgs::optional(std::string_view key) const {
  if (!payload_) return nullptr;
  const json* value = member(*payload_, key);
  return value == nullptr || value->is_null() ? nullptr : value;
}

Result<std::string> PluginArgs::text(std::string_view key) const {
  ASSIGN_OR_RETURN(const json* value, required(key));
  if (!value->is_string()) return invalid(key, invalid_type(*value, "a string"));
  return value->get<std::string>();
}

Result<bool> PluginArgs::boolean(std::string_view key) const {
  ASSIGN_OR_RETURN(const json* value, required(key));
  if (!value->is_boolean()) return invalid(key, invalid_type(*value, "a boolean"));
  return value->get<bool>();
}

Result<std::optional<std::string>> PluginArgs::optional_text(std::string_view key) const {
  const json* value = optional(key);
  if (value == nullptr) return std::optional<std::string>();
  if (!value->is_string()) return invalid(key, invalid_type(*value, "a string"));
  return std::optional<std::string>(value->get<std::string>());
}

// An empty object is accepted. The members inside are not checked; the caller reads them with the
// free functions above, whose reasons lack the prefix, and passes a failure through `invalid`.
Result<const json*> PluginArgs::object(std::string_view key) const {
  ASSIGN_OR_RETURN(const json* value, required(key));
  if (!value->is_object()) return invalid(key, invalid_type(*value, "a map"));
  return value;
}

}  // namespace vw::host
