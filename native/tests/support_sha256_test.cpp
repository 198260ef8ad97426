// SHA-256 against the FIPS 180-2 vectors, through the one-shot call and through the
// incremental hasher fed in uneven pieces, and the hasher's refusal once finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "support/sha256.h"

namespace vw {
namespace {

// The name becomes part of the gtest name, so it may hold only letters, digits and underscores and
// must be unique. The digest is lower-case hex.
struct Vector {
  const char* name;
  std::string input;
  const char* digest;
};

// Padding adds at least 9 bytes. "abc" makes 12 and fits one 64-byte block; the 56-byte input
// makes 65 and so needs a second.
const Vector kVectors[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"two_blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
};

class Sha256Vectors : public ::testing::TestWithParam<Vector> {};

TEST_P(Sha256Vectors, OneShotGivesThePublishedDigest) {
  auto digest = sha256_hex(GetParam().input);
  ASSERT_TRUE(digest.ok()) << digest.error();
  EXPECT_EQ(digest.value(), GetParam().digest);
}

// Byte by byte, so that every block boundary falls inside an update.
TEST_P(Sha256Vectors, ByteByByteGivesTheSameDigest) {
  auto hasher = Sha256Hasher::create();
  ASSERT_TRUE(hasher.ok()) << hasher.error();
  // For the empty input this loop does not run, so finish must also work without an update.
  for (char c : GetParam().input) {
    // The view points at the loop variable, which is gone after this round, so update must have
    // taken the byte in before it returns.
    ASSERT_TRUE(hasher.value().update(std::string_view(&c, 1)).ok());
  }
  auto digest = hasher.value().finish();
  ASSERT_TRUE(digest.ok()) << digest.error();
  EXPECT_EQ(digest.value(), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Fips180, Sha256Vectors, ::testing::ValuesIn(kVectors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sha256Hasher, OneMillionAInUnevenPieces) {
  // One million is 15,625 times 64, so the data ends on a block boundary and the padding fills a
  // block of its own.
  const std::string data(1'000'000, 'a');
  auto hasher = Sha256Hasher::create();
  ASSERT_TRUE(hasher.ok()) << hasher.error();
  // Piece sizes that straddle the 64-byte block in every way, including empty pieces.
  const size_t pieces[] = {1, 0, 63, 64, 65, 127, 4093, 8192, 3};
  size_t at = 0;
  for (size_t i = 0; at < data.size(); ++i) {
    // One cycle of sizes adds up to 12,608. After 79 cycles 3,968 bytes remain; six pieces take
    // 320 and the 4,093 piece is cut to 3,648.
    const size_t n = std::min(pieces[i % std::size(pieces)], data.size() - at);
    ASSERT_TRUE(hasher.value().update(std::string_view(data).substr(at, n)).ok());
    at += n;
  }
  auto digest = hasher.value().finish();
  ASSERT_TRUE(digest.ok()) << digest.error();
  EXPECT_EQ(digest.value(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256Hasher, RefusesEveryCallOnceFinished) {
  auto hasher = Sha256Hasher::create();
  ASSERT_TRUE(hasher.ok()) << hasher.error();
  ASSERT_TRUE(hasher.value().update("abc").ok());
  ASSERT_TRUE(hasher.value().finish().ok());

  // A finished hasher refuses more input with an error, and a second finish is refused too instead
  // of repeating the first digest.
  const Status update = hasher.value().update("more");
  ASSERT_FALSE(update.ok());
  EXPECT_EQ(update.error(), "The SHA-256 hash is already finished");
  auto again = hasher.value().finish();
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error(), "The SHA-256 hash is already finished");
}

}  // namespace
}  // namespace vw
