#pragma once
// The only part of the search that knows the sheet: trial points go into
// the argument cells through the engine's replay, and reports are drawn on
// the screen, with the run-time menu when the user has pressed a key.
#include "formula/engine.h"
#include "optimize/problem_binding.h"
#include "optimize/runtime_menu.h"
#include "optimize/search_state.h"
#include "ui/ui.h"

namespace optimize {

class SheetSearchHost : public SearchHost {
 public:
  // The engine must hold a checked translation bound to `problem`.
  SheetSearchHost(ui::Ui& ui, formula::Engine& engine, const ProblemBinding& problem,
                  ChartView chart)
      : ui_(ui), engine_(engine), problem_(problem), chart_(std::move(chart)) {}

  // Writes the point into the argument cells, replays the translation and
  // reads the function cell: nothing allocated, formatted or drawn.
  Real Objective(const Real* point, int n) override;
  // Every event but a descent's start redraws the screen, the cell cursor
  // and the status line, which the terminal shows at most ~30 times a
  // second; a progress report falling between two such moments is not
  // drawn. A waiting key (looked at, not read) opens the run-time menu, on
  // a freshly drawn screen.
  void ShowReport(const SearchReport& report, RunState& state) override;

 private:
  ui::Ui& ui_;
  formula::Engine& engine_;
  const ProblemBinding& problem_;
  ChartView chart_;
};

}  // namespace optimize
