#include "charts/convergence_chart.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "charts/axes.h"
#include "charts/convergence_axis.h"
#include "charts/draw.h"
#include "platform/messages.h"

namespace charts {

using platform::Message;
using platform::Msg;
namespace {

using graphics::Canvas;
using graphics::LineStyle;
using search::ConvergenceLine;
using search::ConvergencePoint;

// The X-Y chart's plot, and the legend's rows below it.
constexpr int kChartLeft = 30, kChartTop = 30, kChartRight = 589, kChartBottom = 349;
constexpr int kLegendTop = 362, kLegendRow = 12;
constexpr int kAxisColour = 15;
constexpr int kMaxDecadeTicks = 100;  // a tick loop never runs longer

struct Look {
  int colour;
  LineStyle style;
  int marker;
};

// The first three are the X-Y chart's series; the rest keep to colours
// that stand out on black and repeat its styles and markers.
constexpr std::array<Look, 5> kMoreLooks = {{
    {13, LineStyle::kSolid, 1},
    {14, LineStyle::kDotted, 2},
    {11, LineStyle::kCentre, 3},
    {10, LineStyle::kSolid, 2},
    {6, LineStyle::kDotted, 3},
}};

Look LookOfDescent(int i) {
  if (i < 3) {
    const SeriesLook& s = LookOf(i + 1);
    return {s.lineColour, s.lineStyle, s.marker};
  }
  return kMoreLooks[static_cast<std::size_t>(i - 3) % kMoreLooks.size()];
}

long double ValueOf(const ConvergencePoint& p) { return platform::Wide(p.best); }

// What the lines cover: values, the lowest above zero, evaluations.
struct Extent {
  bool any = false;
  long double low = 0, high = 0, lowestPositive = 0;
  long double evals = 0;
};

void Take(Extent& e, const ConvergencePoint& p) {
  const long double v = ValueOf(p);
  if (!e.any || v < e.low) e.low = v;
  if (!e.any || v > e.high) e.high = v;
  if (v > 0 && (e.lowestPositive == 0 || v < e.lowestPositive)) e.lowestPositive = v;
  if (static_cast<long double>(p.evalCount) > e.evals)
    e.evals = static_cast<long double>(p.evalCount);
  e.any = true;
}

Extent ExtentOf(const search::ConvergenceRecord& record) {
  Extent e;
  for (int i = 0; i < record.Descents(); ++i) {
    const ConvergenceLine& d = record.Descent(i);
    if (!d.hasValue) continue;
    for (int k = 0; k < d.count; ++k) Take(e, d.points[static_cast<std::size_t>(k)]);
    Take(e, d.last);
  }
  return e;
}

// "10" and the exponent raised after it, ending left of x.
void DecadeLabel(Canvas& canvas, int x, int y, int e) {
  const std::string exponent = std::to_string(e);
  const int width = canvas.TextWidth("10") + canvas.TextWidth(exponent);
  canvas.OutTextXY(x - width, y, "10");
  canvas.OutTextXY(x - canvas.TextWidth(exponent), y - 4, exponent);
}

// The y ticks of a logarithmic axis: whole decades, every step-th labelled,
// with the dotted grid lines of the other charts.
void DrawDecadeTicks(Canvas& canvas, const ValueAxis& axis, const Scales& s, const PlotArea& a) {
  const int th = canvas.TextHeight("0");
  const int most = (a.bottom - a.top) / static_cast<int>(std::trunc(3.5 * th));
  const long double step = DecadeStep(axis.high - axis.low, most);
  const long double first = std::ceil(axis.low / step) * step;
  for (long double d = first; d <= axis.high && d < first + kMaxDecadeTicks * step; d += step) {
    if (const std::optional<int> z = DrawYTick(canvas, s, a, static_cast<Real>(d)))
      DecadeLabel(canvas, a.left - 6, *z - th / 2, static_cast<int>(d));
  }
}

std::string ValueAxisTitle(const ValueAxis& axis) {
  std::string title = Message(Msg::kConvergenceValueAxis);
  if (axis.kind == ValueAxisKind::kShiftedLog) title += " + " + ShiftText(axis.shift);
  if (axis.kind != ValueAxisKind::kLinear) title += Message(Msg::kConvergenceLogScale);
  return title;
}

// The frame, both axes and their titles; leaves the viewport on the plot
// area with the scales set.
void DrawFrame(Canvas& canvas, const ValueAxis& axis, const Extent& e, Scales& s) {
  const int th = canvas.TextHeight("0");
  canvas.SetViewport(kChartLeft, kChartTop, kChartRight, kChartBottom, true);
  const PlotArea a = PlotAreaOf(canvas, true);
  canvas.SetColour(kAxisColour);
  canvas.OutTextXY(a.left, a.top - 2 * th, ValueAxisTitle(axis));
  const std::string evalTitle = Message(Msg::kConvergenceEvalAxis);
  canvas.OutTextXY((a.left + a.right - canvas.TextWidth(evalTitle)) / 2, a.bottom + 3 * th,
                   evalTitle);
  ChartWork w;
  w.xMin = 0;
  // A little room right of the longest descent, for its end marker.
  w.xMax = static_cast<Real>(e.evals > 0 ? e.evals * 1.04L : 1);
  w.yMin = static_cast<Real>(axis.low);
  w.yMax = static_cast<Real>(axis.high);
  if (axis.kind == ValueAxisKind::kLinear) {
    DrawAxes(canvas, w, s, true, false, true, kAxisColour);
    return;
  }
  SetYScale(s, w, a);
  DrawDecadeTicks(canvas, axis, s, a);
  DrawXAxis(canvas, w, s, a, false, false, kAxisColour);
  FinishFrame(canvas, a);
}

// The running best as steps: level until the next improvement, then down
// to it; the line ends at the descent's last report, marked.
void DrawCourse(Canvas& canvas, const ValueAxis& axis, const Scales& s, const ConvergenceLine& d,
                const Look& look) {
  const graphics::Viewport vp = canvas.GetViewport();
  const int H = vp.bottom - vp.top;
  const auto px = [&](const ConvergencePoint& p) {
    return XPixel(s, static_cast<Real>(p.evalCount));
  };
  const auto py = [&](const ConvergencePoint& p) {
    return H - YPixel(s, static_cast<Real>(AxisPosition(axis, ValueOf(p))));
  };
  canvas.SetColour(look.colour);
  canvas.SetLineStyle(look.style, graphics::kNormalWidth);
  ConvergencePoint from = d.count > 0 ? d.points[0] : d.last;
  for (int k = 1; k <= d.count; ++k) {
    const ConvergencePoint& to = k < d.count ? d.points[static_cast<std::size_t>(k)] : d.last;
    canvas.Line(px(from), py(from), px(to), py(from));
    canvas.Line(px(to), py(from), px(to), py(to));
    from = to;
  }
  DrawMarker(canvas, px(d.last), py(d.last), look.marker, 2);
}

// The methods as the results window names them; both when the run-time
// menu switched the method within the descent.
std::string MethodText(unsigned methods) {
  const std::string& global = Message(Msg::kResultsGlobal);
  const std::string& local = Message(Msg::kResultsLocal);
  if (methods == (search::kConvergenceGlobal | search::kConvergenceLocal))
    return global + "+" + local;
  return methods == search::kConvergenceLocal ? local : global;
}

std::string LegendText(const ConvergenceLine& d) {
  std::string text = Message(Msg::kConvergenceStart) + std::to_string(d.startNumber) + ", " +
                     MethodText(d.methods);
  if (!d.hasValue) return text;
  char value[40];
  std::snprintf(value, sizeof value, "%.6LG", ValueOf(d.last));
  return text + ": " + value + ", " + Message(Msg::kConvergenceEvals) +
         std::to_string(d.last.evalCount);
}

void DrawLegendRows(Canvas& canvas, const search::ConvergenceRecord& record) {
  const int th = canvas.TextHeight("0");
  canvas.SetViewport(0, 0, canvas.MaxX(), canvas.MaxY(), true);
  int y = kLegendTop;
  for (int i = 0; i < record.Descents(); ++i, y += kLegendRow) {
    const Look look = LookOfDescent(i);
    canvas.SetColour(look.colour);
    canvas.SetLineStyle(look.style, graphics::kNormalWidth);
    canvas.Line(kChartLeft + 10, y + th / 2, kChartLeft + 58, y + th / 2);
    DrawMarker(canvas, kChartLeft + 34, y + th / 2, look.marker, 2);
    canvas.SetColour(kAxisColour);
    canvas.OutTextXY(kChartLeft + 70, y, LegendText(record.Descent(i)));
  }
  if (record.DescentsSeen() <= record.Descents()) return;
  canvas.OutTextXY(kChartLeft + 10, y + 2,
                   Message(Msg::kConvergenceShown) + std::to_string(record.Descents()) +
                       Message(Msg::kConvergenceOf) + std::to_string(record.DescentsSeen()));
}

void DrawHeading(Canvas& canvas) {
  const std::string title = Message(Msg::kConvergenceTitle);
  canvas.SetColour(kAxisColour);
  canvas.OutTextXY((canvas.MaxX() + 1 - canvas.TextWidth(title)) / 2, 8, title);
}

}  // namespace

ChartResult DrawConvergence(Canvas& canvas, const search::ConvergenceRecord& record) {
  const Extent e = ExtentOf(record);
  if (!e.any) return ChartResult::kTooFewData;
  const ValueAxis axis = ChooseValueAxis(e.low, e.high, e.lowestPositive);
  // Values near the ends of the extended range can overflow the shift or
  // the axis' span: no scale can place them.
  if (!std::isfinite(axis.low) || !std::isfinite(axis.high) ||
      !std::isfinite(axis.high - axis.low) || !(axis.high > axis.low))
    return ChartResult::kInvalidData;
  DrawHeading(canvas);
  Scales s;
  DrawFrame(canvas, axis, e, s);
  for (int i = 0; i < record.Descents(); ++i)
    if (record.Descent(i).hasValue)
      DrawCourse(canvas, axis, s, record.Descent(i), LookOfDescent(i));
  DrawLegendRows(canvas, record);
  return ChartResult::kOk;
}

bool ShowConvergenceChart(ui::Ui& ui, ChartState& state, const search::ConvergenceRecord& record) {
  if (record.Empty()) return false;
  ui.screen.Clear(1, 1, platform::TextScreen::kCols, platform::TextScreen::kRows, 0x07);
  if (BeginFrame(ui, state)) {
    state.lastError = DrawConvergence(*state.canvas, record);
    EndFrame(ui, state);
  }
  RestoreScreen(ui);
  return true;
}

}  // namespace charts
