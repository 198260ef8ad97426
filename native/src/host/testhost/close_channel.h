// How the test host asks the page whether the window may close. An HTTP server
// cannot call into a page, so the page's bridge script keeps one request waiting
// here; a close request answers it with an ask id, and the page posts its decision
// back. Requests arrive on httplib's threads, so everything is locked.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

namespace vw::testhost {

class CloseChannel {
 public:
  // The page's waiting request. Returns {"id": N} when a close request comes, and
  // {"superseded": true} when a newer page takes the channel over or the host stops.
  // `connected` tells whether the page still holds the request open; when it is
  // gone, the page stops counting as listening.
  nlohmann::json wait(const std::function<bool()>& connected);

  // The page's decision on ask `id`; a stale or unknown id is ignored.
  void answer(uint64_t id, bool close);

  // Asks the listening page and returns its decision. With no page listening (after a
  // short grace for a page that is still starting), or when the page goes away before
  // it decides, the window may close: true. One ask at a time.
  bool ask();

  // Releases every waiting request; asks from now on answer true at once.
  void shut_down();

 private:
  enum class AskState { kNone, kOffered, kDelivered, kAnswered };

  std::mutex ask_mutex_;  // one ask at a time
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopped_ = false;
  uint64_t next_listener_ = 0;
  uint64_t listener_ = 0;  // the page's waiting request, 0 when none
  uint64_t next_ask_ = 0;
  uint64_t ask_id_ = 0;
  AskState ask_state_ = AskState::kNone;
  uint64_t delivered_to_ = 0;
  bool decision_ = true;
};

}  // namespace vw::testhost
