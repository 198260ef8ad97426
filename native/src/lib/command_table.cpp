// Name lookup in a command table.
#include "lib/command_table.h"

#include <cstring>

namespace vw {

// Scans the table in order and returns the first match; in an empty table the initial bounds,
// SIZE_MAX and 0, already refuse every name.
const CommandSpec* CommandTable::find(std::string_view name) const noexcept {
  const std::size_t length = name.size();
  if (length < min_length_ || length > max_length_) return nullptr;
  for (const CommandSpec& command : commands_) {
    if (command.name.size() == length &&
        std::memcmp(command.name.data(), name.data(), length) == 0) {
      return &command;
    }
  }
  return nullptr;
}

}  // namespace vw
