// The command thread: a queue of jobs under one mutex, run in order, with `finish`
// waiting until the queue is empty and no job is running.
#include "host/gtk/command_worker.h"

#include <algorithm>

namespace vw::host {

CommandWorker::CommandWorker(std::size_t threads) {
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
    threads_.emplace_back([this] { loop(); });
  }
}

CommandWorker::~CommandWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::size_t CommandWorker::default_threads() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 2, 4);
}

void CommandWorker::post(bool read, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{std::make_shared<CommandGate::Place>(gate_.arrive(read)), std::move(job)});
  }
  queued_.notify_one();
}

void CommandWorker::finish() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return jobs_.empty() && running_ == 0; });
}

void CommandWorker::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to run
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    ++running_;
    lock.unlock();
    // Jobs leave the queue in posting order, so the job this one waits for is
    // already with another thread: the oldest job can always run.
    job.place->wait();
    job.run();
    job.place.reset();
    lock.lock();
    --running_;
    if (jobs_.empty() && running_ == 0) idle_.notify_all();
  }
}

}  // namespace vw::host
