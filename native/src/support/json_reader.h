// The JSON reader for every text whose repeated keys matter: a command's argument
// payload, a transaction journal, any record file read with duplicate detection.
//
// nlohmann's parser keeps the last of two equal keys and forgets the first, but a
// record given a field twice must be refused with "duplicate field `{}`". The parser
// here builds the same value as nlohmann::json::parse (the last value of a repeated key
// wins) and records, beside it, every (object, key) pair that appeared more than once.
// It also keeps each object's keys in the order they stand in the text, since the
// parsed value lists them sorted and a record's first faulty field is the first one
// in the text. Objects are named by their JSON pointer (RFC 6901) from the root of
// the text: the record of the argument `asset` is "/asset", the fourth element of
// `assets` is "/assets/3". Record decoders look their fields up there; everything
// else ignores it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/result.h"

namespace vw {

class DuplicateKeys {
 public:
  // Records that `key` appeared more than once in the object at `object_pointer`.
  void add(std::string_view object_pointer, std::string_view key);
  bool contains(std::string_view object_pointer, std::string_view key) const;
  bool empty() const { return by_object_.empty(); }
  // Records that `key` stands next in the object at `object_pointer` (a repeated key
  // once for each time it stands there).
  void add_in_order(std::string_view object_pointer, std::string key);
  // The keys of the object at `object_pointer` in text order; nullptr for an object
  // that was not parsed here or has no keys.
  const std::vector<std::string>* keys_in_order(std::string_view object_pointer) const;
  // Forgets every entry of the value at `pointer` and of everything below it: when a
  // repeated key replaces a whole value, the replaced value's duplicates and keys are
  // gone too.
  void drop_subtree(std::string_view pointer);

 private:
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> by_object_;
  std::map<std::string, std::vector<std::string>, std::less<>> order_;
};

// A parsed text and the repeated keys its parse saw.
struct IpcPayload {
  nlohmann::json value;
  DuplicateKeys duplicates;
};

// Parses one JSON text. Fails with nlohmann's parse error message.
Result<IpcPayload> parse_ipc_payload(std::string_view text);

// Appends "/" and `token`, escaped as RFC 6901 asks ("~" as "~0", "/" as "~1").
void append_pointer_token(std::string& pointer, std::string_view token);

}  // namespace vw
