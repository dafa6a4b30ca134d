/*
 * Runs the chart preparation steps on small hand-made series and compares ranges, exponents and
 * curve points with values worked out by hand. Arrays supplies the buffers that a ChartWork points
 * to, and SheetRig supplies a sheet with number cells for the steps that read series from cells.
 * Results come back through the shared ChartWork: a step leaves its ranges and its error code
 * there, and a later step reads them. The tests of PrepareXYSeries therefore put the arguments in
 * the points and call ValueRange with mode 1 first.
 */
#include "charts/prepare.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/cp866.h"
#include "platform/heap.h"
#include "sheet/sheet.h"
#include "support/real_check.h"

namespace charts {

namespace {

using kaldimo_test::AsDouble;

// Work arrays on the stack, as the chart buffers would hold them.
// Rounding error of the spline's arithmetic on values near 10: the 6-byte
// real carries 40 bits against the extended real's 64.
const double kSplineTolerance = std::numeric_limits<Real>::digits < 64 ? 1e-9 : 1e-12;

// The pointers in work refer to the arrays of this same object. A copied Arrays would still point
// into the original, so a test makes its own and uses it in place.
struct Arrays {
  std::array<Real, kValueBufferSize> values{};
  std::array<ChartPoint, kDataPoints> points{};
  std::array<ChartPoint, kSmoothPoints> smoothed{};
  std::array<Real, kCoefficients> c{}, d{};
  ChartWork work;
  Arrays() {
    work.values = values.data();
    work.points = points.data();
    work.smoothed = smoothed.data();
    work.c = c.data();
    work.d = d.data();
  }
  // Fills only the points, from index 0; the value buffer keeps its zeros. The length of xs
  // decides the count, so ys must be at least as long and xs no longer than kDataPoints.
  void Set(const std::vector<Real>& xs, const std::vector<Real>& ys) {
    for (std::size_t k = 0; k < xs.size(); ++k) points[k] = {xs[k], ys[k]};
  }
};

// The exponent is the power of ten of the leading digit, also below one: 0.05 is 5 x 10^-2 and
// gives -2, while 9.99 stays at 0. The sign plays no part, and zero, which has no leading digit,
// gives 0.
TEST(ChartPrepare, DecimalExponent) {
  struct Case {
    Real v;
    int e;
  };
  const Case cases[] = {{250, 2},  {0.5L, -1},  {0.05L, -2}, {0, 0},
                        {1000, 3}, {1, 0},      {-250, 2},   {9.99L, 0},
                        {10, 1},   {-0.5L, -1}, {1e12L, 12}, {0x1p70L, 21}};
  for (const Case& k : cases) EXPECT_EQ(DecimalExponent(k.v), k.e) << AsDouble(k.v);
}

TEST(ChartPrepare, ValueRangeByMode) {
  Arrays a;
  a.Set({3, 1, 2}, {10, 30, 20});
  ValueRange(a.work, a.points.data(), 3, 1);
  EXPECT_EQ(a.work.error, ChartResult::kOk);
  EXPECT_EQ(a.work.xMin, 1);
  EXPECT_EQ(a.work.xMax, 3);
  EXPECT_EQ(a.work.yMin, 1);  // mode 1 sets both ranges from x
  EXPECT_EQ(a.work.yMax, 3);
  ValueRange(a.work, a.points.data(), -3, 2);  // n counts by its absolute value
  EXPECT_EQ(a.work.yMin, 10);
  EXPECT_EQ(a.work.yMax, 30);
  EXPECT_EQ(a.work.xMax, 3);  // untouched
}

TEST(ChartPrepare, ValueRangeFailures) {
  Arrays a;
  a.Set({1, 1, 1}, {5, 6, 7});
  ValueRange(a.work, a.points.data(), 1, 1);
  EXPECT_EQ(a.work.error, ChartResult::kTooFewData);
  // Cleared by hand so that the next check sees the result of its own call and not the code left
  // by the one before.
  a.work.error = ChartResult::kOk;
  ValueRange(a.work, a.points.data(), 3, 1);
  EXPECT_EQ(a.work.error, ChartResult::kInvalidData);  // all x equal

  Arrays b;
  b.Set({1, 2, 3}, {4, 4, 4});
  // Mode 2 leaves the x range as it finds it, so the range that a mode 1 call would give for 1, 2,
  // 3 is set here.
  b.work.xMin = 1;
  b.work.xMax = 3;
  ValueRange(b.work, b.points.data(), 3, 2);
  EXPECT_EQ(b.work.error, ChartResult::kInvalidData);  // a function series of equal values

  Arrays nan;
  // The bad argument lies between two good ones, so a check of the first and last points alone
  // would miss it.
  nan.Set({1, std::numeric_limits<Real>::quiet_NaN(), 3}, {1, 2, 3});
  ValueRange(nan.work, nan.points.data(), 3, 1);
  EXPECT_EQ(nan.work.error, ChartResult::kInvalidData);
}

TEST(ChartPrepare, SplineReproducesACubicAndResamplesBetweenTheInnerArguments) {
  // The end conditions match the third derivative of the end cubics, so
  // data from a cubic come back exactly.
  const auto f = [](Real x) { return x * x * x - 2 * x * x + 3; };
  Arrays a;
  a.Set({1, 2, 3, 4, 5}, {f(1), f(2), f(3), f(4), f(5)});
  for (int k = 0; k < 5; ++k) a.values[static_cast<std::size_t>(k)] = a.points[static_cast<std::size_t>(k)].y;
  SplineFit(a.work, a.points.data(), 5, 2, 4, a.smoothed.data(), kSmoothPoints);
  ASSERT_EQ(a.work.error, ChartResult::kOk);
  // Compared exactly: the ends of the curve must be the limits passed in, without rounding from
  // the steps between them.
  EXPECT_EQ(a.smoothed[0].x, 2);
  EXPECT_EQ(a.smoothed[kSmoothPoints - 1].x, 4);
  for (const ChartPoint& p : a.smoothed)
    EXPECT_NEAR(AsDouble(p.y), AsDouble(f(p.x)), kSplineTolerance);
}

TEST(ChartPrepare, SplineThroughUnevenPointsInterpolatesThem) {
  Arrays a;
  a.Set({0, 1, 3, 4, 7, 8}, {2, -1, 5, 0, 3, 3});
  SplineFit(a.work, a.points.data(), 6, 0, 8, a.smoothed.data(), 9);  // every 1: hits 0, 1, 3, 4, 7, 8
  ASSERT_EQ(a.work.error, ChartResult::kOk);
  // Nine points from 0 to 8 lie one apart, so the index of a resampled point is also its argument.
  const std::pair<int, Real> knots[] = {{0, 2}, {1, -1}, {3, 5}, {4, 0}, {7, 3}, {8, 3}};
  for (auto [r, y] : knots)
    EXPECT_NEAR(AsDouble(a.smoothed[static_cast<std::size_t>(r)].y), AsDouble(y), kSplineTolerance)
        << r;
}

TEST(ChartPrepare, SplineOfTwoPointsIsTheirLine) {
  Arrays a;
  a.Set({1, 3}, {2, 6});
  SplineFit(a.work, a.points.data(), 2, 1, 3, a.smoothed.data(), 5);
  ASSERT_EQ(a.work.error, ChartResult::kOk);
  // Five points from 1 to 3 lie 0.5 apart, so index 2 is at x = 2, where the line y = 2x gives 4.
  EXPECT_NEAR(AsDouble(a.smoothed[2].y), 4, 1e-15);
}

TEST(ChartPrepare, SplineFailures) {
  // The fit itself succeeds, with the value 4 at each resampled point. It is the range step after
  // it that refuses a curve of equal values.
  Arrays three;  // three points: every resampled point at the second argument
  three.Set({1, 2, 3}, {1, 4, 9});
  SplineFit(three.work, three.points.data(), 3, 2, 2, three.smoothed.data(), kSmoothPoints);
  ASSERT_EQ(three.work.error, ChartResult::kOk);
  ValueRange(three.work, three.smoothed.data(), kSmoothPoints, 2);
  EXPECT_EQ(three.work.error, ChartResult::kInvalidData);

  Arrays down;  // first argument above the second
  down.Set({3, 2, 4, 5}, {1, 2, 3, 4});
  SplineFit(down.work, down.points.data(), 4, 2, 4, down.smoothed.data(), kSmoothPoints);
  EXPECT_EQ(down.work.error, ChartResult::kNoSmoothing);

  Arrays endDown;  // next-to-last argument above the last
  endDown.Set({1, 2, 5, 4}, {1, 2, 3, 4});
  SplineFit(endDown.work, endDown.points.data(), 4, 2, 5, endDown.smoothed.data(), kSmoothPoints);
  EXPECT_EQ(endDown.work.error, ChartResult::kNoSmoothing);

  Arrays equal;  // two equal neighbours: no interval to divide by
  equal.Set({1, 2, 2, 4, 5}, {1, 2, 3, 4, 5});
  SplineFit(equal.work, equal.points.data(), 5, 2, 4, equal.smoothed.data(), kSmoothPoints);
  EXPECT_EQ(equal.work.error, ChartResult::kNoSmoothing);

  Arrays few;
  few.Set({1, 2, 3}, {1, 2, 3});
  // The points would do for a fit; the refusal comes from the last argument, which asks for a
  // curve of one point.
  SplineFit(few.work, few.points.data(), 3, 1, 3, few.smoothed.data(), 1);
  EXPECT_EQ(few.work.error, ChartResult::kTooFewData);
}

// A sheet with number cells, for the steps that fetch series.
struct SheetRig {
  // Declared before the sheet, which is built on it and so must also be destroyed first.
  platform::Heap heap;
  sheet::Sheet sheet{heap};
  ChartDefinition def;
  void Column(std::uint16_t col, const std::vector<Real>& values) {
    for (std::size_t k = 0; k < values.size(); ++k)
      ASSERT_TRUE(sheet::CreateNumberCell(sheet, col, static_cast<std::uint16_t>(k + 1), values[k]));
  }
  // Series are numbered from 1, and number 1 holds the arguments. The count only grows, so the
  // series may be set in any order.
  void Series(int i, std::uint16_t col, std::uint16_t rows, bool smooth = false) {
    def.series[static_cast<std::size_t>(i)] = ChartSeries{1, col, rows, col, static_cast<std::uint8_t>(smooth)};
    def.seriesCount = std::max(def.seriesCount, i);
  }
};

// Scaled by their own exponents, 0..1000 becomes 0..1 and 0..5 stays. The first is then five times
// narrower, so it is stretched to 0..10 and its exponent drops from 3 to 2. A common range that
// ends at 10 is left alone.
TEST(ChartPrepare, NarrowSeriesIsScaledUpByTen) {
  SheetRig r;
  r.Column(1, {1, 2, 3});
  r.Column(2, {0, 500, 1000});
  r.Column(3, {0, 2, 5});
  r.Series(1, 1, 3);
  r.Series(2, 2, 3);
  r.Series(3, 3, 3);
  Arrays a;
  a.Set({1, 2, 3}, {0, 0, 0});
  ValueRange(a.work, a.points.data(), 3, 1);
  ASSERT_TRUE(PrepareXYSeries(a.work, r.sheet, r.def)) << int(a.work.check) << " " << int(a.work.error);
  EXPECT_EQ(r.def.series[2].exponent, 2);
  EXPECT_EQ(r.def.series[3].exponent, 0);
  EXPECT_NEAR(AsDouble(r.def.series[2].scaledMax), 10, 1e-15);
  EXPECT_NEAR(AsDouble(a.work.yMin), 0, 1e-15);
  EXPECT_NEAR(AsDouble(a.work.yMax), 10, 1e-15);

  // Uses the exponent that PrepareXYSeries left in the definition: 1000 / 10^2 = 10.
  ASSERT_TRUE(ScaleSeries(a.work, r.sheet, r.def, 2));
  EXPECT_NEAR(AsDouble(a.points[2].y), 10, 1e-15);
}

// Stretching the narrow series takes the common range to 0..20. That is above 10, so the range is
// divided by ten and each function series gains one: 0, 1 and -1 become 1, 2 and 0.
TEST(ChartPrepare, CommonRangeAboveTenRaisesEveryExponent) {
  SheetRig r;
  r.Column(1, {1, 2, 3});
  r.Column(2, {0, 5, 9});    // exponent 0, 0..9
  r.Column(3, {0, 40, 90});  // exponent 1, 0..9
  r.Column(4, {0, 1, 2});    // 0..2: narrower than 0..9 by 4.5, so 0..20 with exponent -1
  r.Series(1, 1, 3);
  r.Series(2, 2, 3);
  r.Series(3, 3, 3);
  r.Series(4, 4, 3);
  Arrays a;
  a.Set({1, 2, 3}, {0, 0, 0});
  ValueRange(a.work, a.points.data(), 3, 1);
  ASSERT_TRUE(PrepareXYSeries(a.work, r.sheet, r.def)) << int(a.work.check) << " " << int(a.work.error);
  EXPECT_EQ(r.def.series[2].exponent, 1);
  EXPECT_EQ(r.def.series[3].exponent, 2);
  EXPECT_EQ(r.def.series[4].exponent, 0);
  EXPECT_NEAR(AsDouble(a.work.yMax), 2, 1e-15);
}

TEST(ChartPrepare, SmoothedSeriesTakesItsRangeFromTheSmoothedPoints) {
  SheetRig r;
  r.Column(1, {1, 2, 3, 4, 5});
  r.Column(2, {100, 2, 3, 4, -100});  // the end values lie outside the resampled stretch
  r.Series(1, 1, 5);
  r.Series(2, 2, 5, true);
  Arrays a;
  a.Set({1, 2, 3, 4, 5}, {0, 0, 0, 0, 0});
  ValueRange(a.work, a.points.data(), 5, 1);
  ASSERT_TRUE(PrepareXYSeries(a.work, r.sheet, r.def)) << int(a.work.check) << " " << int(a.work.error);
  // The curve may swing past the data between two arguments, so its exact range is not compared,
  // only that the end values stay out of it.
  EXPECT_GT(a.work.yMax, -100);
  EXPECT_LT(a.work.yMax, 100);
  EXPECT_GT(a.work.yMin, -100);
}

}  // namespace
}  // namespace charts
