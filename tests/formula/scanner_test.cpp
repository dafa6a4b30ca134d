// The scanner on its own: which token each text starts with, the function
// numbers the names carry, and where each token stands in the text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "formula/function_table.h"
#include "formula/scanner.h"
#include "platform/real.h"
#include "sheet/format.h"
#include "support/real_check.h"

namespace formula {
namespace {

TokenKind KindOf(FunctionKind kind) {
  switch (kind) {
    case FunctionKind::kScalar: return TokenKind::kScalarName;
    case FunctionKind::kBlock: return TokenKind::kBlockName;
    case FunctionKind::kWhole: return TokenKind::kWholeName;
  }
  return TokenKind::kOther;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Every name of the table, in either case and followed by its argument,
// reads as itself: no other name wins and no letters are left over.
TEST(ScannerNames, EveryTableRowReadsAsItself) {
  for (const FunctionEntry& f : kFunctions) {
    for (const std::string& text :
         {std::string(f.name) + "(A1)", Lower(f.name) + "(A1)"}) {
      Scanner s(text);
      EvalFlags flags;
      const Token t = s.Next(flags);
      EXPECT_EQ(t.kind, KindOf(f.kind)) << text;
      EXPECT_EQ(t.function, f.number) << text;
      EXPECT_EQ(t.start, 0) << text;
      EXPECT_EQ(t.length, f.name.size()) << text;
      EXPECT_EQ(s.Next(flags).kind, TokenKind::kOpen) << text;
      EXPECT_FALSE(flags.referenceSeen) << text;
    }
  }
}

// The numbers a translation records: they must not move when rows are added.
TEST(ScannerNames, NumbersAreTheRecordedOnes) {
  struct Fixed {
    const char* name;
    TokenKind kind;
    int number;
  };
  const Fixed kFixed[] = {
      {"ABS", TokenKind::kScalarName, 1},    {"LOG10", TokenKind::kScalarName, 13},
      {"IF", TokenKind::kScalarName, 22},    {"TANH", TokenKind::kScalarName, 25},
      {"SUM", TokenKind::kBlockName, 1},     {"DET", TokenKind::kBlockName, 6},
      {"TRANSM", TokenKind::kWholeName, 1},  {"APPROX", TokenKind::kWholeName, 6},
#ifdef KALDIMO_REAL48
      {"MATRM", TokenKind::kWholeName, 3},   {"GAUSS", TokenKind::kWholeName, 4},
#else
      {"GAUSS", TokenKind::kWholeName, 3},   {"MATRM1", TokenKind::kWholeName, 4},
#endif
  };
  for (const Fixed& c : kFixed) {
    Scanner s(c.name);
    EvalFlags flags;
    const Token t = s.Next(flags);
    EXPECT_EQ(t.kind, c.kind) << c.name;
    EXPECT_EQ(t.function, c.number) << c.name;
  }
}

struct Expected {
  TokenKind kind;
  int start;
  int length;
};

struct StreamCase {
  const char* text;
  std::vector<Expected> tokens;  // up to and including kEnd
};

constexpr TokenKind kRef = TokenKind::kReference;
constexpr TokenKind kNum = TokenKind::kNumber;
constexpr TokenKind kFn = TokenKind::kScalarName;

class ScannerStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ScannerStream, KindsAndPositions) {
  const StreamCase& c = GetParam();
  Scanner s(c.text);
  EvalFlags flags;
  for (std::size_t i = 0; i < c.tokens.size(); ++i) {
    const Token t = s.Next(flags);
    EXPECT_EQ(t.kind, c.tokens[i].kind) << c.text << " token " << i;
    EXPECT_EQ(t.start, c.tokens[i].start) << c.text << " token " << i;
    EXPECT_EQ(t.length, c.tokens[i].length) << c.text << " token " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScannerStream,
    ::testing::Values(
        StreamCase{"", {{TokenKind::kEnd, 0, 0}}},
        StreamCase{"  A1 + 2", {{kRef, 2, 2}, {TokenKind::kPlus, 5, 1}, {kNum, 7, 1},
                                {TokenKind::kEnd, 8, 0}}},
        StreamCase{"LOG10(L24)", {{kFn, 0, 5}, {TokenKind::kOpen, 5, 1}, {kRef, 6, 3},
                                  {TokenKind::kClose, 9, 1}, {TokenKind::kEnd, 10, 0}}},
        // The longer of two names that begin the text.
        StreamCase{"EQEPS(A1)", {{kFn, 0, 5}, {TokenKind::kOpen, 5, 1}}},
        StreamCase{"SQRT(A1)", {{kFn, 0, 4}, {TokenKind::kOpen, 4, 1}}},
        // Nothing needs to follow a name.
        StreamCase{"SINA1", {{kFn, 0, 3}, {kRef, 3, 2}, {TokenKind::kEnd, 5, 0}}},
        // The E of an exponent belongs to the number.
        StreamCase{"1E5*A1", {{kNum, 0, 3}, {TokenKind::kTimes, 3, 1}, {kRef, 4, 2}}},
        StreamCase{"2.5E+3", {{kNum, 0, 6}, {TokenKind::kEnd, 6, 0}}},
        StreamCase{"A01", {{kRef, 0, 3}, {TokenKind::kEnd, 3, 0}}},
        StreamCase{".+", {{TokenKind::kOther, 0, 1}, {TokenKind::kPlus, 1, 1}}},
        StreamCase{"#", {{TokenKind::kOther, 0, 1}, {TokenKind::kEnd, 1, 0}}},
        // A word that is neither a name nor an address is left in place.
        StreamCase{"XY1", {{TokenKind::kOther, 0, 0}, {TokenKind::kOther, 0, 0}}},
        StreamCase{"M1", {{TokenKind::kOther, 0, 0}}},
        StreamCase{"SUM(A1:A3),", {{TokenKind::kBlockName, 0, 3}, {TokenKind::kOpen, 3, 1},
                                   {kRef, 4, 2}, {TokenKind::kColon, 6, 1}, {kRef, 7, 2},
                                   {TokenKind::kClose, 9, 1}, {TokenKind::kComma, 10, 1}}}));

TEST(ScannerSkip, SkipOneWalksPastAWordThatIsNoToken) {
  Scanner s("XA1");
  EvalFlags flags;
  EXPECT_EQ(s.Next(flags).kind, TokenKind::kOther);
  s.SkipOne();
  const Token t = s.Next(flags);
  EXPECT_EQ(t.kind, TokenKind::kReference);
  EXPECT_EQ(t.start, 1);
  EXPECT_TRUE(flags.referenceSeen);
}

TEST(ScannerSkip, StartsWhereItIsToldAndNeverPastTheEnd) {
  EvalFlags flags;
  Scanner mid("A1+B2", 3);
  const Token t = mid.Next(flags);
  EXPECT_EQ(t.kind, TokenKind::kReference);
  EXPECT_EQ(t.start, 3);
  EXPECT_EQ(t.col, 2);
  Scanner past("A1", 40);
  EXPECT_EQ(past.Next(flags).kind, TokenKind::kEnd);
  past.SkipOne();
  EXPECT_EQ(past.Next(flags).kind, TokenKind::kEnd);
}

TEST(FunctionTable, MatchTakesTheLongestNameAtTheStartOnly) {
  struct Case {
    const char* text;
    const char* name;  // nullptr: no name begins the text
  };
  const Case kCases[] = {
      {"EQEPS(A1)", "EQEPS"}, {"EQ(A1)", "EQ"},     {"SINH", "SINH"}, {"SINX", "SIN"},
      {"COSH1", "COSH"},      {"COS(", "COS"},      {"LOG1", nullptr},
      {"XSIN", nullptr},      {"", nullptr},
#ifdef KALDIMO_REAL48
      // MATRM1 is no name here: its text begins with MATRM.
      {"MATRM1(", "MATRM"},   {"MATRM(", "MATRM"},
#else
      {"MATRM1(", "MATRM1"},  {"MATRM(", nullptr},
#endif
  };
  for (const Case& c : kCases) {
    const FunctionEntry* f = MatchFunctionName(c.text);
    if (c.name == nullptr) {
      EXPECT_EQ(f, nullptr) << c.text;
    } else {
      ASSERT_NE(f, nullptr) << c.text;
      EXPECT_EQ(f->name, c.name) << c.text;
    }
  }
}

TEST(FunctionTable, FindByKindAndNumber) {
  const FunctionEntry* f = FindFunction(FunctionKind::kScalar, static_cast<int>(Scalar::kIf));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->name, "IF");
  EXPECT_EQ(f->arity, 3);
  EXPECT_EQ(FindFunction(FunctionKind::kWhole, 1)->arity, 2);  // TRANSM(source, target)
  EXPECT_EQ(FindFunction(FunctionKind::kWhole, 6)->name, "APPROX");
  EXPECT_EQ(FindFunction(FunctionKind::kBlock, 6)->name, "DET");
  EXPECT_EQ(FindFunction(FunctionKind::kWhole, 0), nullptr);
  EXPECT_EQ(FindFunction(FunctionKind::kWhole, 7), nullptr);
  EXPECT_EQ(FindFunction(FunctionKind::kScalar, 26), nullptr);
  EXPECT_EQ(FindFunction(FunctionKind::kBlock, -1), nullptr);
}

// The k decimal digits after the point of times * 2^-k (times < 2^k):
// times * 5^k, written with leading zeros.
std::string BinaryFractionDigits(int times, int k) {
  std::vector<int> digits{times};  // least significant first
  for (int i = 0; i < k; ++i) {
    int carry = 0;
    for (int& d : digits) {
      const int v = d * 5 + carry;
      d = v % 10;
      carry = v / 10;
    }
    for (; carry > 0; carry /= 10) digits.push_back(carry % 10);
  }
  std::string out(static_cast<std::size_t>(k), '0');
  for (std::size_t i = 0; i < digits.size(); ++i) out[out.size() - 1 - i] = static_cast<char>('0' + digits[i]);
  return out;
}

// A number text is rounded once, from all its digits, to the nearer of the
// two reals beside it; a text exactly halfway goes to the even one. Texts
// just beside the midpoints above 1 (1 + 2^-k and 1 + 3 * 2^-k, k the
// significand's bits) tell it from a conversion through a wider real first,
// which lands on the midpoint itself and then rounds the tie.
TEST(ScannerNumbers, TextsBesideAMidpointRoundToTheNearerReal) {
  const int k = std::numeric_limits<Real>::digits;
  const Real one = 1;
  const Real up = platform::NextAfter(one, Real(2));
  const Real up2 = platform::NextAfter(up, Real(2));
  const std::string mid1 = "1." + BinaryFractionDigits(1, k);
  const std::string mid3 = "1." + BinaryFractionDigits(3, k);
  const auto below = [](const std::string& mid) { return mid.substr(0, mid.size() - 1) + "4999"; };
  struct Case {
    std::string text;
    Real want;
  };
  const Case cases[] = {
      {mid1, one},           {mid1 + "0001", up}, {below(mid1), one},
      {mid3, up2},           {mid3 + "0001", up2}, {below(mid3), up},
  };
  for (const Case& c : cases) {
    ASSERT_LE(c.text.size(), kMaxFormulaText);
    Real got = 0;
    ASSERT_TRUE(ConvertNumber(c.text, got)) << c.text;
    EXPECT_EQ(got, c.want) << c.text << " gave " << kaldimo_test::AsDouble(got - one);
  }
}

// The shortest text of a value, which the editor offers for a long number
// and the CSV writer writes, reads back through the formula scanner as that
// value, over the whole range of the build's real.
TEST(ScannerNumbers, TheShortestTextReadsBackAsTheSameValue) {
  const int top = std::numeric_limits<Real>::max_exponent - 2;
  std::uint64_t state = 12345;
  for (int i = 0; i < 4000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const int e = static_cast<int>((state >> 33) % static_cast<std::uint64_t>(2 * top)) - top;
    const long double m = 1 + static_cast<long double>(state >> 11) / 0x1p53L;
    Real v = platform::Narrow(std::ldexp(m, e));
    if (i % 2 != 0) v = platform::NextAfter(v, Real(0));  // odd last bits too
    const std::string text = sheet::ShortestText(v);
    Real back = 0;
    ASSERT_TRUE(ConvertNumber(text, back)) << text;
    ASSERT_EQ(back, v) << text;
  }
}

// Texts the conversion refuses: beyond the range, or not a number.
TEST(ScannerNumbers, RefusesWhatLeavesTheRange) {
  const std::string huge = platform::Variant::kRealSize == 6 ? "1.8E38" : "1.2E4932";
  for (const std::string& text : {huge, std::string("1E"), std::string("1E+"), std::string("1.2.3"),
                                   std::string("0X10"), std::string("INF"), std::string("")}) {
    Real got = 7;
    EXPECT_FALSE(ConvertNumber(text, got)) << text;
    EXPECT_EQ(got, 7) << text;
  }
}

}  // namespace
}  // namespace formula
