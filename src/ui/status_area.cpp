// Whole-screen set-up and the status area: cursor shapes, colour schemes,
// DrawScreen, the cell information, the indicators, the key and message
// lines.
#include <algorithm>
#include <string>
#include <utility>

#include "formula/engine.h"
#include "platform/messages.h"
#include "sheet/address.h"
#include "sheet/format.h"
#include "sheet/text_utils.h"
#include "ui/colours.h"
#include "ui/screen_layout.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace ui {

using platform::Message;
using platform::Msg;
namespace {

using layout::kContentsRow;
using layout::kIndicatorA;
using layout::kIndicatorB;
using layout::kIndicatorField;
using layout::kInfoCol;
using layout::kInfoWidth;
using layout::kKeyLineRow;
using layout::kMemoryCol;
using layout::kMemoryLabelCol;
using layout::kMessageRow;
using layout::kScreenCols;
using layout::kStatusRow;

// Switching off blanks columns 56-62. ShowEditModes puts the pseudographic label at the same
// place, so the two share these columns.
void IndicatorA(Ui& ui, bool formDisplay) {
  if (formDisplay) ui.screen.Write(kStatusRow, kIndicatorA, Message(Msg::kScreenFormulas), ui.Colour(15));
  else ui.screen.Fill(kStatusRow, kIndicatorA, 7, ' ', ui.Colour(15));
}

void IndicatorB(Ui& ui, bool autoCalc) {
  if (autoCalc) ui.screen.Write(kStatusRow, kIndicatorB, Message(Msg::kScreenAutoCalc), ui.Colour(14));
  else ui.screen.Fill(kStatusRow, kIndicatorB, 10, ' ', ui.Colour(14));
}

// A cell without a record counts as empty. The return after the switch serves a kind outside the
// three listed, which would read as a value.
Msg KindName(const sheet::CellRecord* rec) {
  if (rec == nullptr) return Msg::kScreenEmpty;
  switch (rec->Kind()) {
    case sheet::CellKind::kText: return Msg::kScreenText;
    case sheet::CellKind::kNumber: return Msg::kScreenValue;
    case sheet::CellKind::kFormula: return Msg::kScreenFormula;
  }
  return Msg::kScreenValue;
}

}  // namespace

void InitScreenState(Ui& ui) {
  ui.colours.colourMode = ui.console.HasColour();
  // Has to be read before the cursor is hidden two lines below, or the hidden shape would be saved
  // as the one in force at start.
  ui.cursors.saved = ui.screen.CursorShape();
  ui.cursors.hidden = platform::kCursorHidden;
  SetCursorShape(ui, ui.cursors.hidden);
  ui.view.visibleRows = layout::kViewRows;
  // Depends on colourMode set at the top. SetEditCursor later picks between these two shapes.
  ui.cursors.edit = ui.colours.colourMode ? 0x0607 : 0x0B0C;
  ui.cursors.insert = ui.colours.colourMode ? 0x0507 : 0x090C;
}

// The colour table starts as all zeros, so this belongs before the first drawing.
void ChooseVideoMode(Ui& ui) { FillColours(ui.colours, ui.console.HasColour()); }

// The layout and row calls come first because RedrawSheet relies on the column starts, rightCol
// and bottomRow they compute. Cells are drawn without highlight, and the cell information is not
// written: ShowCellCursor and ShowCellInfo do that.
void DrawScreen(Ui& ui) {
  LayoutFromLeft(ui);
  RowsFromTop(ui);
  ui.screen.Write(kStatusRow, kMemoryLabelCol, Message(Msg::kScreenMemoryLabel), ui.Colour(16));
  ShowKeyLine(ui, Message(Msg::kScreenKeyLine));
  IndicatorA(ui, ui.sheet.formDisplay);
  IndicatorB(ui, ui.sheet.autoCalc);
  ShowFreeMemory(ui);
  RedrawSheet(ui, false);
}

void ShowCellInfo(Ui& ui) {
  const std::uint16_t col = ui.view.curCol;
  const std::uint16_t row = ui.view.curRow;
  // The contents line shows what the sheet does not: the formula text
  // while the sheet shows values, and the value while it shows formulas.
  const sheet::DisplayText contents =
      sheet::CellDisplayText(ui.sheet, col, row, false, !ui.sheet.formDisplay);
  // Address and kind together, such as "C3" followed by the word for a formula, share the 15
  // columns at the left of the status line.
  const std::string info =
      sheet::AddressText(col, row) + " " + Message(KindName(sheet::CellAt(ui.sheet, col, row)));
  ui.screen.WriteField(kStatusRow, kInfoCol, info, kInfoWidth, ui.Colour(22));
  ui.screen.WriteField(kContentsRow, 1, contents.text, kScreenCols, ui.Colour(23));
}

// Pads the figure on the left to the width last written. After a figure of seven characters, one
// of six gets a blank in front and covers all seven.
void ShowFreeMemory(Ui& ui) {
  const auto free = static_cast<long long>(ui.sheet.heap.Free());
  std::string figure = sheet::IntegerText(free, 6);
  // Right-aligned in the widest field it has had, so no stale digit stays.
  if (figure.size() < ui.freeMemoryWidth) figure.insert(0, ui.freeMemoryWidth - figure.size(), ' ');
  // Because of the padding this width can grow but not shrink.
  ui.freeMemoryWidth = figure.size();
  ui.screen.Write(kStatusRow, kMemoryCol, figure, ui.Colour(21));
}

// The old flag is tested before it is overwritten; set first, it would hide the change and the
// recalculation would be skipped. The cells on view are not redrawn here.
void ShowAutoCalc(Ui& ui, bool on) {
  if (on && !ui.sheet.autoCalc) ui.engine.RecalculateTable();
  ui.sheet.autoCalc = on;
  IndicatorB(ui, on);
}

// Changes the flag and its indicator only; the cells keep their old look until RedrawSheet.
void ShowFormDisplay(Ui& ui, bool on) {
  ui.sheet.formDisplay = on;
  IndicatorA(ui, on);
}

// Blanks columns 56-79, which hold both indicators, then fills them for the line editor. With
// editing false, insert and pseudo are ignored and the sheet's own flags are shown again.
void ShowEditModes(Ui& ui, bool insert, bool pseudo, bool editing) {
  ui.screen.Fill(kStatusRow, kIndicatorA, kIndicatorField, ' ', ui.Colour(14));
  if (!editing) {
    IndicatorA(ui, ui.sheet.formDisplay);
    IndicatorB(ui, ui.sheet.autoCalc);
    return;
  }
  if (pseudo) ui.screen.Write(kStatusRow, kIndicatorA, Message(Msg::kScreenPseudographic), ui.Colour(15));
  else ui.screen.Fill(kStatusRow, kIndicatorA, 13, ' ', ui.Colour(15));
  ui.screen.Write(kStatusRow, kIndicatorB,
                  insert ? Message(Msg::kScreenInsert) : Message(Msg::kScreenReplace),
                  ui.Colour(14));
}

void ShowKeyLine(Ui& ui, std::string_view text) {
  ui.screen.Fill(kKeyLineRow, 1, kScreenCols, ' ', ui.Colour(18));
  const int length = static_cast<int>(text.size());
  // Centres the text, one byte being one column: 60 characters start at column 10. A text of 79 or
  // more gives 0 or less, and the write below then starts at column 1.
  const int col = (kScreenCols - length) / 2;
  ui.screen.Write(kKeyLineRow, col < 1 ? 1 : col, text, ui.Colour(18));
}

// Clears the screen row only; the text kept in ui.notice stays as it was.
void ClearMessageLine(Ui& ui) {
  ui.screen.Clear(1, kMessageRow, kScreenCols, kMessageRow, ui.Colour(6));
}

void ShowNotice(Ui& ui, std::string text, int colour) {
  ClearMessageLine(ui);
  ui.screen.Write(kMessageRow, 1, text, ui.Colour(colour));
  // Comes last because it moves the text away, which the write above still needs.
  ui.notice = {std::move(text), colour};
}

void SetCursorShape(Ui& ui, std::uint16_t shape) { ui.screen.SetCursorShape(shape); }

std::uint16_t GetCursorShape(const Ui& ui) { return ui.screen.CursorShape(); }

void SetEditCursor(Ui& ui, bool insert) {
  SetCursorShape(ui, insert ? ui.cursors.insert : ui.cursors.edit);
}

// The text's byte count serves as its width, so ten characters leave the cursor at column 11.
void ShowProgress(Ui& ui, std::string_view text) {
  ui.screen.Write(kMessageRow, 1, text, ui.Colour(18));
  ui.screen.PlaceCursor(kMessageRow, static_cast<int>(text.size()) + 1);
}

void ClearProgress(Ui& ui) {
  ui.screen.Clear(1, kMessageRow, kScreenCols, kMessageRow, ui.Colour(24));
}

}  // namespace ui
