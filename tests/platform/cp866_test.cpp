/*
 * Checks the conversions between UTF-8, Unicode and code page 866, one layer at a time. The
 * decoder tests pin the code point and how far the position moves; the table tests go from code to
 * glyph and back, with iconv as an outside reference; the last test runs whole strings through
 * both layers. Malformed input turns into U+FFFD one byte at a time, and that is what fixes the
 * number of question marks in a converted string.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include "platform/cp866.h"

namespace {

// advance is the number of bytes the decoder must consume, starting from position 0.
struct DecodeCase {
  const char* name;
  std::string bytes;
  char32_t cp;
  std::size_t advance;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, CodePointAndAdvance) {
  const DecodeCase& c = GetParam();
  // The position is passed in and moved by the call, so a caller can decode a string by repeating
  // it.
  std::size_t pos = 0;
  EXPECT_EQ(platform::DecodeUtf8(c.bytes, pos), c.cp) << c.name;
  EXPECT_EQ(pos, c.advance) << c.name;
}

// Valid forms take their full length: D0 96 gives 0x10 * 64 + 0x16 = 0x416 in two bytes. Each
// malformed form gives U+FFFD and moves on by one byte, so a good character after a bad lead byte
// is not lost. "\xD0" "a" is split because the a would otherwise be read as another hex digit.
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
  // The euro sign has no code here, and -1 says so, since 0 is itself a code.
  EXPECT_EQ(platform::UnicodeToCp866(0x20AC), -1);
  for (int code = 0; code < 256; ++code) EXPECT_NE(platform::Cp866ToUnicode(code), 0u) << code;
}

// The C library's own code page 866 table is an independent witness for
// the printable codes (it maps the control codes to controls, where the
// screen shows the PC glyphs instead).
TEST(Cp866, PrintableCodesAgreeWithTheCLibrary) {
  // Naming the byte order keeps a byte order mark out of the output and makes the assembly below
  // independent of the machine.
  iconv_t cd = iconv_open("UTF-32LE", "CP866");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv has no CP866 here";
  for (int code = 0x20; code < 0x100; ++code) {
    // The library maps 0x7F to the control character DEL, while the screen shows a glyph.
    if (code == 0x7F) continue;
    char in = static_cast<char>(code);
    unsigned char out[4] = {};
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(out);
    // iconv moves the pointers and lowers the counts as it converts, so all four are set again for
    // each code.
    std::size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<std::size_t>(-1)) << code;
    // The lowest byte comes first: code 0x80 yields 10 04 00 00, which is 0x0410. The top byte is
    // widened to an unsigned type before its shift, so it cannot reach the sign bit of an int.
    const char32_t expected = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    EXPECT_EQ(platform::Cp866ToUnicode(static_cast<std::uint8_t>(code)), expected) << "code " << code;
  }
  iconv_close(cd);
}

// The round trip also proves that codes 1 to 255 have 255 different glyphs; two codes sharing one
// could not both come back.
TEST(Cp866, EveryCodeButZeroComesBackFromItsGlyph) {
  // Code 0 shows blank like the space, and a typed space is the space bar.
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(platform::UnicodeToCp866(platform::Cp866ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
}

TEST(Cp866, MalformedUtf8BecomesQuestionMarks) {
  // C0 and 80 are rejected one at a time, hence two marks, while the well-formed three-byte euro
  // sign below gives one.
  EXPECT_EQ(platform::FromUtf8("a\xC0\x80z"), "a??z");
  EXPECT_EQ(platform::FromUtf8("\xE2\x82\xAC"), "?");  // no CP866 form
}

}  // namespace
