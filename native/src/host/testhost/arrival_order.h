// Runs bodies one at a time in the order their requests arrived, as the window's
// main thread does. A plain mutex would let a later request overtake a waiting one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace vw::testhost {

class ArrivalOrder {
 public:
  void run(const std::function<void()>& body);

 private:
  std::mutex mutex_;
  std::condition_variable turn_;
  uint64_t next_ticket_ = 0;
  uint64_t serving_ = 0;
};

}  // namespace vw::testhost
