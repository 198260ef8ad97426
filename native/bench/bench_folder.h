// A temporary folder for one benchmark, removed at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace vw::bench {

struct BenchFolder {
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vw-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~BenchFolder() { std::filesystem::remove_all(path); }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::string path;
};

}  // namespace vw::bench
