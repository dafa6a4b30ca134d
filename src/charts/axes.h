#pragma once
// The frame of bar and X-Y charts: plot area, value-to-pixel mapping, tick
// steps, labels, dotted grids, power-of-ten marks, zero lines and arrows.
#include "charts/prepare.h"
#include "graphics/canvas.h"

namespace charts {

struct Scales {
  Real xScale = 1, xOffset = 0, yScale = 1, yOffset = 0;
};

// v * scale + offset, kept within +-32767 and truncated toward zero.
int XPixel(const Scales& s, Real v);
int YPixel(const Scales& s, Real v);
Real NiceStep(Real s);
// "10" with the exponent e raised after it, in red.
void DrawPowerMark(graphics::Canvas& canvas, int x, int y, int e);
// Draws the axes of the ranges in `w` and leaves the viewport narrowed to
// the plot area; sets the y scale (and in the X-Y layout the x scale).
void DrawAxes(graphics::Canvas& canvas, const ChartWork& w, Scales& scales, bool zeroLines, bool arrows,
              bool xyLayout, int colour);

// The text of a tick label: two decimals, right-aligned in 5, at most 8.
std::string TickLabel(Real v);

}  // namespace charts
