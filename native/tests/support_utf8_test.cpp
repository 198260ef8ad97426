// The shared UTF-8 scan at the edges of the well-formed byte ranges: overlong forms,
// surrogates, values past U+10FFFF, cut-short and stray bytes; and the lossy form.
#include <gtest/gtest.h>

#include <string>

#include "support/utf8.h"

namespace vw {
namespace {

struct SequenceCase {
  std::string bytes;
  std::size_t length;  // of the sequence at the start; 0: ill-formed
};

class Utf8Sequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(Utf8Sequence, HasTheLengthOfTheWellFormedTable) {
  const SequenceCase& c = GetParam();
  EXPECT_EQ(utf8_sequence_length(c.bytes, 0), c.length);
  EXPECT_EQ(is_valid_utf8(c.bytes), c.length == c.bytes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Utf8Sequence,
    testing::Values(SequenceCase{"a", 1}, SequenceCase{"\x7f", 1},
                    SequenceCase{"\x80", 0},      // a stray continuation byte
                    SequenceCase{"\xc1\xbf", 0},  // overlong U+007F
                    SequenceCase{"\xc2\x80", 2}, SequenceCase{"\xdf\xbf", 2},
                    SequenceCase{"\xc2\x41", 0},      // no continuation byte
                    SequenceCase{"\xe0\x9f\xbf", 0},  // overlong U+07FF
                    SequenceCase{"\xe0\xa0\x80", 3}, SequenceCase{"\xed\x9f\xbf", 3},
                    SequenceCase{"\xed\xa0\x80", 0},  // the surrogate U+D800
                    SequenceCase{"\xef\xbf\xbf", 3}, SequenceCase{"\xe2\x82", 0},  // cut short
                    SequenceCase{"\xf0\x8f\xbf\xbf", 0},  // overlong U+FFFF
                    SequenceCase{"\xf0\x90\x80\x80", 4}, SequenceCase{"\xf4\x8f\xbf\xbf", 4},
                    SequenceCase{"\xf4\x90\x80\x80", 0},  // past U+10FFFF
                    SequenceCase{"\xf5\x80\x80\x80", 0}, SequenceCase{"\xff", 0}));

TEST(Utf8, LossyFormReplacesEachIllFormedByteAndKeepsTheRest) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_EQ(lossy_utf8("caf\xc3\xa9 \xf0\x9f\x98\x80"), "caf\xc3\xa9 \xf0\x9f\x98\x80");
  EXPECT_EQ(lossy_utf8("a\xff"
                       "b"),
            "a\xef\xbf\xbd"
            "b");
  EXPECT_EQ(lossy_utf8("\xed\xa0\x80"), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(lossy_utf8("x\xe2\x82"), "x\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
}  // namespace vw
