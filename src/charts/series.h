#pragma once
// Reading a series' values from the sheet, with its checks.
#include <string>

#include "charts/definition.h"
#include "platform/variant.h"
#include "sheet/sheet.h"

namespace charts {

// Room for the longest series: one column of the sheet.
constexpr int kValueBufferSize = platform::Variant::kRows;

enum class SeriesCheckResult { kOk, kNotRowOrColumn, kLengthsDiffer, kNotNumber };

// Fills values[0..n-1] with the values of series entry i (top to bottom
// or left to right) and sets n. `values` holds kValueBufferSize reals.
SeriesCheckResult FetchSeries(const sheet::Sheet& sheet, const ChartDefinition& def, int i,
                              Real* values, int& n);

}  // namespace charts
