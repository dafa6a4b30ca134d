#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "charts/axes.h"
#include "charts/draw.h"
#include "graphics/canvas.h"
#include "support/real_check.h"

namespace charts {
namespace {

using graphics::Canvas;

// The chart viewport of bar and X-Y charts.
constexpr int kLeft = 30, kTop = 30, kRight = 589, kBottom = 349;

struct Rig {
  Canvas canvas;
  std::array<Real, kValueBufferSize> values{};
  std::array<ChartPoint, kDataPoints> points{};
  ChartWork work;
  Scales scales;
  ColourGenerator colours;
  DrawContext dc{canvas, work, scales, colours};
  Rig() {
    work.values = values.data();
    work.points = points.data();
    canvas.SetViewport(kLeft, kTop, kRight, kBottom, true);
  }
  void Ranges(Real x0, Real x1, Real y0, Real y1) {
    work.xMin = x0;
    work.xMax = x1;
    work.yMin = y0;
    work.yMax = y1;
  }
  // Rows (screen) in column x that hold `colour`.
  std::vector<int> RowsOf(int x, int colour, int y0 = 0, int y1 = 479) const {
    std::vector<int> rows;
    for (int y = y0; y <= y1; ++y)
      if (canvas.At(x, y) == colour) rows.push_back(y);
    return rows;
  }
  std::vector<int> ColsOf(int y, int colour, int x0 = 0, int x1 = 639) const {
    std::vector<int> cols;
    for (int x = x0; x <= x1; ++x)
      if (canvas.At(x, y) == colour) cols.push_back(x);
    return cols;
  }
};

TEST(ChartAxes, PixelsClampAndTruncateTowardZero) {
  Scales s{2, 0.5L, -3, 0};
  EXPECT_EQ(XPixel(s, 1), 2);      // 2.5
  EXPECT_EQ(XPixel(s, -1.6L), -2);  // -2.7
  EXPECT_EQ(XPixel(s, 1e9L), 32767);
  EXPECT_EQ(XPixel(s, -1e9L), -32767);
  EXPECT_EQ(YPixel(s, 1e30L), -32767);
}

TEST(ChartAxes, NiceStepTakesTheLargerStepAtABoundary) {
  const std::pair<Real, Real> cases[] = {{0.05L, 0.1L}, {0.1L, 0.25L}, {0.2L, 0.25L}, {0.25L, 0.5L}, {0.3L, 0.5L},
                                         {0.5L, 1},     {0.8L, 1},     {0.8333L, 1},  {1, 2.5L},     {2.4L, 2.5L},
                                         {2.5L, 5},     {40, 5}};
  for (auto [s, step] : cases) EXPECT_EQ(NiceStep(s), step) << kaldimo_test::AsDouble(s);
}

TEST(ChartAxes, TickLabels) {
  EXPECT_EQ(TickLabel(8), " 8.00");
  EXPECT_EQ(TickLabel(-0.0L), " 0.00");
  EXPECT_EQ(TickLabel(-12.5L), "-12.50");
  EXPECT_EQ(TickLabel(123456.789L), "123456.7");  // at most 8 characters
}

TEST(ChartAxes, XYLayoutPlotAreaAndViewport) {
  Rig r;
  r.Ranges(0.5L, 3.5L, 1.2L, 8.7L);
  DrawAxes(r.canvas, r.work, r.scales, true, true, true, 15);
  // L = 56, T = 24, R = 543, B = 287 within the chart viewport.
  const graphics::Viewport& vp = r.canvas.GetViewport();
  EXPECT_EQ(vp.left, kLeft + 56);
  EXPECT_EQ(vp.top, kTop + 24);
  EXPECT_EQ(vp.right, kLeft + 543);
  EXPECT_EQ(vp.bottom, kTop + 287);
  // The frame: (L, T + 1) to (R - 1, B).
  EXPECT_EQ(r.canvas.At(kLeft + 56, kTop + 25), 15);
  EXPECT_EQ(r.canvas.At(kLeft + 542, kTop + 287), 15);
  EXPECT_EQ(r.canvas.At(kLeft + 543, kTop + 287), 0);
}

TEST(ChartAxes, YTicksOfAnXYRangeSkipTheTickBelowIt) {
  Rig r;
  r.Ranges(0.5L, 3.5L, 1.2L, 8.7L);
  DrawAxes(r.canvas, r.work, r.scales, false, false, true, 15);
  // Tick marks run from L - 4 to L: at 2, 3, ..., 8 (the tick at 1 is below the range).
  const std::vector<int> ticks = r.RowsOf(kLeft + 56 - 2, 15, kTop, kTop + 287);
  ASSERT_EQ(ticks.size(), 7u);
  // Value v on row B - YPixel(v): 8 lies near the top.
  const Real yScale = (287 - 24 - 1) / (8.7L - 1.2L);
  EXPECT_EQ(ticks.back(), kTop + 287 - static_cast<int>(platform::Wide((2 - 1.2L) * yScale)));
  EXPECT_EQ(ticks.front(), kTop + 287 - static_cast<int>(platform::Wide((8 - 1.2L) * yScale)));
  // No power mark: nothing red.
  for (int y = 0; y < 480; ++y) EXPECT_TRUE(r.ColsOf(y, 4).empty());
}

TEST(ChartAxes, XTicksEveryHalfFromHalfToThreeAndAHalf) {
  Rig r;
  r.Ranges(0.5L, 3.5L, 1.2L, 8.7L);
  DrawAxes(r.canvas, r.work, r.scales, false, false, true, 15);
  const std::vector<int> ticks = r.ColsOf(kTop + 287 + 2, 15);
  EXPECT_EQ(ticks.size(), 7u);  // 0.5, 1.0, ..., 3.5; the tick at 0 is left of the area
  EXPECT_EQ(ticks.front(), kLeft + 56);
}

TEST(ChartAxes, BarRangeWithPowerMarkAndTicksEveryHundred) {
  Rig r;
  r.Ranges(0, 800, 0, 800);
  DrawAxes(r.canvas, r.work, r.scales, true, false, false, 14);
  EXPECT_EQ(r.canvas.GetViewport().bottom, kTop + 315);
  const std::vector<int> ticks = r.RowsOf(kLeft + 56 - 2, 14, kTop, kTop + 315);
  EXPECT_EQ(ticks.size(), 9u);  // 0, 100, ..., 800
  int red = 0;
  for (int y = 0; y < 480; ++y) red += static_cast<int>(r.ColsOf(y, 4).size());
  EXPECT_GT(red, 0);  // the "10" with its raised 2
}

// Ranges whose top is a whole number of steps from the start: the top tick
// (and its label) must be drawn, however the steps add up in binary.
TEST(ChartAxes, TopTickOfARangeEndingOnAStepIsDrawn) {
  struct Case {
    Real top;
    std::size_t ticks;  // 0 to top, both included
  };
  const Case cases[] = {{0.7L, 8}, {0.6L, 7}, {0.9L, 10}, {7, 8}, {0.07L, 8}, {700, 8}};
  for (const Case& c : cases) {
    Rig r;
    r.Ranges(0, c.top, 0, c.top);
    DrawAxes(r.canvas, r.work, r.scales, true, false, false, 14);
    const std::vector<int> ticks = r.RowsOf(kLeft + 56 - 2, 14, kTop, kTop + 315);
    EXPECT_EQ(ticks.size(), c.ticks) << kaldimo_test::AsDouble(c.top);
    ASSERT_FALSE(ticks.empty());
    // yMax lies on row T + 1; a range top the 6-byte real cannot hold
    // exactly may put its tick a row lower.
    EXPECT_NEAR(ticks.front(), kTop + 24 + 1, 1) << kaldimo_test::AsDouble(c.top);
  }
}

TEST(ChartAxes, ZeroLineOnlyWhenZeroIsInTheRange) {
  Rig below;
  below.Ranges(1, 5, -2, 5);
  DrawAxes(below.canvas, below.work, below.scales, true, true, true, 15);
  const int z = kTop + 287 - static_cast<int>((0 + 2) * ((287 - 24 - 1) / 7.0L));
  EXPECT_EQ(below.canvas.At(kLeft + 300, z), 15);
  EXPECT_EQ(below.canvas.At(kLeft + 543 - 4, z - 4), 15);  // arrow head

  Rig above;
  above.Ranges(1, 5, 1, 5);
  DrawAxes(above.canvas, above.work, above.scales, true, true, true, 15);
  for (int y = kTop + 30; y < kTop + 280; ++y) {
    // Only grid dots cross the middle of the plot area, no solid line.
    EXPECT_LT(above.ColsOf(y, 15, kLeft + 100, kLeft + 500).size(), 100u) << y;
  }
}

TEST(ChartDraw, ColourGeneratorStartsAtItsSeedEveryDrawing) {
  ColourGenerator g;
  const int expected[] = {9, 8, 13, 9, 13, 9};
  for (int c : expected) EXPECT_EQ(g.Next(15), c);
  g.Reset();
  EXPECT_EQ(g.Next(15), 9);
}

TEST(ChartDraw, PieOfOneOneTwoHasQuarterQuarterHalf) {
  Canvas c;
  ChartWork w;
  Scales s;
  ColourGenerator g;
  DrawContext dc{c, w, s, g};
  std::array<ChartPoint, 3> pts = {{{1, 1}, {1, 1}, {2, 2}}};
  DrawPie(dc, pts.data(), 3);
  ASSERT_EQ(w.error, ChartResult::kOk);
  const int cx = 639 / 2, cy = 479 / 2 - 20;
  EXPECT_EQ(c.At(cx + 50, cy - 50), 9);  // first slice, 0-90, solid in the first colour
  // second slice, 90-180, pattern 2 (lines) in colour 8: look for colour 8 pixels in its quarter
  int second = 0, third = 0;
  for (int y = cy - 100; y < cy - 5; ++y)
    for (int x = cx - 100; x < cx - 5; ++x) second += c.At(x, y) == 8;
  for (int y = cy + 5; y < cy + 100; ++y)
    for (int x = cx - 50; x < cx + 50; ++x) third += c.At(x, y) == 13;
  EXPECT_GT(second, 1000);
  EXPECT_GT(third, 1000);

  // The same chart again gives the same frame.
  Canvas again;
  ChartWork w2;
  ColourGenerator g2;
  DrawContext dc2{again, w2, s, g2};
  DrawPie(dc2, pts.data(), 3);
  EXPECT_EQ(again.Pixels(), c.Pixels());
}

TEST(ChartDraw, PieLabelsOnlyForSlicesAboveTenDegrees) {
  // 1 of 40 is 9 degrees: that slice has no label; the other one has.
  const auto labelPixels = [](std::array<ChartPoint, 2> pts) {
    Canvas c;
    ChartWork w;
    Scales s;
    ColourGenerator g;
    DrawContext dc{c, w, s, g};
    DrawPie(dc, pts.data(), 2);
    int n = 0;  // the default drawing colour outside the pie's circle
    const int cx = 319, cy = 219, r = 159;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > (r + 2) * (r + 2)) n += c.At(x, y) == 15;
    return n;
  };
  const int both = labelPixels({{{10, 10}, {30, 30}}});
  const int one = labelPixels({{{1, 1}, {39, 39}}});
  EXPECT_GT(both, 0);
  EXPECT_GT(one, 0);
  EXPECT_LT(one, both);
}

TEST(ChartDraw, PieCountsNegativeValuesBySizeAndRefusesAllZero) {
  Canvas c;
  ChartWork w;
  Scales s;
  ColourGenerator g;
  DrawContext dc{c, w, s, g};
  std::array<ChartPoint, 2> zero = {{{0, 0}, {0, 0}}};
  DrawPie(dc, zero.data(), 2);
  EXPECT_EQ(w.error, ChartResult::kInvalidData);

  Canvas a, b;
  ChartWork wa, wb;
  ColourGenerator ga, gb;
  DrawContext da{a, wa, s, ga}, db{b, wb, s, gb};
  std::array<ChartPoint, 2> neg = {{{-1, -1}, {3, 3}}}, pos = {{{1, 1}, {3, 3}}};
  DrawPie(da, neg.data(), 2);
  DrawPie(db, pos.data(), 2);
  EXPECT_EQ(a.Pixels(), b.Pixels());
}

TEST(ChartDraw, SingleBarIsAsWideAsThePlotArea) {
  Rig r;
  r.points[0] = {5, 5};
  r.points[1] = {0, 0};
  ValueRange(r.work, r.points.data(), 2, 1);
  DrawAxes(r.canvas, r.work, r.scales, true, false, false, 14);
  DrawBars(r.dc, r.points.data(), 1);
  const graphics::Viewport vp = r.canvas.GetViewport();
  const int mid = (vp.top + vp.bottom) / 2;
  EXPECT_EQ(r.canvas.At(vp.left, mid), 9);
  EXPECT_EQ(r.canvas.At(vp.right, mid), 9);
  EXPECT_EQ(r.canvas.At(vp.left + 100, mid), 9);  // pattern 1: solid
}

TEST(ChartDraw, BarsTakeTheirPatternsInTurn) {
  Rig r;
  const Real v[] = {4, 4, 4, 4, 4};
  for (int k = 0; k < 5; ++k) r.points[static_cast<std::size_t>(k)] = {v[k], v[k]};
  r.points[5] = {0, 0};
  ValueRange(r.work, r.points.data(), 6, 1);
  DrawAxes(r.canvas, r.work, r.scales, true, false, false, 14);
  DrawBars(r.dc, r.points.data(), 5);
  const graphics::Viewport vp = r.canvas.GetViewport();
  const int barW = (vp.right - vp.left) / 5;
  // Count filled pixels inside each bar: solid > light slashes > sparse dots.
  std::vector<int> filled;
  for (int k = 0; k < 5; ++k) {
    int n = 0;
    for (int y = vp.top + 100; y < vp.top + 164; ++y)
      for (int x = vp.left + k * barW + 8; x < vp.left + k * barW + 72; ++x) n += r.canvas.At(x, y) != 0;
    filled.push_back(n);
  }
  EXPECT_EQ(filled[0], 64 * 64);
  EXPECT_EQ(filled[1], 64 * 64 / 8);  // one pixel in eight rows of eight
  EXPECT_EQ(filled[2], 64 * 64 / 16);
  EXPECT_EQ(filled[3], 64 * 64 / 2);
  EXPECT_EQ(filled[4], 64 * 64);  // after 4 patterns the first again
}

TEST(ChartDraw, PlotNeedsThreePoints) {
  Rig r;
  r.Ranges(1, 2, 1, 2);
  r.points[0] = {1, 1};
  r.points[1] = {2, 2};
  PlotSeries(r.dc, r.points.data(), 1, 2, 1, 2, 9, graphics::LineStyle::kSolid, graphics::kNormalWidth);
  EXPECT_EQ(r.work.error, ChartResult::kTooFewData);
  r.work.error = ChartResult::kOk;
  PlotSeries(r.dc, r.points.data(), 0, 3, 1, 2, 9, graphics::LineStyle::kSolid, graphics::kNormalWidth);
  EXPECT_EQ(r.work.error, ChartResult::kTooFewData);
}

TEST(ChartDraw, PlotPutsTheEndsInTheCorners) {
  Rig r;
  r.canvas.SetViewport(100, 100, 200, 150, true);
  r.Ranges(0, 10, 0, 5);
  r.points[0] = {0, 0};
  r.points[1] = {5, 2.5L};
  r.points[2] = {10, 5};
  PlotSeries(r.dc, r.points.data(), 1, 3, 0, 0, 9, graphics::LineStyle::kSolid, graphics::kNormalWidth);
  EXPECT_EQ(r.work.error, ChartResult::kOk);
  EXPECT_EQ(r.canvas.At(100, 150), 9);  // (xMin, yMin) at the bottom left
  EXPECT_EQ(r.canvas.At(199, 101), 9);  // (xMax, yMax): W - 1 across, H - 1 up
}

TEST(ChartDraw, Markers) {
  Canvas circle;
  DrawMarker(circle, 50, 50, 1, 2);
  EXPECT_EQ(circle.At(53, 50), 15);  // radius size + 1
  EXPECT_EQ(circle.At(50, 50), 0);
  Canvas star;
  DrawMarker(star, 50, 50, 2, 2);
  EXPECT_EQ(star.At(48, 52), 15);
  EXPECT_EQ(star.At(53, 47), 15);
  EXPECT_EQ(star.At(46, 50), 15);
  EXPECT_EQ(star.At(56, 50), 15);
  Canvas diamond;
  DrawMarker(diamond, 50, 50, 3, 2);
  EXPECT_EQ(diamond.At(45, 50), 15);  // s = size + 3
  EXPECT_EQ(diamond.At(50, 44), 15);
  EXPECT_EQ(diamond.At(50, 55), 15);
  Canvas none;
  DrawMarker(none, 50, 50, 0, 2);
  EXPECT_EQ(std::count(none.Pixels().begin(), none.Pixels().end(), 15), 0);
}

TEST(ChartDraw, LegendEntriesStartOneSixteenAndThirtyOneCharactersIn) {
  Canvas c;
  c.SetViewport(kLeft, kTop, kRight, kBottom, true);
  ChartDefinition def;
  def.seriesCount = 4;
  def.series[2].smooth = 1;
  DrawLegend(c, def);
  // Line of entry p from (c + 7) tw to (c + 13) tw on row th.
  EXPECT_EQ(c.At(kLeft + 8 * 8, kTop + 8), 9);
  EXPECT_EQ(c.At(kLeft + 14 * 8, kTop + 8), 9);
  EXPECT_EQ(c.At(kLeft + 8 * 8, kTop + 16), 3);  // smoothed curve of the first
  EXPECT_EQ(c.At(kLeft + 23 * 8, kTop + 8), 12);  // dotted: the first pixel is on
  EXPECT_EQ(c.At(kLeft + 38 * 8, kTop + 8), 2);
  EXPECT_EQ(c.At(kLeft + 23 * 8, kTop + 16), 0);  // not smoothed
}

}  // namespace
}  // namespace charts
