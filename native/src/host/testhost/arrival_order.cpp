// A ticket lock: each request draws the next ticket, and the turn passes on when the
// holder's Turn is destroyed.
#include "host/testhost/arrival_order.h"

namespace vw::testhost {

std::shared_ptr<ArrivalOrder::Turn> ArrivalOrder::wait_for_turn() {
  std::unique_lock lock(mutex_);
  const uint64_t ticket = next_ticket_++;
  turn_.wait(lock, [&] { return serving_ == ticket; });
  return std::make_shared<Turn>(*this);
}

ArrivalOrder::Turn::~Turn() {
  {
    std::lock_guard guard(order_.mutex_);
    ++order_.serving_;
  }
  order_.turn_.notify_all();
}

}  // namespace vw::testhost
