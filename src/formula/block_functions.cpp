// SUM, COUNT, AVERAGE, MIN, MAX over one row or one column, and DET over a
// square block. These are operands inside a formula: they read cells the
// way a reference does and write nothing.
#include <cmath>

#include "formula/internal/block_cells.h"
#include "formula/function_table.h"
#include "formula/functions.h"
#include "formula/linear_algebra.h"

namespace formula {
namespace {

Real Determinant(const sheet::Sheet& s, const Block& b, EvalFlags& flags,
                 linalg::Workspace* lent) {
  if (!blocks::Ordered(b) || blocks::RowCount(b) != blocks::ColCount(b)) {
    flags.syntaxError = true;
    return 0;
  }
  const blocks::Work work(lent);
  linalg::Matrix& m = work->a;
  m.Reshape(blocks::RowCount(b), blocks::ColCount(b));
  for (int i = 0; i < m.rows; ++i)
    for (int j = 0; j < m.cols; ++j)
      m(i, j) = sheet::ValueForEvaluation(s, static_cast<std::uint16_t>(b.col1 + j),
                                          static_cast<std::uint16_t>(b.row1 + i),
                                          flags.evalError);
  if (flags.evalError) return 0;
  return linalg::Determinant(m, work->factors);
}

}  // namespace

Real BlockFunction(sheet::Sheet& s, int number, const Block& b, EvalFlags& flags,
                   linalg::Workspace* work) {
  if (number < 1 || number > FunctionCount(FunctionKind::kBlock) || !blocks::CornersInSheet(b)) {
    flags.syntaxError = true;
    return 0;
  }
  Real result = 0;
  const auto function = static_cast<RowOrColumn>(number);
  if (function == RowOrColumn::kDet) {
    result = Determinant(s, b, flags, work);
  } else {
    // A single column is tested first, so one cell is a column; a block of
    // several rows and columns, or corners written the wrong way round, is
    // refused.
    if (!blocks::IsLine(b)) {
      flags.syntaxError = true;
      return 0;
    }
    const int n = blocks::LineLength(b);
    if (function == RowOrColumn::kCount) return static_cast<Real>(n);
    Real sum = 0, low = 0, high = 0;
    for (int k = 0; k < n; ++k) {
      int c = 0, r = 0;
      blocks::LineCell(b, k, c, r);
      const Real v = sheet::ValueForEvaluation(s, static_cast<std::uint16_t>(c),
                                               static_cast<std::uint16_t>(r), flags.evalError);
      sum += v;
      if (k == 0 || v < low) low = v;
      if (k == 0 || v > high) high = v;
    }
    switch (function) {
      case RowOrColumn::kSum: result = sum; break;
      case RowOrColumn::kAverage: result = sum / n; break;
      case RowOrColumn::kMin: result = low; break;
      case RowOrColumn::kMax: result = high; break;
      default: break;
    }
  }
  if (flags.evalError) return 0;
  // The sum of large values can overflow; a cell never holds an infinity.
  if (!platform::IsFinite(result)) {
    flags.evalError = true;
    return 0;
  }
  return result;
}

}  // namespace formula
