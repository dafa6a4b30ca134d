#include "sheet/integrity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "sheet/address.h"

namespace sheet {
namespace {

std::string At(int col, int row) {
  return AddressText(static_cast<unsigned>(col), static_cast<unsigned>(row)) + ": ";
}

// Each record on its own; returns the bytes it takes, 0 for a record
// whose kind is unknown (its size cannot be trusted).
std::size_t CheckRecord(const Sheet& s, int c, int r, const CellRecord& cell,
                        IntegrityProblems& out) {
  // The raw kind byte is bounded first because Text and Size choose the record's layout by it.
  const std::uint8_t kind = cell.Bytes()[1];
  if (kind > static_cast<std::uint8_t>(CellKind::kFormula)) {
    out.push_back(At(c, r) + "record of kind " + std::to_string(kind));
    return 0;
  }
  if (cell.Bytes()[0] > 1) out.push_back(At(c, r) + "error mark byte not 0 or 1");
  if (c > s.usedCols || r > s.usedRows) out.push_back(At(c, r) + "outside the used extent");
  if (cell.Text().size() > kMaxCellText) out.push_back(At(c, r) + "text over 79 characters");
  // A text record has characters where the value would be, and with fewer than 9 of them it ends
  // before a 10-byte value would.
  if (!cell.IsText() && !platform::IsFinite(cell.Value())) out.push_back(At(c, r) + "value not finite");
  if (s.format[c][r] & kSpillBit) out.push_back(At(c, r) + "spill mark on a cell");
  return cell.Size();
}

// An empty cell is marked exactly when a text to its left, with only empty
// cells between, is longer than the widths up to it.
void CheckSpills(const Sheet& s, IntegrityProblems& out) {
  for (int r = 1; r <= kRows; ++r) {
    // With a text of 30 characters in column A and all widths 12, B must be marked (30 > 12) and C
    // too (30 > 24), but not D (30 is below 36).
    std::size_t textLeft = 0, widthsSoFar = 0;
    for (int c = 1; c <= kCols; ++c) {
      const CellRecord* cell = s.cells[c][r];
      if (cell != nullptr) {
        textLeft = cell->IsText() ? cell->Text().size() : 0;
        widthsSoFar = s.width[c];
        continue;
      }
      const bool expected = textLeft > widthsSoFar;
      const bool marked = (s.format[c][r] & kSpillBit) != 0;
      if (expected != marked)
        out.push_back(At(c, r) + (expected ? "spill mark missing" : "stray spill mark"));
      widthsSoFar += s.width[c];
    }
  }
}

// For each position in column order, whether its record already stood at
// an earlier one. Sorted in one array rather than inserted into a set: the
// check runs after every command of the random-key suites and the fuzzer.
std::array<bool, kCols * kRows> SeenBefore(const Sheet& s) {
  std::array<std::pair<const CellRecord*, int>, kCols * kRows> held{};
  std::size_t n = 0;
  for (int c = 1; c <= kCols; ++c)
    for (int r = 1; r <= kRows; ++r)
      if (s.cells[c][r] != nullptr) held[n++] = {s.cells[c][r], (c - 1) * kRows + (r - 1)};
  std::sort(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n));
  std::array<bool, kCols * kRows> again{};
  for (std::size_t i = 1; i < n; ++i)
    if (held[i].first == held[i - 1].first) again[static_cast<std::size_t>(held[i].second)] = true;
  return again;
}

}  // namespace

IntegrityProblems CheckIntegrity(const Sheet& s, const platform::Heap& heap,
                                 std::size_t otherHeapUse) {
  IntegrityProblems out;
  if (s.usedCols < 1 || s.usedCols > kCols || s.usedRows < 1 || s.usedRows > kRows)
    out.push_back("used extent " + std::to_string(s.usedCols) + "x" + std::to_string(s.usedRows) +
                  " out of the sheet");
  const std::array<bool, kCols * kRows> again = SeenBefore(s);
  std::size_t recordBytes = 0;
  for (int c = 1; c <= kCols; ++c) {
    if (s.width[c] < kMinWidth || s.width[c] > kMaxWidth)
      out.push_back("width of column " + std::to_string(c) + " is " + std::to_string(s.width[c]));
    for (int r = 1; r <= kRows; ++r) {
      const CellRecord* cell = s.cells[c][r];
      if (cell == nullptr) continue;
      if (again[static_cast<std::size_t>((c - 1) * kRows + (r - 1))]) {
        out.push_back(At(c, r) + "record also stands at another position");
        continue;
      }
      recordBytes += CheckRecord(s, c, r, *cell, out);
    }
  }
  if (recordBytes + otherHeapUse != heap.Used())
    out.push_back("heap holds " + std::to_string(heap.Used()) + " bytes, cell records " +
                  std::to_string(recordBytes) + " and others " + std::to_string(otherHeapUse));
  CheckSpills(s, out);
  return out;
}

}  // namespace sheet
