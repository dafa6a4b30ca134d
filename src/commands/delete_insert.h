#pragma once
// Delete and Insert of a column or row at the cursor: the rest of the sheet
// closes the gap or makes room, widths and formats move with their columns
// and rows, every formula's references are rewritten to keep pointing at
// the same cells, and the table is recalculated (kEditsBlock).
#include <cstdint>

#include "commands/after_command.h"
#include "commands/reference_shift.h"
#include "ui/ui.h"

namespace commands {

// Each does nothing when the column or row lies beyond the used extent;
// the insertions also when column L or the last row (sheet::kRows) is in use.
ChangeResult DeleteColumn(ui::Ui& ui, std::uint16_t col);
ChangeResult InsertColumn(ui::Ui& ui, std::uint16_t col);
ChangeResult DeleteRow(ui::Ui& ui, std::uint16_t row);
ChangeResult InsertRow(ui::Ui& ui, std::uint16_t row);

enum class ShiftResult {
  kDone,
  kMadeText,  // the rewritten text would pass 79 characters: the cell holds it as a text
  kNoMemory,  // the new record found no room: the cell keeps its old formula
};

// Rewrites the references of the formula cell at (col, row) for `change`
// at `index`. A text of the same length is rewritten in place; otherwise
// the record is replaced, keeping the value. Not a formula: nothing.
ShiftResult ShiftReferences(ui::Ui& ui, std::uint16_t col, std::uint16_t row, SheetChange change,
                            std::uint16_t index);

}  // namespace commands
