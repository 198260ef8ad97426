// Decoded images and the codecs behind every image command: PNG (libpng), JPEG
// (libjpeg-turbo) and WebP (libwebp) decoding under one memory limit, and the PNG and
// lossless WebP encoders. Failures are the codec's own reason as text; nothing here
// aborts or throws on bad input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"

namespace vw::media {

// The most memory that the decoded pixels of one image may take.
inline constexpr std::uint64_t kDecodeLimit = 536'870'912;

// How the samples of one pixel are laid out.
enum class PixelLayout { kGrey, kGreyAlpha, kRgb, kRgba };

int channels_of(PixelLayout layout);

// Pixels row by row without padding. 16-bit samples are stored big-endian, as PNG
// stores them.
struct DecodedImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  PixelLayout layout = PixelLayout::kRgb;
  int bit_depth = 8;  // 8 or 16
  std::vector<std::uint8_t> pixels;

  int channels() const { return channels_of(layout); }
  std::size_t row_bytes() const {
    return static_cast<std::size_t>(width) * channels() * (bit_depth / 8);
  }
};

// Refuses an image whose decoded pixels would need more than kDecodeLimit bytes:
// width × height × channels × bytes per sample, worked out from the header before any
// pixel buffer exists. The reason reads "the decoded image of 20000 x 20000 pixels
// needs 1200000000 bytes, more than the limit of 536870912".
Status check_decode_size(std::uint32_t width, std::uint32_t height, int channels,
                         int bytes_per_sample);

// A caller's own rule on an image's size, asked once the header is read and has passed
// check_decode_size, before any pixel buffer exists; its failure ends the decode with
// its text. So a picture of absurd sides that compresses to nothing costs no memory.
using HeaderCheck = std::function<Status(std::uint32_t width, std::uint32_t height)>;

// Decodes PNG, JPEG or WebP, chosen by the signature. What comes out:
//  - PNG: grey, grey with alpha, RGB or RGBA at 8 or 16 bits as stored; grey below 8
//    bits is widened to 8, a palette becomes RGB (RGBA with transparency), and a
//    transparent colour key becomes an alpha channel;
//  - JPEG: grey or RGB at 8 bits (CMYK is converted to RGB);
//  - WebP: RGB, or RGBA when the file has alpha, at 8 bits.
// No orientation metadata is applied. A truncated file is refused. Bytes that start
// with no accepted signature fail with "not a PNG, JPEG or WebP image".
Result<DecodedImage> decode_image(std::string_view bytes, const HeaderCheck& check = {});

Result<DecodedImage> decode_png(std::string_view bytes, const HeaderCheck& check = {});
Result<DecodedImage> decode_jpeg(std::string_view bytes, const HeaderCheck& check = {});
Result<DecodedImage> decode_webp(std::string_view bytes, const HeaderCheck& check = {});

// A PNG of `image` in its own layout and bit depth, with libpng's standard
// compression and filtering.
Result<std::string> encode_png(const DecodedImage& image);

// A lossless WebP (VP8L) of an 8-bit RGB or RGBA image. Pixel values, the colour under
// fully transparent pixels included, are kept exactly.
Result<std::string> encode_webp_lossless(const DecodedImage& image);

}  // namespace vw::media
