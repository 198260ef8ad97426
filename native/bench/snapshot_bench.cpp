// A snapshot of a generated 1 GB project (`create_project_snapshot`, then
// `verify_project_snapshot`) beside `cp -a` of the same tree, a flush of its file system
// and `sha256sum` of every copied file, in the same run. Our copy flushes each file and
// folder as it goes; the baseline's `sync -f` stands for those flushes. The tree is made
// once in a temporary folder and removed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "snapshots/snapshot_commands.h"

namespace {

using vw::bench::BenchFolder;

constexpr int kScenes = 2000;    // 16 KiB each: 31 MiB
constexpr int kMediaFiles = 62;  // 16 MiB each: 992 MiB
constexpr std::size_t kSceneBytes = 16 * 1024;
constexpr std::size_t kMediaBytes = 16 * 1024 * 1024;

// Bytes that neither compress nor repeat, so no file system can make the copy cheap.
void fill(std::vector<char>& bytes, std::uint64_t seed) {
  for (char& b : bytes) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    b = static_cast<char>(seed);
  }
}

struct GeneratedProject {
  BenchFolder folder;
  std::string root;

  GeneratedProject() : root(folder.path + "/project") {
    namespace sfs = std::filesystem;
    sfs::create_directories(root + "/manuscript/scenes");
    sfs::create_directories(root + "/media/originals");
    sfs::create_directories(root + "/.vellumwick");
    std::ofstream(root + "/project.json") << R"({"schemaVersion": 5, "title": "Benchmark"})";
    std::ofstream(root + "/.vellumwick/session.json") << R"({"schemaVersion": 5})";
    std::vector<char> scene(kSceneBytes), media(kMediaBytes);
    for (int i = 0; i < kScenes; ++i) {
      fill(scene, 1 + i);
      std::ofstream(root + "/manuscript/scenes/scene-" + std::to_string(i) + ".json",
                    std::ios::binary)
          .write(scene.data(), static_cast<std::streamsize>(scene.size()));
    }
    for (int i = 0; i < kMediaFiles; ++i) {
      fill(media, 100000 + i);
      std::ofstream(root + "/media/originals/media-" + std::to_string(i) + ".bin", std::ios::binary)
          .write(media.data(), static_cast<std::streamsize>(media.size()));
    }
  }
};

GeneratedProject& project() {
  static GeneratedProject generated;
  return generated;
}

void BM_SnapshotCreateAndVerify1GB(benchmark::State& state) {
  const std::string& root = project().root;
  // A new second for every snapshot, so that no two names meet.
  auto at = std::chrono::system_clock::now();
  for (auto _ : state) {
    at += std::chrono::seconds(1);
    auto made =
        vw::snapshots::create_project_snapshot(root, "bench", vw::real_fs(), [at] { return at; });
    if (!made.ok()) {
      state.SkipWithError(made.error().c_str());
      break;
    }
    auto verified = vw::snapshots::verify_project_snapshot(root, made.value());
    if (!verified.ok() || !verified.value()) {
      state.SkipWithError(verified.ok() ? "the snapshot does not verify"
                                        : verified.error().c_str());
      break;
    }
    state.PauseTiming();
    std::filesystem::remove_all(root + "/" + made.value());
    state.ResumeTiming();
  }
  std::filesystem::remove_all(root + "/snapshots");
  state.SetBytesProcessed(state.iterations() * (std::int64_t{kScenes} * kSceneBytes +
                                                std::int64_t{kMediaFiles} * kMediaBytes));
}

void BM_CpSyncSha256sum1GB(benchmark::State& state) {
  const std::string& root = project().root;
  const std::string copy = project().folder.path + "/copy";
  const std::string command = "cp -a '" + root + "' '" + copy + "' && sync -f '" + copy +
                              "' && find '" + copy +
                              "' -type f -print0 | xargs -0 sha256sum > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("cp, sync, find or sha256sum failed");
      break;
    }
    state.PauseTiming();
    std::filesystem::remove_all(copy);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * (std::int64_t{kScenes} * kSceneBytes +
                                                std::int64_t{kMediaFiles} * kMediaBytes));
}

BENCHMARK(BM_SnapshotCreateAndVerify1GB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_CpSyncSha256sum1GB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
