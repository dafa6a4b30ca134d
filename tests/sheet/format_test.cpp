#include "sheet/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/variant.h"

namespace {

using platform::FromUtf8;
using platform::ToUtf8;
using sheet::Real;

constexpr std::uint8_t kRight = sheet::kRightBit;
constexpr std::uint8_t kSci = sheet::kScientificBit;
constexpr std::uint8_t kBar = sheet::kBarBit;

struct NumberCase {
  Real value;
  unsigned width;
  std::uint8_t format;
  bool field;
  const char* text;  // UTF-8
  int colour;
};

class NumberTextTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTable, GivesTextAndColour) {
  const NumberCase& c = GetParam();
  const sheet::DisplayText d = sheet::NumberText(c.value, c.width, c.format, c.field);
  EXPECT_EQ(ToUtf8(d.text), c.text);
  EXPECT_EQ(d.colour, c.colour);
  if (c.field) {
    EXPECT_EQ(d.text.size(), c.width) << "a field is exactly as wide as its column";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixed, NumberTextTable,
    ::testing::Values(
        NumberCase{3.14159L, 12, 67, true, "       3.142", 8},  // the default format
        NumberCase{3.14159L, 12, 3, true, "3.142       ", 8},   // left-aligned
        NumberCase{-2.5L, 12, kRight | 1, true, "        -2.5", 8},
        NumberCase{42, 12, kRight | 0, true, "          42", 8},  // no decimal point
        NumberCase{123456789012345.0L, 12, kRight | 0, true, "************", 7},
        NumberCase{123456789012345.0L, 12, 0, true, "************", 7},
        NumberCase{123456789012.0L, 12, kRight | 0, true, "123456789012", 8},  // just fits
        NumberCase{12.345L, 5, kRight | 3, true, "*****", 7},
        NumberCase{1, 3, 67, true, "***", 7},
        NumberCase{1.0L / 3, 12, kRight | 15, true, "************", 7},
        NumberCase{1E4000L, 12, 67, true, "************", 7},  // thousands of digits
        NumberCase{-1E4000L, 77, kRight | 15, true,
                   "*****************************************************************************",
                   7},
        NumberCase{1.5L, 12, kRight | kBar | 3, true, "│      1.500", 8},
        NumberCase{1.5L, 12, kBar | 3, true, "│1.500      ", 8},
        NumberCase{1.5L, 6, kRight | kBar | 3, true, "│1.500", 8},  // bar plus a full field
        NumberCase{12.5L, 6, kRight | kBar | 3, true, "******", 7},
        NumberCase{std::numeric_limits<Real>::infinity(), 12, 67, true, "************", 7},
        NumberCase{std::numeric_limits<Real>::quiet_NaN(), 12, kSci | 3, true, "************",
                   7}));

INSTANTIATE_TEST_SUITE_P(
    Scientific, NumberTextTable,
    ::testing::Values(
        NumberCase{1500, 12, kSci | 3, true, "+1.500e+03  ", 8},
        NumberCase{1500, 12, kRight | kSci | 3, true, "  +1.500e+03", 8},
        NumberCase{-1500, 12, kSci | 3, true, "-1.500e+03  ", 8},
        NumberCase{0.00025L, 12, kSci | 2, true, "+2.50e-04   ", 8},
        NumberCase{0, 12, kSci | 3, true, "+0.000e+00  ", 8},
        NumberCase{1, 12, kSci | 3, true, "+1.000e+00  ", 8},
        NumberCase{9.9996L, 12, kSci | 3, true, "+1.000e+01  ", 8},  // 10.000 corrected
        NumberCase{99.996L, 12, kSci | 3, true, "+1.000e+02  ", 8},
        NumberCase{0.1L, 12, kSci | 3, true, "+1.000e-01  ", 8},
        NumberCase{0.099996L, 12, kSci | 3, true, "+1.000e-01  ", 8},  // 10.000 corrected down
        NumberCase{0.99996L, 12, kSci | 3, true, "+1.000e-00  ", 8},  // exponent 0 keeps "e-"
        NumberCase{9.7L, 12, kSci | 0, true, "+10e+00     ", 8},     // no point, no correction
        NumberCase{1500, 10, kSci | 3, true, "+1.500e+03", 8},
        NumberCase{1500, 10, kBar | kSci | 3, true, "**********", 7},
        NumberCase{123.456L, 12, kSci | 15, true, "************", 7}));

constexpr bool kSixByte = platform::Variant::kRealSize == 6;

// The widest exponents each build's reals have, and the mantissa's digits
// as far as the real holds them: the scaling by tens must not eat into them.
const std::vector<NumberCase> kExtendedExponents{
    NumberCase{1E300L, 12, kSci | 2, true, "+1.00e+300  ", 8},
    NumberCase{1E4000L, 12, kSci | 2, true, "+1.00e+4000 ", 8},
    NumberCase{-2E-4000L, 12, kSci | 1, true, "-2.0e-4000  ", 8},
    NumberCase{1E300L, 23, kSci | 15, true, "+1.000000000000000e+300", 8},
    NumberCase{-1.2345678901234567E-300L, 24, kRight | kSci | 15, true, " -1.234567890123457e-300", 8},
};
const std::vector<NumberCase> kSixByteExponents{
    NumberCase{1E30L, 12, kSci | 2, true, "+1.00e+30   ", 8},
    NumberCase{1E38L, 12, kSci | 2, true, "+1.00e+38   ", 8},
    NumberCase{-2E-38L, 12, kSci | 1, true, "-2.0e-38    ", 8},
    NumberCase{1E30L, 20, kSci | 11, true, "+1.00000000000e+30  ", 8},  // not +9.99999999997e+29
    NumberCase{1E-30L, 20, kRight | kSci | 11, true, "  +1.00000000000e-30", 8},
    NumberCase{std::numeric_limits<Real>::max(), 18, kSci | 11, true, "+1.70141183460e+38", 8},
    NumberCase{-std::numeric_limits<Real>::min(), 18, kSci | 11, true, "-2.93873587706e-39", 8},
};

INSTANTIATE_TEST_SUITE_P(WidestExponents, NumberTextTable,
                         ::testing::ValuesIn(kSixByte ? kSixByteExponents : kExtendedExponents));

// A 15-digit whole number that the 6-byte real holds exactly too (a
// multiple of 128).
INSTANTIATE_TEST_SUITE_P(
    Plain, NumberTextTable,
    ::testing::Values(NumberCase{12.5L, 12, 67, false, "12.50000000", 8},
                      NumberCase{-0.125L, 3, kSci | kBar | 1, false, "-0.12500000", 8},
                      NumberCase{123456789012352.0L, 12, 0, false, "123456789012352.00000000", 8}));

// A number typed with as many significant digits as the build's real surely
// holds (11 in 6-byte reals; 16, the most the format shows, in extended
// reals) comes back digit for digit in scientific notation, over the range
// of exponents both reals have.
TEST(NumberText, TypedDigitsComeBackInScientificNotation) {
  const int digits = std::min(std::numeric_limits<Real>::digits10, 16);
  std::mt19937_64 random(20261225);
  for (int i = 0; i < 20000; ++i) {
    std::string typed = std::to_string(1 + random() % 9) + ".";
    for (int k = 1; k < digits; ++k) typed += static_cast<char>('0' + random() % 10);
    const int exponent = static_cast<int>(random() % 77) - 38;
    const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    typed = "+" + typed + (exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
    const Real value = platform::Narrow(std::strtold(typed.c_str(), nullptr));
    if (exponent == 38 && typed > "+1.7") continue;  // past the 6-byte real
    const sheet::DisplayText d =
        sheet::NumberText(value, 24, kSci | static_cast<std::uint8_t>(digits - 1), true);
    ASSERT_EQ(d.text, typed + std::string(24 - typed.size(), ' '));
  }
}

// The fixed-notation field built from the whole decimal text, with no
// short-cut: what every value too wide for its column must still match.
sheet::DisplayText WholeTextField(Real value, unsigned width, std::uint8_t format) {
  std::string text = sheet::FixedText(value, format & sheet::kDecimalsMask);
  const bool bar = (format & kBar) != 0;
  const std::size_t field = bar ? width - 1 : width;
  if (text.size() < field)
    text = (format & kRight) != 0 ? std::string(field - text.size(), ' ') + text
                                  : text + std::string(field - text.size(), ' ');
  if (bar) text.insert(0, 1, sheet::kBarChar);
  if (text.size() > width) return {std::string(width, '*'), sheet::kColourError};
  return {text, sheet::kColourNumber};
}

TEST(NumberText, WideIntegerPartsMatchTheWholeTextAtEveryWidth) {
  std::vector<Real> values;
  Real ten = 1;
  for (int k = 0; k <= 82; ++k, ten *= 10) {
    for (Real v : {ten, platform::NextAfter(ten, Real{0}), platform::NextAfter(ten, ten * 10), ten * 9.5L}) {
      if (!platform::IsFinite(v)) continue;  // past the 6-byte real's range
      values.push_back(v);
      values.push_back(-v);
    }
  }
  Real two = 1;
  for (int n = 0; n <= 280 && platform::IsFinite(two); ++n, two *= 2) {
    values.push_back(two);
    values.push_back(platform::NextAfter(two, Real{0}));
  }
  // The 6-byte real's largest fit the widest fields whole.
  const Real max = std::numeric_limits<Real>::max();
  for (Real v : {max, platform::NextAfter(max, Real{0})}) {
    values.push_back(v);
    values.push_back(-v);
  }
  const std::uint8_t formats[] = {67, 0, kRight | kBar | 15};
  for (unsigned width = 3; width <= 77; ++width)
    for (std::uint8_t format : formats)
      for (Real v : values) {
        // Far past the edge of the field nothing new happens (see below).
        if (std::fabs(platform::Wide(v)) > std::pow(10.0L, width + 4)) continue;
        const sheet::DisplayText got = sheet::NumberText(v, width, format, true);
        const sheet::DisplayText want = WholeTextField(v, width, format);
        ASSERT_EQ(got.text, want.text) << static_cast<double>(platform::Wide(v)) << " width " << width
                                       << " format " << int{format};
        ASSERT_EQ(got.colour, want.colour);
      }
}

// The largest reals of each build, and their fixed texts: digits before the
// point and the first ones.
struct LargestReals {
  std::vector<Real> huge;  // the last two are the largest and its negative
  std::size_t maxDigits;
  const char* maxLead;
  Real nearPower;          // the real nearest a high power of ten, 10^powerDigits
  std::size_t powerDigits;  // ... and the digits before its point
  const char* negativeZero;  // the fixed text of -0 with 3 decimals
};

const LargestReals& ThisBuildsLargest() {
  static const LargestReals extended{
      {1E500L, -1E1000L, 1E4931L, std::numeric_limits<Real>::max(), -std::numeric_limits<Real>::max()},
      4933, "11", 1E4000L, 4000, "-0.000"};  // just below 1E4000; the sign of -0 stays
  // The 6-byte real's largest is about 1.7E38 and fits a field of 77; it has
  // no negative zero.
  static const LargestReals sixByte{
      {Real(1E38L), Real(-1.5E37L), std::numeric_limits<Real>::max(), -std::numeric_limits<Real>::max()},
      39, "17", Real(1E38L), 38, "0.000"};
  return kSixByte ? sixByte : extended;
}

TEST(NumberText, TheLargestRealsMatchTheWholeText) {
  for (unsigned width : {3u, 12u, 77u})
    for (Real v : ThisBuildsLargest().huge) {
      const sheet::DisplayText got = sheet::NumberText(v, width, kRight | kBar | 15, true);
      const sheet::DisplayText want = WholeTextField(v, width, kRight | kBar | 15);
      EXPECT_EQ(got.text, want.text);
      EXPECT_EQ(got.colour, want.colour);
      const bool fits = 1 + sheet::FixedText(v, 15).size() <= width;
      EXPECT_EQ(got.colour, fits ? sheet::kColourNumber : sheet::kColourError);
    }
}

TEST(NumberText, PlainModeOfAHugeValueIsWholeAndUnpadded) {
  const LargestReals& build = ThisBuildsLargest();
  const std::string text = sheet::NumberText(build.nearPower, 12, 67, false).text;
  // The nearest real lies just below the power of ten.
  EXPECT_EQ(text.size(), build.powerDigits + 9u);
  EXPECT_EQ(text.substr(0, 2), "99");
  EXPECT_EQ(text.substr(text.size() - 9), ".00000000");
}

TEST(FixedText, TheLongestTextsAreWhole) {
  const LargestReals& build = ThisBuildsLargest();
  const Real max = std::numeric_limits<Real>::max();
  const std::string most = sheet::FixedText(-max, 15);
  EXPECT_EQ(most.size(), 1u + build.maxDigits + 1u + 15u);
  EXPECT_EQ(most.substr(0, 3), std::string("-") + build.maxLead);
  EXPECT_EQ(most.substr(most.size() - 16), "." + std::string(15, '0'));
  // Far more decimals than any format has: longer than one conversion holds.
  const std::string longer = sheet::FixedText(max, 5200);
  EXPECT_EQ(longer.size(), build.maxDigits + 1u + 5200u);
  EXPECT_EQ(longer.substr(0, build.maxDigits), most.substr(1, build.maxDigits));
  EXPECT_EQ(sheet::FixedText(-Real(0), 3), build.negativeZero);
}

TEST(TextLayout, AlignsPadsAndCutsInFieldModeOnly) {
  EXPECT_EQ(sheet::TextLayout("abc", 5, kRight, true), "  abc");
  EXPECT_EQ(sheet::TextLayout("abc", 5, 0, true), "abc  ");
  EXPECT_EQ(sheet::TextLayout("abcdefg", 5, kRight, true), "abcde");
  EXPECT_EQ(sheet::TextLayout("abcdefg", 5, 0, true), "abcde");
  EXPECT_EQ(sheet::TextLayout("abcdefg", 5, kRight, false), "abcdefg");
  EXPECT_EQ(sheet::TextLayout("", 3, kRight, true), "   ");
}

class CellDisplay : public ::testing::Test {
 protected:
  platform::Heap heap;
  sheet::Sheet s{heap};

  std::string Field(std::uint16_t col, std::uint16_t row) {
    return ToUtf8(sheet::CellDisplayText(s, col, row, true).text);
  }
  std::string Plain(std::uint16_t col, std::uint16_t row) {
    return ToUtf8(sheet::CellDisplayText(s, col, row, false).text);
  }
  int FieldColour(std::uint16_t col, std::uint16_t row) {
    return sheet::CellDisplayText(s, col, row, true).colour;
  }
};

TEST_F(CellDisplay, EmptyCellIsBlankInColour10) {
  s.width[2] = 5;
  EXPECT_EQ(Field(2, 3), "     ");
  EXPECT_EQ(FieldColour(2, 3), sheet::kColourEmpty);
  EXPECT_EQ(Plain(2, 3), "     ");
}

TEST_F(CellDisplay, TextCellIsLaidOutByItsFormat) {
  ASSERT_TRUE(sheet::CreateTextCell(s, 1, 1, FromUtf8("Итог")));
  EXPECT_EQ(Field(1, 1), "        Итог");  // format 67 is right-aligned
  s.format[1][1] = 3;
  EXPECT_EQ(Field(1, 1), "Итог        ");
  EXPECT_EQ(Plain(1, 1), "Итог");
  EXPECT_EQ(FieldColour(1, 1), sheet::kColourText);
}

TEST_F(CellDisplay, FormulaShowsValueOrTextByFormDisplay) {
  ASSERT_TRUE(sheet::CreateFormulaCell(s, 2, 2, "A1*2", 7));
  EXPECT_EQ(Field(2, 2), "       7.000");
  EXPECT_EQ(FieldColour(2, 2), sheet::kColourNumber);
  EXPECT_EQ(ToUtf8(sheet::CellDisplayText(s, 2, 2, false, true).text), "A1*2");
  s.formDisplay = true;
  EXPECT_EQ(Field(2, 2), "        A1*2");
  EXPECT_EQ(FieldColour(2, 2), sheet::kColourFormula);
  EXPECT_EQ(Plain(2, 2), "A1*2");
  EXPECT_EQ(ToUtf8(sheet::CellDisplayText(s, 2, 2, false, false).text), "7.00000000");
}

TEST_F(CellDisplay, ErrorMarkShowsErrorTextExceptFormulaValueInPlainMode) {
  ASSERT_TRUE(sheet::CreateFormulaCell(s, 1, 1, "1/0", 0));
  sheet::CellAt(s, 1, 1)->SetErrorMark(true);
  ASSERT_TRUE(sheet::CreateNumberCell(s, 2, 1, 5));
  sheet::CellAt(s, 2, 1)->SetErrorMark(true);

  EXPECT_EQ(Field(1, 1), "ОШИБКА      ");
  EXPECT_EQ(FieldColour(1, 1), sheet::kColourError);
  EXPECT_EQ(Plain(1, 1), "0.00000000");
  EXPECT_EQ(Field(2, 1), "ОШИБКА      ");
  EXPECT_EQ(Plain(2, 1), "ОШИБКА      ");
  s.formDisplay = true;  // the error text wins over the formula text on screen
  EXPECT_EQ(Field(1, 1), "ОШИБКА      ");
  s.width[1] = 3;
  EXPECT_EQ(Field(1, 1), "ОШИ");
}

TEST_F(CellDisplay, MarkedEmptyCellShowsItsPieceOfTheSpillingText) {
  ASSERT_TRUE(sheet::CreateTextCell(s, 1, 1, "abcdefghijklm"));  // 13 characters
  s.format[2][1] |= sheet::kSpillBit;
  EXPECT_EQ(Field(2, 1), "m           ");
  EXPECT_EQ(FieldColour(2, 1), sheet::kColourText);
  EXPECT_EQ(Plain(2, 1), "            ") << "the contents line ignores the spill";

  ASSERT_TRUE(sheet::CreateTextCell(s, 3, 2, "0123456789abcdefghijklmnopqrst"));  // 30
  s.width[4] = 5;
  s.format[4][2] |= sheet::kSpillBit;
  s.format[5][2] |= sheet::kSpillBit;
  EXPECT_EQ(Field(4, 2), "cdefg");
  EXPECT_EQ(Field(5, 2), "hijklmnopqrs");
  s.format[6][2] |= sheet::kSpillBit;
  EXPECT_EQ(Field(6, 2), "t           ");
  s.format[7][2] |= sheet::kSpillBit;  // a mark past the text's end shows blanks
  EXPECT_EQ(Field(7, 2), "            ");
}

TEST_F(CellDisplay, StrayMarkWithNoTextToTheLeftShowsBlank) {
  s.format[3][1] |= sheet::kSpillBit;
  EXPECT_EQ(Field(3, 1), "            ");
  ASSERT_TRUE(sheet::CreateNumberCell(s, 1, 1, 1));
  EXPECT_EQ(Field(3, 1), "            ");
  EXPECT_EQ(FieldColour(3, 1), sheet::kColourEmpty);
}

TEST_F(CellDisplay, PositionsOutsideTheSheetGiveNothing) {
  EXPECT_EQ(sheet::CellDisplayText(s, 0, 1, true).text, "");
  EXPECT_EQ(sheet::CellDisplayText(s, 13, 1, true).text, "");
  EXPECT_EQ(sheet::CellDisplayText(s, 1, sheet::kRows + 1, true).text, "");
}

}  // namespace
