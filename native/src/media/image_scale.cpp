// The box scaler: weights per target column and row, applied across every source row
// into a float buffer of the target's width, then down into the target rows.
#include "media/image_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vw::media {
namespace {

// The source pixels that one target pixel takes, from `first`, with their weights
// (summing to 1).
struct Taps {
  std::uint32_t first = 0;
  std::vector<float> weights;
};

// Computes one axis: `from` source pixels spread over `to` target pixels, one Taps per target
// pixel. `from` must be at least 1, since the enlarging branch clamps to the range 0 to from - 1.
// Both passes of `scale_to_8bit` use it, once for the widths and once for the heights.
std::vector<Taps> taps_for(std::uint32_t from, std::uint32_t to) {
  std::vector<Taps> out(to);
  const double scale = static_cast<double>(from) / to;
  for (std::uint32_t o = 0; o < to; ++o) {
    Taps& t = out[o];
    // Equal sizes take this branch too: with scale 1, target pixel o covers exactly source pixel o
    // with weight 1.
    if (scale >= 1.0) {
      const double begin = o * scale;
      // (o + 1) * scale can land a hair above `from` through rounding; the limit keeps the last
      // span inside the source.
      const double end = std::min<double>((o + 1) * scale, from);
      const auto first = static_cast<std::uint32_t>(std::floor(begin));
      const auto last = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::ceil(end)), from);
      t.first = first;
      double sum = 0;
      for (std::uint32_t i = first; i < last; ++i) {
        // The overlap of the span with source pixel i. Going from 5 to 2 pixels, scale is 2.5:
        // target 0 spans 0 to 2.5 and gets 1, 1, 0.5 from pixels 0 to 2; target 1 spans 2.5 to 5
        // and gets 0.5, 1, 1 from pixels 2 to 4.
        const double w = std::min<double>(end, i + 1) - std::max<double>(begin, i);
        t.weights.push_back(static_cast<float>(w));
        sum += w;
      }
      // The overlaps add up to about `scale`, not 1, so they are divided by their sum: 1, 1, 0.5
      // become 0.4, 0.4, 0.2. Without this the result would be brighter by that factor.
      for (float& w : t.weights) w = static_cast<float>(w / sum);
    } else {
      // Pixel centres are lined up, hence the two halves. From 2 to 4 pixels the centres are
      // -0.25, 0.25, 0.75 and 1.25; the clamp turns the outer two into 0 and 1, so the edges
      // repeat the border pixel.
      const double center = std::clamp((o + 0.5) * scale - 0.5, 0.0, from - 1.0);
      const auto left = static_cast<std::uint32_t>(std::floor(center));
      const double fraction = center - left;
      t.first = left;
      // The last source pixel has no right neighbour, and a fraction of 0 needs none. In the 2 to
      // 4 case, target 1 gets weights 0.75 and 0.25, while target 3 gets the single weight 1.
      if (left + 1 < from && fraction > 0) {
        t.weights = {static_cast<float>(1 - fraction), static_cast<float>(fraction)};
      } else {
        t.weights = {1.0f};
      }
    }
  }
  return out;
}

bool has_alpha(PixelLayout layout) {
  return layout == PixelLayout::kGreyAlpha || layout == PixelLayout::kRgba;
}

// One source row as floats in the target's channel order (RGB or RGBA, 0 to 255).
void widen_row(const DecodedImage& image, std::uint32_t y, int out_channels, float* out) {
  const int in_channels = image.channels();
  const bool wide = image.bit_depth == 16;
  const std::uint8_t* row = image.pixels.data() + y * image.row_bytes();
  const bool grey = image.layout == PixelLayout::kGrey || image.layout == PixelLayout::kGreyAlpha;
  for (std::uint32_t x = 0; x < image.width; ++x) {
    float samples[4];
    for (int c = 0; c < in_channels; ++c) {
      const std::size_t at = (static_cast<std::size_t>(x) * in_channels + c) * (wide ? 2 : 1);
      // 16-bit samples are stored high byte first. Dividing by 257 maps 65535 to exactly 255 and
      // keeps the fraction, so rounding waits until `to_byte`.
      samples[c] = wide ? static_cast<float>((row[at] << 8) | row[at + 1]) / 257.0f
                        : static_cast<float>(row[at]);
    }
    float* px = out + static_cast<std::size_t>(x) * out_channels;
    if (grey) {
      px[0] = px[1] = px[2] = samples[0];
      // Four output channels with a grey source mean kGreyAlpha, because `scale_to_8bit` picks
      // RGBA only for layouts with alpha; samples[1] is then the alpha.
      if (out_channels == 4) px[3] = samples[1];
    } else {
      for (int c = 0; c < out_channels; ++c) px[c] = samples[c];
    }
  }
}

std::uint8_t to_byte(float value) {
  // Rounds first, halves away from zero (127.5 gives 128), then clamps: float weights may sum to
  // slightly more than 1, and a 256 would wrap to 0 in the cast.
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

PixelSize fit_into_box(std::uint32_t width, std::uint32_t height, std::uint32_t box) {
  // The smaller ratio wins, so the longer side meets the box: 1000 × 300 in a box of 500 gives
  // min(0.5, 1.67) = 0.5, hence 500 × 150.
  const double r = std::min(static_cast<double>(box) / width, static_cast<double>(box) / height);
  auto side = [r](std::uint32_t n) {
    // Very flat images would otherwise lose a side: 3000 × 2 in a box of 500 has r = 1/6, and the
    // height 0.33 rounds to 0 before it is raised to 1.
    return static_cast<std::uint32_t>(std::max(1.0, std::round(n * r)));
  };
  return {side(width), side(height)};
}

DecodedImage scale_to_8bit(const DecodedImage& image, PixelSize size) {
  DecodedImage out;
  out.width = size.width;
  out.height = size.height;
  out.layout = has_alpha(image.layout) ? PixelLayout::kRgba : PixelLayout::kRgb;
  out.bit_depth = 8;
  const int ch = out.channels();
  // The weights depend only on the column or the row, so they are computed once here and reused
  // for every line.
  const std::vector<Taps> across = taps_for(image.width, size.width);
  const std::vector<Taps> down = taps_for(image.height, size.height);

  // Across: every source row shrunk (or widened) to the target's width.
  std::vector<float> source_row(static_cast<std::size_t>(image.width) * ch);
  // Holds all source rows at the target's width, still as floats, so that the second pass adds no
  // rounding of its own. Its size grows with the source height, not the target height.
  std::vector<float> narrow(static_cast<std::size_t>(size.width) * ch * image.height);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    widen_row(image, y, ch, source_row.data());
    float* target = narrow.data() + static_cast<std::size_t>(y) * size.width * ch;
    for (std::uint32_t x = 0; x < size.width; ++x) {
      const Taps& t = across[x];
      float sums[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const float* px = source_row.data() + (t.first + k) * ch;
        for (int c = 0; c < ch; ++c) sums[c] += px[c] * t.weights[k];
      }
      for (int c = 0; c < ch; ++c) target[static_cast<std::size_t>(x) * ch + c] = sums[c];
    }
  }

  // Down: each target row from the shrunk rows it covers.
  out.pixels.resize(out.row_bytes() * out.height);
  const std::size_t narrow_row = static_cast<std::size_t>(size.width) * ch;
  std::vector<float> sums(narrow_row);
  for (std::uint32_t y = 0; y < size.height; ++y) {
    const Taps& t = down[y];
    // The same buffer serves every target row, so the previous row's sums must be cleared first.
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (std::size_t k = 0; k < t.weights.size(); ++k) {
      const float* row = narrow.data() + (t.first + k) * narrow_row;
      const float w = t.weights[k];
      // Adds a whole row per tap, so memory is read in order instead of jumping down a column for
      // each sample.
      for (std::size_t i = 0; i < narrow_row; ++i) sums[i] += row[i] * w;
    }
    std::uint8_t* target = out.pixels.data() + y * out.row_bytes();
    for (std::size_t i = 0; i < narrow_row; ++i) target[i] = to_byte(sums[i]);
  }
  return out;
}

}  // namespace vw::media
