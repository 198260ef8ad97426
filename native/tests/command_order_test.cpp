// The order in which the program's own commands run, through the window's worker
// threads and the real command bodies on temporary folders: reads beside each other,
// every other command alone, never overtaking or overtaken.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/command_order.h"
#include "host/gtk/command_worker.h"
#include "project_fixture.h"

namespace vw {
namespace {

using host::CommandWorker;
using project::testing::call_command;
using project::testing::TempFolder;

std::string file_args(const TempFolder& root, const std::string& relative) {
  return nlohmann::json{{"root", root.str()}, {"relativePath", relative}}.dump();
}

std::string write_args(const TempFolder& root, const std::string& relative,
                       const std::string& contents) {
  return nlohmann::json{{"root", root.str()}, {"relativePath", relative}, {"contents", contents}}
      .dump();
}

// What the jobs did, in the order they did it.
class Events {
 public:
  void add(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  std::vector<std::string> all() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> events_;
};

TEST(CommandOrder, OnlyThePureReadsCountAsReads) {
  for (const char* read : {"read_project_file", "list_project_files"}) {
    EXPECT_TRUE(host::is_read_command(read)) << read;
  }
  // Each of these writes, may write (a journal replay), or is not a project read.
  for (const char* other :
       {"write_project_file", "delete_project_file", "atomic_write_project_records",
        "recover_project_transactions", "backup_layout_for_migration", "plugin:dialog|open",
        "read_project_file ", ""}) {
    EXPECT_FALSE(host::is_read_command(other)) << other;
  }
}

// Each round writes the file and then reads it several times; with eight threads a
// read that overtook its write would see the round before's bytes.
TEST(CommandOrder, AReadAfterAWriteOfTheSameFileSeesTheNewBytes) {
  TempFolder root;
  constexpr int kRounds = 30;
  constexpr int kReadsPerRound = 6;
  const auto contents = [](int round) {
    return std::string(20000, 'a' + round % 26) + std::to_string(round);
  };
  std::vector<CommandReply> reads(kRounds * kReadsPerRound);
  CommandReply after_delete;
  {
    CommandWorker worker(8);
    for (int round = 0; round < kRounds; ++round) {
      worker.post(false, [&, round] {
        CommandReply written =
            call_command("write_project_file", write_args(root, "a.json", contents(round)));
        EXPECT_TRUE(written.ok) << written.value.dump();
      });
      for (int k = 0; k < kReadsPerRound; ++k) {
        worker.post(true, [&, slot = round * kReadsPerRound + k] {
          reads[slot] = call_command("read_project_file", file_args(root, "a.json"));
        });
      }
    }
    worker.post(false,
                [&] { (void)call_command("delete_project_file", file_args(root, "a.json")); });
    worker.post(
        true, [&] { after_delete = call_command("read_project_file", file_args(root, "a.json")); });
    worker.finish();
  }
  for (int slot = 0; slot < kRounds * kReadsPerRound; ++slot) {
    ASSERT_TRUE(reads[slot].ok) << slot << ": " << reads[slot].value.dump();
    ASSERT_EQ(reads[slot].value, contents(slot / kReadsPerRound)) << "read " << slot;
  }
  EXPECT_FALSE(after_delete.ok);
  EXPECT_EQ(
      after_delete.value,
      "Project file 'a.json' not found or unreadable: No such file or directory (os error 2)");
}

// Two reads meet inside their bodies: neither can finish until the other has started.
TEST(CommandOrder, ReadsRunBesideEachOther) {
  TempFolder root;
  project::testing::put(root / "a.json", "{}");
  std::mutex mutex;
  std::condition_variable changed;
  int inside = 0;
  std::vector<bool> met(2, false);
  {
    CommandWorker worker(2);
    for (int i = 0; i < 2; ++i) {
      worker.post(true, [&, i] {
        EXPECT_TRUE(call_command("read_project_file", file_args(root, "a.json")).ok);
        std::unique_lock lock(mutex);
        ++inside;
        changed.notify_all();
        met[i] = changed.wait_for(lock, std::chrono::seconds(20), [&] { return inside == 2; });
      });
    }
    worker.finish();
  }
  EXPECT_EQ(met, (std::vector<bool>{true, true}));
}

// A write starts only once the reads before it have ended, and the read after it
// starts only once it has ended. The first read lingers, to give a write that did
// not wait the chance to overtake it.
TEST(CommandOrder, AWriteWaitsForEarlierReadsAndHoldsBackLaterOnes) {
  TempFolder root;
  project::testing::put(root / "a.json", "old");
  Events events;
  {
    CommandWorker worker(4);
    worker.post(true, [&] {
      events.add("read 1 starts");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      CommandReply read = call_command("read_project_file", file_args(root, "a.json"));
      events.add("read 1 ends: " + read.value.get<std::string>());
    });
    worker.post(true, [&] {
      CommandReply read = call_command("read_project_file", file_args(root, "a.json"));
      events.add("read 2: " + read.value.get<std::string>());
    });
    worker.post(false, [&] {
      events.add("write starts");
      EXPECT_TRUE(call_command("write_project_file", write_args(root, "a.json", "new")).ok);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      events.add("write ends");
    });
    worker.post(true, [&] {
      CommandReply read = call_command("read_project_file", file_args(root, "a.json"));
      events.add("read 3: " + read.value.get<std::string>());
    });
    worker.finish();
  }
  std::vector<std::string> seen = events.all();
  // The two first reads may interleave; everything else is fixed.
  ASSERT_EQ(seen.size(), 6u);
  std::vector<std::string> reads(seen.begin(), seen.begin() + 3);
  std::sort(reads.begin(), reads.end());
  EXPECT_EQ(reads, (std::vector<std::string>{"read 1 ends: old", "read 1 starts", "read 2: old"}));
  EXPECT_EQ(std::vector<std::string>(seen.begin() + 3, seen.end()),
            (std::vector<std::string>{"write starts", "write ends", "read 3: new"}));
}

// The gate as the test host uses it: places taken in one order by one thread and
// waited for on others.
TEST(CommandOrder, GatePlacesAreHonouredWhicheverThreadWaits) {
  host::CommandGate gate;
  Events events;
  auto write = std::make_shared<host::CommandGate::Place>(
      gate.arrive(false, [&] { events.add("write arrives"); }));
  auto read = std::make_shared<host::CommandGate::Place>(
      gate.arrive(true, [&] { events.add("read arrives"); }));
  std::thread reader([&] {
    read->wait();
    events.add("read runs");
    read.reset();
  });
  write->wait();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  events.add("write runs");
  write.reset();
  reader.join();
  // A place that is given up without running holds nothing back.
  {
    host::CommandGate::Place unused = gate.arrive(false);
  }
  gate.arrive(false).wait();
  EXPECT_EQ(events.all(),
            (std::vector<std::string>{"write arrives", "read arrives", "write runs", "read runs"}));
}

}  // namespace
}  // namespace vw
