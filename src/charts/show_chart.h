#pragma once
// Showing the defined chart: the graphics mode is opened, the chart drawn
// from the current cell values onto the canvas and shown until a key, and
// the sheet screen rebuilt; what went wrong is left in the state for the
// command to show (commands/chart_commands.h).
#include <memory>
#include <string>

#include "charts/definition.h"
#include "charts/prepare.h"
#include "graphics/canvas.h"
#include "graphics/output.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "ui/ui.h"

namespace charts {

// The charts' part of a session: the definition of the run, where frames
// go, the canvas, and what the last drawing ended with.
struct ChartState {
  ChartDefinition definition;
  std::unique_ptr<graphics::ChartOutput> output;
  std::unique_ptr<graphics::Canvas> canvas;  // made at the first chart
  ChartResult lastError = ChartResult::kOk;
  SeriesCheckResult lastCheck = SeriesCheckResult::kOk;
};

// Chooses the output for this run: the console's terminal when it has
// one (KALDIMO_CHARTS may force an encoding), else headless frames,
// written to `chartDir` when that is not empty.
void InitCharts(ChartState& state, platform::Console& console, const std::string& chartDir);

// The frame around a drawing: BeginFrame opens the graphics mode and
// readies a fresh canvas (false, with the graphics error shown, when the
// mode could not be opened); EndFrame shows the canvas and waits for the
// key that ends it, unless state.lastError or state.lastCheck says the
// drawing failed; RestoreScreen rebuilds the sheet screen.
bool BeginFrame(ui::Ui& ui, ChartState& state);
void EndFrame(ui::Ui& ui, ChartState& state);
void RestoreScreen(ui::Ui& ui);

// Draws the chart of the definition with the current values and waits for
// a key (not when it failed); never touches the text screen except for a
// graphics error. The result is in state.lastError / state.lastCheck.
void DrawChart(ui::Ui& ui, ChartState& state);
// The whole chart: nothing when no chart is defined; otherwise the
// drawing and the sheet screen rebuilt, with the result in state.lastError
// / state.lastCheck.
void ShowChart(ui::Ui& ui, ChartState& state);
// The chart with the current cell values when one has been prepared (the
// sheet screen is then rebuilt); false, drawing nothing, when none has.
bool DrawPreparedChart(ui::Ui& ui, ChartState& state);

}  // namespace charts
