// The one handler of the program's own commands: name match, key-by-key decoding in
// table order, the body call and the single reply. The only place that catches.
#include "lib/dispatcher.h"

#include <array>
#include <exception>
#include <string>
#include <utility>

#include "lib/decode_errors.h"
#include "lib/record_decoding.h"
#include "support/json_reader.h"

namespace vw {
namespace {

using nlohmann::json;

// The bridge always passes its window's handle; should one be missing, the body sees
// no user data folder, and application_data_directory answers "unknown path".
const AppHandle kNoApp{};

CommandReply failure(std::string text) { return CommandReply{false, std::move(text)}; }

Result<DecodedArg> decode_member(const KeySpec& key, const json& member,
                                 const DuplicateKeys* duplicates) {
  DecodedArg arg;
  if (key.kind == ArgKind::kText) {
    if (!member.is_string()) return make_error(invalid_type(member, "a borrowed string"));
    arg.text = member.get_ref<const std::string&>();
    return arg;
  }
  // `command` gives every record key its decoder; a spec made by hand might not.
  if (key.decoder == nullptr) return make_error("unsupported argument kind");
  std::string pointer;
  append_pointer_token(pointer, key.name);
  RETURN_IF_ERROR(key.decoder(member, RecordSource{duplicates, pointer}, arg.record));
  return arg;
}

Result<DecodedArg> decode_key(const KeySpec& key, std::string_view command,
                              const CommandRequest& request) {
  if (key.kind == ArgKind::kApp) {
    DecodedArg arg;
    arg.app = request.app ? request.app : &kNoApp;
    return arg;
  }
  if (request.payload == nullptr) {
    return make_error("command " + std::string(command) + " expected a value for key " +
                      std::string(key.name) + " but the IPC call used a bytes payload");
  }
  const json& payload = *request.payload;
  const auto member = payload.is_object() ? payload.find(key.name) : payload.end();
  if (!payload.is_object() || member == payload.end()) {
    return make_error("command " + std::string(command) + " missing required key " +
                      std::string(key.name));
  }
  return decode_member(key, *member, request.duplicate_keys);
}

CommandReply run_command(const CommandSpec& spec, const CommandRequest& request) {
  std::array<DecodedArg, kMaxKeys> args;
  for (std::size_t i = 0; i < spec.key_count; ++i) {
    const KeySpec& key = spec.keys[i];
    auto decoded = decode_key(key, spec.name, request);
    if (!decoded.ok()) {
      return failure("invalid args `" + std::string(key.name) + "` for command `" +
                     std::string(spec.name) + "`: " + decoded.error());
    }
    args[i] = std::move(decoded).value();
  }
  if (spec.body == nullptr) return failure("Command " + std::string(spec.name) + " not found");
  auto result = spec.body(std::span<const DecodedArg>(args.data(), spec.key_count));
  if (!result.ok()) return failure(result.error());
  return CommandReply{true, std::move(result).value()};
}

std::string internal_error(std::string_view command, std::string_view what) {
  return "Command " + std::string(command) + " failed: internal error: " + std::string(what);
}

}  // namespace

bool dispatch_with_table(const CommandTable& table, CommandRequest& request) noexcept {
  const CommandSpec* spec = table.find(request.name);
  if (spec == nullptr) return false;
  CommandReply reply;
  try {
    reply = run_command(*spec, request);
  } catch (const std::exception& e) {
    reply = failure(internal_error(spec->name, e.what()));
  } catch (...) {
    reply = failure(internal_error(spec->name, "unknown exception"));
  }
  try {
    request.reply(std::move(reply));
  } catch (...) {
    // The reply channel itself failed: there is no second way to answer, and a retry
    // could answer twice. The call stays unanswered rather than ending the process.
  }
  return true;
}

}  // namespace vw
