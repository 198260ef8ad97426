// PNG through libpng. libpng reports a fatal error by longjmp, so each stretch of
// libpng calls sits in a function of its own that holds nothing with a destructor: a
// jump back to its setjmp skips no C++ object. Everything that must outlive a jump
// lives in the state that the caller owns.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "media/image.h"

namespace vw::media {
namespace {

struct PngState {
  std::string_view bytes;
  std::size_t offset = 0;
  char message[256] = "";
  // Read: what the header says once the transformations are set.
  std::uint32_t width = 0, height = 0;
  int color_type = 0, bit_depth = 0, channels = 0;
  std::vector<png_bytep> rows;
  std::string out;  // write
};

PngState& state_of_error(png_structp png) {
  return *static_cast<PngState*>(png_get_error_ptr(png));
}

void on_error(png_structp png, png_const_charp message) {
  PngState& state = state_of_error(png);
  std::snprintf(state.message, sizeof state.message, "%s", message ? message : "PNG error");
  png_longjmp(png, 1);
}

// Warnings (a damaged ancillary chunk, which libpng drops) do not stop a decode.
void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep out, png_size_t size) {
  PngState& state = *static_cast<PngState*>(png_get_io_ptr(png));
  if (state.bytes.size() - state.offset < size) png_error(png, "the file ends too early");
  std::memcpy(out, state.bytes.data() + state.offset, size);
  state.offset += size;
}

void write_bytes(png_structp png, png_bytep data, png_size_t size) {
  PngState& state = *static_cast<PngState*>(png_get_io_ptr(png));
  state.out.append(reinterpret_cast<const char*>(data), size);
}

void flush_nothing(png_structp) {}

struct ReadHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct WriteHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~WriteHandles() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// The header, with the transformations that widen what is stored into one of the four
// layouts at 8 or 16 bits.
bool read_header(png_structp png, png_infop info, PngState& s) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &s, read_bytes);
  png_read_info(png, info);
  const int stored_type = png_get_color_type(png, info);
  const int stored_depth = png_get_bit_depth(png, info);
  if (stored_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (stored_type == PNG_COLOR_TYPE_GRAY && stored_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  s.width = png_get_image_width(png, info);
  s.height = png_get_image_height(png, info);
  s.color_type = png_get_color_type(png, info);
  s.bit_depth = png_get_bit_depth(png, info);
  s.channels = png_get_channels(png, info);
  return true;
}

// The pixels into the rows that the caller made, then the rest of the file up to IEND,
// so that a file cut after its image data is refused too.
bool read_pixels(png_structp png, png_infop info, PngState& s) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, s.rows.data());
  png_read_end(png, info);
  return true;
}

bool write_all_rows(png_structp png, png_infop info, PngState& s, const DecodedImage& image,
                    int color_type) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &s, write_bytes, flush_nothing);
  png_set_IHDR(png, info, image.width, image.height, image.bit_depth, color_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, s.rows.data());
  png_write_end(png, info);
  return true;
}

Result<PixelLayout> layout_of(int color_type) {
  switch (color_type) {
    case PNG_COLOR_TYPE_GRAY: return PixelLayout::kGrey;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return PixelLayout::kGreyAlpha;
    case PNG_COLOR_TYPE_RGB: return PixelLayout::kRgb;
    case PNG_COLOR_TYPE_RGB_ALPHA: return PixelLayout::kRgba;
  }
  return make_error("unexpected PNG colour type " + std::to_string(color_type));
}

int color_type_of(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::kGrey: return PNG_COLOR_TYPE_GRAY;
    case PixelLayout::kGreyAlpha: return PNG_COLOR_TYPE_GRAY_ALPHA;
    case PixelLayout::kRgb: return PNG_COLOR_TYPE_RGB;
    case PixelLayout::kRgba: return PNG_COLOR_TYPE_RGB_ALPHA;
  }
  return PNG_COLOR_TYPE_RGB_ALPHA;
}

void point_rows(PngState& s, std::uint8_t* first, std::size_t row_bytes, std::uint32_t height) {
  s.rows.resize(height);
  for (std::uint32_t y = 0; y < height; ++y) s.rows[y] = first + y * row_bytes;
}

}  // namespace

Result<DecodedImage> decode_png(std::string_view bytes, const HeaderCheck& check) {
  PngState s;
  s.bytes = bytes;
  ReadHandles h;
  h.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, on_error, on_warning);
  if (h.png == nullptr) return make_error("could not start the PNG decoder");
  h.info = png_create_info_struct(h.png);
  if (h.info == nullptr) return make_error("could not start the PNG decoder");
  if (!read_header(h.png, h.info, s)) return make_error(s.message);

  DecodedImage image;
  ASSIGN_OR_RETURN(image.layout, layout_of(s.color_type));
  if ((s.bit_depth != 8 && s.bit_depth != 16) || s.channels != image.channels())
    return make_error("unexpected PNG sample layout");
  image.width = s.width;
  image.height = s.height;
  image.bit_depth = s.bit_depth;
  RETURN_IF_ERROR(check_decode_size(s.width, s.height, s.channels, s.bit_depth / 8));
  if (check) RETURN_IF_ERROR(check(s.width, s.height));
  if (png_get_rowbytes(h.png, h.info) != image.row_bytes())
    return make_error("unexpected PNG row size");
  image.pixels.resize(image.row_bytes() * image.height);
  point_rows(s, image.pixels.data(), image.row_bytes(), image.height);
  if (!read_pixels(h.png, h.info, s)) return make_error(s.message);
  return image;
}

Result<std::string> encode_png(const DecodedImage& image) {
  if ((image.bit_depth != 8 && image.bit_depth != 16) || image.width == 0 || image.height == 0 ||
      image.pixels.size() != image.row_bytes() * image.height)
    return make_error("the image has no pixels of a form PNG can hold");
  PngState s;
  WriteHandles h;
  h.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, on_error, on_warning);
  if (h.png == nullptr) return make_error("could not start the PNG encoder");
  h.info = png_create_info_struct(h.png);
  if (h.info == nullptr) return make_error("could not start the PNG encoder");
  // libpng only reads the rows it is given.
  point_rows(s, const_cast<std::uint8_t*>(image.pixels.data()), image.row_bytes(), image.height);
  if (!write_all_rows(h.png, h.info, s, image, color_type_of(image.layout)))
    return make_error(s.message);
  return std::move(s.out);
}

}  // namespace vw::media
