// JPEG through libjpeg-turbo. libjpeg reports a fatal error through `error_exit`,
// which here jumps back with longjmp; as with PNG, each stretch of libjpeg calls sits
// in a function that holds nothing with a destructor, and what outlives a jump lives in
// the caller's state.
#include <stdio.h>  // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstring>

#include "media/image.h"

namespace vw::media {
namespace {

struct JpegState {
  jpeg_error_mgr errors{};
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = "";
  std::uint32_t width = 0, height = 0;
  int components = 0;
  bool cmyk = false;
  bool inverted_cmyk = false;  // Adobe's CMYK, stored inverted
  std::vector<JSAMPLE> row;    // one CMYK row before it becomes RGB
};

JpegState& state_of(j_common_ptr info) { return *static_cast<JpegState*>(info->client_data); }

[[noreturn]] void on_error(j_common_ptr info) {
  JpegState& state = state_of(info);
  info->err->format_message(info, state.message);
  std::longjmp(state.jump, 1);
}

// libjpeg goes on after most damage with a warning; a file that ends early is the one
// it would otherwise fill with grey and call decoded, so that warning is an error.
void on_message(j_common_ptr info, int level) {
  if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF) on_error(info);
}

struct Decompressor {
  jpeg_decompress_struct info{};
  bool made = false;
  ~Decompressor() {
    if (made) jpeg_destroy_decompress(&info);
  }
};

bool read_header(Decompressor& d, JpegState& s, std::string_view bytes) {
  if (setjmp(s.jump)) return false;
  d.info.err = jpeg_std_error(&s.errors);
  d.info.client_data = &s;  // kept by jpeg_create_decompress
  s.errors.error_exit = on_error;
  s.errors.emit_message = on_message;
  jpeg_create_decompress(&d.info);
  d.made = true;
  // libjpeg's own working memory (a progressive file keeps every coefficient) is held
  // to the same limit as the pixels.
  d.info.mem->max_memory_to_use = static_cast<long>(kDecodeLimit);
  jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d.info, TRUE);
  const J_COLOR_SPACE space = d.info.jpeg_color_space;
  if (space == JCS_GRAYSCALE) {
    d.info.out_color_space = JCS_GRAYSCALE;
    s.components = 1;
  } else if (space == JCS_CMYK || space == JCS_YCCK) {
    d.info.out_color_space = JCS_CMYK;
    s.cmyk = true;
    s.inverted_cmyk = d.info.saw_Adobe_marker;
    s.components = 3;
  } else {
    d.info.out_color_space = JCS_RGB;
    s.components = 3;
  }
  s.width = d.info.image_width;
  s.height = d.info.image_height;
  return true;
}

void cmyk_to_rgb(const JSAMPLE* in, std::uint8_t* out, std::uint32_t width, bool inverted) {
  for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 3) {
    const unsigned c = inverted ? in[0] : 255u - in[0];
    const unsigned m = inverted ? in[1] : 255u - in[1];
    const unsigned y = inverted ? in[2] : 255u - in[2];
    const unsigned k = inverted ? in[3] : 255u - in[3];
    out[0] = static_cast<std::uint8_t>((c * k + 127) / 255);
    out[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    out[2] = static_cast<std::uint8_t>((y * k + 127) / 255);
  }
}

bool read_pixels(Decompressor& d, JpegState& s, DecodedImage& image) {
  if (setjmp(s.jump)) return false;
  jpeg_start_decompress(&d.info);
  if (d.info.output_width != image.width || d.info.output_height != image.height ||
      d.info.output_components != (s.cmyk ? 4 : image.channels())) {
    std::strcpy(s.message, "unexpected JPEG output layout");
    return false;
  }
  const std::size_t row_bytes = image.row_bytes();
  while (d.info.output_scanline < d.info.output_height) {
    std::uint8_t* out = image.pixels.data() + d.info.output_scanline * row_bytes;
    JSAMPROW target = s.cmyk ? s.row.data() : out;
    if (jpeg_read_scanlines(&d.info, &target, 1) != 1) {
      std::strcpy(s.message, "the JPEG data ends early");
      return false;
    }
    if (s.cmyk) cmyk_to_rgb(s.row.data(), out, image.width, s.inverted_cmyk);
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

}  // namespace

Result<DecodedImage> decode_jpeg(std::string_view bytes, const HeaderCheck& check) {
  JpegState s;
  Decompressor d;
  if (!read_header(d, s, bytes)) return make_error(s.message);
  RETURN_IF_ERROR(check_decode_size(s.width, s.height, s.components, 1));
  if (check) RETURN_IF_ERROR(check(s.width, s.height));
  DecodedImage image;
  image.width = s.width;
  image.height = s.height;
  image.layout = s.components == 1 ? PixelLayout::kGrey : PixelLayout::kRgb;
  image.bit_depth = 8;
  image.pixels.resize(image.row_bytes() * image.height);
  if (s.cmyk) s.row.resize(static_cast<std::size_t>(s.width) * 4);
  if (!read_pixels(d, s, image)) return make_error(s.message);
  return image;
}

}  // namespace vw::media
