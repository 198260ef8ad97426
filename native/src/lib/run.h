// The program's start: assembles the application, builds its context on a start-up
// thread with an 8 MiB stack and hands both to the framework's event loop.
#pragma once

#include "lib/app_context.h"
#include "lib/framework.h"

namespace vw {

inline constexpr size_t kStartupStackSize = 8 * 1024 * 1024;

// Runs the application on `framework` with `commands` as the handler of the program's
// own commands (dispatch_command, app_commands.h, outside tests); returns the process's
// exit status: 0 when the event loop ended, 101 after a fatal start-up failure (its
// line written to standard error). `constants` are the built-in ones except in
// start-up tests.
int run(Framework& framework, CommandHandler commands,
        const ConfigurationConstants& constants = {});

// The body of the start-up thread.
ApplicationContext build_context_on_thread(EmbeddedAssetTable assets,
                                           const ConfigurationConstants& constants);

}  // namespace vw
