#include <gtest/gtest.h>

#include "blocks_fixture.h"

namespace formula::testing {
namespace {

enum { SUM = 1, COUNT, AVERAGE, MIN, MAX, DET };

enum Outcome { kValue, kSyntax, kEval };

struct BlockCase {
  const char* setup;
  int number;
  const char* block;
  Real expected;
  Outcome outcome = kValue;
};

// "x" is a text cell, "!" an error-marked formula, "~v" a formula of value v.
const BlockCase kCases[] = {
    {"A1=4.5", SUM, "A1:A1", 4.5L},
    {"", COUNT, "A1:A5", 5},
    {"A2='x A3=!", COUNT, "A1:A5", 5},  // COUNT reads no cell
    {"", AVERAGE, "A1:A5", 0},
    {"A1=1 A2=2 A3=6", AVERAGE, "A1:A3", 3},
    {"A1=1 A3=2", SUM, "A3:A1", 0, kSyntax},
    {"A1=1 B1=2 C1=4", SUM, "A1:C1", 7},
    {"A1=1 B1=2 C1=4", SUM, "C1:A1", 0, kSyntax},
    {"A1=1 B1=2 A2=3 B2=4", SUM, "A1:B2", 0, kSyntax},
    {"A1=1 B1=2 A2=3 B2=4", SUM, "B2:A1", 0, kSyntax},
    {"B1=3 B3=-2", MIN, "B1:B3", -2},
    {"B1=3 B3=2", MIN, "B1:B3", 0},  // the empty cell counts as 0
    {"B1=-3 B3=-2", MAX, "B1:B3", 0},
    {"B1=-3 B2=~7 B3=-2", MAX, "B1:B3", 7},
    {"B1=5 C1=9 D1=-1", MIN, "B1:D1", -1},
    {"B1=5 C1=9 D1=-1", MAX, "B1:D1", 9},
    {"A1=1 A2='x A3=2", SUM, "A1:A3", 0, kEval},
    {"A1=1 A2=! A3=2", AVERAGE, "A1:A3", 0, kEval},
    {"A1='x", MIN, "A1:A1", 0, kEval},
    {"A1=2 B1=!", MAX, "A1:B1", 0, kEval},
    {"A1=7", DET, "A1:A1", 7},
    {"A1=1 B1=2 A2=3 B2=4", DET, "A1:B2", -2},
    {"A1=0 B1=1 A2=1 B2=0", DET, "A1:B2", -1},  // needs a row exchange
    {"A1=2 B1=1 C1=-1 A2=-3 B2=-1 C2=2 A3=-2 B3=1 C3=2", DET, "A1:C3", -1},
    {"A1=1 B1=2 C1=3 A2=4 B2=5 C2=6 A3=7 B3=8 C3=9", DET, "A1:C3", 0},  // singular
    {"A1=1 B1=2 A2=2 B2=4", DET, "A1:B2", 0},
    {"A1=1 B1=2", DET, "A1:B2", 0},  // empty cells are zeros: a zero row
    {"A1=1 B1=2 A2=3 B2=4", DET, "A1:B1", 0, kSyntax},
    {"A1=1 B1=2 A2=3 B2=4", DET, "A1:A2", 0, kSyntax},
    {"A1=1 B1=2 A2=3 B2=4", DET, "B2:A1", 0, kSyntax},
    {"A1=1 B1=2 A2=3 B2=4", DET, "B1:A2", 0, kSyntax},
    {"A1=1 B1='x A2=3 B2=4", DET, "A1:B2", 0, kEval},
    {"A1=1 B1=! A2=3 B2=4", DET, "A1:B2", 0, kEval},
    {"A1=1", 0, "A1:A1", 0, kSyntax},
    {"A1=1", 7, "A1:A1", 0, kSyntax},
};

void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << "{" << c.setup << "} " << c.number << " " << c.block;
}

class BlockFunctionTest : public SheetTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockFunctionTest, ValueOrError) {
  const BlockCase& c = GetParam();
  Fill(c.setup);
  const std::string what = std::string(c.setup) + " | " + std::to_string(c.number) + " " + c.block;
  const Real got = BlockFunction(s, c.number, B(c.block), flags);
  EXPECT_EQ(flags.syntaxError, c.outcome == kSyntax) << what;
  EXPECT_EQ(flags.evalError, c.outcome == kEval) << what;
  if (c.outcome != kValue) return;
  const long double tolerance = Rounding(1e-17L) * std::fmax(1, std::fabs(platform::Wide(c.expected)));
  EXPECT_NEAR(AsDouble(got - c.expected), 0.0, static_cast<double>(tolerance))
      << what << " gave " << AsDouble(got);
}

INSTANTIATE_TEST_SUITE_P(Table, BlockFunctionTest, ::testing::ValuesIn(kCases));

// Near the ends of the build's range.
const BlockCase kRangeCases[] = {
#ifdef KALDIMO_REAL48
    {"A1=1e37 A2=1e37", SUM, "A1:A2", 2e37L},
    {"A1=1e38 A2=1e38", SUM, "A1:A2", 0, kEval},  // overflow
    {"A1=1e38 A2=1e38", AVERAGE, "A1:A2", 0, kEval},
    {"A1=1e-18 B2=1e18", DET, "A1:B2", 1},  // rows of very different scale
    {"A1=1e20 B2=1e20", DET, "A1:B2", 0, kEval},  // a determinant beyond the range
    {"A1=1e-20 B2=1e-20", DET, "A1:B2", 0},  // and one below it
#else
    {"A1=1e4900 A2=1e4900", SUM, "A1:A2", 2e4900L},
    {"A1=1e4932 A2=1e4932", SUM, "A1:A2", 0, kEval},  // overflow
    {"A1=1e-3000 B2=1e3000", DET, "A1:B2", 1},  // rows of very different scale
    {"A1=1e4932 A2=1e4932", AVERAGE, "A1:A2", 0, kEval},
    {"A1=1e3000 B2=1e3000", DET, "A1:B2", 0, kEval},
#endif
};

INSTANTIATE_TEST_SUITE_P(Range, BlockFunctionTest, ::testing::ValuesIn(kRangeCases));

using BlockFunctionSheet = SheetTest;

// The operand functions read and never write: empty cells stay empty.
TEST_F(BlockFunctionSheet, ReadingLeavesEmptyCellsEmpty) {
  Fill("A1=1");
  BlockFunction(s, SUM, B("A1:A4"), flags);
  BlockFunction(s, DET, B("A1:B2"), flags);
  EXPECT_TRUE(Empty("A2"));
  EXPECT_TRUE(Empty("B2"));
  EXPECT_FALSE(s.modified);
}

// A 12 by 12 determinant of a known matrix: the tridiagonal with 2 on the
// diagonal and -1 beside it has determinant n + 1.
TEST_F(BlockFunctionSheet, LargestSquareBlock) {
  for (std::uint16_t i = 1; i <= 12; ++i) {
    ASSERT_TRUE(sheet::CreateNumberCell(s, i, i, 2));
    if (i > 1) {
      ASSERT_TRUE(sheet::CreateNumberCell(s, i - 1, i, -1));
    }
    if (i < 12) {
      ASSERT_TRUE(sheet::CreateNumberCell(s, i + 1, i, -1));
    }
  }
  const Real det = BlockFunction(s, DET, Block{1, 1, 12, 12}, flags);
  EXPECT_FALSE(flags.evalError);
  EXPECT_NEAR(AsDouble(det - (13.0)), 0.0, Rounding(1e-14L));
}

}  // namespace
}  // namespace formula::testing
