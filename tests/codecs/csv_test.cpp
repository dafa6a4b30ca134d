// CSV writing and reading.
#include "codecs/csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/heap.h"
#include "platform/variant.h"
#include "sheet/sheet.h"

namespace {

using codecs::CsvRecords;

std::string Cp(std::string_view utf8) { return platform::FromUtf8(utf8); }

constexpr bool kSixByte = platform::Variant::kRealSize == 6;

// A number text read as a typed number is: in the build's real, rounded once.
platform::Real ReadBack(const std::string& text) {
#ifdef KALDIMO_REAL48
  platform::Real v;
  EXPECT_TRUE(platform::Real48::Parse(text, v)) << text;
  return v;
#else
  return std::strtold(text.c_str(), nullptr);
#endif
}

// The significant digits of a "%G" text, as few as wrote it.
int SignificantDigits(const std::string& text) {
  std::string digits;
  for (char c : text.substr(0, text.find('E')))
    if (c >= '0' && c <= '9') digits += c;
  digits.erase(0, digits.find_first_not_of('0'));
  digits.erase(digits.find_last_not_of('0') + 1);
  return static_cast<int>(digits.size());
}

TEST(CsvNumber, UsesTheFewestDigitsThatReadBackExactly) {
  using R = platform::Real;
  const struct {
    R value;
    const char* text;  // nullptr: only the round trip is checked
  } cases[] = {
      {0, "0"},
      {1.5L, "1.5"},
      {-123.456L, "-123.456"},
      {0.1L, "0.1"},
      {1e20L, "1E+20"},
      {kSixByte ? 1e-30L : 1e-300L, kSixByte ? "1E-30" : "1E-300"},
      {std::ldexp(1.0L, 39) + 1, "549755813889"},  // the 6-byte real's last whole step
      {1.0L / 3, nullptr},
      {R(1) / 3, nullptr},
      {R(0.1L) * 3, nullptr},
      {std::ldexp(1.0L, 64) + 1, nullptr},
      {std::numeric_limits<R>::max(), nullptr},
      {-std::numeric_limits<R>::min(), nullptr},
      {std::numeric_limits<R>::denorm_min(), nullptr},
  };
  for (const auto& c : cases) {
    const std::string text = codecs::CsvNumber(c.value);
    SCOPED_TRACE(text);
    if (c.text != nullptr) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(ReadBack(text), c.value);
    EXPECT_EQ(text.find_first_of("abcdefghijklmnopqrstuvwxyz,"), std::string::npos);
    // One significant digit fewer would read back as another number.
    const int digits = SignificantDigits(text);
    if (digits > 1) {
      char shorter[5000];  // "%G" of the largest real is short, but the compiler counts its digits
      std::snprintf(shorter, sizeof shorter, "%.*LG", digits - 1, platform::Wide(c.value));
      EXPECT_NE(ReadBack(shorter), c.value) << shorter;
    }
  }
}

// The decimals of `digits` significant digits just below and just above the
// magnitude of v, from its exact expansion (one when v has that few digits).
std::vector<std::string> Brackets(platform::Real v, int digits) {
  // m * 2^k has at most 64 - k significant digits: all of them.
  const long double wide = platform::Wide(platform::Abs(v));
  const int k = std::ilogb(wide);
  const int precision = 80 + (k < 0 ? -k : 0);
  std::vector<char> buf(static_cast<std::size_t>(precision) + 16);
  std::snprintf(buf.data(), buf.size(), "%.*LE", precision, wide);
  const std::string exact = buf.data();
  const std::size_t e = exact.find('E');
  std::string all = exact.substr(0, 1) + exact.substr(2, e - 2);
  const int exponent = std::atoi(exact.c_str() + e + 1);
  std::string low = all.substr(0, static_cast<std::size_t>(digits));
  const bool inexact =
      all.find_first_not_of('0', static_cast<std::size_t>(digits)) != std::string::npos;
  const auto text = [](const std::string& d, int exp) {
    return d.substr(0, 1) + "." + d.substr(1) + "E" + std::to_string(exp);
  };
  std::vector<std::string> out = {text(low, exponent)};
  if (!inexact) return out;
  std::string high = low;
  std::size_t i = high.size();
  while (i > 0 && high[i - 1] == '9') high[--i] = '0';
  if (i == 0) return {out[0], text("1" + high.substr(1), exponent + 1)};
  ++high[i - 1];
  out.push_back(text(high, exponent));
  return out;
}

// Where the spacing of the reals changes (a power of two: the numbers below
// lie twice as close as those above) the nearest text of some length may not
// read back while the one on the other side does; halves, and the ends of the
// range. Each text reads back, and no text of one digit fewer does.
TEST(CsvNumber, HardCasesAreShortestAndReadBack) {
  using R = platform::Real;
  std::vector<R> values;
  const int lowest = std::numeric_limits<R>::min_exponent - 1;
  const int highest = std::numeric_limits<R>::max_exponent - 1;
  const int stride = kSixByte ? 1 : 211;
  for (int k = lowest; k <= highest; k += (k > -80 && k < 80) ? 1 : stride) {
    const R p = platform::Narrow(std::ldexp(1.0L, k));
    values.push_back(p);
    values.push_back(platform::NextAfter(p, R(0)));
    if (k < highest) values.push_back(platform::NextAfter(p, p * 2));
  }
  for (int k = 0; k <= 40; ++k) values.push_back(platform::Narrow(std::ldexp(1.0L, k) + 0.5L));
  for (long double h : {0.5L, 2.5L, 1e15L + 0.5L, 0x1p62L + 0.5L, -0.5L, -7.5L, 0x1p37L - 0.5L})
    values.push_back(platform::Narrow(h));
  values.push_back(std::numeric_limits<R>::max());
  values.push_back(-std::numeric_limits<R>::max());
  values.push_back(std::numeric_limits<R>::min());
  values.push_back(std::numeric_limits<R>::denorm_min());
  for (const R v : values) {
    const std::string text = codecs::CsvNumber(v);
    SCOPED_TRACE(text);
    ASSERT_TRUE(ReadBack(text) == v);
    const int digits = SignificantDigits(text);
    if (digits <= 1) continue;
    for (const std::string& shorter : Brackets(v, digits - 1)) {
      platform::Real back = 0;
#ifdef KALDIMO_REAL48
      if (!platform::Real48::Parse(shorter, back)) continue;  // beyond the range
#else
      back = std::strtold(shorter.c_str(), nullptr);
#endif
      EXPECT_NE(back, platform::Abs(v)) << shorter;
    }
  }
  const R twoToMinus27 = platform::Narrow(0x1p-27L);  // 7.450580596923828125E-9
  EXPECT_EQ(codecs::CsvNumber(twoToMinus27),
            kSixByte ? "7.45058059693E-09" : "7.450580596923828125E-09");
}

TEST(CsvWrite, WritesTheUsedExtentWithQuotingWhereNeeded) {
  platform::Heap heap;
  sheet::Sheet s(heap);
  ASSERT_TRUE(sheet::CreateNumberCell(s, 1, 1, 1.5L));
  ASSERT_TRUE(sheet::CreateTextCell(s, 2, 1, "say \"hi\", ok"));
  ASSERT_TRUE(sheet::CreateFormulaCell(s, 3, 1, "A1/15", 0.1L));
  ASSERT_TRUE(sheet::CreateFormulaCell(s, 1, 2, "1/A3", 0));
  s.cells[1][2]->SetErrorMark(true);
  ASSERT_TRUE(sheet::CreateTextCell(s, 3, 2, Cp("Цена;руб")));
  ASSERT_TRUE(sheet::CreateTextCell(s, 1, 3, "two\nlines"));
  // A value of no number is left out; a 6-byte record has no form for one
  // and holds 0 instead.
  ASSERT_TRUE(sheet::CreateNumberCell(s, 2, 3, std::numeric_limits<platform::Real>::infinity()));
  EXPECT_EQ(codecs::WriteCsv(s),
            std::string("1.5,\"say \"\"hi\"\", ok\",0.1\r\n"
                        ",,\"Цена;руб\"\r\n") +
                (kSixByte ? "two◙lines,0,\r\n" : "two◙lines,,\r\n"));  // control codes as the screen shows them
}

TEST(CsvWrite, AnEmptySheetIsOneEmptyRecord) {
  platform::Heap heap;
  sheet::Sheet s(heap);
  EXPECT_EQ(codecs::WriteCsv(s), "\r\n");
}

TEST(CsvRead, SplitsRecordsAndFields) {
  const struct {
    const char* name;
    std::string text;
    char sep;
    CsvRecords expected;
  } cases[] = {
      {"plain", "a,b,c\r\n1,2,3\r\n", ',', {{"a", "b", "c"}, {"1", "2", "3"}}},
      {"no final line end", "a,b", ',', {{"a", "b"}}},
      {"LF and CR line ends", "a\nb\rc", ',', {{"a"}, {"b"}, {"c"}}},
      {"empty fields", ",,\r\n", ',', {{"", "", ""}}},
      {"empty line", "a\r\n\r\nb\r\n", ',', {{"a"}, {""}, {"b"}}},
      {"quoted separator and quote", "\"x,\"\"y\"\"\",z", ',', {{"x,\"y\"", "z"}}},
      {"quoted line end", "\"1\r\n2\",3\n", ',', {{"1\r\n2", "3"}}},
      {"quote inside an unquoted field", "ab\"c,d", ',', {{"ab\"c", "d"}}},
      {"quote left open", "\"abc,def\nghi", ',', {{"abc,def\nghi"}}},
      {"semicolons", "1,5;2\r\n", ';', {{"1,5", "2"}}},
      {"nothing", "", ',', {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codecs::ParseCsv(c.text, c.sep), c.expected);
  }
}

TEST(CsvRead, TakesTheSeparatorTheFirstRecordHoldsMoreOf) {
  EXPECT_EQ(codecs::DetectSeparator("a,b,c\n"), ',');
  EXPECT_EQ(codecs::DetectSeparator("a;b;c\n"), ';');
  EXPECT_EQ(codecs::DetectSeparator("1,5;2,5;3\n"), ';');  // decimal commas: a tie goes to ';'
  EXPECT_EQ(codecs::DetectSeparator("1,5,2;3\n"), ',');
  EXPECT_EQ(codecs::DetectSeparator("\"a;b;c\",d\n"), ',');
  EXPECT_EQ(codecs::DetectSeparator("a,b\nc;d;e;f\n"), ',');
  EXPECT_EQ(codecs::DetectSeparator("single"), ',');
}

TEST(CsvRead, DecodesUtf8AndFallsBackToCp866) {
  EXPECT_EQ(codecs::CsvBytesToCp866("Привет"), Cp("Привет"));
  EXPECT_EQ(codecs::CsvBytesToCp866("\xEF\xBB\xBF" "a,b"), "a,b");  // byte-order mark
  // CP866 text, although E0 A8 A2 and E0 A5 A4 are valid UTF-8 sequences.
  EXPECT_EQ(codecs::CsvBytesToCp866("\x8F\xE0\xA8\xA2\xA5\xE2"), Cp("Привет"));
  EXPECT_EQ(codecs::CsvBytesToCp866("\x8E\xAA \x8F\xE0\xA5\xA4"), Cp("Ок Пред"));      // CP866 bytes
  EXPECT_EQ(codecs::CsvBytesToCp866("1 \xE2\x82\xAC"), "1 ?");                  // euro: no CP866 form
  EXPECT_EQ(codecs::CsvBytesToCp866("\xD0\x9F\x8F"), Cp("ПП"));                // mixed
  EXPECT_EQ(codecs::CsvBytesToCp866("\xE2\x82\xAC\x8F"), "\xE2\x82\xAC\x8F");  // not UTF-8 throughout
}

}  // namespace
