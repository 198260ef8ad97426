// The test host's stand-in for dialogs, the window and the system's handlers:
// dialogs take the answers that the test queued, the window is a record of its
// state, and every opener call is recorded instead of reaching the desktop.
// Control requests arrive on other threads than commands, so all of it is locked.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/platform.h"
#include "lib/app_context.h"

namespace vw::testhost {

class TestPlatform final : public host::Platform {
 public:
  explicit TestPlatform(const WindowSettings& window);

  nlohmann::json open_dialog(const host::OpenDialogOptions& options) override;
  nlohmann::json save_dialog(const host::SaveDialogOptions& options) override;
  bool message_dialog(const host::MessageOptions& options) override;

  Status set_fullscreen(bool on) override;
  bool is_fullscreen() override;
  Status close_window() override;
  std::string window_title() override;
  host::WindowGeometry window_geometry() override;
  bool is_maximized() override;
  bool is_minimized() override;
  bool is_focused() override;
  bool is_visible() override;

  Status open_url(const std::string& url) override;
  Status open_path(const std::string& path) override;
  Status reveal_item_in_dir(const std::string& path) override;

  // Test control.
  void queue_answers(const nlohmann::json& answers);  // a JSON array
  nlohmann::json opened() const;                      // [{"kind", "value"}]
  nlohmann::json state() const;                       // {"fullscreen", "closed"}
  void reset();

 private:
  // The next queued answer; null when the queue is empty (the dialog was cancelled).
  nlohmann::json next_answer();
  void record_opened(const char* kind, const std::string& value);

  const WindowSettings& window_;
  mutable std::mutex mutex_;
  std::deque<nlohmann::json> answers_;
  nlohmann::json opened_ = nlohmann::json::array();
  bool fullscreen_;
  bool closed_ = false;
};

}  // namespace vw::testhost
