#pragma once
// The frame of bar and X-Y charts: plot area, value-to-pixel mapping, tick
// steps, labels, dotted grids, power-of-ten marks, zero lines and arrows.
#include <optional>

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
// The plot area within the viewport (viewport coordinates): room for the
// tick labels left, the power mark above and, in the X-Y layout, the x
// labels below.
struct PlotArea {
  int left, top, right, bottom;
};
PlotArea PlotAreaOf(const graphics::Canvas& canvas, bool xyLayout);
// The y scale that puts w's y range on the area's height.
void SetYScale(Scales& scales, const ChartWork& w, const PlotArea& area);
// The tick mark left of the area and the dotted grid line across it at
// value v, when v lies within the area; its height there, for the label.
std::optional<int> DrawYTick(graphics::Canvas& canvas, const Scales& scales, const PlotArea& area,
                             Real v);
// The ticks, labels and dotted grid lines of w's y (x) range over the area,
// labels scaled by 10^-e; the scales must be set.
void DrawYTicks(graphics::Canvas& canvas, const ChartWork& w, const Scales& scales, const PlotArea& area, int e);
void DrawXTicks(graphics::Canvas& canvas, const ChartWork& w, const Scales& scales, const PlotArea& area, int e);
// The x axis of the X-Y layout: its power mark, the x scale, the zero line
// (with its arrow) and the ticks.
void DrawXAxis(graphics::Canvas& canvas, const ChartWork& w, Scales& scales, const PlotArea& area, bool zeroLines,
               bool arrows, int colour);
// The frame around the area, and the viewport narrowed to it.
void FinishFrame(graphics::Canvas& canvas, const PlotArea& area);
// Draws the axes of the ranges in `w` and leaves the viewport narrowed to
// the plot area; sets the y scale (and in the X-Y layout the x scale).
void DrawAxes(graphics::Canvas& canvas, const ChartWork& w, Scales& scales, bool zeroLines, bool arrows,
              bool xyLayout, int colour);

// The text of a tick label: two decimals, right-aligned in 5, at most 8.
std::string TickLabel(Real v);

}  // namespace charts
