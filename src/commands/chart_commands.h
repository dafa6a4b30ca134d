#pragma once
// The View commands: Bar, Pie and X - Y ask for their series, check them,
// keep the definition for the run and show the chart; Show draws the last
// one again with the current cell values. What went wrong in a chart is
// shown here, once the sheet screen is back.
#include <string>
#include <string_view>

#include "charts/prepare.h"
#include "charts/series.h"
#include "charts/show_chart.h"
#include "search/convergence.h"
#include "ui/ui.h"

namespace commands {

// The messages of a series check and of a drawing (CP866); empty for kOk
// (and for kNoSuchKind, which no command lets through).
std::string SeriesCheckMessage(charts::SeriesCheckResult check);
std::string ChartResultMessage(charts::ChartResult result);

// The chart of the definition, then the messages of what went wrong in it.
void ShowChartOrErrors(ui::Ui& ui, charts::ChartState& state);
// The same for a chart prepared earlier; false, showing nothing, when none
// has been. `View graphic` of the search's run-time menu calls this.
bool ShowPreparedChart(ui::Ui& ui, charts::ChartState& state);

// The convergence chart of the last search, then the message of what went
// wrong in it; "Нет данных для графика. " when the record holds no search.
// The results window's key calls this.
void ShowConvergence(ui::Ui& ui, charts::ChartState& state, const search::ConvergenceRecord& record);

void BarCommand(ui::Ui& ui, charts::ChartState& state);
void PieCommand(ui::Ui& ui, charts::ChartState& state);
void XYCommand(ui::Ui& ui, charts::ChartState& state);
void ShowCommand(ui::Ui& ui, charts::ChartState& state);

// Asks for the next series of the definition with the title (CP866) and
// checks it; the count stays increased when the check fails.
bool AskSeries(ui::Ui& ui, charts::ChartDefinition& def, std::string_view title);

}  // namespace commands
