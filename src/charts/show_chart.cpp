/*
 * Draws the defined chart onto a canvas, shows it until a key and then rebuilds the sheet screen.
 * ShowChart wraps DrawChart, which opens a frame, takes the buffers, draws by kind and leaves the
 * canvas to EndFrame. The drawing steps share one ChartWork: values are fetched into it and turned
 * into points before anything is plotted. A step that fails leaves its reason in the work's error
 * or check; DrawChart copies both into the state, and EndFrame then presents nothing.
 */
#include "charts/show_chart.h"

#include <cstdlib>
#include <new>

#include "charts/axes.h"
#include "charts/draw.h"
#include "charts/series.h"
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

// The chart buffers of one drawing, taken from the accounted heap and
// given back when the drawing ends.
class ChartBuffers {
 public:
  // A failed Take stops the chain and leaves the remaining pointers null, so the destructor gives
  // back just the blocks that were taken.
  ChartBuffers(platform::Heap& heap, bool xy) : heap_(heap) {
    ok_ = Take(work_.values, kValueBufferSize) && Take(work_.points, kDataPoints);
    if (ok_ && xy) ok_ = Take(work_.smoothed, kSmoothPoints) && Take(work_.c, kCoefficients) && Take(work_.d, kCoefficients);
  }
  ~ChartBuffers() {
    // The counts must match those in the constructor, since Release is told the size of each block
    // again.
    Give(work_.d, kCoefficients);
    Give(work_.c, kCoefficients);
    Give(work_.smoothed, kSmoothPoints);
    Give(work_.points, kDataPoints);
    Give(work_.values, kValueBufferSize);
  }
  ChartBuffers(const ChartBuffers&) = delete;
  ChartBuffers& operator=(const ChartBuffers&) = delete;

  bool Ok() const { return ok_; }
  ChartWork& Work() { return work_; }

 private:
  template <typename T>
  bool Take(T*& p, int count) {
    void* block = heap_.Allocate(sizeof(T) * static_cast<std::size_t>(count));
    if (block == nullptr) return false;
    p = static_cast<T*>(block);
    // The block is raw memory, so each element is constructed in place; points start at zero.
    for (int i = 0; i < count; ++i) new (p + i) T();
    return true;
  }
  template <typename T>
  void Give(T*& p, int count) {
    if (p == nullptr) return;
    heap_.Release(p, sizeof(T) * static_cast<std::size_t>(count));
    p = nullptr;
  }

  platform::Heap& heap_;
  ChartWork work_;
  bool ok_ = false;
};

bool Failed(const ChartWork& w) {
  return w.error != ChartResult::kOk || w.check != SeriesCheckResult::kOk;
}

bool Fetch(ChartWork& w, const ui::Ui& ui, const ChartDefinition& def, int i) {
  w.check = FetchSeries(ui.sheet, def, i, w.values, w.n);
  return w.check == SeriesCheckResult::kOk;
}

void DrawPieChart(DrawContext& dc, const ui::Ui& ui, const ChartDefinition& def) {
  ChartWork& w = dc.work;
  if (!Fetch(w, ui, def, 1)) return;
  for (int k = 0; k < w.n; ++k) w.points[k] = {w.values[k], w.values[k]};
  DrawPie(dc, w.points, w.n);
}

void DrawBarChart(DrawContext& dc, const ui::Ui& ui, const ChartDefinition& def) {
  ChartWork& w = dc.work;
  dc.canvas.SetViewport(kChartLeft, kChartTop, kChartRight, kChartBottom, true);
  if (!Fetch(w, ui, def, 1)) return;
  for (int k = 0; k < w.n; ++k) w.points[k] = {w.values[k], w.values[k]};
  // Zero also lets equal values pass: 5 and 5 give the range 0 to 5, where 5 to 5 would be refused
  // as invalid data. kDataPoints has one element to spare for this point.
  w.points[w.n] = {0, 0};  // the origin belongs to the range
  ValueRange(w, w.points, w.n + 1, 1);
  if (Failed(w)) return;
  DrawAxes(dc.canvas, w, dc.scales, true, false, false, 14);
  DrawBars(dc, w.points, w.n);
}

void DrawXYChart(DrawContext& dc, const ui::Ui& ui, ChartDefinition& def) {
  ChartWork& w = dc.work;
  Canvas& canvas = dc.canvas;
  if (!Fetch(w, ui, def, 1)) return;
  const int n = w.n;
  // The arguments move to x at once, because PrepareXYSeries fetches each function series into the
  // same w.values.
  for (int k = 0; k < n; ++k) w.points[k].x = w.values[k];
  ValueRange(w, w.points, n, 1);
  // PrepareXYSeries stores each series' exponent in def, where ScaleSeries reads it below, and
  // replaces the y range that ValueRange took from the arguments by the common one.
  if (Failed(w) || !PrepareXYSeries(w, ui.sheet, def) || Failed(w)) return;
  canvas.SetViewport(kChartLeft, kChartTop, kChartRight, kChartBottom, true);
  DrawAxes(canvas, w, dc.scales, true, true, true, 15);
  for (int i = 2; i <= def.seriesCount; ++i) {
    const SeriesLook& look = LookOf(i - 1);
    // Fetched again: the points hold the y of the last series prepared, and a spline fit
    // overwrites w.values with its coefficients.
    if (!ScaleSeries(w, ui.sheet, def, i)) return;
    PlotSeries(dc, w.points, 1, n, look.marker, 2, look.lineColour, look.lineStyle, graphics::kNormalWidth);
    if (Failed(w)) return;
    if (def.series[static_cast<std::size_t>(i)].smooth == 0) continue;
    // With 10 points the curve runs from point 2 to point 9. PrepareXYSeries uses the same ends
    // for its range, so the two calls must change together.
    SplineFit(w, w.points, n, w.points[1].x, w.points[n - 2].x, w.smoothed, kSmoothPoints);
    if (Failed(w)) return;
    PlotSeries(dc, w.smoothed, 1, kSmoothPoints, 0, 0, look.smoothColour, graphics::LineStyle::kSolid,
               graphics::kNormalWidth);
    if (Failed(w)) return;
  }
  canvas.SetViewport(kChartLeft, kChartTop, kChartRight, kChartBottom, true);
  DrawLegend(canvas, def);
}

// "Graphics error: " and the reason on the text screen, then a key.
void ReportGraphicsError(ui::Ui& ui, const std::string& reason) {
  ui.screen.Write(1, 1, Message(Msg::kChartGraphicsReason) + platform::FromUtf8(reason), 0x07);
  ui.screen.PlaceCursor(2, 1);
  ui.console.ReadKey();
}

// Colour 9 gives 9 & 7 = 1 and so 0x17: the mask keeps the colour out of the attribute's top bit.
std::uint8_t BackgroundAttr(const ui::Ui& ui) {
  return static_cast<std::uint8_t>(0x07 | ((ui.Colour(25) & 0x07) << 4));
}

}  // namespace

void InitCharts(ChartState& state, platform::Console& console, const std::string& chartDir) {
  platform::PictureTerminal* terminal = console.Pictures();
  state.output = std::make_unique<graphics::ChartOutput>(terminal, terminal != nullptr ? std::string() : chartDir,
                                                         graphics::ForcedEncoding(std::getenv("KALDIMO_CHARTS")),
                                                         graphics::HintsFromEnvironment());
}

bool BeginFrame(ui::Ui& ui, ChartState& state) {
  // Cleared first because EndFrame shows nothing while either still holds a failure.
  state.lastError = ChartResult::kOk;
  state.lastCheck = SeriesCheckResult::kOk;
  if (!state.output) InitCharts(state, ui.console, "");
  std::string reason;
  if (!state.output->Open(reason)) {
    ReportGraphicsError(ui, reason);
    state.lastError = ChartResult::kGraphicsFailed;
    return false;
  }
  if (!state.canvas) state.canvas = std::make_unique<Canvas>();
  state.canvas->Reset();
  return true;
}

void EndFrame(ui::Ui& ui, ChartState& state) {
  if (state.lastError != ChartResult::kOk || state.lastCheck != SeriesCheckResult::kOk) return;
  std::string reason;
  if (!state.output->Present(*state.canvas, reason)) {
    ReportGraphicsError(ui, reason);
    state.lastError = ChartResult::kGraphicsFailed;
    return;
  }
  state.output->WaitKey(ui.console);
}

void RestoreScreen(ui::Ui& ui) {
  ui.screen.Clear(1, 1, platform::TextScreen::kCols, platform::TextScreen::kRows, BackgroundAttr(ui));
  ui::DrawScreen(ui);
  ui::ClearMessageLine(ui);
  ui::DrawCell(ui, ui.view.curCol, ui.view.curRow, true, false);
  ui::ShowCellInfo(ui);
  ui.screen.PlaceCursor(3, 1);
}

void DrawChart(ui::Ui& ui, ChartState& state) {
  if (!BeginFrame(ui, state)) return;
  Canvas& canvas = *state.canvas;
  ColourGenerator colours;
  colours.Reset();

  const ChartKind kind = state.definition.kind;
  ChartBuffers buffers(ui.sheet.heap, kind == ChartKind::kXYChart);
  if (!buffers.Ok()) {
    state.lastError = ChartResult::kNoMemory;
    return;
  }
  ChartWork& w = buffers.Work();
  Scales scales;
  DrawContext dc{canvas, w, scales, colours};
  switch (kind) {
    case ChartKind::kPieChart: DrawPieChart(dc, ui, state.definition); break;
    case ChartKind::kBarChart: DrawBarChart(dc, ui, state.definition); break;
    case ChartKind::kXYChart: DrawXYChart(dc, ui, state.definition); break;
    // Reached when DrawChart is called directly; ShowChart returns earlier for this kind.
    case ChartKind::kNoChart: w.error = ChartResult::kNoSuchKind; break;
  }
  // Copied before EndFrame, which decides by these two whether to present the canvas. The buffers
  // go back to the heap when this function returns, thus after the wait for the key.
  state.lastError = w.error;
  state.lastCheck = w.check;
  EndFrame(ui, state);
}

void ShowChart(ui::Ui& ui, ChartState& state) {
  if (state.definition.kind == ChartKind::kNoChart) return;
  ui.screen.Clear(1, 1, platform::TextScreen::kCols, platform::TextScreen::kRows, 0x07);
  DrawChart(ui, state);
  RestoreScreen(ui);
}

bool DrawPreparedChart(ui::Ui& ui, ChartState& state) {
  if (state.definition.kind == ChartKind::kNoChart) return false;
  // A failed drawing still returns true; the outcome is in the state.
  ShowChart(ui, state);
  return true;
}

}  // namespace charts
