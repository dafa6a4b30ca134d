#include "optimize/sheet_search_host.h"

#include <algorithm>

#include "search/trace.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace optimize {

Real SheetSearchHost::Objective(const Real* point, int n) {
  (void)n;  // the replay binding knows the argument block's length
  return engine_.ReplayRun(point);
}

void SheetSearchHost::ShowReport(const search::SearchReport& report, search::RunState& state) {
  const bool keyWaiting = ui_.console.KeyWaiting();
  // A progress report that the terminal would not show now is not drawn at
  // all: the drawing would cost more than the evaluations between reports.
  const bool shown = report.event != search::SearchEvent::kProgress || keyWaiting ||
                     ui_.console.RefreshDue();
  if (report.event != search::SearchEvent::kDescentStart && shown) {
    if (screenCurrent_ && !wholeFormulas_)
      RedrawWrittenCells();
    else
      ui::DrawScreen(ui_);
    ui::ShowCellCursor(ui_);
    ui::ShowPrompt(ui_, search::StatusLineText(report.objectiveValue, report.evalCount,
                                       report.lastImproveCount));
    ui_.console.Refresh();
    screenCurrent_ = true;
  }
  if (keyWaiting) {
    RunRuntimeMenu(ui_, problem_, state, chart_);
    screenCurrent_ = false;
  }
}

void SheetSearchHost::ListWrittenCells() {
  const formula::Translation& t = engine_.CurrentTranslation();
  for (const formula::Instruction& in : t.Instructions()) {
    if (in.op >= formula::Opcode::kTransm && in.op <= formula::Opcode::kWhole6)
      wholeFormulas_ = true;
    if (in.op != formula::Opcode::kStore) continue;
    const sheet::CellPos& ref = t.References()[in.operand];
    written_.emplace_back(ref.col, ref.row);
  }
  for (int i = 1; i <= problem_.argCount; ++i) {
    const sheet::CellPos cell = BlockCell(problem_.argBlock, i);
    written_.emplace_back(cell.col, cell.row);
  }
  std::sort(written_.begin(), written_.end());
  written_.erase(std::unique(written_.begin(), written_.end()), written_.end());
}

// What a whole redraw would change on a screen this host drew: the cells
// whose values a replay writes, and the free-memory figure for safety.
void SheetSearchHost::RedrawWrittenCells() {
  for (const auto& [col, row] : written_) ui::DrawCell(ui_, col, row, false, false);
  ui::ShowFreeMemory(ui_);
}

}  // namespace optimize
