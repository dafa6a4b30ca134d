#pragma once
// The prompts with which block commands ask for one cell or a block: the
// user points with the cell cursor or types the address, and may mix the
// two within one block prompt. `title` is the command's own text ending
// in ". " (CP866). Pointing moves the real cell cursor.
#include <string_view>

#include "sheet/cell_pos.h"
#include "ui/ui.h"

namespace commands {

bool PointCell(ui::Ui& ui, std::string_view title, sheet::CellPos& cell);
// The block comes back normalised (first corner upper left).
bool PointBlock(ui::Ui& ui, std::string_view title, sheet::CellBlock& block);

}  // namespace commands
