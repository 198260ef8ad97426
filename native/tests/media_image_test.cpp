// The image core: detection by signature, the three decoders and their memory limit,
// the box scaler's sizes and values, the PNG and lossless WebP encoders, and a
// truncation and bit-flip sweep over a small file of each format.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "image_fixture.h"
#include "media/image.h"
#include "media/image_format.h"
#include "media/image_scale.h"

namespace vw::media {
namespace {

using namespace std::string_literals;
using testing::jpeg_of;
using testing::make_image;
using testing::pattern;
using testing::peak_resident;
using testing::png_of;
using testing::sample;
using testing::webp_of;

// The extension names no picture format, so the answer can only come from the bytes; the path is
// needed just for the message.
constexpr const char* kPath = "/picked/Holiday Photo.bin";

// ---- Detection -------------------------------------------------------------------

struct DetectCase {
  const char* label;
  // A std::string and not a pointer, because several signatures contain zero bytes that must
  // count.
  std::string bytes;
  const char* extension;  // nullptr: refused
  bool known_format;      // refused as another format (else as unsupported)
};

TEST(DetectImageFormat, EverySignatureInOrder) {
  const std::string tail = "rest of the file";
  // The s suffix keeps what follows a zero byte: the big-endian TIFF head has four bytes with it,
  // but would end after MM as a plain literal. The cases after farbfeld are mostly near misses,
  // one byte short or one byte wrong.
  const std::vector<DetectCase> cases = {
      {"PNG", "\x89PNG\r\n\x1a\n"s + tail, "png", false},
      {"JPEG", "\xFF\xD8\xFF"s + tail, "jpg", false},
      {"GIF89a", "GIF89a" + tail, nullptr, true},
      {"GIF87a", "GIF87a" + tail, nullptr, true},
      {"WebP", "RIFF\x10\x20\x30\x40WEBP"s + tail, "webp", false},
      {"TIFF big-endian", "MM\x00\x2A"s + tail, nullptr, true},
      {"TIFF little-endian", "II\x2A\x00"s + tail, nullptr, true},
      {"DDS", "DDS " + tail, nullptr, true},
      {"BMP", "BM" + tail, nullptr, true},
      {"ICO", "\x00\x00\x01\x00"s + tail, nullptr, true},
      {"Radiance HDR", "#?RADIANCE" + tail, nullptr, true},
      {"AVIF", "\x00\x00\x00\x1C"s + "ftypavif" + tail, nullptr, true},
      {"OpenEXR", "v/1\x01"s + tail, nullptr, true},
      {"QOI", "qoif" + tail, nullptr, true},
      {"PNM P1", "P1" + tail, nullptr, true},
      {"PNM P2", "P2" + tail, nullptr, true},
      {"PNM P3", "P3" + tail, nullptr, true},
      {"PNM P4", "P4" + tail, nullptr, true},
      {"PNM P5", "P5" + tail, nullptr, true},
      {"PNM P6", "P6" + tail, nullptr, true},
      {"PNM P7", "P7" + tail, nullptr, true},
      {"farbfeld", "farbfeld" + tail, nullptr, true},
      {"BMP as a 2-byte file", "BM", nullptr, true},
      {"text", "Dear diary, today", nullptr, false},
      {"empty", "", nullptr, false},
      {"2 bytes", "\x89P", nullptr, false},
      {"JPEG cut to 2 bytes", "\xFF\xD8", nullptr, false},
      {"PNG with one byte wrong", "\x89PNG\r\n\x1a\x0b"s + tail, nullptr, false},
      {"RIFF but not WebP", "RIFF\x10\x20\x30\x40WAVE"s + tail, nullptr, false},
      {"RIFF cut before its form", "RIFF\x10\x20\x30\x40WEB"s, nullptr, false},
      {"AVIF without its brand", "\x00\x00\x00\x1C"s + "ftypheic" + tail, nullptr, false},
      {"PNM P8", "P8" + tail, nullptr, false},
      {"GIF86a", "GIF86a" + tail, nullptr, false},
  };
  for (const DetectCase& c : cases) {
    auto format = detect_image_format(kPath, c.bytes);
    if (c.extension) {
      ASSERT_TRUE(format.ok()) << c.label << ": " << format.error();
      EXPECT_EQ(format.value().extension, c.extension) << c.label;
    } else {
      ASSERT_FALSE(format.ok()) << c.label;
      // A known but unsupported format is refused with the path, anything else with the general
      // text that has none.
      EXPECT_EQ(format.error(), c.known_format ? "Unsupported image format: "s + kPath
                                               : std::string(kUnsupportedImage))
          << c.label;
    }
  }
}

TEST(DetectImageFormat, TypesAndThePathAsReceived) {
  // An empty path does not matter as long as the format is accepted.
  EXPECT_EQ(detect_image_format("", "\x89PNG\r\n\x1a\n"s).value().mime_type, "image/png");
  EXPECT_EQ(detect_image_format("", "\xFF\xD8\xFF"s).value().mime_type, "image/jpeg");
  // The four dots stand where RIFF keeps its size, so detection must not depend on that value.
  EXPECT_EQ(detect_image_format("", "RIFF....WEBP"s).value().mime_type, "image/webp");
  // Backslash and space come back as given; the path is not normalized for the message.
  EXPECT_EQ(detect_image_format("relative\\odd path.gif", "GIF89a").error(),
            "Unsupported image format: relative\\odd path.gif");
}

// ---- Decoding --------------------------------------------------------------------

struct PngCase {
  PixelLayout layout;
  int depth;
};

TEST(PngCodec, EveryLayoutAndDepthRoundTripsExactly) {
  // Each of the four layouts at both depths, since one that came back widened or without its alpha
  // would still look like a valid picture.
  for (PngCase c : {PngCase{PixelLayout::kGrey, 8},
                    {PixelLayout::kGreyAlpha, 8},
                    {PixelLayout::kRgb, 8},
                    {PixelLayout::kRgba, 8},
                    {PixelLayout::kGrey, 16},
                    {PixelLayout::kGreyAlpha, 16},
                    {PixelLayout::kRgb, 16},
                    {PixelLayout::kRgba, 16}}) {
    // The factors make neighbouring pixels and channels differ. At 16 bits the two bytes of a
    // sample mostly differ too: x = 1 alone gives 4099, or 0x1003, so swapped bytes would show.
    // The largest value, 53,823, still fits in 16 bits.
    const DecodedImage image = make_image(13, 7, c.layout, c.depth, [&](auto x, auto y, int ch) {
      return (x * 4099u + y * 257u + ch * 1031u) & (c.depth == 16 ? 0xFFFFu : 0xFFu);
    });
    auto decoded = decode_image(png_of(image));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value().layout, c.layout);
    EXPECT_EQ(decoded.value().bit_depth, c.depth);
    EXPECT_EQ(decoded.value().width, 13u);
    EXPECT_EQ(decoded.value().pixels, image.pixels);
  }
}

TEST(JpegDecode, GreyStaysGreyAndColourIsRgb) {
  // JPEG does not keep exact values, so these checks are about layout, depth and size, not about
  // the pixels.
  auto grey = decode_image(jpeg_of(pattern(20, 10, PixelLayout::kGrey)));
  ASSERT_TRUE(grey.ok()) << grey.error();
  EXPECT_EQ(grey.value().layout, PixelLayout::kGrey);
  EXPECT_EQ(grey.value().bit_depth, 8);
  auto colour = decode_image(jpeg_of(pattern(20, 10, PixelLayout::kRgb)));
  ASSERT_TRUE(colour.ok()) << colour.error();
  EXPECT_EQ(colour.value().layout, PixelLayout::kRgb);
  EXPECT_EQ(colour.value().width, 20u);
  EXPECT_EQ(colour.value().height, 10u);
}

TEST(JpegDecode, CmykBecomesRgb) {
  // Inverted (Adobe) values: 255 is no ink, so C=0 M=255 Y=255 K=255 stored as
  // 0, 255, 255, 255 reads as full cyan ink: red 0, green and blue full.
  auto decoded = decode_image(testing::cmyk_jpeg(16, 8, {0, 255, 255, 255}));
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded.value().layout, PixelLayout::kRgb);
  // The margins of 3 leave room for rounding in the JPEG coding and the colour conversion.
  EXPECT_LE(sample(decoded.value(), 3, 3, 0), 3u);
  EXPECT_GE(sample(decoded.value(), 3, 3, 1), 252u);
  EXPECT_GE(sample(decoded.value(), 3, 3, 2), 252u);
}

TEST(WebpDecode, LosslessPixelsAndAlphaComeBackExactly) {
  // Both layouts, because a picture without alpha must come back as RGB and not gain an opaque
  // channel.
  for (PixelLayout layout : {PixelLayout::kRgb, PixelLayout::kRgba}) {
    // No fully transparent pixel: the simple encoder may change the colour under one.
    const DecodedImage image = make_image(17, 9, layout, 8, [](auto x, auto y, int ch) {
      // Setting the lowest bit of channel 3 keeps alpha at 1 or more: a computed 0 becomes 1.
      return ((x * 37 + y * 11 + ch * 71) & 0xFFu) | (ch == 3 ? 1u : 0u);
    });
    auto decoded = decode_image(webp_of(image, /*lossless=*/true));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value().layout, layout);
    EXPECT_EQ(decoded.value().pixels, image.pixels);
  }
  // The lossy form changes the values, so only its layout is checked.
  auto lossy = decode_image(webp_of(pattern(17, 9, PixelLayout::kRgb), /*lossless=*/false));
  ASSERT_TRUE(lossy.ok()) << lossy.error();
  EXPECT_EQ(lossy.value().layout, PixelLayout::kRgb);
}

TEST(DecodeImage, NoAcceptedSignature) {
  // Unlike detect_image_format, the decoder is given no path and does not tell a known foreign
  // format from unknown bytes.
  EXPECT_EQ(decode_image("GIF89a...").error(), "not a PNG, JPEG or WebP image");
  EXPECT_EQ(decode_image("").error(), "not a PNG, JPEG or WebP image");
}

// ---- The memory limit ------------------------------------------------------------

TEST(DecodeLimit, WorkedOutFromTheHeader) {
  // The arguments are width, height, channels and bytes per sample. 16384 × 8192 × 4 × 1 is
  // 536,870,912, so the limit itself is still accepted.
  EXPECT_TRUE(check_decode_size(16384, 8192, 4, 1).ok());  // exactly 512 MiB
  // One more row adds 16384 × 4 = 65,536 bytes and goes past the limit.
  EXPECT_EQ(check_decode_size(16384, 8193, 4, 1).error(),
            "the decoded image of 16384 x 8193 pixels needs 536936448 bytes, more than the "
            "limit of 536870912");
  // Half the width at two bytes per sample reaches the same 536,870,912 bytes, so the sample size
  // has to be part of the product.
  EXPECT_TRUE(check_decode_size(8192, 8192, 4, 2).ok());
  EXPECT_TRUE(check_decode_size(16384, 16384, 1, 2).ok());
  // One more row of 16384 × 2 = 32,768 bytes is too much.
  EXPECT_FALSE(check_decode_size(16384, 16385, 1, 2).ok());
  // No overflow at the widest header.
  EXPECT_EQ(check_decode_size(0xFFFFFFFFu, 0xFFFFFFFFu, 4, 2).error(),
            "the decoded image of 4294967295 x 4294967295 pixels needs "
            "147573952520956936200 bytes, more than the limit of 536870912");
}

// The peak resident size since the last reset, in bytes.
TEST(DecodeLimit, AHugePngIsRefusedBeforeItsPixelsExist) {
  const std::string png = testing::lying_png(20000, 20000);
  // The whole file is smaller than 100 bytes, so any large growth in memory could only come from
  // the size its header claims.
  ASSERT_LT(png.size(), 100u);
  // Resets the peak to the present size, so the figure after is this decode's own.
  std::ofstream("/proc/self/clear_refs") << "5";
  const std::uint64_t before = peak_resident();
  auto decoded = decode_image(png);
  const std::uint64_t after = peak_resident();
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error(),
            "the decoded image of 20000 x 20000 pixels needs 1200000000 bytes, more than the "
            "limit of 536870912");
  // A reading of 0 would mean that there is no figure, and the growth would then prove nothing.
  ASSERT_GT(before, 0u);
  // The kernel's resident counts are kept per thread and summed late, so the figure
  // after may read a page or two below the one before.
  const std::uint64_t growth = after > before ? after - before : 0;
  // 32 MiB leaves room for the decoder's own working memory but is far below the 1,200,000,000
  // bytes of the pixels.
  EXPECT_LT(growth, 32u << 20) << "the decoder's peak grew by " << growth;
}

// The caller's size check sees each format's header sides after the memory limit has
// passed, and its refusal ends the decode before the pixels.
TEST(DecodeLimit, TheCallersCheckRunsAfterTheLimit) {
  const std::vector<std::pair<const char*, std::string>> files = {
      {"PNG", png_of(pattern(5, 3, PixelLayout::kRgb))},
      {"JPEG", jpeg_of(pattern(5, 3, PixelLayout::kRgb))},
      {"WebP", webp_of(pattern(5, 3, PixelLayout::kRgba), /*lossless=*/true)},
  };
  for (const auto& [label, file] : files) {
    // Collects each call, so the comparison below also fails if the check is asked twice or gets
    // width and height the wrong way round.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
    auto refuse = [&](std::uint32_t w, std::uint32_t h) -> Status {
      seen.emplace_back(w, h);
      return make_error("too wide for the caller");
    };
    EXPECT_EQ(decode_image(file, refuse).error(), "too wide for the caller") << label;
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{5, 3}})) << label;
    // A default Status means success, so this check lets the picture through.
    auto passed = decode_image(file, [](std::uint32_t, std::uint32_t) { return Status(); });
    ASSERT_TRUE(passed.ok()) << label;
    // All 3 rows are there, so a check that passes does not shorten the decode.
    EXPECT_EQ(passed.value().pixels.size(), passed.value().row_bytes() * 3) << label;
  }
  bool asked = false;
  auto huge = decode_image(testing::lying_png(20000, 20000), [&](std::uint32_t, std::uint32_t) {
    asked = true;
    return Status();
  });
  EXPECT_TRUE(huge.error().starts_with("the decoded image of 20000 x 20000 pixels"))
      << huge.error();
  // The memory limit has already ended the decode, so the caller's check is not reached.
  EXPECT_FALSE(asked);
}

TEST(DecodeLimit, LyingJpegAndWebpHeadersAreRefused) {
  std::string jpeg = jpeg_of(pattern(16, 8, PixelLayout::kRgb));
  // FF C0 marks the frame header of a baseline JPEG, where the picture's size is stored.
  const std::size_t sof = jpeg.find("\xFF\xC0"s);
  ASSERT_NE(sof, std::string::npos);
  // From the marker on come 2 bytes of marker, 2 of length and 1 of precision, so height and width
  // start at offset 5. 60000 is 0xEA60, and 60000 × 60000 × 3 gives the 10,800,000,000 bytes of
  // the message.
  jpeg.replace(sof + 5, 4, "\xEA\x60\xEA\x60"s);  // 60000 x 60000
  EXPECT_EQ(decode_image(jpeg).error(),
            "the decoded image of 60000 x 60000 pixels needs 10800000000 bytes, more than the "
            "limit of 536870912");

  std::string webp = webp_of(pattern(16, 8, PixelLayout::kRgba), /*lossless=*/true);
  // The offsets below hold only if the lossless chunk directly follows the 12-byte RIFF header.
  // Its own header then takes bytes 12 to 19 and its signature byte 20, so the sizes start at byte
  // 21.
  ASSERT_EQ(webp.substr(12, 4), "VP8L");
  // The 14-bit width and height fields at their largest: 16384 x 16384.
  webp[21] = '\xFF';
  webp[22] = '\xFF';
  webp[23] = '\xFF';
  // Two fields of 14 bits fill three bytes and the low half of this one. The OR leaves the high
  // half alone, which holds the alpha flag and the version. Each field stores the side less one,
  // so 16383 means 16384.
  webp[24] = static_cast<char>(webp[24] | 0x0F);
  EXPECT_EQ(decode_image(webp).error(),
            "the decoded image of 16384 x 16384 pixels needs 1073741824 bytes, more than the "
            "limit of 536870912");
}

// ---- The box scaler --------------------------------------------------------------

struct SizeCase {
  // The source size, then the size expected or asked for.
  std::uint32_t w, h, want_w, want_h;
};

TEST(FitIntoBox, TheSizeRule) {
  // The longer side becomes 500, also for smaller pictures, and the other follows in proportion,
  // rounded to the nearest: 300 x 200 gives 333.33 and so 333, and 1000 x 3 gives 1.5 and so 2. A
  // side never drops to 0: 2000 x 1 would give 0.25 and becomes 1.
  for (SizeCase c : {SizeCase{100, 40, 500, 200},
                     {1000, 750, 500, 375},
                     {1, 1000, 1, 500},
                     {300, 200, 500, 333},
                     {3, 2, 500, 333},
                     {500, 500, 500, 500},
                     {6000, 4000, 500, 333},
                     {2000, 1, 500, 1},
                     {1, 1, 500, 500},
                     {999, 1000, 500, 500},
                     {1000, 3, 500, 2}}) {
    EXPECT_EQ(fit_into_box(c.w, c.h), (PixelSize{c.want_w, c.want_h})) << c.w << "x" << c.h;
  }
}

TEST(ScaleTo8Bit, OneColourStaysExactlyThatColour) {
  // The ratios include enlarging, shrinking and uneven steps, as in 7 columns to 3, where a target
  // pixel covers parts of source pixels. If the weights of those parts did not add up exactly, the
  // colour would drift.
  for (SizeCase c : {SizeCase{100, 40, 500, 200},
                     {1000, 750, 500, 375},
                     {1, 1000, 1, 500},
                     {3, 2, 500, 333},
                     {7, 13, 3, 5}}) {
    // The four channels hold 13, 73, 133 and 193, so channels that get mixed up are noticed as
    // well.
    const DecodedImage image = make_image(c.w, c.h, PixelLayout::kRgba, 8,
                                          [](auto, auto, int ch) { return 13u + 60u * ch; });
    const DecodedImage scaled = scale_to_8bit(image, {c.want_w, c.want_h});
    ASSERT_EQ(scaled.pixels.size(), std::size_t{c.want_w} * c.want_h * 4);
    for (std::size_t i = 0; i < scaled.pixels.size(); ++i)
      ASSERT_EQ(scaled.pixels[i], 13u + 60u * (i % 4)) << c.w << "x" << c.h << " at " << i;
  }
}

TEST(ScaleTo8Bit, AveragesWhatEachTargetPixelCovers) {
  // Four columns 0, 100, 200, 60 halved: (0+100)/2 and (200+60)/2.
  const DecodedImage image = make_image(4, 1, PixelLayout::kGrey, 8, [](auto x, auto, int) {
    return std::vector<unsigned>{0, 100, 200, 60}[x];
  });
  const DecodedImage half = scale_to_8bit(image, {2, 1});
  // Grey input comes out as RGB with the value in all three channels, which is why the next check
  // can read channel 0 of one pixel and channel 2 of the other.
  EXPECT_EQ(half.layout, PixelLayout::kRgb);
  EXPECT_EQ(std::vector<unsigned>({sample(half, 0, 0, 0), sample(half, 1, 0, 2)}),
            (std::vector<unsigned>{50, 130}));
  // 16-bit samples are rounded to 8 bits.
  const DecodedImage wide = make_image(2, 2, PixelLayout::kGreyAlpha, 16, [](auto, auto, int ch) {
    // 65535 / 255 is 257, and 0x8080 is 128 × 257, so it stands for exactly 0x80 at 8 bits, as
    // 0xFFFF does for 0xFF.
    return ch == 0 ? 0x8080u : 0xFFFFu;
  });
  const DecodedImage narrow = scale_to_8bit(wide, {1, 1});
  EXPECT_EQ(narrow.layout, PixelLayout::kRgba);
  // The grey value is repeated for red, green and blue, and alpha keeps its own place at the end.
  EXPECT_EQ(narrow.pixels, (std::vector<std::uint8_t>{0x80, 0x80, 0x80, 0xFF}));
}

// ---- Encoders --------------------------------------------------------------------

TEST(WebpLossless, AVp8lChunkAndEveryPixelExact) {
  // A transparent corner whose hidden colour must survive too.
  const DecodedImage image = make_image(40, 30, PixelLayout::kRgba, 8, [](auto x, auto y, int ch) {
    // Alpha is 0 here while the colours are 200, 201 and 202, values that an encoder free to tidy
    // up invisible pixels would lose.
    if (x < 10 && y < 10) return ch == 3 ? 0u : 200u + ch;
    return (x * 5 + y * 3 + ch * 50) & 0xFFu;
  });
  auto webp = encode_webp_lossless(image);
  ASSERT_TRUE(webp.ok()) << webp.error();
  // A single chunk: alpha travels inside the lossless data, with no extended header or separate
  // alpha chunk.
  EXPECT_EQ(testing::webp_chunks(webp.value()), std::vector<std::string>{"VP8L"});
  auto back = decode_webp(webp.value());
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back.value().pixels, image.pixels);
  // Grey pixels are refused, not converted, so the caller has to bring them to RGB or RGBA first.
  EXPECT_EQ(
      encode_webp_lossless(make_image(2, 2, PixelLayout::kGrey, 8, [](auto...) { return 1u; }))
          .error(),
      "WebP takes 8-bit RGB or RGBA pixels");
}

TEST(PngEncode, RefusesAnImageWithoutPixels) {
  DecodedImage empty;
  // A default image has to end in an error text, not in an empty or broken file.
  EXPECT_EQ(encode_png(empty).error(), "the image has no pixels of a form PNG can hold");
}

// ---- Truncation and bit-flip sweep ----------------------------------------------

struct SweepCase {
  const char* label;
  std::string file;
};

// Every prefix of the file, and the file with each single bit flipped: each decodes to
// a sound image or fails with a reason, and a cut file always fails.
TEST(DecodeSweep, TruncatedAndBitFlippedFilesGiveCleanAnswers) {
  // The pictures are tiny because the cost grows quickly: a file of 100 bytes already means 100
  // cut decodes and 800 flipped ones, each over the whole file.
  const std::vector<SweepCase> cases = {
      {"PNG", png_of(pattern(6, 5, PixelLayout::kRgba))},
      {"PNG 16-bit grey", png_of(make_image(5, 4, PixelLayout::kGrey, 16,
                                            [](auto x, auto y, int) { return x * 9000u + y; }))},
      {"JPEG", jpeg_of(pattern(9, 7, PixelLayout::kRgb))},
      {"WebP lossless", webp_of(pattern(6, 5, PixelLayout::kRgba), true)},
      {"WebP lossy", webp_of(pattern(6, 5, PixelLayout::kRgb), false)},
  };
  for (const SweepCase& c : cases) {
    // The intact file must decode first, or the failures below would say nothing about the damage.
    ASSERT_TRUE(decode_image(c.file).ok()) << c.label;
    for (std::size_t n = 0; n < c.file.size(); ++n) {
      auto cut = decode_image(c.file.substr(0, n));
      // This holds even when only the last byte is gone, so a decoder may not accept a picture
      // whose pixels are complete but whose file is not.
      ASSERT_FALSE(cut.ok()) << c.label << " cut to " << n << " bytes";
      EXPECT_FALSE(cut.error().empty()) << c.label << " cut to " << n;
    }
    for (std::size_t at = 0; at < c.file.size(); ++at) {
      for (int bit = 0; bit < 8; ++bit) {
        std::string flipped = c.file;
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
        auto decoded = decode_image(flipped);
        // Both outcomes are allowed, since a flipped bit may merely change a pixel value. What
        // counts then is that the buffer matches the size, layout and depth the image states.
        if (decoded.ok()) {
          const DecodedImage& image = decoded.value();
          EXPECT_EQ(image.pixels.size(), image.row_bytes() * image.height) << c.label;
          EXPECT_GT(image.width * image.height, 0u) << c.label;
        } else {
          // A refusal must always carry a reason that can be shown.
          EXPECT_FALSE(decoded.error().empty()) << c.label << " byte " << at << " bit " << bit;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vw::media
