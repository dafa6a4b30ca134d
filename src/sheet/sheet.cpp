/*
 * Creates, reads, replaces and frees the cell records that the sheet's table points to. The Create
 * functions check the position, raise the extent, let Take allocate and enter the record, then
 * fill its bytes; FreeCell later works out the size to give back from those same bytes. Creation
 * and FreeCell leave spill marks alone, so StoreNumber calls FillUpkeep after making a new cell.
 */
#include "sheet/sheet.h"
#include "sheet/spill.h"

#include <algorithm>

namespace sheet {
namespace {

void RaiseExtent(Sheet& s, std::uint16_t col, std::uint16_t row) {
  s.usedCols = std::max(s.usedCols, col);
  s.usedRows = std::max(s.usedRows, row);
}

// The table points to the record before its bytes are written, so the caller must fill in kind and
// length at once: Size reads them. Any pointer already in the table is overwritten, hence the need
// for an empty position.
std::uint8_t* Take(Sheet& s, std::uint16_t col, std::uint16_t row, std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(s.heap.Allocate(size));
  if (bytes == nullptr) return nullptr;
  s.cells[col][row] = reinterpret_cast<CellRecord*>(bytes);
  return bytes;
}

// One length byte is enough because the callers first cut the text to 79 characters.
void PutString(std::uint8_t* at, std::string_view text) {
  at[0] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), at + 1);
}

}  // namespace

// The table starts out all null, so the FreeCell calls in Reset find nothing to release.
Sheet::Sheet(platform::Heap& h) : heap(h) { Reset(*this); }

Sheet::~Sheet() {
  for (std::uint16_t c = 1; c <= kCols; ++c)
    for (std::uint16_t r = 1; r <= kRows; ++r) FreeCell(*this, c, r);
}

void Reset(Sheet& s) {
  for (std::uint16_t c = 1; c <= kCols; ++c) {
    for (std::uint16_t r = 1; r <= kRows; ++r) {
      FreeCell(s, c, r);
      s.format[c][r] = kDefaultFormat;
    }
    s.width[c] = kDefaultWidth;
  }
  s.usedCols = 1;
  s.usedRows = 1;
  s.autoCalc = true;
  s.formDisplay = false;
  s.modified = false;
}

CellRecord* CellAt(const Sheet& s, std::uint16_t col, std::uint16_t row) {
  return InSheet(col, row) ? s.cells[col][row] : nullptr;
}

bool CreateTextCell(Sheet& s, std::uint16_t col, std::uint16_t row, std::string_view text) {
  if (!InSheet(col, row)) return false;
  text = text.substr(0, kMaxCellText);
  RaiseExtent(s, col, row);
  std::uint8_t* b = Take(s, col, row, CellRecord::TextSize(text.size()));
  if (b == nullptr) return false;
  b[0] = 0;
  b[1] = static_cast<std::uint8_t>(CellKind::kText);
  PutString(b + CellRecord::kTextOffset, text);
  return true;
}

bool CreateNumberCell(Sheet& s, std::uint16_t col, std::uint16_t row, Real value) {
  if (!InSheet(col, row)) return false;
  RaiseExtent(s, col, row);
  std::uint8_t* b = Take(s, col, row, CellRecord::NumberSize());
  if (b == nullptr) return false;
  b[0] = 0;
  b[1] = static_cast<std::uint8_t>(CellKind::kNumber);
  s.cells[col][row]->SetValue(value);
  return true;
}

bool CreateFormulaCell(Sheet& s, std::uint16_t col, std::uint16_t row, std::string_view text,
                       Real value) {
  if (!InSheet(col, row)) return false;
  text = text.substr(0, kMaxCellText);
  RaiseExtent(s, col, row);
  // A formula of 5 characters takes 18 bytes: mark, kind, 10-byte value, length byte and text.
  std::uint8_t* b = Take(s, col, row, CellRecord::FormulaSize(text.size()));
  if (b == nullptr) return false;
  b[0] = 0;
  b[1] = static_cast<std::uint8_t>(CellKind::kFormula);
  s.cells[col][row]->SetValue(value);
  PutString(b + CellRecord::kFormulaTextOffset, text);
  return true;
}

void FreeCell(Sheet& s, std::uint16_t col, std::uint16_t row) {
  CellRecord* rec = CellAt(s, col, row);
  if (rec == nullptr) return;
  // The heap is told the size worked out from the stored kind and length, so changing either in
  // place would give back the wrong amount.
  s.heap.Release(rec, rec->Size());
  s.cells[col][row] = nullptr;
}

// The flag is set here but never cleared, so one flag can gather errors over many reads. A
// position outside the sheet counts as empty and gives 0 without an error.
Real ValueForEvaluation(const Sheet& s, std::uint16_t col, std::uint16_t row, bool& evalError) {
  const CellRecord* rec = CellAt(s, col, row);
  if (rec == nullptr) return 0;
  if (rec->IsText() || rec->ErrorMark()) {
    evalError = true;
    return 0;
  }
  return rec->Value();
}

void StoreNumber(Sheet& s, std::uint16_t col, std::uint16_t row, Real value, bool& evalError) {
  if (!InSheet(col, row)) {
    evalError = true;
    return;
  }
  CellRecord* rec = s.cells[col][row];
  // Overwriting in place takes no memory, and extent and spill marks stay valid because the
  // position was already occupied.
  if (rec != nullptr && rec->IsNumber()) {
    rec->SetValue(value);
    rec->SetErrorMark(false);  // the value is no longer that of a failed entry
    return;
  }
  FreeCell(s, col, row);
  if (!CreateNumberCell(s, col, row, value)) {
    evalError = true;
    return;
  }
  // A cell with contents carries no spill mark, and cuts the text it was
  // covered by; the caller redraws the sheet.
  FillUpkeep(s, col, row, {});
}

// Searches only within the current bounds, so both must still cover every cell when this is
// called.
void RecountUsedCols(Sheet& s) {
  for (std::uint16_t c = s.usedCols; c >= 1; --c)
    for (std::uint16_t r = 1; r <= s.usedRows; ++r)
      if (s.cells[c][r] != nullptr) {
        s.usedCols = c;
        return;
      }
  s.usedCols = 1;
}

void RecountUsedRows(Sheet& s) {
  for (std::uint16_t r = s.usedRows; r >= 1; --r)
    for (std::uint16_t c = 1; c <= s.usedCols; ++c)
      if (s.cells[c][r] != nullptr) {
        s.usedRows = r;
        return;
      }
  s.usedRows = 1;
}

}  // namespace sheet
