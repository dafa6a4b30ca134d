// The scanner on its own: which token each text starts with, the function
// numbers the names carry, and where each token stands in the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/function_table.h"
#include "formula/scanner.h"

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
      {"TRANSM", TokenKind::kWholeName, 1},  {"MATRM1", TokenKind::kWholeName, 4},
      {"APPROX", TokenKind::kWholeName, 6},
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
      {"COSH1", "COSH"},      {"COS(", "COS"},      {"MATRM1(", "MATRM1"},
      {"MATRM(", nullptr},    {"LOG1", nullptr},    {"XSIN", nullptr}, {"", nullptr},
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

}  // namespace
}  // namespace formula
