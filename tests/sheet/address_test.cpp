/*
 * Checks how cell addresses are read and written and the small text helpers that lay out columns
 * and numbers. ParseAddress is driven by a table that covers accepted forms, refusals and starting
 * positions inside a longer text; the rest compare finished results at the edges of width and
 * alphabet.
 */
#include "sheet/address.h"

#include <gtest/gtest.h>

#include "platform/variant.h"
#include "sheet/text_utils.h"

namespace {

struct ParseCase {
  const char* text;
  std::size_t start;
  bool found;
  unsigned col, row;
  std::size_t used;
};

class ParseAddressTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAddressTable, ReadsOrRefuses) {
  const ParseCase& c = GetParam();
  const sheet::ParsedAddress a = sheet::ParseAddress(c.text, c.start);
  ASSERT_EQ(a.found, c.found) << c.text << " at " << c.start;
  // Column, row and length are compared only for an address that was found, so the zeros in the
  // refusal cases are fillers.
  if (!c.found) return;
  EXPECT_EQ(a.col, c.col);
  EXPECT_EQ(a.row, c.row);
  EXPECT_EQ(a.used, c.used);
}

// At most two row digits are taken: B123 gives row 12 with 3 characters used, and the 3 remains.
// The row limit depends on the build, so the case past the end is A25 with 24 rows and A26
// otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAddressTable,
    ::testing::Values(
        ParseCase{"A1", 1, true, 1, 1, 2},
        ParseCase{"L24", 1, true, 12, 24, 3},
        ParseCase{"M1", 1, false, 0, 0, 0},     // column 13
        ParseCase{platform::Variant::kRows == 24 ? "A25" : "A26", 1, false, 0, 0, 0},  // past the last row
        ParseCase{"A0", 1, false, 0, 0, 0},
        ParseCase{"A00", 1, false, 0, 0, 0},
        ParseCase{"A09", 1, true, 1, 9, 3},     // a leading zero is a digit like any other
        ParseCase{"AB1", 1, false, 0, 0, 0},    // column 28, not A then B1
        ParseCase{"B123", 1, true, 2, 12, 3},   // the third digit is left to the caller
        ParseCase{"a1", 1, false, 0, 0, 0},     // lower case is column 33
        ParseCase{"A", 1, false, 0, 0, 0},      // no digit
        ParseCase{"AX", 1, false, 0, 0, 0},
        ParseCase{"1A", 1, false, 0, 0, 0},
        ParseCase{"", 1, false, 0, 0, 0},
        ParseCase{"A1", 0, false, 0, 0, 0},     // positions count from 1
        ParseCase{"A1", 3, false, 0, 0, 0},     // past the end
        ParseCase{"2*C7+1", 3, true, 3, 7, 2},  // inside a longer text
        ParseCase{"SUM(A1:B2)", 5, true, 1, 1, 2},
        ParseCase{"F5X", 1, true, 6, 5, 2},
        ParseCase{"@1", 1, false, 0, 0, 0}));   // code 64, just below "A"

// There is no letter for zero, so after Z comes AA: 52 is 1 * 26 + 26, AZ, and 53 is 2 * 26 + 1,
// BA.
TEST(ColumnLetters, OneLetterUpTo26TwoBeyond) {
  EXPECT_EQ(sheet::ColumnLetters(1), "A");
  EXPECT_EQ(sheet::ColumnLetters(12), "L");
  EXPECT_EQ(sheet::ColumnLetters(26), "Z");
  EXPECT_EQ(sheet::ColumnLetters(27), "AA");
  EXPECT_EQ(sheet::ColumnLetters(28), "AB");
  EXPECT_EQ(sheet::ColumnLetters(52), "AZ");
  EXPECT_EQ(sheet::ColumnLetters(53), "BA");
}

TEST(ColumnHeader, CentresLettersWithTheExtraSpaceAfter) {
  // Eleven blanks are left over here, 5 before and 6 after.
  EXPECT_EQ(sheet::ColumnHeader(1, 12), "     A      ");
  EXPECT_EQ(sheet::ColumnHeader(3, 3), " C ");
  EXPECT_EQ(sheet::ColumnHeader(12, 4), " L  ");
  EXPECT_EQ(sheet::ColumnHeader(27, 5), " AA  ");
  EXPECT_EQ(sheet::ColumnHeader(2, 1), "B");
}

TEST(DigitCount, CountsDecimalDigits) {
  EXPECT_EQ(sheet::DigitCount(1), 1);
  EXPECT_EQ(sheet::DigitCount(9), 1);
  EXPECT_EQ(sheet::DigitCount(10), 2);
  EXPECT_EQ(sheet::DigitCount(24), 2);
  EXPECT_EQ(sheet::DigitCount(99), 2);
  EXPECT_EQ(sheet::DigitCount(100), 3);
  EXPECT_EQ(sheet::DigitCount(1000), 4);  // where ln(n)/ln(10) falls just short in doubles
  EXPECT_EQ(sheet::DigitCount(999999), 6);
}

TEST(AddressText, LettersThenDigits) {
  EXPECT_EQ(sheet::AddressText(1, 1), "A1");
  EXPECT_EQ(sheet::AddressText(12, 24), "L24");
}

TEST(TextUtils, IntegerTextPadsOnTheLeftOnly) {
  EXPECT_EQ(sheet::IntegerText(42, 6), "    42");
  EXPECT_EQ(sheet::IntegerText(400000, 6), "400000");
  // The width is a minimum: a longer number is kept whole, while PadRight cuts its text to the
  // width.
  EXPECT_EQ(sheet::IntegerText(1234567, 6), "1234567");
  EXPECT_EQ(sheet::IntegerText(-5, 3), " -5");
  EXPECT_EQ(sheet::IntegerText(0, 0), "0");
}

TEST(TextUtils, PadRightGivesExactlyTheWidth) {
  EXPECT_EQ(sheet::PadRight("abc", 5), "abc  ");
  EXPECT_EQ(sheet::PadRight("abcdefghijklmno", 12), "abcdefghijkl");
  EXPECT_EQ(sheet::PadRight("", 2), "  ");
  EXPECT_EQ(sheet::PadRight("abc", 0), "");
  EXPECT_EQ(sheet::Spaces(3), "   ");
  EXPECT_EQ(sheet::Spaces(0), "");
}

TEST(TextUtils, UpperCaseChangesLatinLettersOnly) {
  // CP866 bytes: 0xA0 is a lower-case Cyrillic letter, 0x80 an upper-case one.
  const std::string text = std::string("sum(a1)z{") + "\xA0\x80" + "`";
  // The characters { and ` stand just after z and just before a in ASCII, so they catch a range
  // that is one too wide.
  EXPECT_EQ(sheet::UpperCase(text), std::string("SUM(A1)Z{") + "\xA0\x80" + "`");
}

}  // namespace
