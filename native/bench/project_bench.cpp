// Project storage benchmarks, each beside its baseline from the same run:
// `write_project_file` of a 50 KB record against a bare write, fsync and rename of the
// same bytes, `read_project_file` of a scene-sized record against a bare open, fstat,
// read and close of the same file, and `list_project_files` over 5,000 files against
// `find` on the tree.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_folder.h"
#include "project/file_commands.h"

namespace {

namespace sfs = std::filesystem;

using vw::bench::BenchFolder;

// The text is filled past its target, cut to 51,196 bytes and closed with three more, 51,199 in
// all. The sentence has no escapes or multi-byte characters, so the cut can fall anywhere and
// still leave valid JSON.
const std::string kRecord = [] {
  std::string record = "{\n  \"id\": \"scene-1\",\n  \"text\": \"";
  while (record.size() < 50 * 1024 - 4) record += "The tide came in over the salt flats. ";
  record.resize(50 * 1024 - 4);
  return record + "\"\n}";
}();

// Nothing here creates manuscript/scenes, unlike in the baseline, so the first round starts from
// an empty root. Later rounds write over the record of the round before.
void BM_WriteProjectFile50KB(benchmark::State& state) {
  BenchFolder root;
  for (auto _ : state) {
    auto written =
        vw::project::write_project_file(root.path, "manuscript/scenes/scene-1.json", kRecord);
    if (!written.ok()) state.SkipWithError(written.error().c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRecord.size()));
}

void BM_BareWriteFsyncRename50KB(benchmark::State& state) {
  BenchFolder root;
  sfs::create_directories(root.path + "/manuscript/scenes");
  const std::string target = root.path + "/manuscript/scenes/scene-1.json";
  // The temporary file lies beside its target, because rename can replace a file in one step only
  // within one file system.
  const std::string temp = target + ".tmp";
  for (auto _ : state) {
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // The operands run from left to right and stop at the first failure, so the bytes are flushed
    // before the rename makes them visible under the final name. A short write counts as a failure
    // too.
    if (fd < 0 ||
        write(fd, kRecord.data(), kRecord.size()) != static_cast<ssize_t>(kRecord.size()) ||
        fsync(fd) != 0 || close(fd) != 0 || rename(temp.c_str(), target.c_str()) != 0)
      state.SkipWithError("bare write failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRecord.size()));
}

// A scene of 150 words, as a long novel holds thousands of.
const std::string kScenePath = "manuscript/scenes/scene-1.json";
// The first 1,200 bytes of the record and the same three closing bytes make 1,203. This needs
// kRecord to be initialized already, which holds because it is defined earlier in the same file.
const std::string kScene = kRecord.substr(0, 1200) + "\"\n}";

void BM_ReadProjectFileScene(benchmark::State& state) {
  BenchFolder root;
  sfs::create_directories(root.path + "/manuscript/scenes");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the first round reads it.
  std::ofstream(root.path + "/" + kScenePath) << kScene;
  for (auto _ : state) {
    auto text = vw::project::read_project_file(root.path, kScenePath);
    if (!text.ok() || text.value().size() != kScene.size()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(text);
  }
}

void BM_BareOpenStatReadScene(benchmark::State& state) {
  BenchFolder root;
  sfs::create_directories(root.path + "/manuscript/scenes");
  const std::string file = root.path + "/" + kScenePath;
  std::ofstream(file) << kScene;
  // Allocated once outside the loop and far larger than the 1,203-byte scene, so a single read can
  // take the whole file and the baseline pays for no allocation.
  std::string text(64 * 1024, '\0');
  for (auto _ : state) {
    // O_NONBLOCK changes nothing for a regular file; it matters for something like a FIFO, where a
    // plain open would wait for a writer.
    int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st{};
    if (fd < 0 || fstat(fd, &st) != 0 || read(fd, text.data(), text.size()) != st.st_size ||
        close(fd) != 0)
      state.SkipWithError("bare read failed");
    benchmark::DoNotOptimize(text);
  }
}

// 5,000 files in 50 folders of 100.
void make_tree(const std::string& root) {
  for (int folder = 0; folder < 50; ++folder) {
    std::string dir = root + "/world/folder-" + std::to_string(folder);
    sfs::create_directories(dir);
    for (int file = 0; file < 100; ++file)
      std::ofstream(dir + "/record-" + std::to_string(file) + ".json") << "{}";
  }
}

void BM_ListProjectFiles5000(benchmark::State& state) {
  BenchFolder root;
  make_tree(root.path);
  for (auto _ : state) {
    auto files = vw::project::list_project_files(root.path);
    // The number has to agree with the 50 × 100 files of make_tree, so that a listing that loses
    // or adds an entry is not timed as a success.
    if (!files.ok() || files.value().size() != 5000) state.SkipWithError("listing failed");
    benchmark::DoNotOptimize(files);
  }
}

void BM_Find5000(benchmark::State& state) {
  BenchFolder root;
  make_tree(root.path);
  // Limited to regular files, so that the 50 folders and their parents are not printed. The time
  // includes starting a shell and find in every round.
  const std::string command = "find '" + root.path + "' -type f > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("find failed");
  }
}

// No iteration count is fixed here, so the library chooses one and may call a function several
// times to find it. The setup before each loop, such as the 5,000 files, is then made anew,
// outside the timing.
BENCHMARK(BM_WriteProjectFile50KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWriteFsyncRename50KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadProjectFileScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareOpenStatReadScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListProjectFiles5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Find5000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines the main function, of which a program can have only one. The export, media and snapshot
// benchmarks only register themselves, so when linked with this file they run from here.
BENCHMARK_MAIN();
