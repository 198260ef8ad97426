// The guarded export write of a 100 MB file, from its base64 text to the flushed
// destination, beside `cp` of the same bytes to the same kind of destination followed by
// `sync` of that file, in the same run. Both replace the file that the previous round
// left, and both are timed on the wall clock, since `cp` and `sync` run as children.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_folder.h"
#include "export/export_write.h"
#include "support/base64.h"

namespace {

using vw::bench::BenchFolder;

constexpr std::size_t kExportBytes = 100 * 1000 * 1000;

const std::string& export_bytes() {
  static const std::string bytes = [] {
    std::string made(kExportBytes, '\0');
    for (std::size_t i = 0; i < made.size(); ++i)
      made[i] = static_cast<char>((i * 2654435761u) >> 13);
    return made;
  }();
  return bytes;
}

void BM_WriteExportBinary100MB(benchmark::State& state) {
  BenchFolder root;
  const std::string base64 = vw::base64_encode(export_bytes());
  const std::string destination = root.path + "/exports/Book - Open Book.pdf";
  for (auto _ : state) {
    auto written = vw::exporting::write_export_binary(destination, base64, vw::real_fs());
    if (!written.ok() || written.value() != kExportBytes)
      state.SkipWithError(written.ok() ? "short write" : written.error().c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kExportBytes));
}

void BM_CpAndSync100MB(benchmark::State& state) {
  BenchFolder root;
  const std::string source = root.path + "/source.pdf";
  std::ofstream(source, std::ios::binary) << export_bytes();
  std::filesystem::create_directories(root.path + "/exports");
  const std::string destination = root.path + "/exports/Book - Open Book.pdf";
  const std::string command =
      "cp '" + source + "' '" + destination + "' && sync '" + destination + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp or sync failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kExportBytes));
}

BENCHMARK(BM_WriteExportBinary100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CpAndSync100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
