#pragma once
// The Format commands: the display format of a block of cells through four
// questions (Cell, also the F4 key), and the width of the cursor's column.
// Both change only how cells are shown; values and formulas stay.
#include <cstdint>

#include "commands/after_command.h"
#include "ui/ui.h"

namespace commands {

// The format byte the four answers make: bar 16, right-aligned 64,
// scientific 32, plus the decimals (0..8). The spill mark is never set.
std::uint8_t FormatFromAnswers(bool bar, bool right, bool scientific, unsigned decimals);

// Asks for the block, then the four questions; Esc at any of them changes
// nothing. Every position of the block takes the format, empty ones too;
// only the cells on view are drawn again.
ChangeResult SetCellFormat(ui::Ui& ui);

// Asks for a width of 3..77 for column `col`, keeps that column on view and
// lets the texts in and left of it run on by the new width.
ChangeResult SetColumnWidth(ui::Ui& ui, std::uint16_t col);

}  // namespace commands
