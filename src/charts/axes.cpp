#include "charts/axes.h"

#include <cmath>
#include <cstdio>

namespace charts {
namespace {

using graphics::Canvas;

constexpr int kTickLimit = 1000;  // a tick loop never runs longer

// The limits are tested on the real itself, before the conversion, because a real too large for an
// int has no defined result there.
int Pixel(Real v) {
  if (v > 32767) return 32767;
  if (v < -32767) return -32767;
  if (!platform::IsFinite(v)) return -32767;  // not a number: it compares with nothing
  return static_cast<int>(platform::Wide(platform::Trunc(v)));
}

int LargerExponent(Real low, Real high) {
  return DecimalExponent(platform::Abs(low) >= platform::Abs(high) ? low : high);
}

// Start and step of the ticks in the units of the labels (the values
// scaled by 10^-e), and e.
struct Ticks {
  Real start, step;
  int e;
};

// Start and step of the ticks of a range over `intervals`.
Ticks TickSteps(Real low, Real high, int e, int intervals) {
  const Real step = NiceStep(ScaleDown(high - low, e) / (intervals > 0 ? intervals : 1));
  const Real start = platform::Trunc((ScaleDown(low, e) - 0.00001L) / step) * step;
  return {start, step, e};
}

// The k-th tick is the start plus k steps, taken in the labels' units and
// scaled back once: summed step by step, 0.1 added seven times passes 0.7,
// and 9 x 0.1 passes 0.9, so the top tick of such a range would be lost.
Real TickValue(const Ticks& t, int k) { return ScaleDown(t.start + t.step * static_cast<Real>(k), -t.e); }

}  // namespace

void DrawYTicks(Canvas& canvas, const ChartWork& w, const Scales& s, const PlotArea& a, int e) {
  const int th = canvas.TextHeight("0"), tw = canvas.TextWidth("0");
  const Ticks t = TickSteps(w.yMin, w.yMax, e, (a.bottom - a.top) / static_cast<int>(std::trunc(3.5 * th)));
  for (int i = 0; i < kTickLimit; ++i) {
    const Real v = TickValue(t, i);
    if (!(v <= w.yMax)) break;
    if (const std::optional<int> z = DrawYTick(canvas, s, a, v))
      canvas.OutTextXY(a.left - 6 * tw, *z - th / 2, TickLabel(ScaleDown(v, e)));
  }
}

// Mark, grid and label are all of the one colour, and a label draws no
// background: the order they are drawn in leaves the same pixels.
std::optional<int> DrawYTick(Canvas& canvas, const Scales& s, const PlotArea& a, Real v) {
  const int z = a.bottom - YPixel(s, v);
  if (z < a.top || z > a.bottom) return std::nullopt;
  canvas.Line(a.left, z, a.left - 4, z);
  const int tw = canvas.TextWidth("0");
  for (int x = a.left + tw / 2; x < a.right; x += tw) canvas.PutPixel(x, z, canvas.GetColour());
  return z;
}

void SetYScale(Scales& s, const ChartWork& w, const PlotArea& a) {
  s.yScale = (a.bottom - a.top - 1) / (w.yMax - w.yMin);
  s.yOffset = -w.yMin * s.yScale;
}

void DrawXTicks(Canvas& canvas, const ChartWork& w, const Scales& s, const PlotArea& a, int e) {
  const int th = canvas.TextHeight("0"), tw = canvas.TextWidth("0");
  const Ticks t = TickSteps(w.xMin, w.xMax, e, (a.right - a.left) / static_cast<int>(std::trunc(6.0 * tw)));
  for (int i = 0; i < kTickLimit; ++i) {
    const Real v = TickValue(t, i);
    if (!(v <= w.xMax)) break;
    const int zx = XPixel(s, v) + a.left;
    if (zx < a.left || zx > a.right) continue;
    canvas.Line(zx, a.bottom, zx, a.bottom + 4);
    canvas.OutTextXY(zx - 3 * tw, a.bottom + 10, TickLabel(ScaleDown(v, e)));
    for (int y = a.top + th / 2; y < a.bottom; y += th) canvas.PutPixel(zx, y, canvas.GetColour());
  }
}

PlotArea PlotAreaOf(const Canvas& canvas, bool xyLayout) {
  const int th = canvas.TextHeight("0"), tw = canvas.TextWidth("0");
  const graphics::Viewport vp = canvas.GetViewport();
  const int W = vp.right - vp.left, H = vp.bottom - vp.top;
  return {7 * tw, 3 * th, W - 2 * tw, xyLayout ? H - 4 * th : H - th / 2};
}

int XPixel(const Scales& s, Real v) { return Pixel(v * s.xScale + s.xOffset); }
int YPixel(const Scales& s, Real v) { return Pixel(v * s.yScale + s.yOffset); }

Real NiceStep(Real s) {
  if (s < 0.1L) return 0.1L;
  if (s < 0.25L) return 0.25L;
  if (s < 0.5L) return 0.5L;
  if (s < 1) return 1;
  if (s < 2.5L) return 2.5L;
  return 5;
}

std::string TickLabel(Real v) {
  // A tick computed at minus zero is labelled as zero.
  if (v == 0) v = 0;
  char text[64];
  std::snprintf(text, sizeof text, "%5.2Lf", platform::Wide(v));
  std::string label(text);
  if (label.size() > 8) label.resize(8);
  return label;
}

void DrawPowerMark(Canvas& canvas, int x, int y, int e) {
  canvas.SetColour(4);
  canvas.OutTextXY(x + 5, y - 3, "10");
  char text[16];
  std::snprintf(text, sizeof text, "%3d", e);
  // The exponent is padded to three characters, so the shift of 7 pixels to the left takes up part
  // of the blank space before a short number.
  canvas.OutTextXY(x + 5 + canvas.TextWidth("10") - 7, y - 6, text);
}

void DrawAxes(Canvas& canvas, const ChartWork& w, Scales& s, bool zeroLines, bool arrows, bool xyLayout,
              int colour) {
  const int tw = canvas.TextWidth("0");
  canvas.SetColour(colour);
  canvas.SetLineStyle(graphics::LineStyle::kSolid, graphics::kNormalWidth);
  const PlotArea a = PlotAreaOf(canvas, xyLayout);
  const int L = a.left, T = a.top, R = a.right, B = a.bottom;

  const int ey = LargerExponent(w.yMin, w.yMax);
  if (ey != 0) {
    DrawPowerMark(canvas, tw, T - static_cast<int>(std::trunc(1.5 * tw)), ey);
    canvas.SetColour(colour);
  }
  SetYScale(s, w, a);
  if (zeroLines) {
    const int z = B - YPixel(s, 0);
    if (T <= z && z <= B) {
      canvas.Line(L - 4, z, R, z);
      if (arrows) {
        canvas.Line(R, z, R - 4, z - 4);
        canvas.Line(R, z, R - 4, z + 4);
      }
    }
  }
  DrawYTicks(canvas, w, s, a, ey);

  if (xyLayout) DrawXAxis(canvas, w, s, a, zeroLines, arrows, colour);
  FinishFrame(canvas, a);
}

void DrawXAxis(Canvas& canvas, const ChartWork& w, Scales& s, const PlotArea& a, bool zeroLines, bool arrows,
               int colour) {
  const int th = canvas.TextHeight("0"), tw = canvas.TextWidth("0");
  const int L = a.left, T = a.top, R = a.right, B = a.bottom;
  const int ex = LargerExponent(w.xMin, w.xMax);
  if (ex != 0) {
    DrawPowerMark(canvas, R - 3 * tw, B + static_cast<int>(std::trunc(3.2 * th)), ex);
    canvas.SetColour(colour);
  }
  s.xScale = (R - L - 1) / (w.xMax - w.xMin);
  s.xOffset = -w.xMin * s.xScale;
  if (zeroLines) {
    const int zx = XPixel(s, 0) + L;
    if (L <= zx && zx <= R) {
      canvas.Line(zx, B + 4, zx, T);
      if (arrows) {
        canvas.Line(zx, T, zx - 4, T + 4);
        canvas.Line(zx, T, zx + 4, T + 4);
      }
    }
  }
  DrawXTicks(canvas, w, s, a, ex);
}

void FinishFrame(Canvas& canvas, const PlotArea& a) {
  const graphics::Viewport vp = canvas.GetViewport();
  canvas.Rectangle(a.left, a.top + 1, a.right - 1, a.bottom);
  canvas.SetViewport(vp.left + a.left, vp.top + a.top, vp.left + a.right, vp.top + a.bottom, true);
}

}  // namespace charts
