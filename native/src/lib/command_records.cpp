// Decoders of the argument records, driven by one field table per record, and the
// ordered encoding of `MediaAsset`.
#include "lib/command_records.h"

#include <array>
#include <limits>
#include <type_traits>
#include <utility>

#include "lib/decode_errors.h"

namespace vw {
namespace {

using nlohmann::json;

// Converts parsed JSON arguments into typed records, and a MediaAsset back into JSON. Each record
// has a constant table that pairs a key with a reader chosen from the member's type; decode_record
// walks that table, and decode_list repeats this for each element while extending the JSON
// pointer. The read_value overloads do the type checks at the bottom. The first error is returned
// at once and the partly filled record is dropped. Table order matters: it is the positional order
// for arrays and the order in which missing fields are reported.
Status read_value(const json& v, std::string& out) {
  if (!v.is_string()) return make_error(invalid_type(v, "a string"));
  out = v.get_ref<const std::string&>();
  return {};
}

// Gives the type name used in error texts. There is no fallback, so a further integer width needs
// its own line here.
template <class Int>
constexpr std::string_view unsigned_name() {
  if constexpr (std::is_same_v<Int, std::uint8_t>) return "u8";
  if constexpr (std::is_same_v<Int, std::uint32_t>) return "u32";
  if constexpr (std::is_same_v<Int, std::uint64_t>) return "u64";
}

// The width and sign are checked on the parsed 64-bit value, before any narrowing.
template <class Int>
  requires(std::is_unsigned_v<Int> && !std::is_same_v<Int, bool>)
Status read_value(const json& v, Int& out) {
  // The parser stores non-negative integers as unsigned, so 300 for a u8 member gets here and is
  // refused by the limit check.
  if (v.is_number_unsigned()) {
    const std::uint64_t n = v.get<std::uint64_t>();
    if (n > std::numeric_limits<Int>::max()) {
      return make_error(invalid_integer_value(v, unsigned_name<Int>()));
    }
    out = static_cast<Int>(n);
    return {};
  }
  // Negative integers such as -1 end here as a bad value; a fraction, or even 1.0, falls through
  // to the type error.
  if (v.is_number_integer()) return make_error(invalid_integer_value(v, unsigned_name<Int>()));
  return make_error(invalid_type(v, unsigned_name<Int>()));
}

// Integers are accepted too and converted, so 2 reads as 2.0.
Status read_value(const json& v, double& out) {
  if (!v.is_number()) return make_error(invalid_type(v, "f64"));
  out = v.get<double>();
  return {};
}

Status read_value(const json& v, std::vector<std::string>& out) {
  if (!v.is_array()) return make_error(invalid_type(v, "a sequence"));
  out.clear();
  out.reserve(v.size());
  for (const json& element : v) {
    if (!element.is_string()) return make_error(invalid_type(element, "a string"));
    out.push_back(element.get_ref<const std::string&>());
  }
  return {};
}

// Must stand after the overloads it calls: the argument types belong to the JSON and standard
// libraries, so lookup at instantiation would not find later ones in this namespace. A null is
// refused here; read_field has to filter it out first.
template <class T>
Status read_value(const json& v, std::optional<T>& out) {
  T value{};
  RETURN_IF_ERROR(read_value(v, value));
  out = std::move(value);
  return {};
}

// One table row. The reader is a plain function pointer so that whole tables can be constexpr, and
// the name is a view, so it must refer to text that outlives the table, such as a literal.
template <class R>
struct Field {
  std::string_view name;
  bool optional;  // absent or null reads as absent
  Status (*read)(const json& value, R& record);
};

// Splits a pointer-to-member type into its record and member types, so that a table row needs only
// the member and its key.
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

// The member is a template argument, so the lambda captures nothing and converts to a function
// pointer. For &MediaAsset::width the row becomes optional and reads a u32, both taken from the
// declaration.
template <auto Member>
constexpr Field<typename MemberOf<decltype(Member)>::Record> field(std::string_view name) {
  using M = MemberOf<decltype(Member)>;
  return {name, kIsOptional<typename M::Type>,
          [](const json& v, typename M::Record& r) { return read_value(v, r.*Member); }};
}

template <class R>
Status read_field(const Field<R>& f, const json& v, R& record) {
  // The member keeps its default, an empty optional. A null for a required field goes on to its
  // reader, which refuses it as a wrong type.
  if (f.optional && v.is_null()) return {};
  return f.read(v, record);
}

template <class R, std::size_t N>
Result<R> decode_record(const json& v, const std::array<Field<R>, N>& fields,
                        std::string_view name, RecordSource source) {
  R record{};
  if (v.is_object()) {
    std::array<bool, N> seen{};
    // Fields are taken in the order they stand in the text, so the first faulty one
    // there is the one reported; the second time a field stands there is a duplicate.
    auto take = [&](const std::string& key) -> Status {
      // A key that matches no row leaves the loop without an error, which is how unknown keys are
      // ignored.
      for (std::size_t i = 0; i < N; ++i) {
        if (fields[i].name != key) continue;
        if (seen[i]) return make_error(duplicate_field(key));
        // Indexing a const JSON object requires the key to exist, so the recorded keys must belong
        // to this very value; the pointer in source has to match v.
        RETURN_IF_ERROR(read_field(fields[i], v[key], record));
        // Set for a null as well, so an optional field given twice as null is still a duplicate.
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
    // Runs only after all present keys were read, so {"id": 5} as an ExistingHash reports the type
    // of id, not the missing contentHash.
    for (std::size_t i = 0; i < N; ++i) {
      if (!seen[i] && !fields[i].optional) return make_error(missing_field(fields[i].name));
    }
    return record;
  }
  if (v.is_array()) {
    // Elements are read before the length is judged: ["a"] as an ExistingHash reads id and then
    // fails with length 1, but [5] fails on the type first. Optional fields still need their
    // place, filled with null.
    for (std::size_t i = 0; i < N; ++i) {
      if (i >= v.size()) {
        return make_error(invalid_length(v.size(), "struct " + std::string(name) + " with " +
                                                       std::to_string(N) + " elements"));
      }
      RETURN_IF_ERROR(read_field(fields[i], v[i], record));
    }
    if (v.size() > N) return make_error(invalid_length(v.size(), "fewer elements in array"));
    return record;
  }
  return make_error(invalid_type(v, "struct " + std::string(name)));
}

template <class R, class Decode>
Result<std::vector<R>> decode_list(const json& v, RecordSource source, Decode decode) {
  if (!v.is_array()) return make_error(invalid_type(v, "a sequence"));
  std::vector<R> out;
  out.reserve(v.size());
  // One buffer reused for all elements. The RecordSource passed to decode only views it, so it
  // must not be kept beyond that call.
  std::string pointer;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Starts again from the list's own pointer each time; otherwise the indexes would pile up.
    pointer.assign(source.pointer);
    append_pointer_token(pointer, std::to_string(i));
    ASSIGN_OR_RETURN(R record, decode(v[i], RecordSource{source.duplicates, pointer}));
    out.push_back(std::move(record));
  }
  return out;
}

// The count must equal the number of rows. A larger one would add blank rows, which act as
// required fields with an empty name, so every object without such a key would be refused.
constexpr std::array<Field<MediaAsset>, 21> kMediaAssetFields = {
    field<&MediaAsset::schema_version>("schemaVersion"),
    field<&MediaAsset::id>("id"),
    field<&MediaAsset::kind>("kind"),
    field<&MediaAsset::filename>("filename"),
    field<&MediaAsset::original_filename>("originalFilename"),
    field<&MediaAsset::relative_path>("relativePath"),
    field<&MediaAsset::thumbnail_path>("thumbnailPath"),
    field<&MediaAsset::mime_type>("mimeType"),
    field<&MediaAsset::byte_size>("byteSize"),
    field<&MediaAsset::width>("width"),
    field<&MediaAsset::height>("height"),
    field<&MediaAsset::aspect_ratio>("aspectRatio"),
    field<&MediaAsset::content_hash>("contentHash"),
    field<&MediaAsset::title>("title"),
    field<&MediaAsset::caption>("caption"),
    field<&MediaAsset::alt_text>("altText"),
    field<&MediaAsset::credit>("credit"),
    field<&MediaAsset::source_notes>("sourceNotes"),
    field<&MediaAsset::tags>("tags"),
    field<&MediaAsset::imported_at>("importedAt"),
    field<&MediaAsset::updated_at>("updatedAt"),
};

constexpr std::array<Field<ExistingHash>, 2> kExistingHashFields = {
    field<&ExistingHash::id>("id"),
    field<&ExistingHash::content_hash>("contentHash"),
};

constexpr std::array<Field<ProjectRecordWrite>, 2> kProjectRecordWriteFields = {
    field<&ProjectRecordWrite::relative_path>("relativePath"),
    field<&ProjectRecordWrite::contents>("contents"),
};

}  // namespace

Result<MediaAsset> decode_media_asset(const json& value, RecordSource source) {
  return decode_record(value, kMediaAssetFields, "MediaAsset", source);
}

Result<ExistingHash> decode_existing_hash(const json& value, RecordSource source) {
  return decode_record(value, kExistingHashFields, "ExistingHash", source);
}

Result<ProjectRecordWrite> decode_project_record_write(const json& value, RecordSource source) {
  return decode_record(value, kProjectRecordWriteFields, "ProjectRecordWrite", source);
}

Result<std::vector<MediaAsset>> decode_media_asset_list(const json& value, RecordSource source) {
  return decode_list<MediaAsset>(value, source, decode_media_asset);
}

Result<std::vector<ExistingHash>> decode_existing_hash_list(const json& value,
                                                            RecordSource source) {
  return decode_list<ExistingHash>(value, source, decode_existing_hash);
}

Result<std::vector<ProjectRecordWrite>> decode_project_record_write_list(const json& value,
                                                                         RecordSource source) {
  return decode_list<ProjectRecordWrite>(value, source, decode_project_record_write);
}

// The ordered JSON type keeps insertion order, so the order of these statements is the order of
// the output. A new member needs a line here as well as a row in kMediaAssetFields.
void to_json(nlohmann::ordered_json& out, const MediaAsset& a) {
  out = nlohmann::ordered_json::object();
  auto put_optional = [&out](const char* key, const auto& value) {
    if (value) out[key] = *value;
  };
  out["schemaVersion"] = a.schema_version;
  out["id"] = a.id;
  out["kind"] = a.kind;
  out["filename"] = a.filename;
  out["originalFilename"] = a.original_filename;
  out["relativePath"] = a.relative_path;
  put_optional("thumbnailPath", a.thumbnail_path);
  out["mimeType"] = a.mime_type;
  out["byteSize"] = a.byte_size;
  put_optional("width", a.width);
  put_optional("height", a.height);
  put_optional("aspectRatio", a.aspect_ratio);
  out["contentHash"] = a.content_hash;
  put_optional("title", a.title);
  put_optional("caption", a.caption);
  put_optional("altText", a.alt_text);
  put_optional("credit", a.credit);
  put_optional("sourceNotes", a.source_notes);
  // Not optional: an asset without tags gets an empty array, which the decoder requires to be
  // present.
  out["tags"] = a.tags;
  out["importedAt"] = a.imported_at;
  out["updatedAt"] = a.updated_at;
}

}  // namespace vw
