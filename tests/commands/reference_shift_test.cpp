// Rewriting references inside formula texts: shifting them for the four
// row and column changes, and deciding how a copy lays its cells.
#include "commands/reference_shift.h"

#include <gtest/gtest.h>

#include <string>

#include "sheet/cell_pos.h"
#include "sheet/sheet.h"

namespace {

using sheet::CellBlock;
using commands::CopyKind;
using commands::SheetChange;

constexpr std::uint16_t kLast = sheet::kRows;

struct ShiftCase {
  const char* text;
  SheetChange change;
  std::uint16_t index;
  const char* shifted;
};

class Shift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(Shift, RewritesTheReferences) {
  const ShiftCase& c = GetParam();
  const commands::ShiftedText out = commands::ShiftText(c.text, c.change, c.index);
  EXPECT_EQ(out.text, c.shifted) << c.text;
  EXPECT_FALSE(out.tooLong);
}

constexpr SheetChange kColIns = SheetChange::kColumnInserted;
constexpr SheetChange kColDel = SheetChange::kColumnDeleted;
constexpr SheetChange kRowIns = SheetChange::kRowInserted;
constexpr SheetChange kRowDel = SheetChange::kRowDeleted;

INSTANTIATE_TEST_SUITE_P(
    Changes, Shift,
    ::testing::Values(
        // Columns: right of a deleted one back by one; the deleted one itself stays.
        ShiftCase{"A1+C1", kColDel, 2, "A1+B1"}, ShiftCase{"B1*2", kColDel, 2, "B1*2"},
        ShiftCase{"C5+L24", kColDel, 1, "B5+K24"}, ShiftCase{"A1", kColDel, 1, "A1"},
        // At and right of an inserted one on by one; past L written all the same.
        ShiftCase{"B1+A1", kColIns, 2, "C1+A1"}, ShiftCase{"L1", kColIns, 1, "M1"},
        ShiftCase{"K3:L3", kColIns, 11, "L3:M3"},
        // Rows likewise, with the digits growing and shrinking.
        ShiftCase{"A3+A2", kRowIns, 3, "A4+A2"}, ShiftCase{"A4+A3", kRowDel, 3, "A3+A3"},
        ShiftCase{"A9+B9", kRowIns, 1, "A10+B10"}, ShiftCase{"A10+B10", kRowDel, 2, "A9+B9"},
        ShiftCase{"SUM(A1:A9)", kRowIns, 1, "SUM(A2:A10)"},
        ShiftCase{"A24*2", kRowIns, 24, "A25*2"}, ShiftCase{"A1", kRowDel, 1, "A1"},
        // Names and numbers are no references.
        ShiftCase{"LOG10(A1)", kColIns, 1, "LOG10(B1)"},
        ShiftCase{"LOG10(G10)", kRowIns, 10, "LOG10(G11)"},
        ShiftCase{"A1*1E5", kColIns, 1, "B1*1E5"},
        ShiftCase{"MATRM1(A1:B2,C1:D2,E1:F2)", kColDel, 1,
                  "MATRM1(A1:A2,B1:C2,D1:E2)"},
        ShiftCase{"IF(B2,C2,D2)", kRowIns, 2, "IF(B3,C3,D3)"}, ShiftCase{"2+3", kColIns, 1, "2+3"}));

// A text already 79 characters long cannot take a row number that gains a
// digit: the rewriting stops there, with what was rewritten before it.
TEST(ShiftLengthGuard, StopsWhereTheTextWouldPass79) {
  const std::string tail(73, '1');
  const std::string text = "A1+A9+" + tail;
  ASSERT_EQ(text.size(), 79u);
  const commands::ShiftedText out = commands::ShiftText(text, kRowIns, 1);
  EXPECT_TRUE(out.tooLong);
  EXPECT_EQ(out.text, "A2+A9+" + tail);
  // One character shorter, it fits.
  const commands::ShiftedText fits = commands::ShiftText(text.substr(0, 78), kRowIns, 1);
  EXPECT_FALSE(fits.tooLong);
  EXPECT_EQ(fits.text.size(), 79u);
}

// ---------------------------------------------------------------------------
// Copy kinds

CellBlock B(std::uint16_t c1, std::uint16_t r1, std::uint16_t c2, std::uint16_t r2) {
  return {{c1, r1}, {c2, r2}};
}

struct KindCase {
  const char* what;
  CellBlock source, destination;
  CopyKind kind;
  CellBlock extended;  // the destination the copy fills
};

class Kind : public ::testing::TestWithParam<KindCase> {};

TEST_P(Kind, IsDecidedInTestOrder) {
  const KindCase& c = GetParam();
  const commands::CopyPlan plan = commands::PlanCopy(c.source, c.destination);
  EXPECT_EQ(plan.kind, c.kind) << c.what;
  if (c.kind != CopyKind::kNone) {
    EXPECT_EQ(plan.destination, c.extended) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Kind,
    ::testing::Values(
        // Test 5 (single: fill) comes after test 1; for one cell both lay it alike.
        KindCase{"cell to cell", B(1, 1, 1, 1), B(2, 1, 2, 1), CopyKind::kFill, B(2, 1, 2, 1)},
        KindCase{"cell to block", B(1, 1, 1, 1), B(2, 1, 2, 3), CopyKind::kFill, B(2, 1, 2, 3)},
        KindCase{"column to cell", B(1, 1, 1, 3), B(2, 1, 2, 1), CopyKind::kStraight,
                 B(2, 1, 2, 3)},
        KindCase{"column to column", B(1, 1, 1, 3), B(2, 1, 2, 3), CopyKind::kStraight,
                 B(2, 1, 2, 3)},
        KindCase{"column to row", B(1, 1, 1, 3), B(2, 1, 4, 1), CopyKind::kTransposed,
                 B(2, 1, 4, 1)},
        KindCase{"column to rows", B(1, 1, 1, 3), B(1, 5, 3, 6), CopyKind::kColumnDown,
                 B(1, 5, 3, 6)},
        KindCase{"column to columns", B(1, 1, 1, 3), B(3, 1, 4, 3), CopyKind::kColumnAcross,
                 B(3, 1, 4, 3)},
        // Square: column down comes after column across.
        KindCase{"column to its square", B(1, 1, 1, 3), B(3, 1, 5, 3), CopyKind::kColumnDown,
                 B(3, 1, 5, 3)},
        KindCase{"row to rows", B(1, 1, 3, 1), B(1, 3, 3, 4), CopyKind::kRowDown, B(1, 3, 3, 4)},
        KindCase{"row to its square", B(1, 1, 3, 1), B(1, 3, 3, 5), CopyKind::kRowAcross,
                 B(1, 3, 3, 5)},
        KindCase{"row to columns", B(1, 1, 3, 1), B(5, 1, 6, 3), CopyKind::kRowAcross,
                 B(5, 1, 6, 3)},
        KindCase{"square to cell", B(1, 1, 2, 2), B(4, 4, 4, 4), CopyKind::kTransposed,
                 B(4, 4, 5, 5)},
        KindCase{"square to its size", B(1, 1, 2, 2), B(4, 4, 5, 5), CopyKind::kTransposed,
                 B(4, 4, 5, 5)},
        KindCase{"block to turned block", B(1, 1, 3, 2), B(5, 1, 6, 3), CopyKind::kTransposed,
                 B(5, 1, 6, 3)},
        KindCase{"block to block", B(1, 1, 3, 2), B(5, 1, 7, 2), CopyKind::kStraight,
                 B(5, 1, 7, 2)},
        KindCase{"no fit", B(1, 1, 2, 3), B(4, 1, 5, 2), CopyKind::kNone, {}},
        KindCase{"no fit square", B(1, 1, 2, 2), B(4, 1, 6, 3), CopyKind::kNone, {}},
        // The sheet's edges: column L and the last row.
        KindCase{"row to cell at L", B(1, 1, 3, 1), B(10, 5, 10, 5), CopyKind::kStraight,
                 B(10, 5, 12, 5)},
        KindCase{"row to cell past L", B(1, 1, 3, 1), B(11, 5, 11, 5), CopyKind::kNone, {}},
        KindCase{"column to cell at the last row", B(1, 1, 1, 3), B(5, kLast - 2, 5, kLast - 2),
                 CopyKind::kStraight, B(5, kLast - 2, 5, kLast)},
        KindCase{"column to cell past the last row",
                 B(1, 1, 1, 3),
                 B(5, kLast - 1, 5, kLast - 1),
                 CopyKind::kNone,
                 {}},
        KindCase{"square to corner", B(1, 1, 2, 2), B(11, kLast - 1, 11, kLast - 1),
                 CopyKind::kTransposed, B(11, kLast - 1, 12, kLast)},
        // The square test must not revive a destination past the edge.
        KindCase{
            "square past the corner", B(1, 1, 2, 2), B(12, kLast, 12, kLast), CopyKind::kNone, {}},
        KindCase{"square past L", B(1, 1, 3, 3), B(11, 1, 11, 1), CopyKind::kNone, {}}),
    [](const ::testing::TestParamInfo<KindCase>& p) {
      std::string name;
      for (const char* ch = p.param.what; *ch; ++ch)
        name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
      return name;
    });

}  // namespace
