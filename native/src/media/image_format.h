// Telling an image's format by its first bytes, never by its name: the one detection
// that every image command uses.
#pragma once

#include <optional>
#include <string_view>

#include "support/result.h"

namespace vw::media {

enum class ImageKind { kPng, kJpeg, kWebp };

struct ImageFormat {
  ImageKind kind;
  std::string_view extension;  // "png", "jpg", "webp"
  std::string_view mime_type;  // "image/png", "image/jpeg", "image/webp"
};

inline constexpr std::string_view kUnsupportedImage =
    "Unsupported or corrupt image. Use PNG, JPEG, or WebP";

// Compares the first bytes with the known signatures in this order, the first match
// deciding: PNG, JPEG, GIF89a, GIF87a, WebP ("RIFF", four bytes, "WEBP"), then TIFF
// (both byte orders), DDS, BMP, ICO, Radiance HDR, AVIF, OpenEXR, QOI, PNM (P1 to P7)
// and farbfeld. PNG, JPEG and WebP are accepted; another known format is refused with
// "Unsupported image format: {source_path}" (the path exactly as given), anything
// else, a file shorter than every signature included, with kUnsupportedImage.
Result<ImageFormat> detect_image_format(std::string_view source_path, std::string_view bytes);

// The accepted format whose signature `bytes` start with, if any; for decoding a file
// whose format was not checked on the way in.
std::optional<ImageFormat> accepted_format(std::string_view bytes);

}  // namespace vw::media
