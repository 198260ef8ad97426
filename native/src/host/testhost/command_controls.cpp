// The tests' failure, delay and call-log controls for commands, under one mutex.
#include "host/testhost/command_controls.h"

namespace vw::testhost {

void CommandControls::fail(const std::string& command, std::string error, uint64_t times) {
  std::lock_guard lock(mutex_);
  if (times == 0) {
    failures_.erase(command);
  } else {
    // Replaces whatever was left of an earlier injection, so counts do not add up: with 2 failures
    // left, a new call with times 3 leaves 3.
    failures_[command] = {std::move(error), times};
  }
}

void CommandControls::delay(const std::string& command, uint64_t ms) {
  std::lock_guard lock(mutex_);
  if (ms == 0) {
    delays_.erase(command);
  } else {
    delays_[command] = std::chrono::milliseconds(ms);
  }
}

// The call is logged before its plan is drawn up, so the log also holds calls that are then made
// to fail.
CallPlan CommandControls::record_call(const std::string& command, const nlohmann::json& args) {
  std::lock_guard lock(mutex_);
  log_.push_back({{"command", command}, {"args", args}});
  CallPlan plan;
  if (auto d = delays_.find(command); d != delays_.end()) plan.delay = d->second;
  if (auto f = failures_.find(command); f != failures_.end()) {
    plan.failure = f->second.error;
    // A stored count is at least 1, because fail() erases on 0, so this cannot wrap. With times 2,
    // the first call leaves 1, the second removes the entry and the third runs normally.
    if (--f->second.remaining == 0) failures_.erase(f);
  }
  return plan;
}

nlohmann::json CommandControls::log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void CommandControls::reset() {
  std::lock_guard lock(mutex_);
  failures_.clear();
  delays_.clear();
  log_ = nlohmann::json::array();
}

}  // namespace vw::testhost
