// The reference walker: every cell reference of a formula text with its
// place in the text, function names and numbers passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/references.h"

namespace formula {
namespace {

struct Found {
  std::size_t start, length;
  std::uint16_t col, row;
};

struct WalkCase {
  const char* text;
  std::vector<Found> refs;
};

class ReferenceWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ReferenceWalk, FindsEachReferenceWhereItStands) {
  const WalkCase& c = GetParam();
  const std::vector<ReferenceSpan> got = FindReferences(c.text);
  ASSERT_EQ(got.size(), c.refs.size()) << c.text;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].start, c.refs[i].start) << c.text << " #" << i;
    EXPECT_EQ(got[i].length, c.refs[i].length) << c.text << " #" << i;
    EXPECT_EQ(got[i].col, c.refs[i].col) << c.text << " #" << i;
    EXPECT_EQ(got[i].row, c.refs[i].row) << c.text << " #" << i;
    EXPECT_EQ(got[i].letters, 1u) << c.text << " #" << i;
  }
}

const WalkCase kWalks[] = {
    WalkCase{"", {}},
    WalkCase{"2+3", {}},
    WalkCase{"A1+B2", {{0, 2, 1, 1}, {3, 2, 2, 2}}},
    WalkCase{" L24 * 2", {{1, 3, 12, 24}}},
    // Names are passed over whole: G10 inside LOG10, M1 inside MATRM1.
    WalkCase{"LOG10(A1)", {{6, 2, 1, 1}}},
    WalkCase{"SIN(A1)+SINH(B2)+COSH(C3)", {{4, 2, 1, 1}, {13, 2, 2, 2}, {22, 2, 3, 3}}},
#ifdef KALDIMO_REAL48
    WalkCase{"MATRM(A1:B2,C1:C2,D1:D2)",
             {{6, 2, 1, 1}, {9, 2, 2, 2}, {12, 2, 3, 1}, {15, 2, 3, 2}, {18, 2, 4, 1},
              {21, 2, 4, 2}}},
#else
    WalkCase{"MATRM1(A1:B2,C1:C2,D1:D2)",
             {{7, 2, 1, 1}, {10, 2, 2, 2}, {13, 2, 3, 1}, {16, 2, 3, 2}, {19, 2, 4, 1},
              {22, 2, 4, 2}}},
#endif
    WalkCase{"IF(A1,B1,C1)", {{3, 2, 1, 1}, {6, 2, 2, 1}, {9, 2, 3, 1}}},
    WalkCase{"SINA1", {{3, 2, 1, 1}}},
    // The E of an exponent is no column: 1E5 is a number.
    WalkCase{"A1*1E5", {{0, 2, 1, 1}}},
    WalkCase{"2.5E+3*C3", {{7, 2, 3, 3}}},
    // As written: leading zero, lower case.
    WalkCase{"A01+a2", {{0, 3, 1, 1}, {4, 2, 1, 2}}},
    // Out of the sheet: column M, the row below the last, two-letter
    // columns. The walk goes on after a word that is no token, as the
    // row commands do.
#ifdef KALDIMO_REAL48
    WalkCase{"M1+A26+B25", {{7, 3, 2, 25}}},
#else
    WalkCase{"M1+A25+B24", {{7, 3, 2, 24}}},
#endif
    WalkCase{"AB1", {{1, 2, 2, 1}}},
    WalkCase{"XA1", {{1, 2, 1, 1}}},
    // Three row digits: the reference takes two, the third is a number.
    WalkCase{"A101", {{0, 3, 1, 10}}},
};

INSTANTIATE_TEST_SUITE_P(Texts, ReferenceWalk, ::testing::ValuesIn(kWalks));

TEST(ReferenceWalk, OnlyTheScannedPartOfALongTextCounts) {
  std::string text(77, ' ');
  text += "A1+B2";  // A1 ends at position 79, B2 lies beyond
  const std::vector<ReferenceSpan> got = FindReferences(text);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].start, 77u);
}

TEST(ReferenceWalk, NextStartsAtTheGivenPosition) {
  EXPECT_EQ(NextReference("A1+B2", 1)->start, 3u);
  EXPECT_EQ(NextReference("A1+B2", 3)->col, 2);
  EXPECT_FALSE(NextReference("A1+B2", 4).has_value());
  EXPECT_FALSE(NextReference("A1+B2", 100).has_value());
}

// A rewrite that lengthens a reference and resumes after its old length
// lands on its last digit, which starts nothing: the next one is still found.
TEST(ReferenceWalk, RewritingInPlaceAsTheCommandsDo) {
  std::string text = "A9+SUM(B9:B10)";
  std::size_t from = 0;
  int seen = 0;
  while (const std::optional<ReferenceSpan> r = NextReference(text, from)) {
    const std::string row = std::to_string(r->row + 1);
    text.replace(r->start + r->letters, r->length - r->letters, row);
    from = r->start + r->length;
    ++seen;
  }
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(text, "A10+SUM(B10:B11)");
}

}  // namespace
}  // namespace formula
