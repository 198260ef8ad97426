// The program's own commands: the table that binds every area's bodies, and the
// handler that the hosts give the application to run them (lib/framework.h).
#pragma once

#include "lib/command_request.h"
#include "lib/command_table.h"

namespace vw {

// The program's 32 commands.
const CommandTable& builtin_command_table();

// The dispatcher (lib/dispatcher.h) over builtin_command_table(); a CommandHandler.
bool dispatch_command(CommandRequest& request) noexcept;

}  // namespace vw
