// The dispatcher run against a given command table; dispatch_command
// (app_commands.h) is this with the program's own table.
#pragma once

#include "lib/command_request.h"
#include "lib/command_table.h"

namespace vw {

// Matches the request's name in `table`. No match: false, the request unanswered.
// Otherwise decodes the command's keys in order and runs its body, and answers the
// request exactly once before returning true:
//  - raw-bytes payload: "command {} expected a value for key {} but the IPC call used
//    a bytes payload"; no object or no such member: "command {} missing required key
//    {}"; a value that does not decode: its decoder's text (lib/decode_errors.h,
//    lib/record_decoding.h). Each wrapped as "invalid args `{key}` for command
//    `{name}`: {reason}", for the first key that fails only; the body does not run.
//  - an entry without a body: "Command {} not found" once every key has decoded;
//  - the body's failure text unchanged, or its result as JSON;
//  - an exception thrown by a decoder or the body: "Command {} failed: internal
//    error: {what}", so that a fault answers the page instead of ending the process.
// A key of the application-handle kind is never read from the payload; it is
// `request.app` (a request without one gets a handle with no user data folder).
bool dispatch_with_table(const CommandTable& table, CommandRequest& request) noexcept;

}  // namespace vw
