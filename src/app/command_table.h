#pragma once
// The command table: one row per command of the main menu, holding its code,
// its place and name in the menu, its hot letter, its help line, its help
// topic, its handler and the after-work its changes need. The menu is built
// from the table and every chosen code is carried out through it; nothing
// else lists the codes.
//
// Adding a command:
//   - A code the menu already offers (its row is there with no handler):
//     write the handler as a `ChangeResult Name(Session&)` in command_table.cpp
//     (usually one line calling into commands/, files/, optimize/ or
//     charts/) and put its name in place of `nullptr` in the code's row.
//   - A handler reports what it did to the table (commands::ChangeResult);
//     the row's flags say what follows a change: the modified flag, a
//     recalculation, the free-memory figure (commands/after_command.h). A
//     handler writes none of these itself.
//   - A new menu item: add its row where it stands on screen (a bar item,
//     or under its bar item's pull-down rows), give it a help topic that
//     data/KALDIMO.HLP holds (the table test checks this) and its handler.
//   - A key that runs a command without the menu (F2, F4, F7) is the
//     row's key column; the after-work flags follow it.
#include <span>
#include <string>

#include "commands/after_command.h"
#include "ui/menu_tree.h"

namespace app {

struct Session;

// Carries out one command; nullptr: the code does nothing (yet).
using CommandHandler = commands::ChangeResult (*)(Session&);

struct CommandEntry {
  ui::MenuEntry menu;
  CommandHandler handler = nullptr;
  int key = 0;  // a key that runs the command straight from the key loop (F4), or 0
  commands::CommandFlags flags = commands::kNoAfterWork;
};

// Every row, in the menu's order on screen.
std::span<const CommandEntry> CommandTable();
// The rows' menu columns alone, in the same order: what the menu is built from.
std::span<const ui::MenuEntry> MenuEntries();
// The row of `code`, or nullptr when no command has that code.
const CommandEntry* FindCommand(int code);
// The command's name as the message line gives it: its pull-down's bar item
// and its own name, without the key ("Copy Ask", "Format Cell", "Blank").
std::string CommandName(const CommandEntry& command);
// The row whose command `key` runs from the key loop, or nullptr.
const CommandEntry* FindCommandKey(int key);

}  // namespace app
