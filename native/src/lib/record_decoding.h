// Decoding of the records that commands take as arguments, driven by one field table
// per record. The records themselves live with their areas (project/records.h,
// media/records.h); this holds the machinery that they share.
//
// Making a type a record. Next to the type, in its own namespace, the area declares
//
//   Result<T> decode_from_json(const nlohmann::json& value, RecordSource source, RecordTag<T>);
//
// and defines it with `decode_fields` over a table of `field<&T::member>("camelKey")`
// entries. Argument lookup finds it from here, so nothing in lib/ names the record.
//
// Decoding, for each record:
//  - A JSON object is read member by member in the order its keys stand in the text
//    (as support/json_reader.h records it; byte order for a value parsed elsewhere);
//    keys the record does not know are ignored. A known key is refused with
//    "duplicate field `{}`" where it stands the second time (its value read at the
//    first is the last one given, as the parser keeps only that), a value of the wrong
//    type with "invalid type: {}, expected {}", an integer outside its type's range
//    with "invalid value: integer `{}`, expected u8|u32|u64". Afterwards the first
//    absent required field, in declaration order, is refused with "missing field `{}`".
//    An optional field that is absent or null reads as absent.
//  - A JSON array holding every field's value in declaration order is read as well;
//    a shorter one is refused with "invalid length {n}, expected struct {Name} with
//    {N} elements", a longer one with "invalid length {n}, expected fewer elements in
//    array".
//  - Any other value: "invalid type: {}, expected struct {Name}".
// A list of records must be a JSON array ("invalid type: {}, expected a sequence");
// its first element that fails gives that element's text.
#pragma once

#include <any>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/decode_errors.h"
#include "support/json_reader.h"
#include "support/result.h"

namespace vw {

// Where a value sits in its parsed text, so that its decoder can find the keys that
// were given twice. Without `duplicates` no key counts as repeated.
struct RecordSource {
  const DuplicateKeys* duplicates = nullptr;
  std::string_view pointer;  // JSON pointer of the value
};

// Names the record type that a `decode_from_json` hook decodes.
template <class T>
struct RecordTag {};

template <class T>
concept Record = requires(const nlohmann::json& value, RecordSource source) {
  { decode_from_json(value, source, RecordTag<T>{}) } -> std::same_as<Result<T>>;
};

// One record, through its area's hook.
template <Record T>
Result<T> decode_record(const nlohmann::json& value, RecordSource source) {
  return decode_from_json(value, source, RecordTag<T>{});
}

// A JSON array of records, element by element; the first failure is the answer.
template <Record T>
Result<std::vector<T>> decode_record_list(const nlohmann::json& value, RecordSource source) {
  if (!value.is_array()) return make_error(invalid_type(value, "a sequence"));
  std::vector<T> out;
  out.reserve(value.size());
  std::string pointer;
  for (std::size_t i = 0; i < value.size(); ++i) {
    pointer.assign(source.pointer);
    append_pointer_token(pointer, std::to_string(i));
    ASSIGN_OR_RETURN(T record,
                     decode_record<T>(value[i], RecordSource{source.duplicates, pointer}));
    out.push_back(std::move(record));
  }
  return out;
}

// ---- Field tables -------------------------------------------------------------------

namespace records {

// The readers of one member's value by its C++ type.
Status read_value(const nlohmann::json& v, std::string& out);
Status read_value(const nlohmann::json& v, double& out);
Status read_value(const nlohmann::json& v, std::vector<std::string>& out);

template <class Int>
constexpr std::string_view unsigned_name() {
  if constexpr (std::is_same_v<Int, std::uint8_t>) return "u8";
  if constexpr (std::is_same_v<Int, std::uint32_t>) return "u32";
  if constexpr (std::is_same_v<Int, std::uint64_t>) return "u64";
}

// The width and sign are checked on the parsed 64-bit value, before any narrowing.
template <class Int>
  requires(std::is_unsigned_v<Int> && !std::is_same_v<Int, bool>)
Status read_value(const nlohmann::json& v, Int& out) {
  if (v.is_number_unsigned()) {
    const std::uint64_t n = v.get<std::uint64_t>();
    if (n > std::numeric_limits<Int>::max()) {
      return make_error(invalid_integer_value(v, unsigned_name<Int>()));
    }
    out = static_cast<Int>(n);
    return {};
  }
  if (v.is_number_integer()) return make_error(invalid_integer_value(v, unsigned_name<Int>()));
  return make_error(invalid_type(v, unsigned_name<Int>()));
}

template <class T>
Status read_value(const nlohmann::json& v, std::optional<T>& out) {
  T value{};
  RETURN_IF_ERROR(read_value(v, value));
  out = std::move(value);
  return {};
}

template <class>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
  using Record = R;
  using Type = T;
};

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

}  // namespace records

template <class R>
struct Field {
  std::string_view name;
  bool optional;  // absent or null reads as absent
  Status (*read)(const nlohmann::json& value, R& record);
};

// The field of member `Member` under the JSON key `name`; a std::optional member is
// optional.
template <auto Member>
constexpr Field<typename records::MemberOf<decltype(Member)>::Record> field(std::string_view name) {
  using M = records::MemberOf<decltype(Member)>;
  return {name, records::kIsOptional<typename M::Type>,
          [](const nlohmann::json& v, typename M::Record& r) {
            return records::read_value(v, r.*Member);
          }};
}

namespace records {

template <class R>
Status read_field(const Field<R>& f, const nlohmann::json& v, R& record) {
  if (f.optional && v.is_null()) return {};
  return f.read(v, record);
}

}  // namespace records

// A record of type R read from `v` by its field table, under the rules above; `name`
// is the record's name in the refusal texts.
template <class R, std::size_t N>
Result<R> decode_fields(const nlohmann::json& v, const std::array<Field<R>, N>& fields,
                        std::string_view name, RecordSource source) {
  R record{};
  if (v.is_object()) {
    std::array<bool, N> seen{};
    // Fields are taken in the order they stand in the text, so the first faulty one
    // there is the one reported; the second time a field stands there is a duplicate.
    auto take = [&](const std::string& key) -> Status {
      for (std::size_t i = 0; i < N; ++i) {
        if (fields[i].name != key) continue;
        if (seen[i]) return make_error(duplicate_field(key));
        RETURN_IF_ERROR(records::read_field(fields[i], v[key], record));
        seen[i] = true;
        break;
      }
      return {};
    };
    const std::vector<std::string>* in_order =
        source.duplicates ? source.duplicates->keys_in_order(source.pointer) : nullptr;
    if (in_order) {
      for (const std::string& key : *in_order) RETURN_IF_ERROR(take(key));
    } else {
      for (auto it = v.begin(); it != v.end(); ++it) RETURN_IF_ERROR(take(it.key()));
    }
    for (std::size_t i = 0; i < N; ++i) {
      if (!seen[i] && !fields[i].optional) return make_error(missing_field(fields[i].name));
    }
    return record;
  }
  if (v.is_array()) {
    for (std::size_t i = 0; i < N; ++i) {
      if (i >= v.size()) {
        return make_error(invalid_length(
            v.size(), "struct " + std::string(name) + " with " + std::to_string(N) + " elements"));
      }
      RETURN_IF_ERROR(records::read_field(fields[i], v[i], record));
    }
    if (v.size() > N) return make_error(invalid_length(v.size(), "fewer elements in array"));
    return record;
  }
  return make_error(invalid_type(v, "struct " + std::string(name)));
}

// ---- Decoding behind a command key ---------------------------------------------------

// Decodes a record or a list of records into `out`, whose type the key fixed.
using ErasedDecoder = Status (*)(const nlohmann::json& value, RecordSource source, std::any& out);

template <class T>
inline constexpr bool kIsRecordList = false;
template <Record T>
inline constexpr bool kIsRecordList<std::vector<T>> = true;

// The erased decoder of T, a record or a std::vector of records, as a command key
// holds it.
template <class T>
  requires(Record<T> || kIsRecordList<T>)
Status decode_erased(const nlohmann::json& value, RecordSource source, std::any& out) {
  if constexpr (kIsRecordList<T>) {
    ASSIGN_OR_RETURN(T list, decode_record_list<typename T::value_type>(value, source));
    out = std::move(list);
  } else {
    ASSIGN_OR_RETURN(T record, decode_record<T>(value, source));
    out = std::move(record);
  }
  return {};
}

}  // namespace vw
