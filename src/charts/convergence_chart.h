#pragma once
// The convergence chart of the last search: for each descent kept in the
// record the running best value against the evaluations of that descent,
// one stepped line each in the looks of the X-Y chart's series (and five
// more), a marker where the descent ended, and a legend below the plot
// with each descent's start number, method, lowest value and evaluations.
// It is drawn from the record alone: neither the sheet nor the accounted
// heap is touched, so it can be shown whatever the sheet holds now.
#include "charts/show_chart.h"
#include "graphics/canvas.h"
#include "search/convergence.h"
#include "ui/ui.h"

namespace charts {

// Draws the chart onto a freshly reset canvas; kTooFewData when no
// descent has a value to draw.
ChartResult DrawConvergence(graphics::Canvas& canvas, const search::ConvergenceRecord& record);

// Shows it as every chart is shown (the terminal's picture, or a frame
// kept and written to the chart directory), waits for a key and rebuilds
// the sheet screen, with the result in state.lastError; false, showing
// nothing, when the record holds no search.
bool ShowConvergenceChart(ui::Ui& ui, ChartState& state, const search::ConvergenceRecord& record);

}  // namespace charts
