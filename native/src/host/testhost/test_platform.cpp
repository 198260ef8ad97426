// The test host's platform: queued dialog answers, the window as recorded state and
// the opener's calls kept for the tests to read, each under the one mutex.
#include "host/testhost/test_platform.h"

namespace vw::testhost {

TestPlatform::TestPlatform(const WindowSettings& window)
    : window_(window), fullscreen_(window.fullscreen) {}

nlohmann::json TestPlatform::next_answer() {
  std::lock_guard lock(mutex_);
  if (answers_.empty()) return nullptr;
  nlohmann::json answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

// The queued answer is returned as the test wrote it, even when it is not what the
// dialog asked for: that is how a test reaches the page's handling of odd results.
nlohmann::json TestPlatform::open_dialog(const host::OpenDialogOptions&) { return next_answer(); }

nlohmann::json TestPlatform::save_dialog(const host::SaveDialogOptions&) { return next_answer(); }

bool TestPlatform::message_dialog(const host::MessageOptions&) {
  const nlohmann::json answer = next_answer();
  return answer.is_boolean() && answer.get<bool>();
}

Status TestPlatform::set_fullscreen(bool on) {
  std::lock_guard lock(mutex_);
  fullscreen_ = on;
  return {};
}

bool TestPlatform::is_fullscreen() {
  std::lock_guard lock(mutex_);
  return fullscreen_;
}

// The process keeps running after the window "closes", so that a test can ask.
Status TestPlatform::close_window() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  return {};
}

std::string TestPlatform::window_title() { return window_.title; }

host::WindowGeometry TestPlatform::window_geometry() {
  return {0, 0, static_cast<int>(window_.size.width), static_cast<int>(window_.size.height), 1.0};
}

bool TestPlatform::is_maximized() { return window_.maximized; }
bool TestPlatform::is_minimized() { return false; }

bool TestPlatform::is_focused() {
  std::lock_guard lock(mutex_);
  return !closed_;
}

bool TestPlatform::is_visible() {
  std::lock_guard lock(mutex_);
  return window_.visible && !closed_;
}

void TestPlatform::record_opened(const char* kind, const std::string& value) {
  std::lock_guard lock(mutex_);
  opened_.push_back({{"kind", kind}, {"value", value}});
}

Status TestPlatform::open_url(const std::string& url) {
  record_opened("url", url);
  return {};
}

Status TestPlatform::open_path(const std::string& path) {
  record_opened("path", path);
  return {};
}

Status TestPlatform::reveal_item_in_dir(const std::string& path) {
  record_opened("reveal", path);
  return {};
}

void TestPlatform::queue_answers(const nlohmann::json& answers) {
  std::lock_guard lock(mutex_);
  for (const auto& answer : answers) answers_.push_back(answer);
}

nlohmann::json TestPlatform::opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

nlohmann::json TestPlatform::state() const {
  std::lock_guard lock(mutex_);
  return {{"fullscreen", fullscreen_}, {"closed", closed_}};
}

void TestPlatform::reset() {
  std::lock_guard lock(mutex_);
  answers_.clear();
  opened_ = nlohmann::json::array();
  fullscreen_ = window_.fullscreen;
  closed_ = false;
}

}  // namespace vw::testhost
