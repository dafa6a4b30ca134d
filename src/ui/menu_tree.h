#pragma once
// The main menu: the bar on row 2 with its pull-downs, built from entries
// the caller keeps (the application's command table) and run until a
// command is chosen. F1 shows the help of the highlighted item and goes
// back to the same place.
#include <span>

#include "ui/ui.h"

namespace ui {

constexpr int kNoCommand = -1;
constexpr int kOnBar = -1;  // MenuEntry::parent of an item of the bar itself

// One item of the main menu: what the menu needs to know of a command.
struct MenuEntry {
  int code = 0;           // handed back when chosen; unique in the menu
  int parent = kOnBar;    // kOnBar, or the code of the bar item whose pull-down holds it
  int place = 1;          // on the bar: its screen column; in a pull-down: its line, from 1
  const char* name = "";  // ASCII
  int hot = 1;            // the hot letter's place within the name, from 1
  const char* help = "";  // UTF-8, shown on row 1 while highlighted; lives as long as the program
  int helpTopic = 0;      // F1 shows it; choosing the item makes it the help context
  int listCol = 0;        // a bar item owning a pull-down: the pull-down's column; else 0
  int listWidth = 0;      // that pull-down's width with its frame; 0: as wide as its items
};

// Runs the menu of `entries` (bar items and pull-down items in their order
// on screen) and returns the chosen code, or kNoCommand when the user left
// with Esc at the bar.
int OpenMenu(Ui& ui, std::span<const MenuEntry> entries);

}  // namespace ui
