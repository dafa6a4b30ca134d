#include "optimize/sheet_search_host.h"

#include "optimize/trace.h"
#include "ui/display.h"
#include "ui/prompts.h"

namespace optimize {

Real SheetSearchHost::Objective(const Real* point, int n) {
  (void)n;  // the replay binding knows the argument block's length
  return engine_.ReplayRun(point);
}

void SheetSearchHost::ShowReport(const SearchReport& report, RunState& state) {
  const bool keyWaiting = ui_.console.KeyWaiting();
  // A progress report that the terminal would not show now is not drawn at
  // all: the drawing would cost more than the evaluations between reports.
  const bool shown = report.event != SearchEvent::kProgress || keyWaiting ||
                     ui_.console.RefreshDue();
  if (report.event != SearchEvent::kDescentStart && shown) {
    ui::DrawScreen(ui_);
    ui::ShowCellCursor(ui_);
    ui::ShowPrompt(ui_, StatusLineText(report.objectiveValue, report.evalCount,
                                       report.lastImproveCount));
    ui_.console.Refresh();
  }
  if (keyWaiting) RunRuntimeMenu(ui_, problem_, state, chart_);
}

}  // namespace optimize
