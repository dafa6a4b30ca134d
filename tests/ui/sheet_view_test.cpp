// The sheet window: whole-screen layout, view arithmetic, cells and the cell
// cursor, scrolling, spill redrawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/messages.h"
#include "sheet/sheet.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"
#include "ui/ui_fixture.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

using kaldimo_test::kLastRow;
using kaldimo_test::kLastTopRow;
using kaldimo_test::UiRig;
using kaldimo_test::UiTest;

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// Gives the screen columns where the columns on view start, from left to right. colX is indexed by
// place on view, counted from 1, and not by sheet column: with leftCol 7, column G is found in
// colX[1].
std::vector<int> ColX(const ui::Ui& u) {
  std::vector<int> out;
  for (int c = u.view.leftCol; c <= u.view.rightCol; ++c)
    out.push_back(u.view.colX[c - u.view.leftCol + 1]);
  return out;
}

TEST_F(UiTest, DrawScreenOfAFreshSheet) {
  ui::DrawScreen(ui);
  EXPECT_EQ(Row(1), Spaces(25) + MessageUtf8(Msg::kScreenMemoryLabel) + "  400000" + Spaces(21) +
                        MessageUtf8(Msg::kScreenAutoCalc) + " ");
  // Three columns for the row numbers, six headers of 12 and 5 left over make 80.
  EXPECT_EQ(Row(4), "   " + std::string("     A      ") + "     B      " + "     C      " +
                        "     D      " + "     E      " + "     F      " + Spaces(5));
  EXPECT_EQ(Row(5), "1  " + Spaces(77));
  EXPECT_EQ(Row(24), "20 " + Spaces(77));
  EXPECT_EQ(Row(25), "F1-помощь,  Клавиши: перемещения клеточного курсора, горячие,  / или "
                     "F10-меню   ");

  // Column 26 begins the memory label and column 43 is the first digit of the number; the two have
  // separate entries.
  EXPECT_EQ(Attr(1, 26), Colour(16));
  EXPECT_EQ(Attr(1, 43), Colour(21));
  EXPECT_EQ(Attr(4, 1), Colour(11));
  EXPECT_EQ(Attr(4, 80), Colour(11));
  EXPECT_EQ(Attr(5, 1), Colour(11));
  EXPECT_EQ(Attr(5, 4), Colour(10));
  // The cells end at column 3 + 6 * 12 = 75. From 76 on the strip is not part of any sheet column
  // and has entry 6 instead of the empty cell's 10.
  EXPECT_EQ(Attr(24, 75), Colour(10));
  EXPECT_EQ(Attr(24, 76), Colour(6));
  EXPECT_EQ(Attr(5, 80), Colour(6));
  EXPECT_EQ(Attr(25, 80), Colour(18));
}

TEST_F(UiTest, DrawScreenShowsCellsSpillAndModes) {
  // The column comes before the row in these calls, and likewise in sheet.format. The 28
  // characters need A1 with 12, B1 with 12 and C1 with 4, so the spill reaches screen column 39
  // and D1 at 40 is an ordinary empty cell.
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 1, 1, Cp("Коэффициент теплопроводности")));  // 28
  ui::SpillText(ui, 1, 1, false);
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 2, 2, 3.14159L));
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 3, 2, "B2*2", 6.28318L));
  sheet.format[3][2] = 0x22;  // left, scientific, 2 decimals
  sheet.formDisplay = true;
  sheet.autoCalc = false;
  ui.view.topRow = 1;
  ui::DrawScreen(ui);

  // The sum works for a free memory figure of six digits: 25 + 15 + 2 + 6 + 7 = 55, which puts the
  // form display field at column 56.
  EXPECT_EQ(Row(1), Spaces(25) + MessageUtf8(Msg::kScreenMemoryLabel) + "  " +
                        std::to_string(heap.Free()) + Spaces(7) +
                        MessageUtf8(Msg::kScreenFormulas) + Spaces(7) + Spaces(10) + " ");
  EXPECT_EQ(Row(5), "1  " + Pad("Коэффициент теплопроводности", 36) + Spaces(36) + Spaces(5));
  EXPECT_EQ(Row(6), "2  " + Spaces(12) + "       3.142" + Pad("B2*2", 12) + Spaces(36 + 5));
  EXPECT_EQ(Attr(5, 4), Colour(6));
  EXPECT_EQ(Attr(5, 28), Colour(6)) << "spilled text";
  EXPECT_EQ(Attr(5, 40), Colour(10));
  EXPECT_EQ(Attr(6, 16), Colour(8));
  EXPECT_EQ(Attr(6, 28), Colour(9));

  // Found without ui:: through the type of its argument. It has to switch the mode and not just
  // the indicator, because the redraw after it must show the value of C2 in place of its formula.
  ShowFormDisplay(ui, false);
  // true limits the redraw to formula cells, which is enough here: B2 looks the same in both
  // modes.
  ui::RedrawSheet(ui, true);
  EXPECT_EQ(Row(6), "2  " + Spaces(12) + "       3.142" + Pad("+6.28e+00", 12) + Spaces(41));
}

TEST_F(UiTest, AllWidthsTwelveShowAToFAndNeverAColumnInPart) {
  ui::LayoutFromLeft(ui);
  EXPECT_EQ(ui.view.rightCol, 6);
  // F covers 64 to 75. G would need 76 to 87, so it is left out completely and not cut at the
  // screen edge.
  EXPECT_EQ(ColX(ui), (std::vector<int>{4, 16, 28, 40, 52, 64}));
  ui.view.leftCol = 7;
  ui::LayoutFromLeft(ui);
  EXPECT_EQ(ui.view.rightCol, 12);
  EXPECT_EQ(Row(4), "   " + std::string("     G      ") + "     H      " + "     I      " +
                        "     J      " + "     K      " + "     L      " + Spaces(5));
}

// One layout computation: the widths, one edge of the view as input, and both edges with the
// column starts as output. widths must have 12 entries, as the test reads that many.
struct LayoutCase {
  const char* name;
  std::vector<int> widths;  // A..L
  bool fromRight;
  int given;   // leftCol or rightCol
  int left, right;
  std::vector<int> colX;
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// Checks both directions with one table. LayoutFromLeft works out rightCol from leftCol,
// LayoutFromRight works out leftCol from rightCol. The given edge is compared too, so neither may
// move it in these cases.
TEST_P(LayoutTable, ColumnsOnViewAndTheirStarts) {
  const LayoutCase& c = GetParam();
  UiRig rig;
  // The vector counts from 0, sheet.width from 1.
  for (int i = 0; i < 12; ++i) rig.sheet.width[i + 1] = static_cast<std::uint8_t>(c.widths[i]);
  if (c.fromRight) {
    rig.ui.view.rightCol = static_cast<std::uint16_t>(c.given);
    ui::LayoutFromRight(rig.ui);
  } else {
    rig.ui.view.leftCol = static_cast<std::uint16_t>(c.given);
    ui::LayoutFromLeft(rig.ui);
  }
  EXPECT_EQ(rig.ui.view.leftCol, c.left);
  EXPECT_EQ(rig.ui.view.rightCol, c.right);
  EXPECT_EQ(ColX(rig.ui), c.colX);
}

const std::vector<int> k12(12, 12);
const std::vector<int> k3(12, 3);

// A column is on view if its start plus its width minus 1 is at most 80, the first start being 4.
// Five columns of 13 end at 68 and a sixth would end at 81, so it is dropped. In LeftExactFit A
// covers 4 to 79 and B, one wide, takes column 80. RightThreeWidths12 keeps C as the right edge
// although more columns would fit, and the narrow widths stop at column L with room to spare.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTable,
    ::testing::Values(
        LayoutCase{"RightTwelveWidths12", k12, true, 12, 7, 12, {4, 16, 28, 40, 52, 64}},
        LayoutCase{"RightTwelveWidths3", k3, true, 12, 1, 12,
                   {4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37}},
        LayoutCase{"LeftOneWidths3", k3, false, 1, 1, 12,
                   {4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37}},
        LayoutCase{"RightThreeWidths12", k12, true, 3, 1, 3, {4, 16, 28}},
        LayoutCase{"RightSixWidths12", k12, true, 6, 1, 6, {4, 16, 28, 40, 52, 64}},
        LayoutCase{"LeftWidth77Alone", {77, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, false, 1, 1, 1, {4}},
        LayoutCase{"RightWidth77Alone", {3, 3, 3, 3, 77, 3, 3, 3, 3, 3, 3, 3}, true, 5, 5, 5, {4}},
        // 4 + 76 = 80: the second column would start at 80 and end past it.
        LayoutCase{"LeftExactFit", {76, 1, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, false, 1, 1, 2,
                   {4, 80}},
        LayoutCase{"LeftWidths13", std::vector<int>(12, 13), false, 1, 1, 5, {4, 17, 30, 43, 56}},
        LayoutCase{"RightWidths13", std::vector<int>(12, 13), true, 12, 8, 12,
                   {4, 17, 30, 43, 56}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiTest, ClearRightOfColumnsBlanksTheUnusedStripInEntrySix) {
  // Starts at row 3, above the sheet rows, to show that the clearing leaves the message line
  // alone.
  for (int r = 3; r <= 24; ++r) screen.Write(r, 1, std::string(80, 'x'), 0x4F);
  for (int c = 1; c <= 12; ++c) sheet.width[c] = 13;
  ui::LayoutFromLeft(ui);  // A..E end at screen column 68
  ui::ClearRightOfColumns(ui);
  EXPECT_EQ(Text(5, 68, 13), "x" + Spaces(12));
  EXPECT_EQ(Text(24, 69, 12), Spaces(12));
  EXPECT_EQ(Attr(24, 69), Colour(6));
  EXPECT_EQ(Attr(3, 69), 0x4F) << "only rows 5 to 24";

  // The strip was blanked by the check before, so it is filled again; otherwise the next check
  // would pass without any clearing.
  for (int r = 5; r <= 24; ++r) screen.Write(r, 1, std::string(80, 'x'), 0x4F);
  sheet.width[1] = 76;  // A ends at 79; B does not fit
  ui::LayoutFromLeft(ui);
  ui::ClearRightOfColumns(ui);
  EXPECT_EQ(Text(7, 79, 2), "x ") << "the one free column 80 is cleared too";
  EXPECT_EQ(Attr(24, 80), Colour(6));

  for (int r = 5; r <= 24; ++r) screen.Write(r, 1, std::string(80, 'x'), 0x4F);
  // A ends at 79, so a width of 1 puts B in column 80 alone and leaves a strip of no columns. The
  // clearing must then do nothing.
  sheet.width[2] = 1;  // B now fills column 80 exactly
  ui::LayoutFromLeft(ui);
  ui::ClearRightOfColumns(ui);
  EXPECT_EQ(Text(7, 80, 1), "x") << "nothing right of B to clear";
}

TEST_F(UiTest, RowsFromTopNeverRunsPastTheLastRow) {
  // Twenty rows fit on the screen, so the bottom is the top plus 19. From 20 that would be row 39,
  // past the end, and the top is pulled back to kLastTopRow. From 3 nothing needs correcting and
  // the bottom is 22.
  ui.view.topRow = 20;
  ui::RowsFromTop(ui);
  EXPECT_EQ(ui.view.topRow, kLastTopRow);
  EXPECT_EQ(ui.view.bottomRow, kLastRow);
  EXPECT_EQ(Text(5, 1, 3), Pad(std::to_string(kLastTopRow), 3));
  EXPECT_EQ(Text(24, 1, 3), Pad(std::to_string(kLastRow), 3));
  EXPECT_EQ(Attr(24, 1), Colour(11));

  ui.view.topRow = 3;
  ui::RowsFromTop(ui);
  EXPECT_EQ(ui.view.bottomRow, 22);
}

TEST_F(UiTest, RowsFromBottomNeverRunsAboveTheFirstRow) {
  // Twenty rows ending at 10 would start at -9, so the window is moved down to rows 1 to 20 and
  // bottomRow itself is changed.
  ui.view.bottomRow = 10;
  ui::RowsFromBottom(ui);
  EXPECT_EQ(ui.view.topRow, 1);
  EXPECT_EQ(ui.view.bottomRow, 20);
  ui.view.bottomRow = kLastRow;
  ui::RowsFromBottom(ui);
  EXPECT_EQ(ui.view.topRow, kLastTopRow);
  EXPECT_EQ(Text(5, 1, 3), Pad(std::to_string(kLastTopRow), 3));
}

TEST_F(UiTest, CellCursorUsesEntry13OnAnErrorCellAnd12Elsewhere) {
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 2, 3, "1/0", 0));
  // The formula cell is created with a ready value, so the test sets the error mark itself.
  sheet::CellAt(sheet, 2, 3)->SetErrorMark(true);
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 3, 3, 1));
  ui::DrawScreen(ui);
  ui::DrawCell(ui, 2, 3, true, false);
  ui::DrawCell(ui, 3, 3, true, false);
  ui::DrawCell(ui, 4, 3, true, false);
  // Sheet row 3 is screen row 7. B, C and D start at 16, 28 and 40, so the three cells drawn above
  // lie side by side and each boundary can be checked.
  EXPECT_EQ(Text(7, 16, 12), "ОШИБКА      ");
  EXPECT_EQ(Attr(7, 16), Colour(13));
  EXPECT_EQ(Attr(7, 27), Colour(13));
  EXPECT_EQ(Attr(7, 28), Colour(12));
  EXPECT_EQ(Attr(7, 40), Colour(12)) << "empty cell";
  // Drawn again without the cursor, the error cell goes back to its own entry 7.
  ui::DrawCell(ui, 2, 3, false, false);
  EXPECT_EQ(Attr(7, 16), Colour(7));
}

TEST_F(UiTest, ShowCellCursorMarksHeaderAndRowNumber) {
  ui::DrawScreen(ui);
  ui.view.curCol = 3;
  ui.view.curRow = 2;
  ui::ShowCellCursor(ui);
  EXPECT_EQ(Attr(6, 28), Colour(12));
  // Column C covers 28 to 39. Looking one column to either side proves that the neighbouring
  // headers keep entry 11.
  EXPECT_EQ(Attr(4, 27), Colour(11));
  EXPECT_EQ(Attr(4, 28), Colour(12));
  EXPECT_EQ(Attr(4, 39), Colour(12));
  EXPECT_EQ(Attr(4, 40), Colour(11));
  EXPECT_EQ(Attr(6, 1), Colour(12));
  EXPECT_EQ(Attr(6, 3), Colour(12));
  EXPECT_EQ(Attr(6, 4), Colour(10)) << "the row number is 3 characters";
  EXPECT_EQ(Text(4, 28, 12), "     C      ") << "only the attribute changes";

  ui::MarkHeaders(ui, 3, 2, false);
  EXPECT_EQ(Attr(4, 28), Colour(11));
  EXPECT_EQ(Attr(6, 1), Colour(11));
}

TEST_F(UiTest, DrawCellPlacesByTheViewAndSkipsWhatIsOffView) {
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 8, 22, 2));
  ui.view.leftCol = 7;
  ui.view.topRow = 20;
  ui::LayoutFromLeft(ui);
  ui::RowsFromTop(ui);
  // A copy of the whole screen, so a stray write in any place is caught and not just one at the
  // expected cell.
  const platform::TextScreen before = screen;
  // Each of the two calls is off view in one direction only: A22 by its column, H2 by its row.
  // Both tests are needed before a cell is placed.
  ui::DrawCell(ui, 1, 22, false, false);
  ui::DrawCell(ui, 8, 2, false, false);
  EXPECT_TRUE(screen == before);
  ui::DrawCell(ui, 8, 22, false, false);
  // With G leftmost, H is the second column and starts at 4 + 12 = 16.
  EXPECT_EQ(Text(22 - kLastTopRow + 5, 16, 12), "       2.000");  // sheet row 22 below the top one
}

TEST_F(UiTest, FormulasOnlyDrawsFormulaCellsAlone) {
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, 1));
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 2, 1, "A1", 1));
  ui::LayoutFromLeft(ui);
  ui::RowsFromTop(ui);
  // Only B1 appears, so the number in A1 is still missing from the screen. It has to come first:
  // once the unrestricted redraw of column A has drawn the number, this could no longer be seen.
  ui::RedrawRow(ui, 1, true);
  EXPECT_EQ(Text(5, 4, 24), Spaces(12) + "       1.000");
  ui::RedrawColumn(ui, 1, false);
  EXPECT_EQ(Text(5, 4, 12), "       1.000");
}

TEST_F(UiTest, ScrollAreaMovesRowsAndClearsWhatCameFree) {
  // Each row gets its own letter, A in row 5 to T in row 24, so the text tells where a row came
  // from.
  for (int r = 5; r <= 24; ++r) screen.Write(r, 1, std::string(80, static_cast<char>('A' + r - 5)), 0x1E);
  // The arguments are the direction, the amount and then the rectangle as left, top, right,
  // bottom. By the results 2 moves the contents up, 3 down and 1 to the right. Columns 1 to 3 lie
  // outside the rectangle and keep their letters throughout.
  ui::ScrollArea(ui, 2, 1, 4, 5, 80, 24, 0x0F);
  EXPECT_EQ(Row(5), "AAA" + std::string(77, 'B'));
  EXPECT_EQ(Row(23), "SSS" + std::string(77, 'T'));
  EXPECT_EQ(Row(24), "TTT" + Spaces(77));
  EXPECT_EQ(Attr(24, 4), 0x0F);
  // Each call works on what the one before left. Row 5 held B after the move up, so two rows down
  // B is in row 7 and C in row 8, which is the row the next call shifts right.
  ui::ScrollArea(ui, 3, 2, 4, 5, 80, 24, 0x0F);
  EXPECT_EQ(Row(5), "AAA" + Spaces(77));
  EXPECT_EQ(Row(7), "CCC" + std::string(77, 'B'));
  ui::ScrollArea(ui, 1, 12, 4, 5, 80, 24, 0x0F);
  EXPECT_EQ(Row(8), "DDD" + Spaces(12) + std::string(65, 'C'));
  ui::ScrollArea(ui, 0, 0, 4, 5, 80, 24, 0x0F);
  EXPECT_EQ(Row(8), "DDD" + Spaces(77)) << "amount 0 clears the rectangle";
}

TEST_F(UiTest, RemovingACellRedrawsTheSpillThatComesBack) {
  // 30 characters take A1 and B1 in full and 6 columns of C1.
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 1, 1, std::string(30, 't')));
  ui::FillUpkeep(ui, 1, 1, false);
  ui::DrawScreen(ui);
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 2, 1, 5));
  // A number in B1 blocks the spill. The text is cut to its own 12 columns, and C1, no longer
  // reached, must be redrawn as an empty cell.
  ui::FillUpkeep(ui, 2, 1, true);
  ui::DrawCell(ui, 2, 1, false, false);
  EXPECT_EQ(Text(5, 4, 36), std::string(12, 't') + "       5.000" + Spaces(12));
  EXPECT_EQ(Attr(5, 28), Colour(10));

  // With B1 empty again the text can run on, so its neighbours B1 and C1 have to be redrawn along
  // with it.
  ui::RemoveCell(ui, 2, 1, true);
  EXPECT_EQ(Text(5, 4, 36), std::string(30, 't') + Spaces(6));
  EXPECT_EQ(Attr(5, 16), Colour(6));
  EXPECT_TRUE(sheet.modified);
}

TEST_F(UiTest, RemoveWithoutRedrawLeavesTheScreenAlone) {
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 1, 1, std::string(30, 't')));
  ui::FillUpkeep(ui, 1, 1, false);
  ui::DrawScreen(ui);
  const platform::TextScreen before = screen;
  ui::RemoveCell(ui, 1, 1, false);
  EXPECT_TRUE(screen == before);
  // The bookkeeping is still done without a redraw: B1 must lose its spill bit, or it would count
  // as covered by a text that is gone.
  EXPECT_EQ(sheet.format[2][1] & sheet::kSpillBit, 0);
}

TEST_F(UiTest, SpillRedrawSkipsCellsOffView) {
  ui.view.leftCol = 7;
  ui::LayoutFromLeft(ui);
  ui::RowsFromTop(ui);
  // F1 is just left of the view. Its first 12 characters are hidden, so G1 and H1 show the
  // remaining 18.
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 6, 1, std::string(30, 't')));
  const platform::TextScreen before = screen;
  ui::FillUpkeep(ui, 6, 1, true);  // marks G1 and H1, on view
  EXPECT_EQ(Text(5, 4, 24), std::string(18, 't') + Spaces(6));
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 1, 2, std::string(30, 'u')));
  const platform::TextScreen middle = screen;
  ui::FillUpkeep(ui, 1, 2, true);  // B2 and C2 are off view
  EXPECT_TRUE(screen == middle);
  // Guards the check before it: the first spill did reach the screen, so the unchanged screen
  // after the second is not due to redrawing being off.
  EXPECT_FALSE(screen == before);
}

}  // namespace
