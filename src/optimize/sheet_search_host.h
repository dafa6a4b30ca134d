#pragma once
// The only part of the search that knows the sheet: trial points go into
// the argument cells through the engine's replay, and reports are drawn on
// the screen, with the run-time menu when the user has pressed a key.
#include <cstdint>
#include <utility>
#include <vector>

#include "formula/engine.h"
#include "optimize/problem_binding.h"
#include "optimize/runtime_menu.h"
#include "search/search_state.h"
#include "ui/ui.h"

namespace optimize {

using platform::Real;

class SheetSearchHost : public search::SearchHost {
 public:
  // The engine must hold a checked translation bound to `problem`.
  SheetSearchHost(ui::Ui& ui, formula::Engine& engine, const ProblemBinding& problem,
                  ChartView chart)
      : ui_(ui), engine_(engine), problem_(problem), chart_(std::move(chart)) {
    ListWrittenCells();
  }

  // Writes the point into the argument cells, replays the translation and
  // reads the function cell: nothing allocated, formatted or drawn.
  Real Objective(const Real* point, int n) override;
  // Every event but a descent's start redraws the screen, the cell cursor
  // and the status line, which the terminal shows at most ~30 times a
  // second; a progress report falling between two such moments is not
  // drawn. A waiting key (looked at, not read) opens the run-time menu, on
  // a freshly drawn screen. Once the host has drawn the whole screen, later
  // reports redraw only the cells a replay can have changed (the argument
  // cells and the cells the translation stores into): nothing else on the
  // screen changes between two reports, so the screen ends as a whole
  // redraw would leave it, for a fraction of the drawing.
  void ShowReport(const search::SearchReport& report, search::RunState& state) override;

 private:
  void ListWrittenCells();
  void RedrawWrittenCells();

  ui::Ui& ui_;
  formula::Engine& engine_;
  const ProblemBinding& problem_;
  ChartView chart_;
  // Column and row of every cell a replay writes, each once; unused when a
  // whole-formula function (which writes a block of its own) is translated.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> written_;
  bool wholeFormulas_ = false;
  // The screen is as this host last drew it (not after the run-time menu).
  bool screenCurrent_ = false;
};

}  // namespace optimize
