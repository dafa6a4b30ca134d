/*
 * Keeps the spill marks in step with the cells. FillUpkeep runs after a cell has been filled and
 * RemoveCell deletes one; both build on SpillText, which sets marks rightwards from a text, and
 * ClearSpill, which removes a run of them.
 */
#include "sheet/spill.h"

namespace sheet {
namespace {

// Calling an empty std::function throws, and StoreNumber passes one.
void Redraw(const RedrawCell& redraw, std::uint16_t col, std::uint16_t row) {
  if (redraw) redraw(col, row);
}

}  // namespace

std::uint16_t SpillText(Sheet& s, std::uint16_t col, std::uint16_t row, const RedrawCell& redraw) {
  const CellRecord* rec = CellAt(s, col, row);
  if (rec == nullptr || !rec->IsText()) return col + 1;
  // Signed, so a text shorter than its column gives a negative excess. With 30 characters and
  // widths of 12 it goes 18, 6, -6: two cells are marked and col + 3 is returned.
  long over = static_cast<long>(rec->Text().size()) - s.width[col];
  std::uint16_t c = col + 1;
  while (c <= kCols && s.cells[c][row] == nullptr && over > 0) {
    s.format[c][row] |= kSpillBit;
    over -= s.width[c];
    Redraw(redraw, c, row);
    ++c;
  }
  return c;
}

void ClearSpill(Sheet& s, std::uint16_t fromCol, std::uint16_t row, const RedrawCell& redraw) {
  if (row < 1 || row > kRows) return;
  for (std::uint16_t c = fromCol; c >= 1 && c <= kCols; ++c) {
    if (s.cells[c][row] != nullptr || (s.format[c][row] & kSpillBit) == 0) return;
    s.format[c][row] &= static_cast<std::uint8_t>(~kSpillBit);
    Redraw(redraw, c, row);
  }
}

void RespillLeft(Sheet& s, std::uint16_t col, std::uint16_t row, const RedrawCell& redraw) {
  if (!InSheet(col, row)) return;
  for (std::uint16_t c = col; c >= 1; --c) {
    const CellRecord* rec = s.cells[c][row];
    if (rec == nullptr) continue;
    if (rec->IsText()) SpillText(s, c, row, redraw);
    return;
  }
}

void FillUpkeep(Sheet& s, std::uint16_t col, std::uint16_t row, const RedrawCell& redraw) {
  if (!InSheet(col, row)) return;
  s.format[col][row] &= static_cast<std::uint8_t>(~kSpillBit);
  // If a text in A ran over B and C, filling B must also unmark C, which the text no longer
  // reaches.
  ClearSpill(s, col + 1, row, redraw);
  const CellRecord* rec = s.cells[col][row];
  if (rec != nullptr && rec->IsText()) SpillText(s, col, row, redraw);
}

void RemoveCell(Sheet& s, std::uint16_t col, std::uint16_t row, const RedrawCell& redraw) {
  const CellRecord* rec = CellAt(s, col, row);
  if (rec == nullptr) return;
  if (rec->IsText()) ClearSpill(s, col + 1, row, redraw);
  s.format[col][row] &= static_cast<std::uint8_t>(~kSpillBit);
  // The kind had to be read before this point, as the record is gone afterwards. The recounts and
  // RespillLeft must follow, since they need to see the position empty.
  FreeCell(s, col, row);
  if (col == s.usedCols) RecountUsedCols(s);
  if (row == s.usedRows) RecountUsedRows(s);
  RespillLeft(s, col, row, redraw);
  s.modified = true;
}

}  // namespace sheet
