#include <gtest/gtest.h>

#include "platform/cp866.h"

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  char32_t cp;
  std::size_t advance;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, CodePointAndAdvance) {
  const DecodeCase& c = GetParam();
  std::size_t pos = 0;
  EXPECT_EQ(platform::DecodeUtf8(c.bytes, pos), c.cp) << c.name;
  EXPECT_EQ(pos, c.advance) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Utf8Decode,
    ::testing::Values(DecodeCase{"ASCII", "a", U'a', 1},
                      DecodeCase{"two bytes", "\xD0\x96", U'Ж', 2},
                      DecodeCase{"three bytes", "\xE2\x95\x90", U'═', 3},
                      DecodeCase{"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
                      DecodeCase{"cut short", "\xE2\x95", 0xFFFD, 1},
                      DecodeCase{"bad continuation", "\xD0" "a", 0xFFFD, 1},
                      DecodeCase{"lone continuation", "\x80", 0xFFFD, 1},
                      DecodeCase{"overlong NUL", "\xC0\x80", 0xFFFD, 1},
                      DecodeCase{"overlong three-byte", "\xE0\x80\xAF", 0xFFFD, 1},
                      DecodeCase{"surrogate", "\xED\xA0\x80", 0xFFFD, 1},
                      DecodeCase{"past U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 1}));

TEST(Cp866, EveryCodeHasAGlyphAndTheLettersMapBothWays) {
  EXPECT_EQ(platform::Cp866ToUnicode(0x80), U'А');
  EXPECT_EQ(platform::Cp866ToUnicode(0xAF), U'п');
  EXPECT_EQ(platform::Cp866ToUnicode(0xE0), U'р');
  EXPECT_EQ(platform::Cp866ToUnicode(0xF0), U'Ё');
  EXPECT_EQ(platform::Cp866ToUnicode(0xFC), U'№');
  EXPECT_EQ(platform::Cp866ToUnicode(0xFF), 0x00A0);
  EXPECT_EQ(platform::UnicodeToCp866(U' '), 32);  // not code 0, which also shows blank
  EXPECT_EQ(platform::UnicodeToCp866(U'\r'), 13);
  EXPECT_EQ(platform::UnicodeToCp866(0x20AC), -1);
  for (int code = 0; code < 256; ++code) EXPECT_NE(platform::Cp866ToUnicode(code), 0u) << code;
}

TEST(Cp866, MalformedUtf8BecomesQuestionMarks) {
  EXPECT_EQ(platform::FromUtf8("a\xC0\x80z"), "a??z");
  EXPECT_EQ(platform::FromUtf8("\xE2\x82\xAC"), "?");  // no CP866 form
}

}  // namespace
