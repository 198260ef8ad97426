// The decoding entry: the format by its signature, and the memory limit shared by the
// three decoders.
#include "media/image.h"

#include "media/image_format.h"

namespace vw::media {

// Picks a decoder by the leading bytes and hands it the caller's header check unchanged. The size
// check multiplies sides, channels and sample bytes and compares the product with the shared
// limit. The channel count per layout also feeds the row size of DecodedImage.
int channels_of(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::kGrey: return 1;
    case PixelLayout::kGreyAlpha: return 2;
    case PixelLayout::kRgb: return 3;
    case PixelLayout::kRgba: return 4;
  }
  return 4;
}

Status check_decode_size(std::uint32_t width, std::uint32_t height, int channels,
                         int bytes_per_sample) {
  // At most 2^32 * 2^32 * 8 overflows 64 bits: multiply in 128.
  const unsigned __int128 need = static_cast<unsigned __int128>(width) * height *
                                 static_cast<unsigned>(channels * bytes_per_sample);
  // The limit itself still passes: 16384 x 8192 at 4 channels of 1 byte needs exactly 536870912. A
  // zero side gives 0 and passes too.
  if (need <= kDecodeLimit) return {};
  std::string need_text;
  // std::to_string takes no 128-bit integer, so digits are peeled off from the last and put in
  // front. The value exceeds the limit here, so at least one digit results.
  for (unsigned __int128 rest = need; rest > 0; rest /= 10)
    need_text.insert(need_text.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
  return make_error("the decoded image of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels needs " + need_text +
                    " bytes, more than the limit of " + std::to_string(kDecodeLimit));
}

Result<DecodedImage> decode_image(std::string_view bytes, const HeaderCheck& check) {
  std::optional<ImageFormat> format = accepted_format(bytes);
  // A recognised but refused format, such as GIF, ends here as well.
  if (!format) return make_error("not a PNG, JPEG or WebP image");
  switch (format->kind) {
    case ImageKind::kPng: return decode_png(bytes, check);
    case ImageKind::kJpeg: return decode_jpeg(bytes, check);
    case ImageKind::kWebp: return decode_webp(bytes, check);
  }
  return make_error("not a PNG, JPEG or WebP image");
}

}  // namespace vw::media
