#pragma once
// A shell wired together for ui-level tests: heap, sheet, text screen,
// headless console, a formula engine whose host shows errors and redraws
// through the shell, and ui::Ui, with the colour table chosen as at start.
// Use UiRig directly (when a test needs a small heap or a mono console) or
// derive TEST_F fixtures from UiTest.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "formula/engine.h"
#include "platform/cp866.h"
#include "platform/headless_console.h"
#include "platform/heap.h"
#include "platform/text_screen.h"
#include "sheet/sheet.h"
#include "support/shell_host.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"
#include "ui/ui.h"

namespace kaldimo_test {

// The sheet's last row and the lowest the view's top row goes (20 rows are
// on view): they follow the build's row count.
constexpr std::uint16_t kLastRow = sheet::kRows;
constexpr std::uint16_t kLastTopRow = sheet::kRows - 19;

// An address as typed: column letters and a row number.
inline std::string At(std::string_view col, int row) { return std::string(col) + std::to_string(row); }

struct UiRig {
  explicit UiRig(std::size_t heapBudget = platform::Heap::kDefaultBudget, bool colour = true)
      : heap(heapBudget),
        sheet(heap),
        console(colour),
        engine(sheet, heap, host),
        ui(screen, console, sheet, engine) {
    host.ui = &ui;
    ui::InitScreenState(ui);
    ui::ChooseVideoMode(ui);
  }

  platform::Heap heap;
  sheet::Sheet sheet;
  platform::TextScreen screen;
  platform::HeadlessConsole console;
  ShellHost host;
  formula::Engine engine;
  ui::Ui ui;

  // Screen row `row` (1..25), all 80 columns, as UTF-8.
  std::string Row(int row) const { return platform::ToUtf8(screen.RowText(row)); }
  // `count` screen cells from (row, col) as UTF-8.
  std::string Text(int row, int col, int count) const {
    return platform::ToUtf8(screen.Text(row, col, count));
  }
  // The attribute byte of one screen cell.
  std::uint8_t Attr(int row, int col) const { return screen.At(row, col).attr; }
  // The attribute of colour table entry `entry` in the chosen scheme.
  std::uint8_t Colour(int entry) const { return ui.Colour(entry); }

  // Queues keys: each character of a UTF-8 text as its CP866 code.
  void Type(std::string_view utf8) {
    for (unsigned char c : platform::FromUtf8(utf8)) console.Push(c);
  }
  void Keys(std::initializer_list<int> keys) { console.Push(keys); }

  // CP866 form of a UTF-8 literal.
  static std::string Cp(std::string_view utf8) { return platform::FromUtf8(utf8); }
  // A UTF-8 text padded with spaces to `width` characters (counted as
  // characters, not bytes): builds whole-row expectations.
  static std::string Pad(std::string_view utf8, std::size_t width) {
    std::string cp = platform::FromUtf8(utf8);
    if (cp.size() < width) cp.append(width - cp.size(), ' ');
    return platform::ToUtf8(cp);
  }
};

class UiTest : public ::testing::Test, public UiRig {};

}  // namespace kaldimo_test
