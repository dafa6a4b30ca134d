#pragma once
// The Blank command: empties a block of cells, keeping their formats.
#include "ui/ui.h"

namespace commands {

// Asks for the block and removes every cell in it, column by column; only
// the cells on view are drawn again. The caller refreshes the free-memory
// figure and recalculates under AutoCalc.
void BlankBlock(ui::Ui& ui);

}  // namespace commands
