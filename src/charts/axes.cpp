#include "charts/axes.h"

#include <cmath>
#include <cstdio>

namespace charts {
namespace {

using graphics::Canvas;

constexpr int kTickLimit = 1000;  // a tick loop never runs longer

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

void DrawYAxis(Canvas& canvas, const ChartWork& w, const Scales& s, int L, int T, int R, int B, int th, int tw,
               int e) {
  const Ticks t = TickSteps(w.yMin, w.yMax, e, (B - T) / static_cast<int>(std::trunc(3.5 * th)));
  for (int i = 0; i < kTickLimit; ++i) {
    const Real v = TickValue(t, i);
    if (!(v <= w.yMax)) break;
    const int z = B - YPixel(s, v);
    if (z < T || z > B) continue;
    canvas.Line(L, z, L - 4, z);
    canvas.OutTextXY(L - 6 * tw, z - th / 2, TickLabel(ScaleDown(v, e)));
    for (int x = L + tw / 2; x < R; x += tw) canvas.PutPixel(x, z, canvas.GetColour());
  }
}

void DrawXAxis(Canvas& canvas, const ChartWork& w, const Scales& s, int L, int T, int R, int B, int th, int tw,
               int e) {
  const Ticks t = TickSteps(w.xMin, w.xMax, e, (R - L) / static_cast<int>(std::trunc(6.0 * tw)));
  for (int i = 0; i < kTickLimit; ++i) {
    const Real v = TickValue(t, i);
    if (!(v <= w.xMax)) break;
    const int zx = XPixel(s, v) + L;
    if (zx < L || zx > R) continue;
    canvas.Line(zx, B, zx, B + 4);
    canvas.OutTextXY(zx - 3 * tw, B + 10, TickLabel(ScaleDown(v, e)));
    for (int y = T + th / 2; y < B; y += th) canvas.PutPixel(zx, y, canvas.GetColour());
  }
}

}  // namespace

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
  canvas.OutTextXY(x + 5 + canvas.TextWidth("10") - 7, y - 6, text);
}

void DrawAxes(Canvas& canvas, const ChartWork& w, Scales& s, bool zeroLines, bool arrows, bool xyLayout,
              int colour) {
  const int th = canvas.TextHeight("0"), tw = canvas.TextWidth("0");
  const graphics::Viewport vp = canvas.GetViewport();
  const int W = vp.right - vp.left, H = vp.bottom - vp.top;
  canvas.SetColour(colour);
  canvas.SetLineStyle(graphics::LineStyle::kSolid, graphics::kNormalWidth);
  const int L = 7 * tw, T = 3 * th, R = W - 2 * tw;
  const int B = xyLayout ? H - 4 * th : H - th / 2;

  const int ey = LargerExponent(w.yMin, w.yMax);
  if (ey != 0) {
    DrawPowerMark(canvas, tw, T - static_cast<int>(std::trunc(1.5 * tw)), ey);
    canvas.SetColour(colour);
  }
  s.yScale = (B - T - 1) / (w.yMax - w.yMin);
  s.yOffset = -w.yMin * s.yScale;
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
  DrawYAxis(canvas, w, s, L, T, R, B, th, tw, ey);

  if (xyLayout) {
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
    DrawXAxis(canvas, w, s, L, T, R, B, th, tw, ex);
  }
  canvas.Rectangle(L, T + 1, R - 1, B);
  canvas.SetViewport(vp.left + L, vp.top + T, vp.left + R, vp.top + B, true);
}

}  // namespace charts
