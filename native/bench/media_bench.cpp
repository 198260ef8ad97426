// The import of a 24-megapixel JPEG with its thumbnail (`import_project_image`: read,
// hash, decode, byte-exact copy, 500 × 333 lossless WebP) beside `djpeg` and
// `cwebp -lossless` doing the decode and the scaled lossless encode of the same picture
// in the same run.
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <jpeglib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "media/image_import.h"

namespace {

using vw::bench::BenchFolder;

// The picture has 24,000,000 pixels in the ratio 3:2. The baseline's fixed size of 500 by 333
// follows from it, since 4000 × 500 / 6000 is 333 after rounding down, so other dimensions here
// need another size in the cwebp command.
constexpr unsigned kWidth = 6000, kHeight = 4000;

// A 6000 × 4000 JPEG at quality 90 of smooth gradients with some texture, as a photo
// has, written once for every benchmark.
const std::string& photo_path() {
  // Declared before the path because the initializer below writes into this folder. Both are
  // static, so the picture is encoded at the first call only and the folder stays until the
  // program exits.
  static BenchFolder folder;
  static const std::string path = [] {
    std::vector<unsigned char> row(kWidth * 3);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one prints a message and exits the process on a fatal error, which
    // is why no call below is checked.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null and zero makes jpeg_mem_dest allocate the buffer itself and grow it as
    // needed. The pointer and the size are final only after jpeg_finish_compress, and the buffer
    // is then ours to free.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also set a quality
    // of their own, so the 90 has to come after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // A fixed seed gives the same picture in every run, so that timings can be compared. The
    // generator relies on unsigned arithmetic wrapping around.
    unsigned seed = 1;
    while (info.next_scanline < kHeight) {
      const unsigned y = info.next_scanline;
      for (unsigned x = 0; x < kWidth; ++x) {
        seed = seed * 1103515245u + 12345u;
        const unsigned noise = (seed >> 16) & 15;
        // The gradient reaches 5999 × 255 / 6000 = 254 at the right edge. With the largest noise
        // of 15 that makes 269, which the mask wraps to 13, so a few dark specks appear among the
        // brightest pixels.
        row[x * 3] = static_cast<unsigned char>((x * 255 / kWidth + noise) & 0xFF);
        row[x * 3 + 1] = static_cast<unsigned char>((y * 255 / kHeight + noise) & 0xFF);
        row[x * 3 + 2] = static_cast<unsigned char>(((x + y) / 40 + noise) & 0xFF);
      }
      JSAMPROW pointer = row.data();
      jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const std::string file = folder.path + "/photo.jpg";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out), size);
    free(out);
    return file;
  }();
  return path;
}

// The photo is requested before the loop, so that its encoding is never part of a timed round.
void BM_ImportProjectImage24MP(benchmark::State& state) {
  const std::string& photo = photo_path();
  BenchFolder root;
  for (auto _ : state) {
    auto imported = vw::media::import_project_image(root.path, photo, {});
    // An import without a thumbnail counts as a failure, because it would have done less work than
    // the baseline it is compared with.
    if (!imported.ok() || !imported.value().thumbnail_path) {
      state.SkipWithError(imported.ok() ? "no thumbnail" : imported.error().c_str());
      break;
    }
    // Each round has to start without the files of the last one. Their removal is kept off the
    // clock, as it is no part of an import.
    state.PauseTiming();
    std::filesystem::remove_all(root.path + "/media");
    state.ResumeTiming();
  }
}

// The tools run as children of the shell, so their work shows in the wall-clock time and not in
// this process's CPU time. Each round overwrites the same two output files, so nothing needs
// removing in between.
void BM_DjpegCwebpLossless24MP(benchmark::State& state) {
  const std::string& photo = photo_path();
  BenchFolder work;
  const std::string command = "djpeg -outfile '" + work.path + "/photo.ppm' '" + photo +
                              "' && cwebp -quiet -lossless -resize 500 333 '" + work.path +
                              "/photo.ppm' -o '" + work.path + "/thumb.webp'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("djpeg or cwebp failed (are libjpeg-turbo-progs and webp installed?)");
      break;
    }
  }
}

BENCHMARK(BM_ImportProjectImage24MP)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DjpegCwebpLossless24MP)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
