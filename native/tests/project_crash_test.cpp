// Crash test: a child process saves single records and journaled sets in a loop and
// is killed with SIGKILL at random moments. After each kill every record is whole
// (old or new, never torn, never missing), and the replay at the next opening leaves
// every journaled set whole: all its records of one generation.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "project/file_commands.h"
#include "project/journal.h"
#include "project_crash_record.h"
#include "project_fixture.h"

extern char** environ;

namespace vw::project {
namespace {

using testing::TempFolder;

constexpr int kKills = 1000;

// Starts the child, waits until it is saving, lets it run for a random while, kills it.
// Returns false when the child ended by itself (it reports why on standard error).
bool run_and_kill(const std::string& root, std::uint64_t seed, std::chrono::microseconds delay) {
  int ready[2];
  if (pipe(ready) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], 1);
  posix_spawn_file_actions_addclose(&actions, ready[0]);
  const std::string helper = std::string(VW_BIN_DIR) + "/vw_storage_crash_child";
  std::string seed_text = std::to_string(seed);
  char* argv[] = {const_cast<char*>(helper.c_str()), const_cast<char*>(root.c_str()),
                  seed_text.data(), nullptr};
  pid_t pid;
  int spawned = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ready[1]);
  if (spawned != 0) {
    close(ready[0]);
    return false;
  }
  char byte;
  bool started = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (started) std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(CrashTest, SigkillAtRandomMomentsLeavesEveryRecordWhole) {
  TempFolder root;
  for (int i = 0; i < crash::kSingles; ++i)
    ASSERT_TRUE(write_project_file(root.str(), crash::single_path(i),
                                   crash::make_record(crash::single_path(i), 0))
                    .ok());
  std::vector<ProjectRecordWrite> set;
  for (int i = 0; i < crash::kSetMembers; ++i)
    set.push_back({crash::member_path(i), crash::make_record(crash::member_path(i), 0)});
  ASSERT_TRUE(atomic_write_project_records(root.str(), "t-0", set).ok());

  std::mt19937_64 random(20240601);
  std::uniform_int_distribution<int> delay_us(0, 8000);
  std::uint64_t kills = 0, checked = 0, replays = 0;
  for (int round = 0; round < kKills; ++round) {
    ASSERT_TRUE(run_and_kill(root.str(), random(), std::chrono::microseconds(delay_us(random))))
        << "the child ended by itself in round " << round;
    ++kills;
    auto whole = [&](const std::string& path) -> std::optional<std::uint64_t> {
      auto text = testing::get(root / path);
      ++checked;
      return text ? crash::parse_record(path, *text) : std::nullopt;
    };
    for (int i = 0; i < crash::kSingles; ++i)
      ASSERT_TRUE(whole(crash::single_path(i))) << crash::single_path(i) << " after kill " << kills;
    for (int i = 0; i < crash::kSetMembers; ++i)
      ASSERT_TRUE(whole(crash::member_path(i))) << crash::member_path(i) << " after kill " << kills;

    auto replayed = recover_project_transactions(root.str());
    ASSERT_TRUE(replayed.ok()) << replayed.error();
    // An atomically written journal is never torn, so none is ever set aside.
    EXPECT_TRUE(replayed.value().set_aside.empty()) << "after kill " << kills;
    EXPECT_TRUE(replayed.value().blocked.empty()) << "after kill " << kills;
    replays += replayed.value().replayed;
    auto first = whole(crash::member_path(0));
    ASSERT_TRUE(first);
    for (int i = 1; i < crash::kSetMembers; ++i)
      ASSERT_EQ(whole(crash::member_path(i)), first) << "set torn after kill " << kills;
  }
  std::printf("crash test: %llu kills, %llu records checked, %llu journals replayed\n",
              static_cast<unsigned long long>(kills), static_cast<unsigned long long>(checked),
              static_cast<unsigned long long>(replays));
  EXPECT_GT(replays, 0u) << "no kill landed inside a transaction";
}

}  // namespace
}  // namespace vw::project
