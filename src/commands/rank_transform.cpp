#include "commands/rank_transform.h"

#include <cmath>

#include "commands/point.h"
#include "formula/engine.h"
#include "platform/messages.h"
#include "sheet/sheet.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace commands {

using platform::Message;
using platform::Msg;
namespace {

bool OneRowOrColumn(const sheet::CellBlock& b) {
  return b.first.row == b.last.row || b.first.col == b.last.col;
}

// Asks for the block of both commands; false when cancelled or refused.
bool AskLine(ui::Ui& ui, Msg title, sheet::CellBlock& block) {
  if (!PointBlock(ui, Message(title), block)) return false;
  if (OneRowOrColumn(block)) return true;
  ui::ShowError(ui, Message(Msg::kNotRowOrColumn));
  return false;
}

// Told over the cursor cell as filled so far, not over the last prompt.
void ShowNoMemory(ui::Ui& ui) {
  ui::ShowCellInfo(ui);
  ui::ShowError(ui, Message(Msg::kNoRoomForCell));
}

}  // namespace

bool PutNumber(ui::Ui& ui, std::uint16_t col, std::uint16_t row, platform::Real value, bool redraw) {
  const bool failed = !platform::IsFinite(value);
  if (failed) value = 0;
  sheet::CellRecord* rec = sheet::CellAt(ui.sheet, col, row);
  if (rec != nullptr && rec->IsNumber()) {
    // The same outcome as replacing the record, and it needs no memory.
    rec->SetValue(value);
    rec->SetErrorMark(failed);
    if (redraw) ui::DrawCell(ui, col, row, false, false);
    return true;
  }
  const std::size_t held = rec == nullptr ? 0 : rec->Size();
  if (ui.sheet.heap.Free() + held < sheet::CellRecord::NumberSize()) return false;
  ui::RemoveCell(ui, col, row, redraw);
  if (!sheet::CreateNumberCell(ui.sheet, col, row, value)) return false;
  sheet::CellAt(ui.sheet, col, row)->SetErrorMark(failed);
  ui::FillUpkeep(ui, col, row, redraw);
  if (redraw) ui::DrawCell(ui, col, row, false, false);
  return true;
}

ChangeResult FillSeries(ui::Ui& ui) {
  constexpr ChangeResult kNone = ChangeResult::kUnchanged;
  sheet::CellBlock block;
  if (!AskLine(ui, Msg::kRankBlock, block)) return kNone;
  platform::Real start = 0, step = 0;
  ui::ShowPrompt(ui, Message(Msg::kRankStart));
  if (!ui::AskReal(ui, start)) return kNone;
  ui::ShowPrompt(ui, Message(Msg::kRankStep));
  if (!ui::AskReal(ui, step)) return kNone;

  // A single cell is walked once; a row left to right, a column top down.
  platform::Real value = start;
  bool lost = false;
  for (std::uint16_t c = block.first.col; c <= block.last.col; ++c)
    for (std::uint16_t r = block.first.row; r <= block.last.row; ++r) {
      if (!PutNumber(ui, c, r, value, true)) lost = true;
      value += step;
    }
  if (lost) ShowNoMemory(ui);
  ui::RedrawSheet(ui, false);
  return ChangeResult::kChanged;
}

ChangeResult FormulasToValues(ui::Ui& ui) {
  constexpr ChangeResult kNone = ChangeResult::kUnchanged;
  sheet::CellBlock block;
  if (!AskLine(ui, Msg::kTransformBlock, block)) return kNone;
  char answer = 0;
  if (!ui::AskYesNo(ui, Message(Msg::kTransformQuestion), answer) || answer != 'Y') return kNone;
  bool lost = false;
  for (std::uint16_t c = block.first.col; c <= block.last.col; ++c)
    for (std::uint16_t r = block.first.row; r <= block.last.row; ++r) {
      const sheet::CellRecord* rec = sheet::CellAt(ui.sheet, c, r);
      if (rec == nullptr || !rec->IsFormula()) continue;
      // The value of the last recalculation, also under an error mark.
      if (!PutNumber(ui, c, r, rec->Value(), false)) lost = true;
    }
  if (lost) ShowNoMemory(ui);
  ui::RedrawSheet(ui, false);
  return ChangeResult::kChanged;
}

}  // namespace commands
