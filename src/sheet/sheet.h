#pragma once
// The sheet: 12 columns by 24 rows of cell records, a format byte per
// position, a width per column, the used extent and the sheet-wide modes.
// Columns and rows count from 1; index 0 of every table is unused.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/heap.h"
#include "platform/variant.h"
#include "sheet/cell_pos.h"
#include "sheet/cell_record.h"

namespace sheet {

constexpr std::uint16_t kCols = platform::Variant::kCols;
constexpr std::uint16_t kRows = platform::Variant::kRows;
constexpr std::uint8_t kDefaultFormat = 67;  // right-aligned, fixed, 3 decimals
constexpr std::uint8_t kDefaultWidth = 12;
constexpr std::uint8_t kMinWidth = 3;   // the widths a column may have
constexpr std::uint8_t kMaxWidth = 77;

// Format byte bits.
constexpr std::uint8_t kSpillBit = 0x80;     // empty and covered by a text from the left
constexpr std::uint8_t kRightBit = 0x40;     // right-aligned
constexpr std::uint8_t kScientificBit = 0x20;
constexpr std::uint8_t kBarBit = 0x10;       // value preceded by "│", field one narrower
constexpr std::uint8_t kDecimalsMask = 0x0F;

inline bool InSheet(std::uint16_t col, std::uint16_t row) {
  return col >= 1 && col <= kCols && row >= 1 && row <= kRows;
}

struct Sheet {
  explicit Sheet(platform::Heap& h);
  ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  platform::Heap& heap;
  std::array<std::array<CellRecord*, kRows + 1>, kCols + 1> cells{};  // [col][row]
  std::array<std::array<std::uint8_t, kRows + 1>, kCols + 1> format{};
  std::array<std::uint8_t, kCols + 1> width{};
  // Highest column and row that hold or held a cell; each at least 1.
  std::uint16_t usedCols = 1;
  std::uint16_t usedRows = 1;
  bool autoCalc = true;
  bool formDisplay = false;
  bool modified = false;
};

// Empties every position, formats 67, widths 12, extent 1x1, AutoCalc on,
// FormDisplay off, modified off.
void Reset(Sheet& s);

// The record at a position, or nullptr when empty or outside the sheet.
CellRecord* CellAt(const Sheet& s, std::uint16_t col, std::uint16_t row);

// Creation refuses positions outside the sheet; it raises the used extent
// before taking memory (so a failed creation may still raise it) and
// returns false when the heap has no room. The position must be empty.
bool CreateTextCell(Sheet& s, std::uint16_t col, std::uint16_t row, std::string_view text);
bool CreateNumberCell(Sheet& s, std::uint16_t col, std::uint16_t row, Real value);
bool CreateFormulaCell(Sheet& s, std::uint16_t col, std::uint16_t row, std::string_view text,
                       Real value);

// Releases the record at a position and leaves it empty; touches nothing
// else (no extent, spill or modified upkeep: that is RemoveCell's job).
void FreeCell(Sheet& s, std::uint16_t col, std::uint16_t row);

// A formula's view of a cell: empty gives 0; a text cell or an error-marked
// cell sets `evalError`.
Real ValueForEvaluation(const Sheet& s, std::uint16_t col, std::uint16_t row, bool& evalError);
// The value field, unchecked: the caller knows it is a number or formula.
inline Real RawValue(const Sheet& s, std::uint16_t col, std::uint16_t row) {
  return s.cells[col][row]->Value();
}
// A number or formula cell's value; an empty position or a text cell gives 0,
// as the search reads the cells its problem names.
inline Real CellValue(const Sheet& s, CellPos pos) {
  const CellRecord* rec = CellAt(s, pos.col, pos.row);
  return rec != nullptr && !rec->IsText() ? rec->Value() : 0;
}
// Writes a number as the matrix functions do: outside the sheet sets
// `evalError`; an existing number cell keeps its record; anything else is
// replaced by a new number cell (failure sets `evalError`).
void StoreNumber(Sheet& s, std::uint16_t col, std::uint16_t row, Real value, bool& evalError);

// Every position's record bytes and format byte and every column width in
// one text: two snapshots are equal exactly when no cell, format or width
// differs. A command that may or may not change the table compares them to
// know whether the table is modified. `room`: bytes the caller will append.
std::string ContentsSnapshot(const Sheet& s, std::size_t room = 0);

// Recompute the used bound from the current one downwards; 1 when empty.
void RecountUsedCols(Sheet& s);
void RecountUsedRows(Sheet& s);

}  // namespace sheet
