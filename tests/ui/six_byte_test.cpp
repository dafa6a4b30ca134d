// The 6-byte build's own cases: the 25th row on screen, and typed numbers
// at the edges of the 6-byte real.
#ifdef KALDIMO_REAL48
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "sheet/sheet.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"
#include "ui/ui_fixture.h"

namespace {

using kaldimo_test::UiTest;
using platform::Real;

static_assert(sheet::kRows == 25);

TEST_F(UiTest, Row25IsOnViewWithTopRow6) {
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 25, 7));
  ui.view.topRow = 25;
  ui::RowsFromTop(ui);
  EXPECT_EQ(ui.view.topRow, 6);
  EXPECT_EQ(ui.view.bottomRow, 25);
  ui::DrawScreen(ui);
  EXPECT_EQ(Text(5, 1, 3), "6  ");
  EXPECT_EQ(Text(24, 1, 3), "25 ");
  EXPECT_EQ(Text(24, 4, 12), "       7.000");
  EXPECT_TRUE(ui::OnView(ui, 1, 25));
  EXPECT_FALSE(ui::OnView(ui, 1, 5));
}

TEST_F(UiTest, RowsFromBottomAtRow25) {
  ui.view.bottomRow = 25;
  ui::RowsFromBottom(ui);
  EXPECT_EQ(ui.view.topRow, 6);
  EXPECT_EQ(ui.view.bottomRow, 25);
}

struct TypedNumber {
  const char* text;
  bool accepted;
  long double value;  // exact in the 6-byte real
};

class SixByteNumber : public ::testing::TestWithParam<TypedNumber> {};

TEST_P(SixByteNumber, ParsesToTheNearestSixByteReal) {
  const TypedNumber& c = GetParam();
  Real v = 99;
  EXPECT_EQ(ui::ParseReal(c.text, v), c.accepted) << c.text;
  if (c.accepted) {
    EXPECT_EQ(platform::Wide(v), c.value) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SixByteNumber,
    ::testing::Values(TypedNumber{"1.5", true, 1.5L}, TypedNumber{"+2E3", true, 2000},
                      TypedNumber{"-.25", true, -0.25L},
                      // 0.1 rounded to 40 bits, not to 64.
                      TypedNumber{"0.1", true, platform::Wide(Real(0.1L))},
                      TypedNumber{"1.7E38", true, platform::Wide(Real(1.7e38L))},
                      TypedNumber{"1E39", false, 0},  // past the largest 6-byte real
                      TypedNumber{"1E-40", true, 0},  // below the smallest: zero
                      TypedNumber{"1E300", false, 0}, TypedNumber{"1E", false, 0}));

}  // namespace
#endif  // KALDIMO_REAL48
