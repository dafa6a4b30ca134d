#pragma once
// Drawing the series: bars, pie slices with their labels, X-Y lines with
// markers, and the legend of an X-Y chart.
#include <cstdint>

#include "charts/axes.h"
#include "charts/prepare.h"
#include "graphics/canvas.h"

namespace charts {

// The 32-bit linear congruential generator of the series colours. Every
// drawing starts it at 3332, so a chart gets the same colours each time.
class ColourGenerator {
 public:
  static constexpr std::uint32_t kSeed = 3332;
  void Reset() { seed_ = kSeed; }
  // 1..maxColour.
  int Next(int maxColour);

 private:
  std::uint32_t seed_ = kSeed;
};

// How a function series of an X-Y chart is drawn, by its position p = 1..3.
struct SeriesLook {
  int lineColour;
  graphics::LineStyle lineStyle;
  int marker;  // 1 circle, 2 star, 3 diamond
  int smoothColour;
};
const SeriesLook& LookOf(int position);

struct DrawContext {
  graphics::Canvas& canvas;
  ChartWork& work;
  Scales& scales;
  ColourGenerator& colours;
};

void DrawBars(DrawContext& dc, const ChartPoint* points, int n);
void DrawPie(DrawContext& dc, const ChartPoint* points, int n);
// Points first..last (counted from 1); fewer than three sets kTooFewData.
void PlotSeries(DrawContext& dc, const ChartPoint* points, int first, int last, int marker, int markerSize,
                int colour, graphics::LineStyle lineStyle, int thickness);
void DrawMarker(graphics::Canvas& canvas, int x, int y, int marker, int size);
void DrawLegend(graphics::Canvas& canvas, const ChartDefinition& def);

}  // namespace charts
