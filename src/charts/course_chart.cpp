/*
 * Plots the descents of a search as polylines on one pair of axes and puts the picture on the
 * session's output. DrawCourse goes over the points twice: the first pass finds the value range
 * and the last evaluation, from which the scale and the transform follow, and the second draws the
 * lines. The transform is applied to the axis range and to the points alike, so ticks and lines
 * agree. ShowCourse opens the output before drawing and turns the outcome into a wait for a key,
 * an error text or a no-data message.
 */
#include "charts/course_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "charts/axes.h"
#include "formula/engine.h"
#include "platform/cp866.h"
#include "platform/messages.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace charts {

using platform::Message;
using platform::Msg;

namespace {

using graphics::Canvas;

constexpr int kChartLeft = 30, kChartTop = 30, kChartRight = 589, kChartBottom = 349;
// One colour per descent, none of them the background's.
constexpr int kLineColours[] = {14, 10, 12, 11, 13, 9, 15, 6, 3, 5};
constexpr int kLegendPerRow = 5;
constexpr int kLegendCol = 30;    // in characters, right of the title
constexpr int kLegendWidth = 8;   // a line of 3, a space, a start number of up to 4 digits

// The decimal logarithm in extended precision, for either real.
Real Lg(Real v) { return platform::Narrow(std::log10(platform::Wide(v))); }

// Maps a value to axis units. The logarithm needs a positive argument: kLog is chosen only for low
// above zero, and under kShiftedLog the lowest value becomes (high - low) / 1000. For values from
// -5 to 995 the shift is 1 + 5 = 6, so the ends map to lg 1 = 0 and lg 1001, just above 3.
struct Transform {
  CourseScale scale;
  Real shift;
  Real operator()(Real v) const {
    switch (scale) {
      case CourseScale::kLinear: return v;
      case CourseScale::kLog: return Lg(v);
      case CourseScale::kShiftedLog: return Lg(v + shift);
    }
    return v;
  }
};

// A value to draw: not the failed value of a search (in kaldimo6 the
// largest real, which is finite) and not an infinity or a NaN.
bool Finite(Real v) { return platform::IsFinite(v) && v != formula::kFailedObjective; }

}  // namespace

// A ratio of exactly 100 is still linear: 1 to 100 is linear, 1 to 101 logarithmic. With low at
// zero or below, any spread gives the shifted logarithm; equal ends stay linear, since their shift
// would leave the logarithm of zero.
CourseScale ChooseCourseScale(Real low, Real high) {
  if (low > 0) return high / low > 100 ? CourseScale::kLog : CourseScale::kLinear;
  return high > low ? CourseScale::kShiftedLog : CourseScale::kLinear;
}

bool DrawCourse(Canvas& canvas, const CourseLine* lines, int count) {
  bool any = false;
  Real low = 0, high = 0;
  // Starts at 1 so that the x range has a width even when the finite points all stand at
  // evaluation 0.
  std::int32_t lastEval = 1;
  for (int l = 0; l < count; ++l)
    for (int k = 0; k < lines[l].count; ++k) {
      const Real v = lines[l].values[k];
      if (!Finite(v)) continue;
      low = any ? std::min(low, v) : v;
      high = any ? std::max(high, v) : v;
      lastEval = std::max(lastEval, lines[l].evals[k]);
      any = true;
    }
  if (!any) return false;
  const CourseScale scale = ChooseCourseScale(low, high);
  const Transform t{scale, (high - low) / 1000 - low};
  ChartWork w;
  w.xMin = 0;
  w.xMax = lastEval;
  w.yMin = t(low);
  w.yMax = t(high);
  if (!(w.yMax > w.yMin)) {  // one value: a band around it
    // A tenth of the value each way: a lone 5 gives 4.5 to 5.5, a lone 0 gives -1 to 1.
    const Real pad = w.yMin != 0 ? platform::Abs(w.yMin) / 10 : 1;
    w.yMin -= pad;
    w.yMax += pad;
  }
  // Comes after the check for finite points, so a false return leaves the canvas as it was.
  canvas.Reset();
  canvas.SetViewport(kChartLeft, kChartTop, kChartRight, kChartBottom, true);
  const int th = canvas.TextHeight("0"), tw = canvas.TextWidth("0");
  const Msg axis = scale == CourseScale::kLinear ? Msg::kCourseValue
                   : scale == CourseScale::kLog  ? Msg::kCourseLogValue
                                                 : Msg::kCourseShiftedValue;
  std::string label = Message(axis);
  if (scale == CourseScale::kShiftedLog) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.3Lg", platform::Wide(t.shift));
    label += text;
    label += ")";
  }
  canvas.SetColour(15);
  // Written before DrawAxes, which narrows the viewport to the plot area and so moves the origin.
  canvas.OutTextXY(tw, 0, Message(Msg::kCourseTitle) + label);
  Scales s;
  DrawAxes(canvas, w, s, false, false, true, 15);
  const graphics::Viewport plot = canvas.GetViewport();
  const int H = plot.bottom - plot.top;
  for (int l = 0; l < count; ++l) {
    const CourseLine& line = lines[l];
    // The legend below uses the same index, so its colours match; the eleventh descent repeats the
    // first colour.
    canvas.SetColour(kLineColours[l % std::size(kLineColours)]);
    canvas.SetLineStyle(graphics::LineStyle::kSolid, graphics::kThickWidth);
    bool have = false;
    int px = 0, py = 0;
    for (int k = 0; k < line.count; ++k) {
      // A skipped point leaves px, py and have alone, so the next finite point is joined straight
      // to the last one before the gap.
      if (!Finite(line.values[k])) continue;
      const int x = XPixel(s, line.evals[k]);
      const int y = H - YPixel(s, t(line.values[k]));
      if (have) canvas.Line(px, py, x, y);
      else canvas.PutPixel(x, y, canvas.GetColour());
      px = x;
      py = y;
      have = true;
    }
  }
  // The legend above the plot, five descents to a row, right of the title.
  canvas.SetViewport(kChartLeft, kChartTop, kChartRight, kChartBottom, true);
  for (int l = 0; l < count; ++l) {
    // Descent index 7 lands in column 2 of the second row, at x = (30 + 8 * 2) * tw = 46 * tw.
    const int x = (kLegendCol + kLegendWidth * (l % kLegendPerRow)) * tw;
    const int y = (l / kLegendPerRow) * (th + 2) + th / 2;
    canvas.SetColour(kLineColours[l % std::size(kLineColours)]);
    canvas.SetLineStyle(graphics::LineStyle::kSolid, graphics::kThickWidth);
    canvas.Line(x, y, x + 3 * tw, y);
    canvas.SetColour(15);
    canvas.OutTextXY(x + 4 * tw, y - th / 2, std::to_string(lines[l].startNumber));
  }
  canvas.SetColour(15);
  // Under the middle of the x axis, clear of its power-of-ten mark.
  const std::string& evals = Message(Msg::kCourseEvals);
  canvas.OutTextXY((kChartRight - kChartLeft - canvas.TextWidth(evals)) / 2,
                   (kChartBottom - kChartTop) - th, evals);
  return true;
}

void ShowCourse(ui::Ui& ui, ChartState& state, const CourseLine* lines, int count) {
  if (!state.output) InitCharts(state, ui.console, "");
  if (!state.canvas) state.canvas = std::make_unique<Canvas>();
  ui.screen.Clear(1, 1, platform::TextScreen::kCols, platform::TextScreen::kRows, 0x07);
  std::string reason;
  bool drawn = false, failed = false;
  if (!state.output->Open(reason)) {
    failed = true;
  } else if (DrawCourse(*state.canvas, lines, count)) {
    // Set before Present, so a failure there is reported as a graphics error and not as missing
    // data.
    drawn = true;
    if (state.output->Present(*state.canvas, reason))
      state.output->WaitKey(ui.console);
    else
      failed = true;
  }
  if (failed) {
    ui.screen.Write(1, 1, "Graphics error: " + platform::FromUtf8(reason), 0x07);
    ui.screen.PlaceCursor(2, 1);
    ui.console.ReadKey();
  }
  // The sheet is redrawn first, so that the no-data message appears over it and is not wiped.
  ui::DrawScreen(ui);
  if (!drawn && !failed) ui::ShowError(ui, Message(Msg::kNoChartData));
}

}  // namespace charts
