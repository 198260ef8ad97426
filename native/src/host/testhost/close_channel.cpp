// The rendezvous between a close request and the page's waiting request, under one
// mutex: the ask is offered, delivered to the listening page and answered by id; a
// page that disconnects or never listens lets the window close.
#include "host/testhost/close_channel.h"

#include <chrono>

namespace vw::testhost {
namespace {

using namespace std::chrono_literals;

// How often a waiting request checks that its page is still connected.
constexpr auto kConnectionCheck = 200ms;
// How long an ask waits for a page that has not yet started listening.
constexpr auto kStartGrace = 2s;

}  // namespace

nlohmann::json CloseChannel::wait(const std::function<bool()>& connected) {
  std::unique_lock lock(mutex_);
  const uint64_t me = ++next_listener_;
  listener_ = me;
  changed_.notify_all();
  for (;;) {
    if (stopped_ || listener_ != me) return {{"superseded", true}};
    if (ask_state_ == AskState::kOffered) {
      ask_state_ = AskState::kDelivered;
      delivered_to_ = me;
      listener_ = 0;
      changed_.notify_all();
      return {{"id", ask_id_}};
    }
    changed_.wait_for(lock, kConnectionCheck);
    if (listener_ == me && !connected()) {
      listener_ = 0;
      changed_.notify_all();
      return nlohmann::json::object();
    }
  }
}

void CloseChannel::answer(uint64_t id, bool close) {
  std::lock_guard lock(mutex_);
  if (ask_state_ != AskState::kDelivered || id != ask_id_) return;
  ask_state_ = AskState::kAnswered;
  decision_ = close;
  changed_.notify_all();
}

bool CloseChannel::ask() {
  std::lock_guard one_at_a_time(ask_mutex_);
  std::unique_lock lock(mutex_);
  if (stopped_) return true;
  if (listener_ == 0 &&
      !changed_.wait_for(lock, kStartGrace, [&] { return stopped_ || listener_ != 0; })) {
    return true;
  }
  ask_id_ = ++next_ask_;
  ask_state_ = AskState::kOffered;
  changed_.notify_all();
  bool decision = true;
  for (;;) {
    if (stopped_) break;
    if (ask_state_ == AskState::kAnswered) {
      decision = decision_;
      break;
    }
    // Offered, but the page that was listening went away without taking it.
    if (ask_state_ == AskState::kOffered && listener_ == 0) {
      if (!changed_.wait_for(lock, kStartGrace, [&] {
            return stopped_ || listener_ != 0 || ask_state_ != AskState::kOffered;
          })) {
        break;
      }
      continue;
    }
    // A page that listens again before it answered is a new page: the one that
    // was asked is gone.
    if (ask_state_ == AskState::kDelivered && listener_ != 0 && listener_ > delivered_to_) break;
    changed_.wait(lock);
  }
  ask_state_ = AskState::kNone;
  return decision;
}

void CloseChannel::shut_down() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  changed_.notify_all();
}

}  // namespace vw::testhost
