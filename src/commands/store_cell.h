#pragma once
// The one way a line becomes a cell: what a user types into a cell and what
// an imported CSV field holds go through here alike.
#include <cstdint>
#include <string_view>

#include "formula/engine.h"
#include "ui/ui.h"

namespace commands {

struct StoredCell {
  bool created = false;       // false: the heap had no room, the cell is empty
  bool wholeFormula = false;  // the line starts with a whole-formula function
};

// Replaces the cell (col, row) by what `line` (cut to 79 characters) is: a
// text, a number or a formula (upper-cased), evaluated in entry mode, with
// the error mark of its evaluation, and keeps the spill marks around it.
// `redraw`: draw the cells touched as it goes (an entry); otherwise the
// caller redraws once at its end (an import). `known`: what the line is
// when the caller has decided it without evaluating (an imported field too
// long for a cell); nullptr: evaluate it. Neither the recalculation, the
// modified flag nor a message is this operation's business.
StoredCell StoreCellLine(ui::Ui& ui, std::uint16_t col, std::uint16_t row, std::string_view line,
                         bool redraw, const formula::EvalResult* known = nullptr);

}  // namespace commands
