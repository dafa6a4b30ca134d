/*
 * Pins the text of the numbers and the status line in a search trace, and the default name of the
 * trace file. How a real is laid out depends on the build's Real, so kExtended chooses between two
 * tables and the test for the other layout is skipped. Each real is formatted into a fresh string
 * by Real15, while the whole-number test lets one string grow. Expected Cyrillic text is written
 * in UTF-8 but the tested functions work in CP866, so those tests convert before they compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/cp866.h"
#include "platform/messages.h"
#include "platform/variant.h"
#include "search/trace.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

using search::Real;

// The default width of 15 leaves 6 decimals in the extended build and 8 in the 6-byte build.
std::string Real15(Real v, int width = 15) {
  std::string s;
  search::AppendReal(s, v, width);
  return s;
}

struct RealCase {
  Real value;
  int width;
  const char* text;
};

constexpr bool kExtended = std::is_same_v<platform::Variant, platform::ExtendedTraits>;

// Reference build: four exponent digits and w - 9 digits after the point.
TEST(TraceFormat, RealsFillTheirWidthInScientificNotation) {
  // GTEST_SKIP returns from the test at run time. The table below is still compiled in the 6-byte
  // build, so its literals must convert to that build's Real.
  if (!kExtended) GTEST_SKIP() << "the extended reals' layout";
  const RealCase cases[] = {
      {1234.5L, 15, " 1.234500E+0003"},
      {-0.001L, 12, "-1.000E-0003"},
      {0.0L, 15, " 0.000000E+0000"},
      {-0.0L, 15, " 0.000000E+0000"},  // a zero of either sign has a space
      {-0.0L, 12, " 0.000E+0000"},
      {1, 12, " 1.000E+0000"},
      {9.9999996L, 15, " 1.000000E+0001"},  // rounding carries into the exponent
      {-123456789.0L, 15, "-1.234568E+0008"},
      {1e4000L, 15, " 1.000000E+4000"},
      {1.5e-4000L, 15, " 1.500000E-4000"},
      // Exact binary ties go to the even digit.
      {1.0078125L, 15, " 1.007812E+0000"},
      {1.0234375L, 15, " 1.023438E+0000"},
      {1.03125L, 13, " 1.0312E+0000"},
      {-1.09375L, 13, "-1.0938E+0000"},
  };
  for (const RealCase& c : cases) EXPECT_EQ(Real15(c.value, c.width), c.text) << c.text;
}

// 6-byte build: two exponent digits and w - 7 digits after the point, so a
// trace real carries nine significant digits.
TEST(TraceFormat, SixByteRealsHaveTwoExponentDigitsAndTwoMoreDecimals) {
  if (kExtended) GTEST_SKIP() << "the 6-byte reals' layout";
  const RealCase cases[] = {
      {1234.5L, 15, " 1.23450000E+03"},
      {-0.001L, 12, "-1.00000E-03"},
      {0.0L, 15, " 0.00000000E+00"},
      {1, 12, " 1.00000E+00"},
      {9.9999999996L, 15, " 1.00000000E+01"},  // rounding carries into the exponent
      {-123456789.0L, 15, "-1.23456789E+08"},
      {1e30L, 15, " 1.00000000E+30"},
      {std::numeric_limits<Real>::max(), 15, " 1.70141183E+38"},
      {std::numeric_limits<Real>::min(), 15, " 2.93873588E-39"},
      {-3e-20L, 9, "-3.00E-20"},
      // Exact binary ties go to the even digit.
      {123456789.5L, 15, " 1.23456790E+08"},
      {123456788.5L, 15, " 1.23456788E+08"},
      {1.0078125L, 13, " 1.007812E+00"},
      {1.0234375L, 13, " 1.023438E+00"},
  };
  for (const RealCase& c : cases) EXPECT_EQ(Real15(c.value, c.width), c.text) << c.text;
}

TEST(TraceFormat, TheMantissaRoundsTheExactBinaryValue) {
  // One unit in the last place either side of an exact tie decides it:
  // six digits after the point.
  const int width = 6 + platform::Variant::kTraceWidthLessDecimals;
  // The width comes to 15 in the extended build and 13 in the 6-byte build. Both then show six
  // decimals, and the expected texts differ in the exponent alone.
  const std::string exponent = kExtended ? "E+0000" : "E+00";
  // 1.0078125 lies midway between 1.007812 and 1.007813, and the tie goes to the even 2. The next
  // Real above it must give 3; a formatter that first shortened the value would see a tie again
  // and give 2.
  EXPECT_EQ(Real15(platform::NextAfter(Real(1.0078125L), Real(2)), width), " 1.007813" + exponent);
  // The mirror case: the tie itself rounds up to the even 8, so one step below it must give 7.
  EXPECT_EQ(Real15(platform::NextAfter(Real(1.0234375L), Real(0)), width), " 1.023437" + exponent);
  EXPECT_EQ(Real15(Real(1.0078125L), width), " 1.007812" + exponent);
}

TEST(TraceFormat, InfinityAndNotANumberKeepTheWidth) {
  EXPECT_EQ(Real15(std::numeric_limits<Real>::quiet_NaN()).size(), 15u);
  if constexpr (std::numeric_limits<Real>::has_infinity) {
    EXPECT_EQ(Real15(std::numeric_limits<Real>::infinity()).size(), 15u);
    // Eight spaces and four characters make 12: the sign stays next to the name and the padding
    // goes on the left.
    EXPECT_EQ(Real15(-std::numeric_limits<Real>::infinity(), 12), "        -INF");
  } else {
    // The 6-byte real's one value beyond its numbers (an overflowed result).
    EXPECT_EQ(Real15(std::numeric_limits<Real>::quiet_NaN(), 12), "         NAN");
    EXPECT_EQ(Real15(std::numeric_limits<Real>::max() * 2), "            NAN");
  }
}

// Without a width a number takes just its own characters. With width 6 the 3 gets five spaces
// before it, and 1234567 overruns its width of 5 rather than lose digits.
TEST(TraceFormat, WholeNumbers) {
  std::string s;
  search::AppendInt(s, 42);
  search::AppendInt(s, -7);
  search::AppendInt(s, 3, 6);
  search::AppendInt(s, 1234567, 5);
  EXPECT_EQ(s, "42-7     31234567");
}

TEST(TraceFormat, StatusLineIsSeventyFiveCharacters) {
  const std::string line = search::StatusLineText(-0.001L, 38000, 12);
  // The size is taken before the conversion to UTF-8, where each Cyrillic letter would count as
  // two bytes.
  EXPECT_EQ(line.size(), 75u);
  const std::string value = kExtended ? "-1.000E-0003" : "-1.00000E-03";
  EXPECT_EQ(platform::ToUtf8(line), MessageUtf8(Msg::kStatusFunction) + value +
                                        " Вычисл. функции всего=    38000 и до улучш.=       12");
}

// Counts are written whole: beyond 8 digits the line grows.
TEST(TraceFormat, StatusLineCountsOfAnySizeAreWrittenWhole) {
  // The totals step over the 8-digit field and then over 2^31, where a 32-bit signed counter would
  // wrap: 2^31 + 7 must print as 2147483655.
  const struct {
    search::SearchCount total, improved;
    const char* counts;
  } cases[] = {
      {0, 0, "всего=        0 и до улучш.=        0"},
      {99999999, 1, "всего= 99999999 и до улучш.=        1"},
      {100000000, 99999999, "всего= 100000000 и до улучш.= 99999999"},
      {(search::SearchCount{1} << 31) + 7, 2147483647,
       "всего= 2147483655 и до улучш.= 2147483647"},
      {std::numeric_limits<search::SearchCount>::max(), std::int64_t{1} << 40,
       "всего= 9223372036854775807 и до улучш.= 1099511627776"},
  };
  for (const auto& c : cases) {
    const std::string line = platform::ToUtf8(search::StatusLineText(1, c.total, c.improved));
    const std::string tail = c.counts;
    // Stops a short line here, since the subtraction below is unsigned and would wrap.
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << c.total;
  }
}

struct NameCase {
  const char* table;
  const char* expected;
};

TEST(TraceNames, DefaultNameFromTheTableName) {
  // The directory goes first, so the dot in dir.x does not count. The rest is cut at its first
  // dot, unless that dot leads the name, and then to eight characters.
  const NameCase cases[] = {
      {"", "/home/u/NONAME.TRS"},
      {"MODEL.KMR", "/home/u/MODEL.TRS"},
      {"/data/tables/MODEL.KMR", "/home/u/MODEL.TRS"},
      {"verylongname.kmr", "/home/u/verylong.TRS"},
      {"NOEXT", "/home/u/NOEXT.TRS"},
      {".hidden", "/home/u/.hidden.TRS"},
      {"a.b.kmr", "/home/u/a.TRS"},
      {"dir.x/plain", "/home/u/plain.TRS"},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(search::DefaultTraceName("/home/u/", c.table), c.expected) << c.table;
}

TEST(TraceNames, CyrillicNamesAreCutByCharacters) {
  // Eleven letters, of which eight stay. Cutting eight bytes of UTF-8 would leave only four.
  const std::string table = platform::FromUtf8("МОДЕЛЬОПТИМ.KMR");
  EXPECT_EQ(platform::ToUtf8(search::DefaultTraceName("./", table)), "./МОДЕЛЬОП.TRS");
}

}  // namespace
