// The strict base64 codec: the RFC 4648 vectors both ways, malformed texts with their
// exact errors, the size bound refused before the text is read or anything allocated,
// and a truncation and bit-flip sweep over a small encoded fixture.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <string>

#include "support/base64.h"

namespace vw {
namespace {

constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

struct Vector {
  std::string bytes;
  const char* text;
};

// The RFC 4648 section 10 vectors, then bytes that reach "+", "/" and the high bit.
const Vector kVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\xff\xfe\xfd", "//79"},
    {"\xfb\xff", "+/8="},
    {std::string("\0\0\0\0", 4), "AAAAAA=="},
};

class Base64Vectors : public ::testing::TestWithParam<Vector> {};

TEST_P(Base64Vectors, EncodesAndDecodesBothWays) {
  EXPECT_EQ(base64_encode(GetParam().bytes), GetParam().text);
  auto decoded = base64_decode(GetParam().text, kNoLimit);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded.value(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors, ::testing::ValuesIn(kVectors));

struct Malformed {
  std::string text;
  const char* error;
};

const Malformed kMalformed[] = {
    {"Zm9", "Base64 text length 3 is not a multiple of 4"},
    {"Zm9vY", "Base64 text length 5 is not a multiple of 4"},
    {"Zm9v\n", "Base64 text length 5 is not a multiple of 4"},
    {"Z===", "Base64 text ends in more than two '='"},
    {"Zm9v====", "Base64 text ends in more than two '='"},
    {"Zg=a", "Base64 text has '=' before the end, at offset 2"},
    {"=Zm9", "Base64 text has '=' before the end, at offset 0"},
    {"Zg==Zm9v", "Base64 text has '=' before the end, at offset 2"},
    {"Zm 9", "Base64 text has a character outside the alphabet at offset 2"},
    {"Zm9\n", "Base64 text has a character outside the alphabet at offset 3"},
    {"Zm9v\r\nYg", "Base64 text has a character outside the alphabet at offset 4"},
    {"Zm9v-w==", "Base64 text has a character outside the alphabet at offset 4"},
    {"Zm9v_w==", "Base64 text has a character outside the alphabet at offset 4"},
    {std::string("Zm\0v", 4), "Base64 text has a character outside the alphabet at offset 2"},
    {"Zm9\xc3", "Base64 text has a character outside the alphabet at offset 3"},
    {"Zh==", "Base64 text has non-zero bits after the last byte"},
    {"Zm9=", "Base64 text has non-zero bits after the last byte"},
};

class Base64Malformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(Base64Malformed, IsRefusedWithItsText) {
  auto decoded = base64_decode(GetParam().text, kNoLimit);
  ASSERT_FALSE(decoded.ok()) << "decoded to " << decoded.value().size() << " bytes";
  EXPECT_EQ(decoded.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Strict, Base64Malformed, ::testing::ValuesIn(kMalformed));

TEST(Base64Bound, AcceptsTheLimitAndRefusesOneByteMore) {
  auto at_limit = base64_decode("Zm9vYg==", 4);
  ASSERT_TRUE(at_limit.ok()) << at_limit.error();
  EXPECT_EQ(at_limit.value(), "foob");

  auto over = base64_decode("Zm9vYmE=", 4);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error(), "Base64 text decodes to 5 bytes, more than the limit of 4");
}

// A 4 GiB text whose pages cannot be read, except the last one: a decoder that scans
// or copies the text before checking the bound faults instead of returning.
TEST(Base64Bound, RefusesAHugeTextBeforeReadingIt) {
  const size_t size = size_t{1} << 32;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* map = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(map, MAP_FAILED) << std::strerror(errno);
  char* base = static_cast<char*>(map);
  ASSERT_EQ(mprotect(base + size - page, page, PROT_READ | PROT_WRITE), 0) << std::strerror(errno);
  std::memset(base + size - page, 'A', page);

  auto decoded = base64_decode(std::string_view(base, size), 1024);
  munmap(map, size);
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error(),
            "Base64 text decodes to 3221225472 bytes, more than the limit of 1024");
}

// Every prefix and every single-bit change of a small encoding either fails with a
// base64 error or decodes to bytes that encode back to exactly that text.
TEST(Base64Sweep, TruncationsAndBitFlipsAreRefusedOrCanonical) {
  const std::string fixture = base64_encode(std::string("Pen\0holm\xff\x80!", 11));
  auto expect_refused_or_canonical = [](const std::string& text) {
    auto decoded = base64_decode(text, kNoLimit);
    if (decoded.ok()) {
      EXPECT_EQ(base64_encode(decoded.value()), text);
    } else {
      EXPECT_EQ(decoded.error().rfind("Base64 text ", 0), 0u) << decoded.error();
    }
  };
  for (size_t n = 0; n <= fixture.size(); ++n) {
    SCOPED_TRACE("prefix " + std::to_string(n));
    expect_refused_or_canonical(fixture.substr(0, n));
  }
  for (size_t i = 0; i < fixture.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      SCOPED_TRACE("byte " + std::to_string(i) + " bit " + std::to_string(bit));
      std::string flipped = fixture;
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      expect_refused_or_canonical(flipped);
    }
  }
}

}  // namespace
}  // namespace vw
