#pragma once
// The Data command: ties the function cell, the argument block, the bound,
// start and accuracy blocks and the Nelder-Mead accuracy number to the
// problem binding. Nothing is read from the cells beyond their kinds.
#include "optimize/problem_binding.h"
#include "ui/ui.h"

namespace optimize {

// Runs the dialogue; true after a complete and valid binding. Esc in any
// prompt, or a refusal (shown first with its message), gives false; the
// caller keeps the answer as its data-bound flag, so a failed Data also
// discards an earlier binding. The sheet is left as it was.
bool DataCommand(ui::Ui& ui, ProblemBinding& problem);

enum class BindingCellsResult {
  kOk,
  kShared,      // a number or formula cell in two places (checked first)
  kNotNumbers,  // a text or empty cell in a block
};

// The last check of the dialogue, on its own: visits the function cell and
// the five blocks in order.
BindingCellsResult CheckBindingCells(const sheet::Sheet& sheet, const ProblemBinding& problem);

}  // namespace optimize
