#pragma once
// The View commands: Bar, Pie and X - Y ask for their series, check them,
// keep the definition for the run and show the chart; Show draws the last
// one again with the current cell values.
#include "charts/show_chart.h"
#include "ui/ui.h"

namespace commands {

void BarCommand(ui::Ui& ui, charts::ChartState& state);
void PieCommand(ui::Ui& ui, charts::ChartState& state);
void XYCommand(ui::Ui& ui, charts::ChartState& state);
void ShowCommand(ui::Ui& ui, charts::ChartState& state);

// Asks for the next series of the definition with the title (CP866) and
// checks it; the count stays increased when the check fails.
bool AskSeries(ui::Ui& ui, charts::ChartDefinition& def, std::string_view title);

}  // namespace commands
