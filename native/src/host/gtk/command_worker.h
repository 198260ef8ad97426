// One thread that runs the program's own commands, one job at a time in the order
// they were posted, so that a slow command never holds up the window's main loop.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vw::host {

class CommandWorker {
 public:
  CommandWorker();
  // Runs every job already posted, then ends the thread.
  ~CommandWorker();
  CommandWorker(const CommandWorker&) = delete;
  CommandWorker& operator=(const CommandWorker&) = delete;

  void post(std::function<void()> job);
  // Blocks until every job posted so far has run.
  void finish();

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  bool running_job_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vw::host
