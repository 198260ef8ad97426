// Scaling a decoded image into the thumbnail's box.
#pragma once

#include <cstdint>

#include "media/image.h"

namespace vw::media {

struct PixelSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

inline constexpr std::uint32_t kThumbnailBox = 500;

// The size that fits `width` × `height` into a `box` × `box` square, proportions kept:
// r = min(box / width, box / height) in 64-bit floating point, each side
// round(side × r) with halves away from zero, at least 1. The factor is used above 1
// too, so a small image is enlarged until one side reaches the box.
PixelSize fit_into_box(std::uint32_t width, std::uint32_t height,
                       std::uint32_t box = kThumbnailBox);

// `image` resampled to `size` as 8-bit RGB, or RGBA when it has alpha (grey becomes
// RGB, 16-bit samples are rounded to 8 bits). Each axis on its own: where a target
// pixel covers one source pixel or more, it is the average of the source pixels it
// covers, each weighted by the part covered (a box filter); where it covers less,
// the two nearest source pixels are blended by the fractional position. Colour and
// alpha are averaged alike, so an area of one value keeps it exactly.
DecodedImage scale_to_8bit(const DecodedImage& image, PixelSize size);

}  // namespace vw::media
