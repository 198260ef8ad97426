// Runs bodies one at a time in the order their requests arrived, as the window's
// main thread does. A plain mutex would let a later request overtake a waiting one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vw::testhost {

class ArrivalOrder {
 public:
  // The right to run, held from the moment every earlier request has let go of its
  // own until this one is destroyed.
  class Turn {
   public:
    explicit Turn(ArrivalOrder& order) : order_(order) {}
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    ArrivalOrder& order_;
  };

  // Blocks until it is the caller's turn. Shared, so that a reply writer can hold it
  // until the reply has gone out.
  std::shared_ptr<Turn> wait_for_turn();

 private:
  std::mutex mutex_;
  std::condition_variable turn_;
  uint64_t next_ticket_ = 0;
  uint64_t serving_ = 0;
};

}  // namespace vw::testhost
