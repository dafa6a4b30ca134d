#include "commands/delete_insert.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/messages.h"
#include "sheet/sheet.h"
#include "sheet/spill.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace commands {

using platform::Message;
using platform::Msg;
namespace {

using sheet::kCols;
using sheet::kRows;

// Column `to` takes column `from` whole: cells, formats and width. The
// cells are handed over, not copied; `from` is left to the caller.
void MoveColumn(sheet::Sheet& s, std::uint16_t from, std::uint16_t to) {
  s.cells[to] = s.cells[from];
  s.format[to] = s.format[from];
  s.width[to] = s.width[from];
}

void EmptyColumn(sheet::Sheet& s, std::uint16_t col) {
  s.cells[col].fill(nullptr);
  s.format[col].fill(sheet::kDefaultFormat);
  s.width[col] = sheet::kDefaultWidth;
}

// Row `to` takes row `from` in every column: cells and formats.
void MoveRow(sheet::Sheet& s, std::uint16_t from, std::uint16_t to) {
  for (std::uint16_t c = 1; c <= kCols; ++c) {
    s.cells[c][to] = s.cells[c][from];
    s.format[c][to] = s.format[c][from];
  }
}

void EmptyRow(sheet::Sheet& s, std::uint16_t row) {
  for (std::uint16_t c = 1; c <= kCols; ++c) {
    s.cells[c][row] = nullptr;
    s.format[c][row] = sheet::kDefaultFormat;
  }
}

// After columns moved, the texts of each row run on afresh: a mark carried
// along with its column may now lie beyond where its text reaches.
void RespillRows(sheet::Sheet& s) {
  for (std::uint16_t r = 1; r <= kRows; ++r) {
    for (std::uint16_t c = 1; c <= kCols; ++c)
      s.format[c][r] &= static_cast<std::uint8_t>(~sheet::kSpillBit);
    for (std::uint16_t c = 1; c <= kCols; ++c) sheet::SpillText(s, c, r, {});
  }
}

// Every formula of the used extent, rewritten; one message for the cells
// that found no room.
void ShiftAll(ui::Ui& ui, SheetChange change, std::uint16_t index) {
  bool lost = false;
  for (std::uint16_t c = 1; c <= ui.sheet.usedCols; ++c)
    for (std::uint16_t r = 1; r <= ui.sheet.usedRows; ++r)
      if (ShiftReferences(ui, c, r, change, index) == ShiftResult::kNoMemory) lost = true;
  if (!lost) return;
  ui::ShowCellInfo(ui);  // the cursor cell as moved, while the message waits
  ui::ShowError(ui, Message(Msg::kNoRoomForCell));
}

// The cursor column stays on view after the widths changed under it.
void KeepCursorColumnOnView(ui::Ui& ui) {
  ui::LayoutFromLeft(ui);
  if (ui.view.rightCol < ui.view.curCol) {
    ui.view.rightCol = ui.view.curCol;
    ui::LayoutFromRight(ui);
    ui::LayoutFromLeft(ui);  // the columns that fit right of it too
  }
  ui::ClearRightOfColumns(ui);
}

void RedrawFromColumn(ui::Ui& ui, std::uint16_t col, std::uint16_t oldLeft) {
  if (ui.view.leftCol != oldLeft) {
    ui::RedrawSheet(ui, false);  // the view moved: every column stands elsewhere
    return;
  }
  for (std::uint16_t c = std::max(col, ui.view.leftCol); c <= ui.view.rightCol; ++c)
    ui::RedrawColumn(ui, c, false);
  ui::ClearRightOfColumns(ui);
}

void RedrawFromRow(ui::Ui& ui, std::uint16_t row) {
  for (std::uint16_t r = std::max(row, ui.view.topRow); r <= ui.view.bottomRow; ++r)
    ui::RedrawRow(ui, r, false);
}

}  // namespace

ShiftResult ShiftReferences(ui::Ui& ui, std::uint16_t col, std::uint16_t row, SheetChange change,
                            std::uint16_t index) {
  sheet::Sheet& s = ui.sheet;
  sheet::CellRecord* rec = sheet::CellAt(s, col, row);
  if (rec == nullptr || !rec->IsFormula()) return ShiftResult::kDone;
  const std::string old(rec->Text());
  const ShiftedText shifted = ShiftText(old, change, index);
  if (!shifted.tooLong && shifted.text == old) return ShiftResult::kDone;
  if (!shifted.tooLong && shifted.text.size() == old.size()) {
    std::memcpy(rec->Bytes() + sheet::CellRecord::kFormulaTextOffset + 1, shifted.text.data(),
                shifted.text.size());
    return ShiftResult::kDone;
  }
  const platform::Real value = rec->Value();
  const bool mark = rec->ErrorMark();
  sheet::FreeCell(s, col, row);
  // Cut to fit, a text too long would be a different formula; it is kept
  // whole as a text instead.
  const bool made = shifted.tooLong ? sheet::CreateTextCell(s, col, row, shifted.text)
                                    : sheet::CreateFormulaCell(s, col, row, shifted.text, value);
  if (!made) {
    sheet::CreateFormulaCell(s, col, row, old, value);  // the room it just gave back
    sheet::CellAt(s, col, row)->SetErrorMark(mark);
    return ShiftResult::kNoMemory;
  }
  if (shifted.tooLong) {
    // It may stand above or left of what the command redraws.
    ui::FillUpkeep(ui, col, row, true);
    ui::DrawCell(ui, col, row, false, false);
    return ShiftResult::kMadeText;
  }
  sheet::CellAt(s, col, row)->SetErrorMark(mark);
  return ShiftResult::kDone;
}

ChangeResult DeleteColumn(ui::Ui& ui, std::uint16_t col) {
  sheet::Sheet& s = ui.sheet;
  const std::uint16_t u = s.usedCols;
  if (col < 1 || col > u) return ChangeResult::kUnchanged;
  for (std::uint16_t r = 1; r <= s.usedRows; ++r) ui::RemoveCell(ui, col, r, false);
  ui::ShowFreeMemory(ui);
  for (std::uint16_t c = col; c < u; ++c) MoveColumn(s, c + 1, c);
  EmptyColumn(s, u);
  const std::uint16_t oldLeft = ui.view.leftCol;
  KeepCursorColumnOnView(ui);
  if (s.usedCols == u) s.usedCols = static_cast<std::uint16_t>(std::max(1, u - 1));
  ShiftAll(ui, SheetChange::kColumnDeleted, col);
  RespillRows(s);
  RedrawFromColumn(ui, col, oldLeft);
  s.usedCols = kCols;
  sheet::RecountUsedCols(s);
  return ChangeResult::kChanged;
}

ChangeResult InsertColumn(ui::Ui& ui, std::uint16_t col) {
  sheet::Sheet& s = ui.sheet;
  const std::uint16_t u = s.usedCols;
  if (u == kCols || col < 1 || col > u) return ChangeResult::kUnchanged;
  for (std::uint16_t c = u; c >= col; --c) MoveColumn(s, c, c + 1);
  EmptyColumn(s, col);
  s.usedCols = u + 1;
  const std::uint16_t oldLeft = ui.view.leftCol;
  KeepCursorColumnOnView(ui);
  ShiftAll(ui, SheetChange::kColumnInserted, col);
  RespillRows(s);
  RedrawFromColumn(ui, col, oldLeft);
  s.usedCols = kCols;
  sheet::RecountUsedCols(s);
  return ChangeResult::kChanged;
}

ChangeResult DeleteRow(ui::Ui& ui, std::uint16_t row) {
  sheet::Sheet& s = ui.sheet;
  const std::uint16_t v = s.usedRows;
  if (row < 1 || row > v) return ChangeResult::kUnchanged;
  for (std::uint16_t c = 1; c <= s.usedCols; ++c) ui::RemoveCell(ui, c, row, false);
  ui::ShowFreeMemory(ui);
  for (std::uint16_t r = row; r < v; ++r) MoveRow(s, r + 1, r);
  EmptyRow(s, v);
  if (s.usedRows == v) s.usedRows = static_cast<std::uint16_t>(std::max(1, v - 1));
  ShiftAll(ui, SheetChange::kRowDeleted, row);
  RedrawFromRow(ui, row);
  s.usedRows = kRows;
  sheet::RecountUsedRows(s);
  return ChangeResult::kChanged;
}

ChangeResult InsertRow(ui::Ui& ui, std::uint16_t row) {
  sheet::Sheet& s = ui.sheet;
  const std::uint16_t v = s.usedRows;
  if (v == kRows || row < 1 || row > v) return ChangeResult::kUnchanged;
  for (std::uint16_t r = v; r >= row; --r) MoveRow(s, r, r + 1);
  EmptyRow(s, row);
  s.usedRows = v + 1;
  ShiftAll(ui, SheetChange::kRowInserted, row);
  RedrawFromRow(ui, row);
  s.usedRows = kRows;
  sheet::RecountUsedRows(s);
  return ChangeResult::kChanged;
}

}  // namespace commands
