/*
 * Draws the data of bar, pie and X-Y charts into the canvas's current viewport, whose size is read
 * on entry. DrawBars and PlotSeries derive the scales in the shared context from its value ranges,
 * so those ranges must be set and have a width beforehand; DrawPie needs no scales. Pixel rows
 * grow downwards, hence heights are taken as H minus the scaled value. Unusable data is reported
 * through the context's error field, with no points or slices drawn.
 */
#include "charts/draw.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace charts {
namespace {

using graphics::Canvas;
using graphics::HorizontalJustify;
using graphics::LineStyle;
using graphics::VerticalJustify;

constexpr double kPi = 3.14159265358979323846;
constexpr std::array<int, 4> kBarPatterns = {1, 3, 10, 5};

constexpr std::array<SeriesLook, 3> kLooks = {{
    {9, LineStyle::kSolid, 1, 3},
    {12, LineStyle::kDotted, 2, 5},
    {2, LineStyle::kCentre, 3, 14},
}};

// Pixel positions and labels: reals are widened first, so the 6-byte real
// rounds as the extended one does.
int Round(long double v) { return static_cast<int>(std::lround(static_cast<double>(v))); }

// The text settings of a pie label by the middle angle of its slice.
void LabelSettings(Canvas& canvas, int mid) {
  // Angle 0 points right and 90 up. The text is anchored on its side nearest the pie, so it runs
  // outwards: a slice with middle angle 90 gets vertical text standing on its bottom edge. The
  // last branch takes 225 to 314.
  if (mid >= 315 || mid < 45) {
    canvas.SetTextStyle(graphics::Direction::kHorizontal);
    canvas.SetTextJustify(HorizontalJustify::kLeft, VerticalJustify::kCentre);
  } else if (mid >= 135 && mid < 225) {
    canvas.SetTextStyle(graphics::Direction::kHorizontal);
    canvas.SetTextJustify(HorizontalJustify::kRight, VerticalJustify::kCentre);
  } else if (mid >= 45 && mid < 135) {
    canvas.SetTextStyle(graphics::Direction::kVertical);
    canvas.SetTextJustify(HorizontalJustify::kCentre, VerticalJustify::kBottom);
  } else {
    canvas.SetTextStyle(graphics::Direction::kVertical);
    canvas.SetTextJustify(HorizontalJustify::kCentre, VerticalJustify::kTop);
  }
}

}  // namespace

// A linear congruential step; the product's upper half then scales the seed to 0..maxColour - 1,
// and adding 1 keeps colour 0 out. With maxColour 15, a new seed of 2^31 gives 7 + 1 = 8.
int ColourGenerator::Next(int maxColour) {
  seed_ = seed_ * 134775813u + 1u;
  return 1 + static_cast<int>((static_cast<std::uint64_t>(seed_) * static_cast<std::uint64_t>(maxColour)) >> 32);
}

// Positions count from 1 and are clamped, so 0 gives the first look and 7 the third.
const SeriesLook& LookOf(int position) {
  return kLooks[static_cast<std::size_t>(position < 1 ? 0 : position > 3 ? 2 : position - 1)];
}

// Needs n above zero. Bars stand on the zero line, and negative values hang below it: with H = 101
// and a range of -10 to 90 the scale is 1 and the base row 91, so 50 reaches up to row 41 and -5
// down to row 96.
void DrawBars(DrawContext& dc, const ChartPoint* points, int n) {
  Canvas& canvas = dc.canvas;
  const graphics::Viewport vp = canvas.GetViewport();
  const int W = vp.right - vp.left, H = vp.bottom - vp.top;
  dc.scales.yScale = (H - 1) / (dc.work.yMax - dc.work.yMin);
  dc.scales.yOffset = -dc.work.yMin * dc.scales.yScale;
  const Real width = static_cast<Real>(W) / n;
  Real x = 0;
  int pattern = 0;
  for (int k = 0; k < n; ++k) {
    const int colour = dc.colours.Next(canvas.MaxColour());
    pattern = pattern == 4 ? 1 : pattern + 1;
    canvas.SetFillStyle(kBarPatterns[static_cast<std::size_t>(pattern - 1)], colour);
    canvas.SetColour(colour);
    const int left = Round(platform::Wide(x)), right = Round(platform::Wide(x + width));
    const int base = H - YPixel(dc.scales, 0), top = H - YPixel(dc.scales, points[k].y);
    canvas.Bar(left, base, right, top);
    canvas.Rectangle(left, base, right, top);
    // Carrying the rounded edge on makes each bar start where the last one ended: W = 100 and
    // three bars give right edges 33, 66 and 99.
    x = Round(platform::Wide(x + width));
  }
}

void DrawPie(DrawContext& dc, const ChartPoint* points, int n) {
  Canvas& canvas = dc.canvas;
  const graphics::Viewport vp = canvas.GetViewport();
  const int W = vp.right - vp.left, H = vp.bottom - vp.top;
  const int cx = W / 2, cy = H / 2 - 20;
  // The radius grows until its height, corrected for the pixel aspect, reaches H / 3.6. With H =
  // 240 and an aspect of 3:4 it goes from 80 to 90, since 90 * 3 / 4 is the first to reach 67.
  int r = H / 3;
  while (r * canvas.Xasp() / canvas.Yasp() < Round(H / 3.6L)) ++r;
  Real total = 0;
  for (int k = 0; k < n; ++k) total += platform::Abs(points[k].y);
  // A zero total would be divided by below; an infinity or NaN among the values also ends here.
  if (total == 0 || !platform::IsFinite(total)) {
    dc.work.error = ChartResult::kInvalidData;
    return;
  }
  int start = 0, pattern = 1;
  for (int k = 0; k < n; ++k) {
    // Sweeps are cut to whole degrees and the last slice takes the remainder, so the circle
    // closes: values 1, 2 and 4 give 51, 102 and 207. Magnitudes count, so a negative value gets a
    // slice of its absolute size.
    const int sweep = k == n - 1 ? 360 - start
                                 : static_cast<int>(platform::Wide(
                                       platform::Trunc(platform::Abs(points[k].y / total * 360))));
    const int mid = sweep / 2 + start;
    canvas.SetFillStyle(pattern, dc.colours.Next(canvas.MaxColour()));
    canvas.PieSlice(cx, cy, start, start + sweep, r);
    // Slices of 10 degrees or less go unlabelled. The percentage comes from the whole-degree
    // sweep, so 51 degrees reads 14 %.
    if (sweep > 10) {
      LabelSettings(canvas, mid);
      const double a = mid * kPi / 180;
      const int q = r + 15;
      const int dx = static_cast<int>(std::lround(std::cos(a) * q));
      const int dy = static_cast<int>(std::lround(std::sin(a) * q));
      char label[16];
      std::snprintf(label, sizeof label, "%2d %%", Round(sweep / 3.6L));
      canvas.OutTextXY(cx + dx, cy - dy * canvas.Xasp() / canvas.Yasp(), label);
    }
    start += sweep;
    pattern = pattern == 12 ? 1 : pattern + 1;
  }
}

// The bounds first and last count from 1 and are inclusive, hence points[k - 1]; first 0 means no
// points. At least three points are needed: 1..2 is refused, 1..3 is drawn.
void PlotSeries(DrawContext& dc, const ChartPoint* points, int first, int last, int marker, int markerSize,
                int colour, LineStyle lineStyle, int thickness) {
  Canvas& canvas = dc.canvas;
  canvas.SetColour(colour);
  if (std::abs(last - first) < 2 || first == 0) {
    dc.work.error = ChartResult::kTooFewData;
    return;
  }
  const graphics::Viewport vp = canvas.GetViewport();
  const int W = vp.right - vp.left, H = vp.bottom - vp.top;
  Scales& s = dc.scales;
  // Puts xMin on pixel 0 and xMax on W - 1: for W = 401 and a range of 2 to 10 the scale is 50 and
  // the offset -100, so 6 falls on 200.
  s.xScale = (W - 1) / (dc.work.xMax - dc.work.xMin);
  s.xOffset = -dc.work.xMin * s.xScale;
  s.yScale = (H - 1) / (dc.work.yMax - dc.work.yMin);
  s.yOffset = -dc.work.yMin * s.yScale;
  const auto px = [&](int k) { return XPixel(s, points[k - 1].x); };
  const auto py = [&](int k) { return H - YPixel(s, points[k - 1].y); };
  DrawMarker(canvas, px(first), py(first), marker, markerSize);
  for (int k = first + 1; k <= last; ++k) {
    DrawMarker(canvas, px(k), py(k), marker, markerSize);
    // Set again for each segment because DrawMarker leaves the style solid and thin.
    canvas.SetLineStyle(lineStyle, thickness);
    canvas.Line(px(k - 1), py(k - 1), px(k), py(k));
  }
}

// Draws in the caller's current colour: 1 is a circle, 2 a star of three strokes, 3 a diamond.
// Other numbers draw nothing but still reset the line style.
void DrawMarker(Canvas& canvas, int x, int y, int marker, int size) {
  canvas.SetLineStyle(LineStyle::kSolid, graphics::kNormalWidth);
  if (marker == 1) {
    canvas.Circle(x, y, size + 1);
  } else if (marker == 2) {
    const int s = size;
    canvas.Line(x - s, y + s, x + s + 1, y - s - 1);
    canvas.Line(x - s, y - s, x + s + 1, y + s + 1);
    canvas.Line(x - s - 2, y, x + s + 4, y);
  } else if (marker == 3) {
    const int s = size + 3;
    canvas.Line(x - s, y, x, y - s - 1);
    canvas.Line(x, y - s + 1, x + s, y + 1);
    canvas.Line(x + s, y + 1, x, y + s);
    canvas.Line(x, y + s, x - s, y);
  }
}

void DrawLegend(Canvas& canvas, const ChartDefinition& def) {
  const int th = canvas.TextHeight("0"), tw = canvas.TextWidth("0");
  // Entry 1 holds the arguments, so functions start at entry 2 with look 1. Their columns begin at
  // characters 1, 16 and 31.
  for (int i = 2; i <= def.seriesCount; ++i) {
    const ChartSeries& s = def.series[static_cast<std::size_t>(i)];
    const SeriesLook& look = LookOf(i - 1);
    const int c = 15 * i - 29;
    DrawPowerMark(canvas, c * tw, 3 * th - static_cast<int>(std::trunc(1.5 * tw)),
                  Round(platform::Wide(s.exponent)));
    // Set after DrawPowerMark, which draws in a colour of its own.
    canvas.SetColour(look.lineColour);
    canvas.SetLineStyle(look.lineStyle, graphics::kNormalWidth);
    canvas.Line((c + 7) * tw, th, (c + 13) * tw, th);
    if (s.smooth != 0) {
      canvas.SetColour(look.smoothColour);
      canvas.SetLineStyle(LineStyle::kSolid, graphics::kNormalWidth);
      canvas.Line((c + 7) * tw, 2 * th, (c + 13) * tw, 2 * th);
    }
  }
}

}  // namespace charts
