// Temporary project folders for the project storage tests: real files, made and
// inspected with std::filesystem, removed at the end of each test; and a call through
// the command table as the page makes it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app_commands.h"
#include "lib/command_request.h"
#include "support/json_reader.h"

namespace vw::project::testing {

namespace fs = std::filesystem;

class TempFolder {
 public:
  explicit TempFolder(const fs::path& base = fs::temp_directory_path()) {
    std::string pattern = (base / "vw-storage-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = fs::canonical(pattern);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  fs::path operator/(const std::string& relative) const { return path_ / relative; }

 private:
  fs::path path_;
};

inline void put(const fs::path& file, const std::string& contents) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << contents;
}

inline std::optional<std::string> get(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(file, error)) && !fs::is_regular_file(file, error))
    return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool present(const fs::path& file) {
  std::error_code error;
  return fs::symlink_status(file, error).type() != fs::file_type::not_found;
}

// Every entry below `root` (links not followed) with the bytes of its files, so that a
// test can show that a tree was left exactly as it was.
inline std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    std::string key = fs::relative(it->path(), root).string();
    if (it->is_symlink()) {
      out[key] = "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      out[key + "/"] = "";
    } else {
      out[key] = get(it->path()).value_or("?");
    }
  }
  return out;
}

// A character device like /dev/zero at `file`: made in place as root, otherwise a
// hard link to /dev/zero; either way it sits inside its folder, as a stray device
// file in a project would.
inline void make_zero_device(const fs::path& file) {
  if (mknod(file.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0) return;
  ASSERT_EQ(link("/dev/zero", file.c_str()), 0) << "cannot make a device at " << file;
}

// Ends the test program when a test has not finished within `seconds`: a read that
// waits on a FIFO or reads a device without end fails the run instead of hanging it.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds = 20) { alarm(seconds); }
  ~HangGuard() { alarm(0); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

// Dispatches `name` with the JSON text `payload_text` and returns its reply.
inline CommandReply call_command(std::string_view name, const std::string& payload_text) {
  auto payload = parse_ipc_payload(payload_text);
  EXPECT_TRUE(payload.ok()) << payload.error();
  CommandReply reply;
  CommandRequest request;
  request.name = name;
  request.payload = &payload.value().value;
  request.duplicate_keys = &payload.value().duplicates;
  request.reply = [&](CommandReply r) { reply = std::move(r); };
  EXPECT_TRUE(dispatch_command(request));
  return reply;
}

}  // namespace vw::project::testing
