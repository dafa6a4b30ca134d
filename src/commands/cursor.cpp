/*
 * Moves the cell cursor and, when it would leave the view, the window of rows and columns on
 * screen. MoveCursor hands each key to one handler, and the handlers change the shared ui.view.
 * They set the cursor and one edge of the window first, then let the layout calls work out the
 * opposite edge, so the order of those calls decides which edge holds. Single steps scroll the
 * screen and draw just what came in, while paging, Home, End and Goto redraw the whole sheet.
 */
#include "commands/cursor.h"

#include <string>

#include "commands/address_input.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "sheet/sheet.h"
#include "ui/prompts.h"
#include "ui/screen_layout.h"
#include "ui/sheet_view.h"

namespace commands {

using platform::Message;
using platform::Msg;
namespace {

namespace key = platform::key;

// The sheet area that moves when the view scrolls, and the attribute the
// uncovered part is cleared in before it is redrawn.
constexpr int kAreaLeft = ui::layout::kFirstCellCol;
constexpr int kAreaTop = ui::layout::kFirstSheetRow;
constexpr int kAreaRight = ui::layout::kScreenCols;
constexpr int kAreaBottom = ui::layout::kLastSheetRow;
constexpr std::uint8_t kScrollAttr = 0x0F;

// Directions name the way the contents move, opposite to the cursor: MoveUp scrolls down,
// MoveRight scrolls left.
constexpr int kScrollLeft = 0;
constexpr int kScrollRight = 1;
constexpr int kScrollUp = 2;
constexpr int kScrollDown = 3;

// Rows and columns count from 1, so the counts are also the last valid indices.
constexpr std::uint16_t kLastRow = sheet::kRows;
constexpr std::uint16_t kLastCol = sheet::kCols;

// Typed addresses at Goto: two letters and the digits of the last row.
constexpr int kAddressMaximum = 4;

void Scroll(ui::Ui& ui, int direction, int amount) {
  ui::ScrollArea(ui, direction, amount, kAreaLeft, kAreaTop, kAreaRight, kAreaBottom, kScrollAttr);
}

// Takes the cursor look off the current cell, so it must run before curCol or curRow changes.
void DrawPlain(ui::Ui& ui) { ui::DrawCell(ui, ui.view.curCol, ui.view.curRow, false, false); }

void MoveUp(ui::Ui& ui) {
  ui::View& v = ui.view;
  DrawPlain(ui);
  if (v.curRow > v.topRow) {
    --v.curRow;
    return;
  }
  if (v.topRow <= 1) return;
  Scroll(ui, kScrollDown, 1);
  ui.screen.SetAttr(kAreaTop, 1, platform::TextScreen::kCols, ui.Colour(6));
  --v.topRow;
  ui::RedrawRow(ui, v.topRow, false);
  --v.curRow;
  ui::RowsFromTop(ui);
}

void MoveDown(ui::Ui& ui) {
  ui::View& v = ui.view;
  DrawPlain(ui);
  if (v.curRow < v.bottomRow) {
    ++v.curRow;
    return;
  }
  if (v.bottomRow >= kLastRow) return;
  Scroll(ui, kScrollUp, 1);
  ui.screen.SetAttr(kAreaBottom, 1, platform::TextScreen::kCols, ui.Colour(6));
  ++v.topRow;
  ++v.curRow;
  // Brings bottomRow up to date first; the redraw below would otherwise repeat the old bottom row.
  ui::RowsFromTop(ui);
  ui::RedrawRow(ui, v.bottomRow, false);
}

// Only the columns that came into view are drawn; what stays on view is
// moved across by the width of what came in.
void MoveLeft(ui::Ui& ui) {
  ui::View& v = ui.view;
  const std::uint16_t oldLeft = v.leftCol;
  DrawPlain(ui);
  if (v.curCol > v.leftCol) {
    --v.curCol;
    return;
  }
  if (v.leftCol <= 1) return;
  --v.curCol;
  --v.leftCol;
  // The new left edge fixes the right one; the second call may then take in more columns on the
  // left, so the loop below draws up to oldLeft, not just one column.
  ui::LayoutFromLeft(ui);
  ui::LayoutFromRight(ui);
  // In the new layout oldLeft stands as far from the area's edge as the incoming columns are wide:
  // one column of 10 gives a scroll of 10. If oldLeft is off view, nothing is worth moving.
  if (oldLeft <= v.rightCol) Scroll(ui, kScrollRight, ui::ScreenCol(ui, oldLeft) - kAreaLeft);
  ui::ClearRightOfColumns(ui);
  for (std::uint16_t c = v.leftCol; c < oldLeft; ++c) ui::RedrawColumn(ui, c, false);
}

void MoveRight(ui::Ui& ui) {
  ui::View& v = ui.view;
  const std::uint16_t oldLeft = v.leftCol;
  const std::uint16_t oldRight = v.rightCol;
  // The scroll distance is measured in the old layout, whose positions count from 1: if the left
  // column goes from 3 to 5, entry 3 tells where column 5 stood.
  const auto oldColX = v.colX;
  DrawPlain(ui);
  if (v.curCol < v.rightCol) {
    ++v.curCol;
    return;
  }
  if (v.rightCol >= kLastCol) return;
  ++v.curCol;
  ++v.rightCol;
  ui::LayoutFromRight(ui);
  ui::LayoutFromLeft(ui);
  // A width changed since the last layout could put the new left column
  // before the old one; then nothing on screen can be reused.
  if (oldRight >= v.leftCol && v.leftCol >= oldLeft)
    Scroll(ui, kScrollLeft, oldColX[v.leftCol - oldLeft + 1] - kAreaLeft);
  ui::ClearRightOfColumns(ui);
  for (std::uint16_t c = oldRight + 1; c <= v.rightCol; ++c) ui::RedrawColumn(ui, c, false);
}

void PageUp(ui::Ui& ui) {
  ui::View& v = ui.view;
  if (v.curRow <= v.visibleRows) {
    v.curRow = 1;
    v.topRow = 1;
  } else if (v.topRow <= v.visibleRows) {
    // Less than a page remains above, so the window stops at row 1 and the cursor keeps its screen
    // row: with 20 rows on view, top 15 and cursor 25 become 1 and 11.
    v.curRow = v.curRow - v.topRow + 1;
    v.topRow = 1;
  } else {
    v.curRow -= v.visibleRows;
    v.topRow -= v.visibleRows;
  }
  ui::RowsFromTop(ui);
  ui::RedrawSheet(ui, false);
}

void PageDown(ui::Ui& ui) {
  ui::View& v = ui.view;
  // The highest top row that still fills the view: 100 rows with 20 on view would give 81. Top 70
  // and cursor 75 then page to 90 and 95 and are pulled back by 9 to 81 and 86; from top 81 the
  // cursor goes to row 100.
  const std::uint16_t lastTop = kLastRow + 1 - v.visibleRows;
  v.topRow += v.visibleRows;
  v.curRow += v.visibleRows;
  if (v.topRow > kLastRow && v.curRow > kLastRow) {
    v.curRow = kLastRow;
    v.topRow = lastTop;
  } else if (v.topRow > lastTop) {
    // The cursor keeps its screen row.
    const std::uint16_t excess = v.topRow - lastTop;
    v.topRow -= excess;
    v.curRow -= excess;
  }
  ui::RowsFromTop(ui);
  ui::RedrawSheet(ui, false);
}

void WordLeft(ui::Ui& ui) {
  ui::View& v = ui.view;
  DrawPlain(ui);
  if (v.leftCol == 1) {
    v.curCol = 1;
    return;
  }
  // The column just left of the view becomes its right edge. Laying out from the left afterwards
  // fills room that remains when column 1 is reached early.
  v.curCol = v.leftCol - 1;
  v.rightCol = v.curCol;
  ui::LayoutFromRight(ui);
  ui::LayoutFromLeft(ui);
  ui::RedrawSheet(ui, false);
}

void WordRight(ui::Ui& ui) {
  ui::View& v = ui.view;
  DrawPlain(ui);
  if (v.rightCol == kLastCol) {
    v.curCol = kLastCol;
    return;
  }
  v.curCol = v.rightCol + 1;
  v.leftCol = v.curCol;
  // Here the left edge leads; the second call uses room left over beside the last column.
  ui::LayoutFromLeft(ui);
  ui::LayoutFromRight(ui);
  ui::RedrawSheet(ui, false);
}

void Home(ui::Ui& ui) {
  ui::View& v = ui.view;
  v.curCol = v.curRow = v.leftCol = v.topRow = 1;
  ui::LayoutFromLeft(ui);
  ui::RowsFromTop(ui);
  ui::RedrawSheet(ui, false);
}

void End(ui::Ui& ui) {
  ui::View& v = ui.view;
  v.curCol = v.rightCol = ui.sheet.usedCols;
  // The used extent anchors the bottom right corner, so rows are counted from the bottom and
  // columns from the right.
  v.curRow = v.bottomRow = ui.sheet.usedRows;
  ui::RowsFromBottom(ui);
  ui::LayoutFromRight(ui);
  ui::LayoutFromLeft(ui);
  ui::RedrawSheet(ui, false);
}

}  // namespace

bool MoveCursor(ui::Ui& ui, int keyCode) {
  ui::MarkHeaders(ui, ui.view.curCol, ui.view.curRow, false);
  bool taken = true;
  switch (keyCode) {
    // Counts as taken even when Goto is left with Esc, since GotoCell reports nothing back.
    case key::kF5: GotoCell(ui); break;
    case key::kUp: MoveUp(ui); break;
    case key::kDown: MoveDown(ui); break;
    case key::kLeft: MoveLeft(ui); break;
    case key::kRight: MoveRight(ui); break;
    case key::kPgUp: PageUp(ui); break;
    case key::kPgDn: PageDown(ui); break;
    case key::kCtrlLeft: WordLeft(ui); break;
    case key::kCtrlRight: WordRight(ui); break;
    case key::kHome: Home(ui); break;
    case key::kEnd: End(ui); break;
    default: taken = false; break;
  }
  ui::MarkHeaders(ui, ui.view.curCol, ui.view.curRow, true);
  return taken;
}

void GotoCell(ui::Ui& ui) {
  ui::ShowPrompt(ui, Message(Msg::kGotoCell));
  ui::View& v = ui.view;
  // The cursor fields are passed directly, which works because they are written only once an
  // address has parsed.
  if (!AskCellAddress(ui, v.curCol, v.curRow)) return;
  v.leftCol = v.curCol;
  v.topRow = v.curRow;
  ui::RowsFromTop(ui);
  ui::LayoutFromLeft(ui);
  ui::LayoutFromRight(ui);
  ui::RedrawSheet(ui, false);
}

bool AskCellAddress(ui::Ui& ui, std::uint16_t& col, std::uint16_t& row) {
  std::string line;
  for (;;) {
    if (!ui::EditLine(ui, line, "", kAddressMaximum)) return false;
    if (const auto pos = ParseTypedAddress(line)) {
      col = pos->col;
      row = pos->row;
      return true;
    }
    ui::ShowError(ui, Message(Msg::kNotACell));
  }
}

}  // namespace commands
