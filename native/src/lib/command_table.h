// The command table as data: for each command its name, the keys of its arguments in
// decoding order with their kinds, the JSON form of its result and its body. The
// dispatcher (lib/dispatcher.h) decodes the keys generically and hands them to the
// body through one adapter, `invoke_body`. This is the machinery only: the program's
// own table, which binds every area's bodies, is composed in app_commands.cpp.
//
// Binding a body. A body is a plain typed function, one parameter per key in key
// order, returning Result<T> (Status when the command has no result):
//
//   Status write_project_file(std::string_view root, std::string_view relative_path,
//                             std::string_view contents);
//
// and its table line names it as the template argument of `command`:
//
//   command<write_project_file>("write_project_file", {{"root"}, {"relativePath"},
//                               {"contents"}}, ResultKind::kNull),
//
// A key is text unless it says otherwise: `record_key<T>("asset")` is one record of
// type T, `record_list_key<T>("assets")` a JSON array of them, `{"app", ArgKind::kApp}`
// the calling window's handle. A record type is any type with a `decode_from_json`
// hook (lib/record_decoding.h); the key carries the record's decoder, so a new record
// needs no change here.
//
// The table is built at compile time and the parameters are checked against the keys
// there: text is `std::string_view` (a view into the request's JSON), a record key
// `const T&` of the key's own record type, a list `const std::vector<T>&`, the
// application handle `const AppHandle&`. The result is written as JSON by nlohmann's
// conversions: Status as null, bool, an unsigned or signed integer, std::string,
// std::vector of those, or a record type with an ADL
// `void to_json(nlohmann::ordered_json&, const T&)` that writes its keys in order.
// An entry without a body decodes its keys like any other and then answers
// "Command {} not found".
#pragma once

#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/command_request.h"
#include "lib/record_decoding.h"
#include "support/result.h"

namespace vw {

enum class ArgKind : std::uint8_t {
  kText,
  kRecord,      // one record, read by the key's decoder
  kRecordList,  // a JSON array of records, read by the key's decoder
  kApp,         // not read from JSON: the calling window's handle
};

// One decoded argument: the member that its key's kind names.
struct DecodedArg {
  std::string_view text;           // kText: a view into the request's JSON
  std::any record;                 // kRecord, kRecordList: the decoder's value
  const AppHandle* app = nullptr;  // kApp
};

enum class ResultKind : std::uint8_t {
  kNull,
  kBoolean,
  kInteger,
  kString,
  kStringList,
  kRecord,      // a JSON object with the record's camelCase keys in order
  kRecordList,  // a JSON array of such objects
};

// A text that differs for every type and can be compared while a table is built: the
// compiler's signature of this function. (An address cannot: under AddressSanitizer,
// g++ does not compare addresses at compile time.) Compare two tags only inside one
// translation unit, as `command` does: another may spell the same type differently,
// e.g. with its default template arguments written out.
template <class T>
constexpr std::string_view type_tag() {
  return __PRETTY_FUNCTION__;
}

struct KeySpec {
  std::string_view name;
  ArgKind kind = ArgKind::kText;
  // For kRecord and kRecordList only: the decoder, and the tag of the type it makes
  // (the record, or the std::vector of records), against which a body is checked.
  ErasedDecoder decoder = nullptr;
  std::string_view decoded_type;
};

// A key holding one record of type T.
template <Record T>
constexpr KeySpec record_key(std::string_view name) {
  return {name, ArgKind::kRecord, &decode_erased<T>, type_tag<T>()};
}

// A key holding a JSON array of records of type T.
template <Record T>
constexpr KeySpec record_list_key(std::string_view name) {
  return {name, ArgKind::kRecordList, &decode_erased<std::vector<T>>, type_tag<std::vector<T>>()};
}

inline constexpr std::size_t kMaxKeys = 4;

// Runs a body on decoded arguments (one per key, of the key's kind).
using BodyInvoker = Result<nlohmann::ordered_json> (*)(std::span<const DecodedArg> args);

struct CommandSpec {
  std::string_view name;
  std::array<KeySpec, kMaxKeys> keys{};
  std::size_t key_count = 0;
  ResultKind result = ResultKind::kNull;
  std::string_view result_record;  // the record's name for kRecord and kRecordList
  BodyInvoker body = nullptr;      // nullptr: not built yet
  // The body only reads the disk (and replays no journal), so the hosts may run it
  // beside other such commands; every other command runs alone in arrival order.
  bool reads_only = false;

  constexpr std::span<const KeySpec> key_list() const { return {keys.data(), key_count}; }
};

// A set of commands looked up by name without allocation: names of a length that no
// command has are refused without any comparison, the others are compared only with
// the names of their own length.
class CommandTable {
 public:
  constexpr explicit CommandTable(std::span<const CommandSpec> commands) : commands_(commands) {
    for (const CommandSpec& c : commands) {
      if (c.name.size() < min_length_) min_length_ = c.name.size();
      if (c.name.size() > max_length_) max_length_ = c.name.size();
    }
  }

  // Exact, case-sensitive match; nullptr when no command bears the name.
  const CommandSpec* find(std::string_view name) const noexcept;

  constexpr std::span<const CommandSpec> commands() const { return commands_; }
  constexpr std::size_t min_length() const { return min_length_; }
  constexpr std::size_t max_length() const { return max_length_; }

 private:
  std::span<const CommandSpec> commands_;
  std::size_t min_length_ = SIZE_MAX;
  std::size_t max_length_ = 0;
};

// ---- Binding bodies ---------------------------------------------------------------

namespace binding {

template <class F>
struct BodyTraits;
template <class R, class... P>
struct BodyTraits<Result<R> (*)(P...)> {
  using Value = R;
  using Params = std::tuple<P...>;
};
template <class R, class... P>
struct BodyTraits<Result<R> (*)(P...) noexcept> : BodyTraits<Result<R> (*)(P...)> {};

template <class T>
inline constexpr bool kIsVector = false;
template <class T>
inline constexpr bool kIsVector<std::vector<T>> = true;

// The key that a body parameter of type P reads: its kind, and for records the type
// that its decoder makes.
template <class P>
constexpr KeySpec key_of_param() {
  using T = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<T, std::string_view>) return {{}, ArgKind::kText};
  else if constexpr (std::is_same_v<P, const AppHandle&>) return {{}, ArgKind::kApp};
  else if constexpr (Record<T>) return record_key<T>({});
  else if constexpr (kIsRecordList<T>) return record_list_key<typename T::value_type>({});
  else
    static_assert(sizeof(P) == 0,
                  "a body parameter must be std::string_view, a record, "
                  "a std::vector of records or const AppHandle&");
}

template <class R>
constexpr ResultKind kind_of_result() {
  if constexpr (std::is_void_v<R>) return ResultKind::kNull;
  else if constexpr (std::is_same_v<R, bool>) return ResultKind::kBoolean;
  else if constexpr (std::is_integral_v<R>) return ResultKind::kInteger;
  else if constexpr (std::is_same_v<R, std::string>) return ResultKind::kString;
  else if constexpr (std::is_same_v<R, std::vector<std::string>>) return ResultKind::kStringList;
  else if constexpr (kIsVector<R>) return ResultKind::kRecordList;
  else return ResultKind::kRecord;
}

template <class P>
decltype(auto) arg_as(const DecodedArg& arg) {
  using T = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<T, std::string_view>) {
    return arg.text;
  } else if constexpr (std::is_same_v<P, const AppHandle&>) {
    return *arg.app;
  } else {
    // `command` checked that this key's decoder makes a T; a spec assembled by hand
    // that breaks this throws, and the dispatcher answers with an internal error.
    return std::any_cast<const T&>(arg.record);
  }
}

// Reached only while building a table at compile time: the call of a function that is
// not constexpr stops the build, and the compiler names it in its message.
inline void body_parameters_do_not_match_the_command_keys() {}
inline void body_result_does_not_match_the_command_result() {}
inline void command_has_too_many_keys() {}
inline void record_key_without_decoder() {}

}  // namespace binding

// The adapter from decoded arguments to a typed body and from its result to JSON.
template <auto Body>
Result<nlohmann::ordered_json> invoke_body(std::span<const DecodedArg> args) {
  using Traits = binding::BodyTraits<decltype(Body)>;
  using Params = typename Traits::Params;
  return [&]<std::size_t... I>(std::index_sequence<I...>) -> Result<nlohmann::ordered_json> {
    auto result = Body(binding::arg_as<std::tuple_element_t<I, Params>>(args[I])...);
    if (!result.ok()) return std::move(result).take_error();
    if constexpr (std::is_void_v<typename Traits::Value>) {
      return nlohmann::ordered_json(nullptr);
    } else {
      nlohmann::ordered_json out = std::move(result).value();
      return out;
    }
  }(std::make_index_sequence<std::tuple_size_v<Params>>{});
}

// One table entry; with a body as template argument, its parameters and result are
// checked against `keys` and `result` at compile time.
template <auto Body = nullptr>
consteval CommandSpec command(std::string_view name, std::initializer_list<KeySpec> keys,
                              ResultKind result, std::string_view result_record = {}) {
  CommandSpec spec;
  spec.name = name;
  if (keys.size() > kMaxKeys) binding::command_has_too_many_keys();
  for (const KeySpec& key : keys) {
    const bool reads_record = key.kind == ArgKind::kRecord || key.kind == ArgKind::kRecordList;
    if (reads_record == key.decoded_type.empty()) binding::record_key_without_decoder();
    spec.keys[spec.key_count++] = key;
  }
  spec.result = result;
  spec.result_record = result_record;
  if constexpr (!std::is_same_v<decltype(Body), std::nullptr_t>) {
    using Traits = binding::BodyTraits<decltype(Body)>;
    using Params = typename Traits::Params;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      constexpr std::array<KeySpec, sizeof...(I)> expected = {
          binding::key_of_param<std::tuple_element_t<I, Params>>()...};
      if (expected.size() != spec.key_count) {
        binding::body_parameters_do_not_match_the_command_keys();
      }
      for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].kind != spec.keys[i].kind ||
            expected[i].decoded_type != spec.keys[i].decoded_type) {
          binding::body_parameters_do_not_match_the_command_keys();
        }
      }
    }(std::make_index_sequence<std::tuple_size_v<Params>>{});
    if (binding::kind_of_result<typename Traits::Value>() != result) {
      binding::body_result_does_not_match_the_command_result();
    }
    spec.body = &invoke_body<Body>;
  }
  return spec;
}

// Marks a table entry as one whose body only reads: `reads_only(command<...>(...))`.
consteval CommandSpec reads_only(CommandSpec spec) {
  spec.reads_only = true;
  return spec;
}

}  // namespace vw
