// The sheet window: view arithmetic, headers, cells and the cell cursor,
// scrolling, and the spill upkeep with redrawing of what is on view.
#include <algorithm>

#include "sheet/address.h"
#include "sheet/format.h"
#include "sheet/spill.h"
#include "sheet/text_utils.h"
#include "ui/screen_layout.h"
#include "ui/sheet_view.h"

namespace ui {
namespace {

using layout::kFirstCellCol;
using layout::kFirstSheetRow;
using layout::kHeaderRow;
using layout::kLastSheetRow;
using layout::kRowNumberWidth;
using layout::kScreenCols;

// Builds the callback the sheet's spill routines get for redrawing cells. Without redraw it is
// empty; otherwise it skips cells off view and draws the rest unhighlighted, so a redraw of the
// current cell takes its highlight away until ShowCellCursor runs again. It holds ui by reference
// and must not outlive it.
sheet::RedrawCell Redrawer(Ui& ui, bool redraw) {
  if (!redraw) return {};
  return [&ui](std::uint16_t col, std::uint16_t row) {
    if (OnView(ui, col, row)) DrawCell(ui, col, row, false, false);
  };
}

}  // namespace

// Unchecked arithmetic, meant for rows on view: with topRow 10, sheet row 12 lands on screen row
// 12 - 10 + 5 = 7.
int ScreenRow(const Ui& ui, std::uint16_t row) { return row - ui.view.topRow + kFirstSheetRow; }
// Reads colX, so it is right only after LayoutFromLeft or LayoutFromRight has run for the current
// view and column widths.
int ScreenCol(const Ui& ui, std::uint16_t col) { return ui.view.colX[col - ui.view.leftCol + 1]; }

void DrawColumnHeaders(Ui& ui) {
  const std::uint8_t attr = ui.Colour(11);
  ui.screen.Clear(1, kHeaderRow, kScreenCols, kHeaderRow, attr);
  for (std::uint16_t c = ui.view.leftCol; c <= ui.view.rightCol; ++c)
    ui.screen.Write(kHeaderRow, ScreenCol(ui, c), sheet::ColumnHeader(c, ui.sheet.width[c]), attr);
}

void DrawRowNumbers(Ui& ui) {
  const std::uint8_t attr = ui.Colour(11);
  for (int r = kFirstSheetRow; r <= kLastSheetRow; ++r)
    ui.screen.Write(
        r, 1, sheet::PadRight(std::to_string(ui.view.topRow + r - kFirstSheetRow), kRowNumberWidth),
        attr);
}

// Keeps leftCol and derives rightCol by placing columns rightwards from column 4. With leftCol 1
// and widths of 10 the starts are 4, 14, ... 74; the eighth column would end at 83, so k drops
// back to 8 and rightCol becomes 1 + 8 - 2 = 7.
void LayoutFromLeft(Ui& ui) {
  View& v = ui.view;
  v.leftCol = std::clamp<std::uint16_t>(v.leftCol, 1, sheet::kCols);
  int x = kFirstCellCol;
  int k = 1;
  do {
    v.colX[k] = static_cast<std::uint8_t>(x);
    // x is now the first column past the one just placed, so 81 still means a whole fit: that
    // column ends on 80.
    x += ui.sheet.width[v.leftCol + k - 1];
    ++k;
  } while (v.leftCol + k - 1 <= sheet::kCols && x <= kScreenCols + 1);
  // A column is on view only when it fits whole.
  if (x > kScreenCols + 1) --k;
  // The leftmost column is always shown, even should it be wider than the screen.
  v.rightCol = static_cast<std::uint16_t>(std::max(v.leftCol + k - 2, int{v.leftCol}));
  DrawColumnHeaders(ui);
}

// The mirror of LayoutFromLeft: keeps rightCol and walks leftwards from column 81 to find leftCol.
// With rightCol 10 and widths of 10 the starts are 71, 61, ... 11 for column 4; column 3 would
// start at 1, over the row numbers, so leftCol is 4. Everything then shifts left by 7 to start at
// column 4.
void LayoutFromRight(Ui& ui) {
  View& v = ui.view;
  v.rightCol = std::clamp<std::uint16_t>(v.rightCol, 1, sheet::kCols);
  std::array<int, sheet::kCols + 2> start{};  // by column
  int x = kScreenCols + 1;
  int i = 0;
  while (v.rightCol - i > 0 && x > kFirstCellCol - 1) {
    x -= ui.sheet.width[v.rightCol - i];
    if (x > kFirstCellCol - 1) start[v.rightCol - i] = x;
    ++i;
  }
  // The formula below expects i to count one column that did not fit. When the loop ran out of
  // columns instead, this adds it: rightCol 3 with widths of 10 gives i = 4 and leftCol 3 - 4 + 2
  // = 1.
  if (x > kFirstCellCol - 1) ++i;
  // The minimum matters when rightCol alone is too wide: i is 1 and the sum would pass rightCol.
  // Its start was never recorded and stays 0, so shift is -4 and the column still begins at 4.
  v.leftCol = static_cast<std::uint16_t>(std::min(v.rightCol - i + 2, int{v.rightCol}));
  // The free space, if any, goes to the right of the last column.
  const int shift = start[v.leftCol] - kFirstCellCol;
  for (std::uint16_t c = v.leftCol; c <= v.rightCol; ++c)
    v.colX[c - v.leftCol + 1] = static_cast<std::uint8_t>(start[c] - shift);
  DrawColumnHeaders(ui);
}

// Keeps topRow where it can and derives bottomRow. With 24 sheet rows and 20 visible, a topRow of
// 9 is pulled back to 5 so that the view ends on row 24.
void RowsFromTop(Ui& ui) {
  View& v = ui.view;
  if (v.topRow < 1) v.topRow = 1;
  if (v.visibleRows + v.topRow > sheet::kRows + 1) v.topRow = sheet::kRows + 1 - v.visibleRows;
  v.bottomRow = v.topRow + v.visibleRows - 1;
  DrawRowNumbers(ui);
}

void RowsFromBottom(Ui& ui) {
  View& v = ui.view;
  // Must come before the subtraction below: topRow is unsigned, and a bottomRow under visibleRows
  // would wrap round instead of giving row 1.
  if (v.bottomRow < v.visibleRows) v.bottomRow = v.visibleRows;
  if (v.bottomRow > sheet::kRows) v.bottomRow = sheet::kRows;
  v.topRow = v.bottomRow - v.visibleRows + 1;
  DrawRowNumbers(ui);
}

// DrawCell indexes the cell array on the strength of this test, hence the check against the
// sheet's own bounds as well as the view's.
bool OnView(const Ui& ui, std::uint16_t col, std::uint16_t row) {
  const View& v = ui.view;
  return col >= v.leftCol && col <= v.rightCol && row >= v.topRow && row <= v.bottomRow &&
         sheet::InSheet(col, row);
}

// Draws nothing for a cell off view, so callers need not test first. With formulasOnly, empty
// cells and cells without a formula keep what the screen already shows.
void DrawCell(Ui& ui, std::uint16_t col, std::uint16_t row, bool highlight, bool formulasOnly) {
  if (!OnView(ui, col, row)) return;
  const sheet::CellRecord* rec = ui.sheet.cells[col][row];
  if (formulasOnly && (rec == nullptr || !rec->IsFormula())) return;
  const sheet::DisplayText shown = sheet::CellDisplayText(ui.sheet, col, row, true);
  int entry = shown.colour;
  if (highlight) entry = shown.colour == sheet::kColourError ? 13 : 12;
  ui.screen.Write(ScreenRow(ui, row), ScreenCol(ui, col), shown.text, ui.Colour(entry));
}

// Recolours the headers without rewriting their text. Column and row are tested separately, so a
// cell with only one of them on view still gets that one marked; entry 11 is what the headers are
// drawn in, so turning the mark off restores them.
void MarkHeaders(Ui& ui, std::uint16_t col, std::uint16_t row, bool on) {
  const std::uint8_t attr = ui.Colour(on ? 12 : 11);
  if (col >= ui.view.leftCol && col <= ui.view.rightCol)
    ui.screen.SetAttr(kHeaderRow, ScreenCol(ui, col), ui.sheet.width[col], attr);
  if (row >= ui.view.topRow && row <= ui.view.bottomRow)
    ui.screen.SetAttr(ScreenRow(ui, row), 1, kRowNumberWidth, attr);
}

void RedrawColumn(Ui& ui, std::uint16_t col, bool formulasOnly) {
  for (std::uint16_t r = ui.view.topRow; r <= ui.view.bottomRow; ++r)
    DrawCell(ui, col, r, false, formulasOnly);
}

void RedrawRow(Ui& ui, std::uint16_t row, bool formulasOnly) {
  for (std::uint16_t c = ui.view.leftCol; c <= ui.view.rightCol; ++c)
    DrawCell(ui, c, row, false, formulasOnly);
}

void RedrawSheet(Ui& ui, bool formulasOnly) {
  for (std::uint16_t r = ui.view.topRow; r <= ui.view.bottomRow; ++r)
    RedrawRow(ui, r, formulasOnly);
  ClearRightOfColumns(ui);
}

void ClearRightOfColumns(Ui& ui) {
  // The first screen column after the last sheet column: one that starts at 64 and is 10 wide
  // gives 74, and columns 74-80 are cleared.
  const int x = ScreenCol(ui, ui.view.rightCol) + ui.sheet.width[ui.view.rightCol];
  // Column 80 too: a narrower layout may leave a character of the last one there.
  if (x <= kScreenCols)
    ui.screen.Clear(x, kFirstSheetRow, kScreenCols, kLastSheetRow, ui.Colour(6));
}

// Moves characters on the screen only. The view's bounds, the headers and the row numbers are left
// to the caller.
void ScrollArea(Ui& ui, int direction, int amount, int left, int top, int right, int bottom,
                std::uint8_t attr) {
  ui.screen.Scroll(direction, amount, left, top, right, bottom, attr);
}

// Takes nothing off the cell the cursor stood on before: that cell needs a DrawCell without
// highlight, and its headers a MarkHeaders with on false.
void ShowCellCursor(Ui& ui) {
  DrawCell(ui, ui.view.curCol, ui.view.curRow, true, false);
  MarkHeaders(ui, ui.view.curCol, ui.view.curRow, true);
}

void RemoveCell(Ui& ui, std::uint16_t col, std::uint16_t row, bool redraw) {
  sheet::RemoveCell(ui.sheet, col, row, Redrawer(ui, redraw));
}

void FillUpkeep(Ui& ui, std::uint16_t col, std::uint16_t row, bool redraw) {
  sheet::FillUpkeep(ui.sheet, col, row, Redrawer(ui, redraw));
}

std::uint16_t SpillText(Ui& ui, std::uint16_t col, std::uint16_t row, bool redraw) {
  return sheet::SpillText(ui.sheet, col, row, Redrawer(ui, redraw));
}

void ClearSpill(Ui& ui, std::uint16_t fromCol, std::uint16_t row, bool redraw) {
  sheet::ClearSpill(ui.sheet, fromCol, row, Redrawer(ui, redraw));
}

void RespillLeft(Ui& ui, std::uint16_t col, std::uint16_t row, bool redraw) {
  sheet::RespillLeft(ui.sheet, col, row, Redrawer(ui, redraw));
}

}  // namespace ui
