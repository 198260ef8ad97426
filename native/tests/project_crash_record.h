// The self-checking records that the crash test's child writes and the test reads
// back: a record names its file and generation and carries a filler whose length and
// letter follow from them, so a torn or mixed file is always seen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vw::project::crash {

inline constexpr int kSingles = 4;
inline constexpr int kSetMembers = 3;

inline std::string single_path(int i) {
  return "manuscript/scenes/single-" + std::to_string(i) + ".json";
}
inline std::string member_path(int i) { return "set/member-" + std::to_string(i) + ".json"; }

inline std::string make_record(const std::string& name, std::uint64_t generation) {
  std::size_t length = 512 + generation % 40000;
  char letter = static_cast<char>('a' + generation % 26);
  return name + "|" + std::to_string(generation) + "|" + std::to_string(length) + "|" +
         std::string(length, letter) + "|END";
}

// The record's generation when `text` is a whole record of `name`.
inline std::optional<std::uint64_t> parse_record(const std::string& name, const std::string& text) {
  std::size_t first = text.find('|');
  if (first == std::string::npos || text.substr(0, first) != name) return std::nullopt;
  std::size_t second = text.find('|', first + 1);
  if (second == std::string::npos) return std::nullopt;
  std::uint64_t generation;
  try {
    generation = std::stoull(text.substr(first + 1, second - first - 1));
  } catch (...) {
    return std::nullopt;
  }
  if (text != make_record(name, generation)) return std::nullopt;
  return generation;
}

}  // namespace vw::project::crash
