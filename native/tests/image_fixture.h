// Small images made in memory for the media tests: pixels by a rule, and files in each
// format written by the codecs' own encoders (libjpeg for JPEG, libwebp's simple calls
// for WebP), so that no fixture depends on the code under test but PNG, which the
// PNG tests read back both ways.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>

#include <jpeglib.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "media/image.h"

namespace vw::media::testing {

// A w × h image whose sample c of pixel (x, y) is `value(x, y, c)`.
inline DecodedImage make_image(
    std::uint32_t w, std::uint32_t h, PixelLayout layout, int bit_depth,
    const std::function<unsigned(std::uint32_t, std::uint32_t, int)>& value) {
  DecodedImage image;
  image.width = w;
  image.height = h;
  image.layout = layout;
  image.bit_depth = bit_depth;
  image.pixels.resize(image.row_bytes() * h);
  std::size_t at = 0;
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      for (int c = 0; c < image.channels(); ++c) {
        const unsigned v = value(x, y, c);
        if (bit_depth == 16) image.pixels[at++] = static_cast<std::uint8_t>(v >> 8);
        image.pixels[at++] = static_cast<std::uint8_t>(v);
      }
    }
  }
  return image;
}

// A colourful pattern in 8 bits.
inline DecodedImage pattern(std::uint32_t w, std::uint32_t h, PixelLayout layout) {
  return make_image(w, h, layout, 8, [](std::uint32_t x, std::uint32_t y, int c) {
    return (x * 37 + y * 11 + static_cast<unsigned>(c) * 71) & 0xFF;
  });
}

inline std::string png_of(const DecodedImage& image) {
  auto png = encode_png(image);
  EXPECT_TRUE(png.ok()) << png.error();
  return png.ok() ? png.value() : std::string();
}

// A baseline JPEG of 8-bit grey or RGB pixels.
inline std::string jpeg_of(const DecodedImage& image, int quality = 90) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = image.width;
  info.image_height = image.height;
  info.input_components = image.channels();
  info.in_color_space = image.layout == PixelLayout::kGrey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row =
        const_cast<JSAMPROW>(image.pixels.data() + info.next_scanline * image.row_bytes());
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  free(out);
  return bytes;
}

// A JPEG of w × h pixels of one CMYK colour, as stored (libjpeg writes the Adobe
// marker, so readers take the values as inverted).
inline std::string cmyk_jpeg(std::uint32_t w, std::uint32_t h, const std::uint8_t (&cmyk)[4]) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = w;
  info.image_height = h;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * 4);
  for (std::uint32_t x = 0; x < w; ++x) std::memcpy(&row[x * 4], cmyk, 4);
  while (info.next_scanline < info.image_height) {
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  free(out);
  return bytes;
}

// A WebP of 8-bit RGB or RGBA pixels: lossy or lossless.
inline std::string webp_of(const DecodedImage& image, bool lossless) {
  std::uint8_t* out = nullptr;
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  const int stride = static_cast<int>(image.row_bytes());
  const bool alpha = image.layout == PixelLayout::kRgba;
  std::size_t size = lossless
                         ? (alpha ? WebPEncodeLosslessRGBA(image.pixels.data(), w, h, stride, &out)
                                  : WebPEncodeLosslessRGB(image.pixels.data(), w, h, stride, &out))
                         : (alpha ? WebPEncodeRGBA(image.pixels.data(), w, h, stride, 90, &out)
                                  : WebPEncodeRGB(image.pixels.data(), w, h, stride, 90, &out));
  std::string bytes(reinterpret_cast<const char*>(out), size);
  WebPFree(out);
  return bytes;
}

// The four-character chunk ids of a RIFF WebP file, in order.
inline std::vector<std::string> webp_chunks(const std::string& file) {
  std::vector<std::string> out;
  if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WEBP") != 0)
    return out;
  std::size_t at = 12;
  while (at + 8 <= file.size()) {
    out.push_back(file.substr(at, 4));
    std::uint32_t size = 0;
    std::memcpy(&size, file.data() + at + 4, 4);  // little-endian, as this machine
    at += 8 + size + (size & 1);
  }
  return out;
}

// A PNG chunk with its CRC.
inline std::string png_chunk(const std::string& type, const std::string& data) {
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  std::string body = type + data;
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc);
}

// A PNG whose header claims `w` × `h` 8-bit RGB pixels, with one tiny IDAT: small on
// disk, huge when decoded.
inline std::string lying_png(std::uint32_t w, std::uint32_t h) {
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  const std::string ihdr = be32(w) + be32(h) + std::string("\x08\x02\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) +
         png_chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
         png_chunk("IEND", "");
}

// The process's peak resident size in bytes (VmHWM), 0 when unknown. Writing "5" to
// /proc/self/clear_refs resets the peak to the present size.
inline std::uint64_t peak_resident() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

// Sample c of pixel (x, y) of an 8-bit image.
inline unsigned sample(const DecodedImage& image, std::uint32_t x, std::uint32_t y, int c) {
  return image.pixels[y * image.row_bytes() + static_cast<std::size_t>(x) * image.channels() + c];
}

}  // namespace vw::media::testing
