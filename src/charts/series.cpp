/*
 * Copies one row or column of numeric cells into an array. Shape and length, the latter compared
 * with series 1, are checked before a cell is read.
 */
#include "charts/series.h"

#include "sheet/cell_record.h"

namespace charts {

SeriesCheckResult FetchSeries(const sheet::Sheet& sheet, const ChartDefinition& def, int i,
                              Real* values, int& n) {
  // Every failure leaves n at 0, though values may be partly filled.
  n = 0;
  if (i < 1 || i > kMaxSeries) return SeriesCheckResult::kNotRowOrColumn;
  const ChartSeries& s = def.series[static_cast<std::size_t>(i)];
  const ChartSeries& arg = def.series[1];
  const bool oneRow = s.firstRow == s.lastRow;
  const bool oneColumn = s.firstColumn == s.lastColumn;
  // Both true is a single cell, both false a block; neither counts as a series.
  if (oneRow == oneColumn) return SeriesCheckResult::kNotRowOrColumn;
  // The argument must run the same way: a 5-row column against a 5-cell argument row compares 4
  // with 0.
  if (oneColumn && s.lastRow - s.firstRow != arg.lastRow - arg.firstRow)
    return SeriesCheckResult::kLengthsDiffer;
  if (oneRow && s.lastColumn - s.firstColumn != arg.lastColumn - arg.firstColumn)
    return SeriesCheckResult::kLengthsDiffer;
  const int count = oneColumn ? s.lastRow - s.firstRow + 1 : s.lastColumn - s.firstColumn + 1;
  if (count > kValueBufferSize)
    return SeriesCheckResult::kNotRowOrColumn;  // never from the block prompt
  for (int k = 0; k < count; ++k) {
    const int col = oneColumn ? s.firstColumn : s.firstColumn + k;
    const int row = oneColumn ? s.firstRow + k : s.firstRow;
    const auto c = static_cast<std::uint16_t>(col), r = static_cast<std::uint16_t>(row);
    const sheet::CellRecord* cell = sheet::InSheet(c, r) ? sheet::CellAt(sheet, c, r) : nullptr;
    if (cell == nullptr || cell->IsText()) return SeriesCheckResult::kNotNumber;
    values[k] = cell->Value();
  }
  n = count;
  return SeriesCheckResult::kOk;
}

}  // namespace charts
