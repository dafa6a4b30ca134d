#pragma once
// The interactive shell's state: what is on view, the colour table, the
// cursor shapes and the help context, with references to the screen, the
// console, the sheet and the formula engine (built before the shell). One
// instance per session; every ui, commands and files routine takes it by
// reference.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/heap.h"
#include "platform/text_screen.h"
#include "sheet/history.h"
#include "sheet/sheet.h"

namespace formula {
class Engine;
}
namespace toolkit {
class HelpFile;
class Menu;
}

namespace ui {

// The window of the sheet on view. colX[k] is the screen column where the
// k-th column on view starts (k = 1 for leftCol; colX[1] is always 4).
struct View {
  std::uint16_t curCol = 1;
  std::uint16_t curRow = 1;
  std::uint16_t leftCol = 1;
  std::uint16_t rightCol = 6;
  std::uint16_t topRow = 1;
  std::uint16_t bottomRow = 20;
  std::uint8_t visibleRows = 20;
  std::array<std::uint8_t, sheet::kCols + 2> colX{};
};

// Colour table entries by number (see the screen layout): 26 attributes,
// plus the eight menu and eight help attributes.
struct Colours {
  bool colourMode = true;
  std::array<std::uint8_t, 26> table{};
  std::array<std::uint8_t, 8> menu{};  // frame, header, body, selected, hot, help, disabled, shadow
  std::array<std::uint8_t, 8> help{};
};

struct CursorShapes {
  std::uint16_t edit = 0x0607;
  std::uint16_t insert = 0x0507;
  std::uint16_t hidden = platform::kCursorHidden;
  std::uint16_t saved = 0x0607;
};

struct Ui {
  Ui(platform::TextScreen& scr, platform::Console& con, sheet::Sheet& sh, formula::Engine& eng)
      : screen(scr), console(con), sheet(sh), engine(eng) {}

  platform::TextScreen& screen;
  platform::Console& console;
  sheet::Sheet& sheet;
  formula::Engine& engine;

  View view;
  Colours colours;
  CursorShapes cursors;
  int helpContext = 1;                          // topic F1 shows
  // Width of the free-memory figure last written: a shorter one must clear
  // the digits the longer one left.
  std::size_t freeMemoryWidth = 0;
  // A notice on the message line that stays until the key loop has read
  // the next key (ShowNotice): its text (CP866) and colour table entry.
  struct Notice {
    std::string text;
    int colour = 0;
  } notice;
  std::shared_ptr<toolkit::HelpFile> helpFile;  // none when opening failed
  // Errors a command leaves to be shown after its recalculation (CP866).
  std::vector<std::string> closingErrors;
  sheet::History history;  // the changes Ctrl+Z takes back and Ctrl+Y makes again
  // The main menu's tree, built at its first opening and kept: it is opened
  // far more often than anything in it changes (see OpenMenu).
  struct BuiltMenu {
    std::shared_ptr<toolkit::Menu> menu;
    const void* entries = nullptr;  // what it was built from
    std::array<std::uint8_t, 8> colours{};
  } builtMenu;

  std::uint8_t Colour(int entry) const { return colours.table[entry]; }
};

}  // namespace ui
