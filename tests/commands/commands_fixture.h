#pragma once
// A shell with a formula engine, for the sheet commands: the ui rig plus an
// engine whose host shows errors and redraws through the shell, with the
// whole screen drawn as at start.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "commands/after_command.h"
#include "commands/blank.h"
#include "commands/copy.h"
#include "commands/delete_insert.h"
#include "commands/entry.h"
#include "commands/format_width.h"
#include "commands/rank_transform.h"
#include "commands/table_step.h"
#include "formula/engine.h"
#include "platform/keys.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"
#include "ui/ui_fixture.h"

namespace kaldimo_test {

// The commands as the dispatcher runs them: each followed by the after-work
// of its row in the command table.
namespace dispatched {

// The flag as it was before the command: the argument `result` is made
// after this is read.
class Finish {
 public:
  Finish(ui::Ui& u, commands::CommandFlags flags) : ui_(u), flags_(flags), was_(u.sheet.modified) {}
  void operator()(commands::ChangeResult result, commands::TableStep* step = nullptr) const {
    commands::FinishCommand(ui_, flags_, result, was_, step);
  }

 private:
  ui::Ui& ui_;
  commands::CommandFlags flags_;
  bool was_;
};

// With the step the dispatcher takes around it, which says whether the
// copy changed anything.
inline void CopyCells(ui::Ui& u, bool ask) {
  commands::TableStep step(u);
  Finish(u, commands::kCopiesBlock)(commands::CopyCells(u, ask), &step);
}
inline void FillSeries(ui::Ui& u) {
  Finish(u, commands::kEditsBlock)(commands::FillSeries(u));
}
inline void FormulasToValues(ui::Ui& u) {
  Finish(u, commands::kEditsBlock)(commands::FormulasToValues(u));
}
inline void DeleteColumn(ui::Ui& u, std::uint16_t col) {
  Finish(u, commands::kEditsBlock)(commands::DeleteColumn(u, col));
}
inline void InsertColumn(ui::Ui& u, std::uint16_t col) {
  Finish(u, commands::kEditsBlock)(commands::InsertColumn(u, col));
}
inline void DeleteRow(ui::Ui& u, std::uint16_t row) {
  Finish(u, commands::kEditsBlock)(commands::DeleteRow(u, row));
}
inline void InsertRow(ui::Ui& u, std::uint16_t row) {
  Finish(u, commands::kEditsBlock)(commands::InsertRow(u, row));
}
inline void BlankBlock(ui::Ui& u) {
  Finish(u, commands::kEmptiesCells)(commands::BlankBlock(u));
}
inline void SetCellFormat(ui::Ui& u) {
  Finish(u, commands::kSetsCells)(commands::SetCellFormat(u));
}
inline void SetColumnWidth(ui::Ui& u, std::uint16_t col) {
  Finish(u, commands::kSetsCells)(commands::SetColumnWidth(u, col));
}
// As the key loop: only a line to store is a command.
inline void EnterCell(ui::Ui& u, int key) {
  std::string line;
  if (!commands::EditEntry(u, key, line)) return;
  Finish finish(u, commands::kSetsCells);
  commands::StoreLine(u, line);
  finish(commands::ChangeResult::kChanged);
}
inline void EditCell(ui::Ui& u) { Finish(u, commands::kSetsCells)(commands::EditCell(u)); }

}  // namespace dispatched

struct CommandsRig : UiRig {
  explicit CommandsRig(std::size_t heapBudget = platform::Heap::kDefaultBudget)
      : UiRig(heapBudget) {
    ui::DrawScreen(ui);
  }

  // Snapshots screen row `row` (CP866) when `marker` is about to be read.
  void CaptureRowAt(int marker, int row, std::string& into) {
    console.onRead = [this, marker, row, &into](int k) {
      if (k == marker) into = screen.RowText(row);
    };
  }

  // Runs Rank over the block typed, with the start and step typed.
  void Rank(const char* block, const char* start, const char* step) {
    for (const char* answer : {block, start, step}) {
      Type(answer);
      Keys({platform::key::kEnter});
    }
    dispatched::FillSeries(ui);
  }
};

class CommandsTest : public ::testing::Test, public CommandsRig {};

}  // namespace kaldimo_test
