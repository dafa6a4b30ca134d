#pragma once
// The main menu: the bar on row 2 with its pull-downs; returns the chosen
// command code (which doubles as the help topic), or kNoCommand when the
// user left the menu with Esc at the bar.
#include "ui/ui.h"

namespace ui {

constexpr int kNoCommand = -1;

int OpenMenu(Ui& ui);
// The help topic of a command code: the code, or 6 for bar items that own
// a pull-down (0, 2, 6..10).
int HelpTopicOf(int code);

}  // namespace ui
