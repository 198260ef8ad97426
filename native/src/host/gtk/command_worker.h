// A few threads that run the program's own commands, so that a slow command never
// holds up the window's main loop. Jobs start in the order they were posted and pass
// the command gate: reads run beside each other, every other job runs alone.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "host/command_order.h"

namespace vw::host {

class CommandWorker {
 public:
  explicit CommandWorker(std::size_t threads = default_threads());
  // Runs every job already posted, then ends the threads.
  ~CommandWorker();
  CommandWorker(const CommandWorker&) = delete;
  CommandWorker& operator=(const CommandWorker&) = delete;

  // Enough threads for the reads the page keeps in flight while it opens a project,
  // but half the cores at most: from a warm cache a read is work for a core, and the
  // window's main loop and the page, which take every answer, need cores of their own.
  static std::size_t default_threads();

  // Queues `job`; its place in the gate is taken now, in the caller's order.
  void post(bool read, std::function<void()> job);
  // Blocks until every job posted so far has run.
  void finish();

 private:
  struct Job {
    std::shared_ptr<CommandGate::Place> place;
    std::function<void()> run;
  };

  void loop();

  CommandGate gate_;
  std::mutex mutex_;
  // Apart, so that each wakes only who waits for it: a posted job one thread, the
  // last job's end `finish`. Woken all at once on every change, the idle threads
  // queued on the mutex behind each other and ahead of the window's next post.
  std::condition_variable queued_;  // a job was posted, or the threads are to stop
  std::condition_variable idle_;    // nothing is queued or running
  std::deque<Job> jobs_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;  // last: they start once the rest is in place
};

}  // namespace vw::host
