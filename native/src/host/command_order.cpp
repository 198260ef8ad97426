// Which commands are reads (as the command table marks them), and the gate that lets
// reads overlap.
#include "host/command_order.h"

#include <string_view>

#include "app_commands.h"

namespace vw::host {

bool is_read_command(std::string_view name) {
  const CommandSpec* command = builtin_command_table().find(name);
  return command != nullptr && command->reads_only;
}

CommandGate::Place CommandGate::arrive(bool read, const std::function<void()>& at_arrival) {
  std::lock_guard lock(mutex_);
  const uint64_t number = next_++;
  open_.insert(number);
  if (!read) open_writes_.insert(number);
  // The mutex is held and not recursive, so a callback that takes or drops a place on this gate
  // would deadlock.
  if (at_arrival) at_arrival();
  return Place(*this, number, read);
}

bool CommandGate::may_run(uint64_t number, bool read) const {
  // With writes 3 and 7 open, read 2 runs at once and read 5 waits for 3.
  if (read) return open_writes_.empty() || *open_writes_.begin() > number;
  // The set holds at least the caller's own number until leave(), so begin() is valid.
  return *open_.begin() == number;
}

void CommandGate::leave(uint64_t number, bool read) {
  {
    std::lock_guard lock(mutex_);
    open_.erase(number);
    if (!read) open_writes_.erase(number);
  }
  // One ended write can free several reads, so every waiter must check again.
  changed_.notify_all();
}

CommandGate::Place::Place(Place&& other) noexcept
    : gate_(other.gate_), number_(other.number_), read_(other.read_) {
  // Otherwise the moved-from place would also call leave(), letting later commands start too
  // early.
  other.gate_ = nullptr;
}

CommandGate::Place::~Place() {
  if (gate_) gate_->leave(number_, read_);
}

void CommandGate::Place::wait() {
  std::unique_lock lock(gate_->mutex_);
  gate_->changed_.wait(lock, [&] { return gate_->may_run(number_, read_); });
}

}  // namespace vw::host
