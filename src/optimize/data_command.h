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

// The last check of the dialogue, on its own: visits the function cell and
// the five blocks in order. Null when every cell holds a number or formula
// and none is shared; otherwise the CP866 message to refuse with (a shared
// number or formula cell takes precedence over a text or empty one).
const char* CheckBindingCells(const sheet::Sheet& sheet, const ProblemBinding& problem);

}  // namespace optimize
