#pragma once
// Reading blocks of cells for the block and matrix functions. Positions are
// plain ints here so that arithmetic on corners never wraps; anything
// outside the sheet reads as an empty position.
//
// Internal to the formula layer: only its own sources and tests include it
// (the build defines KALDIMO_LAYER_FORMULA for them alone).
#ifndef KALDIMO_LAYER_FORMULA
#error "formula/internal/ is for the formula layer's own sources and tests"
#endif

#include <algorithm>
#include <cstdint>
#include <memory>

#include "formula/functions.h"
#include "formula/linear_algebra.h"
#include "sheet/sheet.h"
#include "sheet/spill.h"

namespace formula::blocks {

// Corners come from cell addresses, so they lie in the sheet; a block that
// does not is refused before any sweep over it.
inline bool CornersInSheet(const Block& b) {
  return sheet::InSheet(b.col1, b.row1) && sheet::InSheet(b.col2, b.row2);
}

inline bool Ordered(const Block& b) { return b.col2 >= b.col1 && b.row2 >= b.row1; }
inline int RowCount(const Block& b) { return b.row2 - b.row1 + 1; }
inline int ColCount(const Block& b) { return b.col2 - b.col1 + 1; }

// An ordered single column or single row (a single cell is both).
inline bool IsLine(const Block& b) {
  return (b.col1 == b.col2 && b.row2 >= b.row1) || (b.row1 == b.row2 && b.col2 >= b.col1);
}
inline int LineLength(const Block& b) {
  return b.col1 == b.col2 ? RowCount(b) : ColCount(b);
}
// Position k (from 0) along a line block.
inline void LineCell(const Block& b, int k, int& col, int& row) {
  col = b.col1 == b.col2 ? b.col1 : b.col1 + k;
  row = b.col1 == b.col2 ? b.row1 + k : b.row1;
}

inline const sheet::CellRecord* RecordAt(const sheet::Sheet& s, int col, int row) {
  if (col < 1 || row < 1 || col > sheet::kCols || row > sheet::kRows) return nullptr;
  return s.cells[col][row];
}

// The value a matrix argument's cell gives: after the numeric-block check it
// holds a number or a formula, and this is its raw value. While a
// translation is recorded that check is skipped, so an empty position reads
// as the 0 the check would have put there, and a text cell, whose record has
// no value field, sets `unfit`: the same table's unrecorded evaluation
// refused that block.
inline Real MatrixValue(const sheet::Sheet& s, int col, int row, bool& unfit) {
  const sheet::CellRecord* rec = RecordAt(s, col, row);
  if (rec == nullptr) return 0;
  if (rec->IsText()) {
    unfit = true;
    return 0;
  }
  return rec->Value();
}

// Column by column, top to bottom: an empty position gets a number cell 0;
// a text cell, or a number cell that cannot be created, fails at once.
inline bool NumericBlock(sheet::Sheet& s, const Block& b) {
  for (int c = b.col1; c <= b.col2; ++c)
    for (int r = b.row1; r <= b.row2; ++r) {
      const sheet::CellRecord* rec = RecordAt(s, c, r);
      if (rec == nullptr) {
        if (!sheet::CreateNumberCell(s, static_cast<std::uint16_t>(c),
                                     static_cast<std::uint16_t>(r), 0))
          return false;
        sheet::FillUpkeep(s, static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r), {});
        continue;
      }
      if (rec->IsText()) return false;
    }
  return true;
}

// Store number with int positions: outside the sheet is an evaluation error.
inline void Store(sheet::Sheet& s, int col, int row, Real value, bool& evalError) {
  if (col < 1 || row < 1 || col > sheet::kCols || row > sheet::kRows) {
    evalError = true;
    return;
  }
  sheet::StoreNumber(s, static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row), value,
                     evalError);
}

// The block as a matrix (row i, column j is column col1 + j, row row1 + i).
inline void ReadMatrix(const sheet::Sheet& s, const Block& b, linalg::Matrix& m, bool& unfit) {
  m.Reshape(std::max(0, RowCount(b)), std::max(0, ColCount(b)));
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j) m(i, j) = MatrixValue(s, b.col1 + j, b.row1 + i, unfit);
}

inline void ReadLine(const sheet::Sheet& s, const Block& b, linalg::Vector& v, bool& unfit) {
  v.Resize(std::max(0, LineLength(b)));
  for (int k = 0; k < v.size; ++k) {
    int c = 0, r = 0;
    LineCell(b, k, c, r);
    v[k] = MatrixValue(s, c, r, unfit);
  }
}

// The work space a translation lends, or one taken for this call only: an
// evaluation outside a translation may allocate, a replay must not.
class Work {
 public:
  explicit Work(linalg::Workspace* lent) : work_(lent) {
    if (work_ == nullptr) {
      own_ = std::make_unique<linalg::Workspace>();
      work_ = own_.get();
    }
  }
  linalg::Workspace& operator*() const { return *work_; }
  linalg::Workspace* operator->() const { return work_; }

 private:
  std::unique_ptr<linalg::Workspace> own_;
  linalg::Workspace* work_;
};

}  // namespace formula::blocks
