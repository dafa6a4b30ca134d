#pragma once
// The chart definition of the run: which kind of chart and which blocks of
// cells hold its series. It lives in memory only: table files neither
// store it nor clear it, and editing the sheet does not adjust it.
#include <array>
#include <cstdint>

#include "platform/real.h"

namespace charts {

using platform::Real;

enum class ChartKind : int { kNoChart = 0, kPieChart = 1, kBarChart = 2, kXYChart = 3 };

// One row or one column of cells. The corners are as the block prompt
// gives them (first <= last both ways). scaledMin, scaledMax and exponent
// are filled in each time an X-Y chart is drawn.
struct ChartSeries {
  std::uint16_t firstRow = 0;
  std::uint16_t firstColumn = 0;
  std::uint16_t lastRow = 0;
  std::uint16_t lastColumn = 0;
  std::uint8_t smooth = 0;  // 1: a function series drawn with its smoothed curve too
  Real scaledMin = 0;
  Real scaledMax = 0;
  Real exponent = 0;
};

constexpr int kMaxSeries = 4;

struct ChartDefinition {
  ChartKind kind = ChartKind::kNoChart;
  int seriesCount = 0;  // 0..4
  // Indexed from 1: entry 1 is the series of a bar or pie chart and the
  // argument series of an X-Y chart; entries 2..4 are function series.
  std::array<ChartSeries, kMaxSeries + 1> series{};
};

}  // namespace charts
