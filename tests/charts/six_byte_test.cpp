// The 6-byte build's own cases: series of 25 rows, 26 data points and 25
// smoothed points.
#ifdef KALDIMO_REAL48
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "charts/prepare.h"
#include "charts/series.h"
#include "charts/show_chart.h"
#include "sheet/sheet.h"
#include "ui/ui_fixture.h"

namespace charts {
namespace {

// The tests below write 25 rows and index 24 as plain numbers, so a change in these sizes must
// stop the build here.
static_assert(sheet::kRows == 25);
static_assert(kValueBufferSize == 25 && kDataPoints == 26 && kSmoothPoints == 25 &&
              kCoefficients == 25);

// ChartSeries takes row, column, row, column; giving the same column twice makes a vertical range.
ChartSeries Column(std::uint16_t col, std::uint16_t first, std::uint16_t last,
                   bool smooth = false) {
  return ChartSeries{first, col, last, col, static_cast<std::uint8_t>(smooth)};
}

// Column A holds 1..25, column B their squares.
struct Rows25 : kaldimo_test::UiRig {
  // EXPECT and not ASSERT: the fatal form returns from the function, which a constructor does not
  // allow.
  Rows25() {
    for (std::uint16_t r = 1; r <= 25; ++r) {
      EXPECT_TRUE(sheet::CreateNumberCell(sheet, 1, r, r));
      EXPECT_TRUE(sheet::CreateNumberCell(sheet, 2, r, r * r));
    }
    def.series[1] = Column(1, 1, 25);
    def.series[2] = Column(2, 1, 25, true);
    def.seriesCount = 2;
  }
  ChartDefinition def;
};

TEST(SixByteCharts, FetchSeriesTakesAllOf25Rows) {
  Rows25 r;
  std::array<Real, kValueBufferSize> values{};
  int n = 0;
  // Row 1 lands at index 0 and row 25 at index 24, the last place in the buffer, with the count
  // returned in n.
  ASSERT_EQ(FetchSeries(r.sheet, r.def, 2, values.data(), n), SeriesCheckResult::kOk);
  ASSERT_EQ(n, 25);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[24], 625);
}

TEST(SixByteCharts, SmoothedCurveOf25PointsSpansTheInnerArguments) {
  std::array<Real, kValueBufferSize> values{};
  std::array<ChartPoint, kDataPoints> points{};
  std::array<ChartPoint, kSmoothPoints> smoothed{};
  std::array<Real, kCoefficients> c{}, d{};
  ChartWork w;
  w.values = values.data();
  w.points = points.data();
  w.smoothed = smoothed.data();
  w.c = c.data();
  w.d = d.data();
  // A cubic through 25 points comes back from the spline at every resampled point.
  const auto f = [](Real x) { return (x - 3) * x * x / 100; };
  for (int k = 0; k < 25; ++k) points[static_cast<std::size_t>(k)] = {k + 1, f(k + 1)};
  // The limits are the second and the next-to-last arguments, 2 and 24. The 25 points are 22/24
  // apart, so apart from 2, 13 and 24 they fall between the data points.
  SplineFit(w, points.data(), 25, points[1].x, points[23].x, smoothed.data(), kSmoothPoints);
  ASSERT_EQ(w.error, ChartResult::kOk);
  EXPECT_EQ(smoothed[0].x, 2);
  EXPECT_EQ(smoothed[24].x, 24);
  // Near 121, the largest value here, neighbouring 40-bit reals are about 1.2e-10 apart, so 1e-7
  // leaves room for the rounding that builds up in the fit.
  for (const ChartPoint& p : smoothed)
    EXPECT_NEAR(static_cast<double>(platform::Wide(p.y)),
                static_cast<double>(platform::Wide(f(p.x))), 1e-7);
}

TEST(SixByteCharts, XYChartOf25RowsDrawsAndGivesItsBuffersBack) {
  Rows25 r;
  ChartState state;
  InitCharts(state, r.console, "");
  state.definition = r.def;
  state.definition.kind = ChartKind::kXYChart;
  // Measured with the 50 cells in place, so only the chart's own buffers can make a difference.
  const std::size_t before = r.heap.Used();
  r.console.Push('x');
  ShowChart(r.ui, state);
  EXPECT_EQ(state.lastError, ChartResult::kOk);
  EXPECT_EQ(state.output->Frames(), 1);
  EXPECT_EQ(r.heap.Used(), before);
  EXPECT_EQ(state.definition.series[2].exponent, 2);  // 625 = 6.25 x 10^2
}

}  // namespace
}  // namespace charts
#endif  // KALDIMO_REAL48
