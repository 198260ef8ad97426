#include "host/testhost/arrival_order.h"

namespace vw::testhost {

void ArrivalOrder::run(const std::function<void()>& body) {
  std::unique_lock lock(mutex_);
  const uint64_t ticket = next_ticket_++;
  turn_.wait(lock, [&] { return serving_ == ticket; });
  lock.unlock();
  // The next ticket must be served even if the body throws.
  struct Done {
    ArrivalOrder& order;
    ~Done() {
      {
        std::lock_guard guard(order.mutex_);
        ++order.serving_;
      }
      order.turn_.notify_all();
    }
  } done{*this};
  body();
}

}  // namespace vw::testhost
