// A SAX handler that builds the parsed value as nlohmann's own DOM parser does and
// notes repeated keys with the JSON pointer of their object.
#include "support/json_reader.h"

#include <utility>
#include <vector>

namespace vw {

void append_pointer_token(std::string& pointer, std::string_view token) {
  pointer += '/';
  for (char c : token) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer += c;
    }
  }
}

void DuplicateKeys::add(std::string_view object_pointer, std::string_view key) {
  auto it = by_object_.find(object_pointer);
  if (it == by_object_.end()) {
    it =
        by_object_.emplace(std::string(object_pointer), std::set<std::string, std::less<>>{}).first;
  }
  it->second.emplace(key);
}

bool DuplicateKeys::contains(std::string_view object_pointer, std::string_view key) const {
  const auto it = by_object_.find(object_pointer);
  return it != by_object_.end() && it->second.contains(key);
}

void DuplicateKeys::add_in_order(std::string_view object_pointer, std::string key) {
  auto it = order_.find(object_pointer);
  if (it == order_.end())
    it = order_.emplace(std::string(object_pointer), std::vector<std::string>{}).first;
  it->second.push_back(std::move(key));
}

const std::vector<std::string>* DuplicateKeys::keys_in_order(
    std::string_view object_pointer) const {
  const auto it = order_.find(object_pointer);
  return it == order_.end() ? nullptr : &it->second;
}

namespace {

// Every pointer that starts with `pointer` sorts in one run from its lower bound;
// within the run only the value itself and its descendants ("/" next) belong to it.
template <class Map>
void erase_subtree(Map& map, std::string_view pointer) {
  for (auto it = map.lower_bound(pointer);
       it != map.end() && std::string_view(it->first).starts_with(pointer);) {
    const std::string_view rest = std::string_view(it->first).substr(pointer.size());
    if (rest.empty() || rest.front() == '/') {
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

void DuplicateKeys::drop_subtree(std::string_view pointer) {
  erase_subtree(by_object_, pointer);
  erase_subtree(order_, pointer);
}

namespace {

using nlohmann::json;

class PayloadBuilder {
 public:
  explicit PayloadBuilder(IpcPayload& out) : out_(out) {}

  bool null() { return add(nullptr); }
  bool boolean(bool v) { return add(v); }
  bool number_integer(json::number_integer_t v) { return add(v); }
  bool number_unsigned(json::number_unsigned_t v) { return add(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return add(v); }
  bool string(json::string_t& v) { return add(std::move(v)); }
  bool binary(json::binary_t& v) { return add(json::binary(std::move(v))); }

  bool start_object(std::size_t) { return open(json::object()); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_array() { return close(); }

  bool key(json::string_t& k) {
    Open& top = open_.back();
    if (top.value->contains(k)) {
      out_.duplicates.add(top.pointer, k);
      std::string replaced = top.pointer;
      append_pointer_token(replaced, k);
      out_.duplicates.drop_subtree(replaced);
    }
    out_.duplicates.add_in_order(top.pointer, k);
    top.key = std::move(k);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  struct Open {
    json* value;          // stable: a container is not touched again until it is closed
    std::string pointer;  // JSON pointer of `value`
    std::string key;      // the key whose value comes next, inside an object
  };

  // Places a value in the open container (or as the root); returns where it went.
  json* place(json v, std::string* pointer) {
    if (open_.empty()) {
      out_.value = std::move(v);
      return &out_.value;
    }
    Open& top = open_.back();
    if (pointer) *pointer = top.pointer;
    if (top.value->is_object()) {
      if (pointer) append_pointer_token(*pointer, top.key);
      json& slot = (*top.value)[top.key];
      slot = std::move(v);  // a repeated key keeps its last value, as nlohmann does
      return &slot;
    }
    if (pointer) append_pointer_token(*pointer, std::to_string(top.value->size()));
    top.value->push_back(std::move(v));
    return &top.value->back();
  }

  bool add(json v) {
    place(std::move(v), nullptr);
    return true;
  }

  bool open(json container) {
    std::string pointer;
    json* at = place(std::move(container), &pointer);
    open_.push_back(Open{at, std::move(pointer), {}});
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  IpcPayload& out_;
  std::vector<Open> open_;
  std::string error_;
};

}  // namespace

Result<IpcPayload> parse_ipc_payload(std::string_view text) {
  IpcPayload payload;
  PayloadBuilder builder(payload);
  if (!json::sax_parse(text.begin(), text.end(), &builder)) return make_error(builder.error());
  return payload;
}

}  // namespace vw
