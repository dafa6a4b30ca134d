#pragma once
// The shell rig of the sheet commands, plus a way to fill cells as the user
// would type them and to look at the sheet's bytes, for the optimiser's
// sheet side.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "commands/address_input.h"
#include "commands/commands_fixture.h"
#include "commands/entry.h"
#include "optimize/problem_binding.h"
#include "platform/messages.h"
#include "sheet/sheet.h"

namespace kaldimo_test {

struct OptimizeRig : CommandsRig {
  explicit OptimizeRig(std::size_t heapBudget = platform::Heap::kDefaultBudget)
      : CommandsRig(heapBudget) {}

  // Stores `utf8` in the cell at `address` (such as "B3") as if typed
  // there; the cursor goes back to where it was.
  void Put(std::string_view address, std::string_view utf8) {
    const auto pos = commands::ParseTypedAddress(address);
    ASSERT_TRUE(pos.has_value()) << address;
    const ui::View saved = ui.view;
    ui.view.curCol = pos->col;
    ui.view.curRow = pos->row;
    commands::StoreLine(ui, Cp(utf8));
    ui.view.curCol = saved.curCol;
    ui.view.curRow = saved.curRow;
  }

  // Queues each text as typed answers, each followed by Enter.
  void Answer(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) {
      Type(line);
      Keys({platform::key::kEnter});
    }
  }

  const sheet::CellRecord* Cell(std::string_view address) const {
    const auto pos = commands::ParseTypedAddress(address);
    return pos ? sheet::CellAt(sheet, pos->col, pos->row) : nullptr;
  }
  platform::Real Value(std::string_view address) const {
    const sheet::CellRecord* rec = Cell(address);
    return rec != nullptr && !rec->IsText() ? rec->Value() : -999;
  }

  // Every record's bytes and every format byte, to show a command left the
  // sheet exactly as it was.
  std::vector<std::string> Snapshot() const {
    std::vector<std::string> out;
    for (std::uint16_t c = 1; c <= sheet::kCols; ++c)
      for (std::uint16_t r = 1; r <= sheet::kRows; ++r) {
        std::string entry(1, static_cast<char>(sheet.format[c][r]));
        if (const sheet::CellRecord* rec = sheet::CellAt(sheet, c, r))
          entry.append(reinterpret_cast<const char*>(rec->Bytes()), rec->Size());
        out.push_back(entry);
      }
    return out;
  }

  // Row 3 (CP866 cut of its trailing blanks) each time a key is read.
  void RecordMessages() {
    console.onRead = [this](int) {
      std::string row = screen.RowText(3);
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(row);
    };
  }
  // Whether row 3 ever showed `utf8` followed by the error window's tail.
  bool Showed(std::string_view utf8) const {
    const std::string want = Cp(utf8) + "  " + platform::Message(platform::Msg::kPressAnyKey);
    for (const std::string& row : rows)
      if (row == want) return true;
    return false;
  }
  std::vector<std::string> rows;
};

// The binding over rows 1 to n: the arguments in column A, their lower
// bounds, start point, upper bounds and grid bits in columns B to E, the
// function in F1, accuracy 0.5.
inline optimize::ProblemBinding FirstRowsBinding(std::uint16_t n = 2) {
  const auto column = [n](std::uint16_t col) { return sheet::CellBlock{{col, 1}, {col, n}}; };
  optimize::ProblemBinding p;
  p.functionCell = {6, 1};
  p.argBlock = column(1);
  p.lowerBlock = column(2);
  p.startBlock = column(3);
  p.upperBlock = column(4);
  p.accuracyBlock = column(5);
  p.argCount = n;
  p.nmAccuracy = 0.5;
  return p;
}

class OptimizeTest : public ::testing::Test, public OptimizeRig {};

}  // namespace kaldimo_test
