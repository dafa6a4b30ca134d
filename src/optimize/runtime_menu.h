#pragma once
// The menu that opens during a search when a key is waiting at a report:
// look around the sheet, view the chart, switch method, enter new argument
// values or end the search.
#include <functional>

#include "optimize/problem_binding.h"
#include "search/search_state.h"
#include "ui/ui.h"

namespace optimize {

// Item codes of the run-time menu; each item's help topic is its code + 32.
enum RuntimeItem : int {
  kMoveCursorItem = 1,
  kViewGraphicItem = 2,
  kGlobalSearchItem = 3,
  kLocalSearchItem = 4,
  kNewValuesItem = 5,
  kEndOfSearchItem = 6,
};
constexpr int kRuntimeHelpOffset = 32;

// Draws the chart the user has prepared, with the cells' current values,
// and waits for the user to leave it; false when no chart is prepared.
using ChartView = std::function<bool(ui::Ui&)>;

// One choice in the menu, built and removed for this choice: the item code
// 1 to 6, or 0 when the user left the menu with Esc. F1 shows the help of
// the highlighted item and lets the user choose again.
int RuntimeMenu(ui::Ui& ui);

// Runs the menu until an item leaves it (Global search, Local search, End
// of search answered Y, or Esc); the items that come back to it run in
// between. May change state.searchState and state.globalSearch only.
void RunRuntimeMenu(ui::Ui& ui, const ProblemBinding& problem, search::RunState& state,
                    const ChartView& chart);

// The items that come back to the menu, on their own.
void MoveSpreadsheetCursor(ui::Ui& ui);
void ViewGraphic(ui::Ui& ui, const ChartView& chart);
void NewValuesOfVariables(ui::Ui& ui, const ProblemBinding& problem);

}  // namespace optimize
