#pragma once
// Typing into the current cell: a new entry, Edit of an existing one, and
// storing the finished line as a text, number or formula cell.
#include <string>
#include <string_view>

#include "commands/after_command.h"
#include "ui/ui.h"

namespace commands {

// Edits an entry whose line begins with `key` (Ins or F3 as the only
// character are mode keys for the editor: an empty line in replace mode,
// or with pseudographic input on): the line to store (StoreLine), or false
// when there is none (left with Esc, or empty).
bool EditEntry(ui::Ui& ui, int key, std::string& line);

// The Edit command: the current cell's contents on the edit line; nothing
// for an empty cell.
ChangeResult EditCell(ui::Ui& ui);

// The line Edit starts with for the current cell (empty for an empty cell):
// a text, a number in fixed notation with 8 decimals, or a formula text.
std::string EditStartLine(const ui::Ui& ui);

// Replaces the current cell by what `line` is: a text, a number or a
// formula (upper-cased), evaluated in entry mode; recalculates under
// AutoCalc. A cell that finds no memory stays empty, with a message.
void StoreLine(ui::Ui& ui, std::string_view line);

}  // namespace commands
