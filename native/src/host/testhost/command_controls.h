// What a test can do to commands: make the next calls of one fail, slow one down,
// and read which commands were called with which arguments.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vw::testhost {

struct CallPlan {
  std::chrono::milliseconds delay{0};
  std::optional<std::string> failure;  // answer this instead of running
};

class CommandControls {
 public:
  void fail(const std::string& command, std::string error, uint64_t times);
  void delay(const std::string& command, uint64_t ms);  // 0 clears

  // Records one call (args null for raw bytes) and says how to treat it; uses up
  // one of the command's injected failures.
  CallPlan record_call(const std::string& command, const nlohmann::json& args);

  nlohmann::json log() const;  // [{"command", "args"}]
  void reset();

 private:
  struct Failure {
    std::string error;
    uint64_t remaining = 0;
  };

  mutable std::mutex mutex_;
  std::map<std::string, Failure> failures_;
  std::map<std::string, std::chrono::milliseconds> delays_;
  nlohmann::json log_ = nlohmann::json::array();
};

}  // namespace vw::testhost
