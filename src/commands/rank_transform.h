#pragma once
// Two commands on a block that is one row or one column: Rank fills it with
// an arithmetic series by repeated addition, Transform turns its formulas
// into plain numbers holding their last values.
#include <cstdint>

#include "platform/real.h"
#include "commands/after_command.h"
#include "ui/ui.h"

namespace commands {

// The Rank command.
ChangeResult FillSeries(ui::Ui& ui);
// The Transform command.
ChangeResult FormulasToValues(ui::Ui& ui);

// Makes (col, row) a number cell holding `value`, without error mark,
// with the spill upkeep (drawn when `redraw`). A value that is not a
// finite real is stored as 0 with the error mark, as an entry whose
// evaluation failed would be. When the heap cannot take the new record
// the cell is left exactly as it was and false is returned.
bool PutNumber(ui::Ui& ui, std::uint16_t col, std::uint16_t row, platform::Real value, bool redraw);

}  // namespace commands
