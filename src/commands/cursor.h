#pragma once
// Moving the cell cursor over the sheet (also inside the cell and block
// prompts) and the Goto command.
#include <cstdint>

#include "ui/ui.h"

namespace commands {

// The cursor keys, F5 (Goto), Home, End, PgUp, PgDn and Ctrl+Left/Right.
// Unmarks the current headers first and marks them again at the end, also
// for a key it does not take; the caller draws the new current cell as
// the cell cursor. True when the key was one of these.
bool MoveCursor(ui::Ui& ui, int key);

// The Goto command: the target becomes the top-left cell on view, as far
// as the sheet's last row and column allow.
void GotoCell(ui::Ui& ui);

// Reads a typed address for Goto, insisting until it is valid; Esc gives
// false and leaves `col` and `row` as they were.
bool AskCellAddress(ui::Ui& ui, std::uint16_t& col, std::uint16_t& row);

}  // namespace commands
