#pragma once
// The Blank command: empties a block of cells, keeping their formats.
#include "commands/after_command.h"
#include "ui/ui.h"

namespace commands {

// Asks for the block and removes every cell in it, column by column; only
// the cells on view are drawn again. Unchanged when cancelled.
ChangeResult BlankBlock(ui::Ui& ui);

}  // namespace commands
