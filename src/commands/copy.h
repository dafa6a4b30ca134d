#pragma once
// The Copy commands No_Ask and Ask: a block (or, for Ask, one formula
// cell) copied onto another block, laid straight, transposed, repeated or
// turned as the shapes of the two blocks decide, with the references in
// copied formulas moved along. The table is recalculated afterwards
// (kEditsBlock), unless Ask ended at a question.
#include "commands/after_command.h"
#include "ui/ui.h"

namespace commands {

// `ask` false for No_Ask, true for Ask (the user decides, reference by
// reference, which references move).
ChangeResult CopyCells(ui::Ui& ui, bool ask);

}  // namespace commands
