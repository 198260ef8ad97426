// The signature table of the image formats and the detection over it.
#include "media/image_format.h"

#include <array>
#include <string>

namespace vw::media {
namespace {

// A signature: `bytes` at offset 0, then optionally `tail` at `tail_offset` (the bytes
// between them may be anything).
struct Signature {
  std::string_view bytes;
  // Counted from the start of the file, not from the end of `bytes`.
  std::size_t tail_offset = 0;
  std::string_view tail;
  std::optional<ImageFormat> accepted;  // absent: a known format that is refused
};

using namespace std::string_view_literals;

constexpr ImageFormat kPng{ImageKind::kPng, "png", "image/png"};
constexpr ImageFormat kJpeg{ImageKind::kJpeg, "jpg", "image/jpeg"};
constexpr ImageFormat kWebp{ImageKind::kWebp, "webp", "image/webp"};

// The sv suffix keeps embedded zero bytes; as a plain C string, the entry starting with \x00 would
// be empty and match every input. The array size must equal the number of rows for the same
// reason: a leftover default row has empty `bytes` and would match anything.
const std::array<Signature, 22> kSignatures = {{
    {"\x89PNG\r\n\x1a\n"sv, 0, {}, kPng},
    {"\xFF\xD8\xFF"sv, 0, {}, kJpeg},
    {"GIF89a"sv},
    {"GIF87a"sv},
    {"RIFF"sv, 8, "WEBP"sv, kWebp},
    {"MM\x00\x2A"sv},
    {"II\x2A\x00"sv},
    {"DDS "sv},
    {"BM"sv},
    {"\x00\x00\x01\x00"sv},
    {"#?RADIANCE"sv},
    {"\x00\x00"sv, 4, "ftypavif"sv},
    {"v/1\x01"sv},
    {"qoif"sv},
    {"P1"sv},
    {"P2"sv},
    {"P3"sv},
    {"P4"sv},
    {"P5"sv},
    {"P6"sv},
    {"P7"sv},
    {"farbfeld"sv},
}};

bool matches(const Signature& s, std::string_view bytes) {
  if (!bytes.starts_with(s.bytes)) return false;
  if (s.tail.empty()) return true;
  // The length test must come first, since substr throws when the offset lies past the end. A
  // 6-byte file starting with "RIFF" fails here, as 8 + 4 = 12 bytes are needed.
  return bytes.size() >= s.tail_offset + s.tail.size() &&
         bytes.substr(s.tail_offset, s.tail.size()) == s.tail;
}

const Signature* find_signature(std::string_view bytes) {
  for (const Signature& s : kSignatures) {
    // The pointer leads into the static table, so it stays valid after the return.
    if (matches(s, bytes)) return &s;
  }
  return nullptr;
}

}  // namespace

Result<ImageFormat> detect_image_format(std::string_view source_path, std::string_view bytes) {
  const Signature* found = find_signature(bytes);
  if (found == nullptr) return make_error(std::string(kUnsupportedImage));
  // A match without `accepted` is a known but refused format: "GIF89a" gets this text with the
  // path, while unknown bytes got the general one above.
  if (!found->accepted) return make_error("Unsupported image format: " + std::string(source_path));
  return *found->accepted;
}

std::optional<ImageFormat> accepted_format(std::string_view bytes) {
  const Signature* found = find_signature(bytes);
  if (found == nullptr) return std::nullopt;
  // Empty for a refused format, so callers can't tell it from an unknown one.
  return found->accepted;
}

}  // namespace vw::media
