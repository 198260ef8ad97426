// The dialog plugin: native open, save and message dialogs.
//
//   "plugin:dialog|open"    {options: {title?, defaultPath?, filters?: [{name, extensions}],
//                            directory?, multiple?}}   -> "path" | ["path", ...] | null
//   "plugin:dialog|save"    {options: {title?, defaultPath?, filters?}} -> "path" | null
//   "plugin:dialog|message" {message, title?, kind?: "info"|"warning"|"error",
//                            buttons?: "Ok"|"OkCancel"|"YesNo", okLabel?, cancelLabel?}
//                           -> true for OK/Yes, false for Cancel/No or a closed dialog
#include <array>

#include "host/plugin_commands.h"
#include "lib/decode_errors.h"

namespace vw::host {
namespace {

using nlohmann::json;

// Absent and null both mean no filters. `options` must already be known to be an object, which
// `PluginArgs::object` has checked for both callers. The first bad entry fails the whole read, so
// no partial filter list reaches the dialog.
Result<std::vector<DialogFilter>> read_filters(const json& options) {
  std::vector<DialogFilter> filters;
  const auto found = options.find("filters");
  if (found == options.end() || found->is_null()) return filters;
  if (!found->is_array()) return make_error(invalid_type(*found, "a sequence"));
  for (const json& item : *found) {
    if (!item.is_object()) return make_error(invalid_type(item, "a map"));
    ASSIGN_OR_RETURN(std::string name, string_member(item, "name"));
    const auto extensions = item.find("extensions");
    // `extensions` has no default: a missing one is an error here, and a null one fails in
    // `string_list`. An empty array passes and gives a filter with no extensions.
    if (extensions == item.end()) return make_error(missing_field("extensions"));
    ASSIGN_OR_RETURN(std::vector<std::string> list, string_list(*extensions));
    filters.push_back(DialogFilter{std::move(name), std::move(list)});
  }
  return filters;
}

// The fields common to both file dialogs; a reason without the invalid-args prefix.
Status read_file_dialog(const json& options, std::string& title,
                        std::optional<std::string>& default_path,
                        std::vector<DialogFilter>& filters) {
  // The reads run in a fixed order and stop at the first failure, so a request with a bad title
  // and bad filters reports only the title. By then the output parameters may be partly filled;
  // callers drop them on error.
  ASSIGN_OR_RETURN(std::optional<std::string> read_title, optional_string_member(options, "title"));
  // An absent title becomes an empty string here, whereas `message` falls back to the product
  // name.
  title = read_title.value_or("");
  ASSIGN_OR_RETURN(default_path, optional_string_member(options, "defaultPath"));
  ASSIGN_OR_RETURN(filters, read_filters(options));
  return {};
}

Result<OpenDialogOptions> read_open_options(const json& options) {
  OpenDialogOptions out;
  RETURN_IF_ERROR(read_file_dialog(options, out.title, out.default_path, out.filters));
  ASSIGN_OR_RETURN(std::optional<bool> directory, optional_bool_member(options, "directory"));
  ASSIGN_OR_RETURN(std::optional<bool> multiple, optional_bool_member(options, "multiple"));
  // Absent and null both mean false, so `{}` asks for a single file.
  out.directory = directory.value_or(false);
  out.multiple = multiple.value_or(false);
  return out;
}

// `options` itself is required although its members are all optional: `{}` is accepted, a missing
// or null `options` is not.
Result<json> open(const PluginCall& call) {
  ASSIGN_OR_RETURN(const json* options, call.args.object("options"));
  Result<OpenDialogOptions> read = read_open_options(*options);
  // The reason comes without a prefix, so it is wrapped here under the key "options". A wrong
  // `title` inside is therefore reported against `options`, not against `title`.
  if (!read.ok()) return call.args.invalid("options", read.error());
  return call.platform.open_dialog(read.value());
}

Result<json> save(const PluginCall& call) {
  ASSIGN_OR_RETURN(const json* options, call.args.object("options"));
  SaveDialogOptions read;
  Status status = read_file_dialog(*options, read.title, read.default_path, read.filters);
  if (!status.ok()) return call.args.invalid("options", status.error());
  return call.platform.save_dialog(read);
}

// Maps an optional string argument to a value through a table of names. Absent and null give
// `fallback`; the comparison is exact, so "ok" does not match "Ok".
template <class T, size_t N>
Result<T> read_variant(const PluginCall& call, std::string_view key,
                       const std::array<std::pair<std::string_view, T>, N>& variants, T fallback) {
  ASSIGN_OR_RETURN(std::optional<std::string> text, call.args.optional_text(key));
  if (!text) return fallback;
  std::string expected;
  for (const auto& [name, value] : variants) {
    if (*text == name) return value;
    // The list of names grows while the search passes over them and is used only when none
    // matches. For `buttons` set to "Yes" the reason becomes "unknown variant `Yes`, expected one
    // of `Ok`, `OkCancel`, `YesNo`", so the table order is also the order in the message.
    expected += (expected.empty() ? "`" : ", `") + std::string(name) + "`";
  }
  return call.args.invalid(key, "unknown variant `" + *text + "`, expected one of " + expected);
}

// Each name maps to itself, so the table serves only to check `kind`. The values view string
// literals, which keeps the returned view valid after the argument's own string is gone.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kKinds{
    {{"info", "info"}, {"warning", "warning"}, {"error", "error"}}};
constexpr std::array<std::pair<std::string_view, MessageButtons>, 3> kButtons{
    {{"Ok", MessageButtons::kOk},
     {"OkCancel", MessageButtons::kOkCancel},
     {"YesNo", MessageButtons::kYesNo}}};

Result<json> message(const PluginCall& call) {
  MessageOptions options;
  ASSIGN_OR_RETURN(options.message, call.args.text("message"));
  ASSIGN_OR_RETURN(std::optional<std::string> title, call.args.optional_text("title"));
  // Only an absent or null title takes the product name; an explicit empty string is kept.
  options.title = title.value_or(call.context.config.product_name);
  // The fallback is spelled as a string_view because T is deduced from both the table and the
  // fallback; a bare literal would make the two deductions disagree.
  ASSIGN_OR_RETURN(std::string_view kind,
                   read_variant(call, "kind", kKinds, std::string_view("info")));
  options.kind = std::string(kind);
  ASSIGN_OR_RETURN(options.buttons, read_variant(call, "buttons", kButtons, MessageButtons::kOk));
  ASSIGN_OR_RETURN(options.ok_label, call.args.optional_text("okLabel"));
  ASSIGN_OR_RETURN(options.cancel_label, call.args.optional_text("cancelLabel"));
  return json(call.platform.message_dialog(options));
}

constexpr PluginCommand kCommands[] = {
    {"plugin:dialog|message", message},
    {"plugin:dialog|open", open},
    {"plugin:dialog|save", save},
};

}  // namespace

// The span views a constant table with static storage, so callers may keep it for the life of the
// program.
std::span<const PluginCommand> dialog_commands() { return kCommands; }

}  // namespace vw::host
