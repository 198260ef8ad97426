// WebP through libwebp: decoding into a buffer of our own, sized after the header, and
// the lossless encoder with exact colour under transparent pixels.
#include <webp/decode.h>
#include <webp/encode.h>

#include "media/image.h"

namespace vw::media {
namespace {

// Converts between WebP bytes and `DecodedImage`, turning libwebp's status codes into readable
// reasons. Decoding goes from the header to the size checks, then to the allocation and the
// pixels, so a refused picture costs no pixel memory. Encoding checks the buffer, sets up the
// configuration and the picture, imports the pixels and collects the output in memory. Two small
// owner structs release libwebp's memory on every return path of the encoder.
const char* status_text(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OK: return "ok";
    case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
    case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR: return "WebP bitstream error";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported WebP feature";
    case VP8_STATUS_SUSPENDED: return "WebP decoding suspended";
    case VP8_STATUS_USER_ABORT: return "WebP decoding aborted";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "the WebP data ends early";
  }
  return "WebP decoding failed";
}

const char* encode_error_text(WebPEncodingError error) {
  switch (error) {
    case VP8_ENC_OK: return "ok";
    case VP8_ENC_ERROR_OUT_OF_MEMORY: return "out of memory while encoding WebP";
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY: return "out of memory for the WebP bitstream";
    case VP8_ENC_ERROR_NULL_PARAMETER: return "missing WebP encoder parameter";
    case VP8_ENC_ERROR_INVALID_CONFIGURATION: return "invalid WebP encoder configuration";
    case VP8_ENC_ERROR_BAD_DIMENSION: return "image dimensions unsuitable for WebP";
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW: return "WebP partition 0 overflow";
    case VP8_ENC_ERROR_PARTITION_OVERFLOW: return "WebP partition overflow";
    case VP8_ENC_ERROR_BAD_WRITE: return "could not write the WebP data";
    case VP8_ENC_ERROR_FILE_TOO_BIG: return "the WebP file would be too big";
    case VP8_ENC_ERROR_USER_ABORT: return "WebP encoding aborted";
    // The end marker of libwebp's list, not a real error; it falls through to the general text.
    case VP8_ENC_ERROR_LAST: break;
  }
  return "WebP encoding failed";
}

// `made` is set only after `WebPPictureInit` succeeds, so the destructor never frees a picture
// that was not initialised. Must not be copied: both copies would free the same buffers.
struct Picture {
  WebPPicture picture{};
  bool made = false;
  ~Picture() {
    if (made) WebPPictureFree(&picture);
  }
};

// Initialised on construction, so clearing is valid even if nothing was written. It owns the
// encoded bytes until it goes out of scope.
struct MemoryWriter {
  WebPMemoryWriter writer{};
  MemoryWriter() { WebPMemoryWriterInit(&writer); }
  ~MemoryWriter() { WebPMemoryWriterClear(&writer); }
};

}  // namespace

Result<DecodedImage> decode_webp(std::string_view bytes, const HeaderCheck& check) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  WebPBitstreamFeatures features;
  // Reads the header only; no pixels are decoded yet.
  VP8StatusCode status = WebPGetFeatures(data, bytes.size(), &features);
  if (status != VP8_STATUS_OK) return make_error(status_text(status));
  if (features.width <= 0 || features.height <= 0) return make_error("WebP without pixels");
  if (features.has_animation) return make_error("animated WebP is not supported");
  DecodedImage image;
  image.width = static_cast<std::uint32_t>(features.width);
  image.height = static_cast<std::uint32_t>(features.height);
  // The alpha flag fixes the bytes per pixel and must match the decode call chosen below. A 100 ×
  // 50 picture with alpha needs at least 100 × 4 = 400 bytes a row, 20,000 in all.
  image.layout = features.has_alpha ? PixelLayout::kRgba : PixelLayout::kRgb;
  image.bit_depth = 8;
  // Comes before the caller's check, so a picture that breaks both limits gets this error.
  RETURN_IF_ERROR(check_decode_size(image.width, image.height, image.channels(), 1));
  if (check) RETURN_IF_ERROR(check(image.width, image.height));
  image.pixels.resize(image.row_bytes() * image.height);
  const int stride = static_cast<int>(image.row_bytes());
  // These calls write into the given buffer and return null on failure, including when the buffer
  // is too small.
  const std::uint8_t* done =
      features.has_alpha
          ? WebPDecodeRGBAInto(data, bytes.size(), image.pixels.data(), image.pixels.size(), stride)
          : WebPDecodeRGBInto(data, bytes.size(), image.pixels.data(), image.pixels.size(), stride);
  if (done == nullptr) {
    // The simple calls give no reason; the full decoder tells why.
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return make_error("WebP decoding failed");
    config.output.colorspace = features.has_alpha ? MODE_RGBA : MODE_RGB;
    // Marks the buffer as ours: libwebp decodes into it, and `WebPFreeDecBuffer` leaves it alone.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.pixels.data();
    config.output.u.RGBA.stride = stride;
    config.output.u.RGBA.size = image.pixels.size();
    status = WebPDecode(data, bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    // The result is an error even if this second run succeeds; the general text then keeps "ok"
    // from being given as a reason.
    return make_error(status == VP8_STATUS_OK ? "WebP decoding failed" : status_text(status));
  }
  return image;
}

Result<std::string> encode_webp_lossless(const DecodedImage& image) {
  const bool alpha = image.layout == PixelLayout::kRgba;
  // The import calls below take a pointer and a stride but no length, so a buffer shorter than
  // rows × height would be read past its end.
  if (image.bit_depth != 8 || (!alpha && image.layout != PixelLayout::kRgb) ||
      image.pixels.size() != image.row_bytes() * image.height)
    return make_error("WebP takes 8-bit RGB or RGBA pixels");
  WebPConfig config;
  if (!WebPConfigInit(&config)) return make_error("could not start the WebP encoder");
  config.lossless = 1;
  // Keep the colour of fully transparent pixels instead of letting the encoder change it.
  config.exact = 1;
  if (!WebPValidateConfig(&config)) return make_error("invalid WebP encoder configuration");

  Picture pic;
  // Initialising resets the whole structure, so every field must be set after it.
  if (!WebPPictureInit(&pic.picture)) return make_error("could not start the WebP encoder");
  pic.made = true;
  // Must be set before the import: otherwise the samples are converted to YUV, which loses colour
  // precision.
  pic.picture.use_argb = 1;
  // The import allocates and reads by these sides, so they too come first.
  pic.picture.width = static_cast<int>(image.width);
  pic.picture.height = static_cast<int>(image.height);
  const int stride = static_cast<int>(image.row_bytes());
  const int imported = alpha ? WebPPictureImportRGBA(&pic.picture, image.pixels.data(), stride)
                             : WebPPictureImportRGB(&pic.picture, image.pixels.data(), stride);
  if (!imported) return make_error(encode_error_text(pic.picture.error_code));

  MemoryWriter out;
  // The encoder delivers its output in pieces; `WebPMemoryWrite` appends each to the writer that
  // `custom_ptr` points to.
  pic.picture.writer = WebPMemoryWrite;
  pic.picture.custom_ptr = &out.writer;
  if (!WebPEncode(&config, &pic.picture))
    return make_error(encode_error_text(pic.picture.error_code));
  // Copied by length, since WebP data may contain zero bytes; the writer's own buffer is freed on
  // return.
  return std::string(reinterpret_cast<const char*>(out.writer.mem), out.writer.size);
}

}  // namespace vw::media
