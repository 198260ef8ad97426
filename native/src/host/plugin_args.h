// Reading a plugin command's arguments from the page's JSON object. Failures carry
// the same wording as the dispatcher's, so the page sees one style of message:
// "invalid args `{key}` for command `{command}`: {reason}".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/result.h"

namespace vw::host {

// Members of a nested object (the dialogs' `options`): reasons only, no prefix.
// Absent and null both give nullopt.
Result<std::optional<std::string>> optional_string_member(const nlohmann::json& object,
                                                          std::string_view key);
Result<std::optional<bool>> optional_bool_member(const nlohmann::json& object,
                                                 std::string_view key);
Result<std::string> string_member(const nlohmann::json& object, std::string_view key);
Result<std::vector<std::string>> string_list(const nlohmann::json& value);

class PluginArgs {
 public:
  // `command` is the name after the plugin's "|"; a nullopt payload is raw bytes.
  PluginArgs(std::string_view command, const std::optional<nlohmann::json>& payload)
      : command_(command), payload_(payload) {}

  // The member `key`, or the dispatcher's text for raw bytes or a missing key.
  Result<const nlohmann::json*> required(std::string_view key) const;
  // The member `key`; nullptr when absent, null, or the payload is not an object.
  const nlohmann::json* optional(std::string_view key) const;

  Result<std::string> text(std::string_view key) const;
  Result<bool> boolean(std::string_view key) const;
  // Absent and null give nullopt; any other non-string is an invalid type.
  Result<std::optional<std::string>> optional_text(std::string_view key) const;
  Result<const nlohmann::json*> object(std::string_view key) const;

  // Wraps a reason about `key` in the dispatcher's invalid-args text.
  Error invalid(std::string_view key, std::string_view reason) const;

 private:
  std::string_view command_;
  const std::optional<nlohmann::json>& payload_;
};

}  // namespace vw::host
