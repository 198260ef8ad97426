// The order in which the program's own commands run, shared by both backends. Reads
// run beside each other; every other command runs alone, after every command that
// arrived before it has ended, and holds back every command that arrives after it.
// So a read issued after a write of the same file always sees the new bytes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string_view>

namespace vw::host {

// True for a command the command table marks `reads_only`: its body only reads the
// disk, so it may run beside another read. Every other name, plugin commands and
// unknown names included, counts as a write.
bool is_read_command(std::string_view name);

// A first-in, first-out gate between readers and writers.
class CommandGate {
 public:
  // One command's place in arrival order, from arrive() until it is destroyed: the
  // command has then ended (or will never run), and the commands behind it may go.
  class Place {
   public:
    Place(Place&& other) noexcept;
    Place& operator=(Place&&) = delete;
    Place(const Place&) = delete;
    ~Place();

    // Blocks until the command may run: a read once every earlier write has ended,
    // a write once every earlier command has ended.
    void wait();

   private:
    friend class CommandGate;
    Place(CommandGate& gate, uint64_t number, bool read)
        : gate_(&gate), number_(number), read_(read) {}

    CommandGate* gate_;  // null once moved from
    uint64_t number_;
    bool read_;
  };

  // Takes the next place. `at_arrival`, when given, runs under the gate's lock, so
  // that whatever it records is recorded in arrival order too.
  Place arrive(bool read, const std::function<void()>& at_arrival = {});

 private:
  bool may_run(uint64_t number, bool read) const;
  void leave(uint64_t number, bool read);

  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t next_ = 0;
  std::set<uint64_t> open_;         // places taken and not yet given up
  std::set<uint64_t> open_writes_;  // the same, writes only
};

}  // namespace vw::host
