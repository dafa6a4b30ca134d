#include "commands/entry.h"

#include <algorithm>

#include "commands/store_cell.h"
#include "formula/engine.h"
#include "platform/messages.h"
#include "sheet/format.h"
#include "sheet/sheet.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace commands {

using platform::Message;
using platform::Msg;
namespace {

constexpr int kEntryMaximum = static_cast<int>(sheet::kMaxCellText);

// Edits `line` as the current cell's new contents; false when the user
// left with Esc or an empty line.
bool EditToStore(ui::Ui& ui, std::string& line) {
  return ui::EditCellLine(ui, line, "", kEntryMaximum) && !line.empty();
}

ChangeResult EditAndStore(ui::Ui& ui, std::string line) {
  if (!EditToStore(ui, line)) return ChangeResult::kUnchanged;
  StoreLine(ui, line);
  return ChangeResult::kChanged;
}

}  // namespace

bool EditEntry(ui::Ui& ui, int key, std::string& line) {
  line = std::string(1, static_cast<char>(static_cast<unsigned char>(key)));
  return EditToStore(ui, line);
}

std::string EditStartLine(const ui::Ui& ui) {
  const sheet::CellRecord* rec = sheet::CellAt(ui.sheet, ui.view.curCol, ui.view.curRow);
  if (rec == nullptr) return {};
  std::string line;
  if (rec->IsNumber()) {
    line = sheet::FixedText(rec->Value(), 8);
    line.erase(0, line.find_first_not_of(' '));
  } else {
    line = std::string(rec->Text());
  }
  // A huge number written out in full would not fit the editor, and cut
  // to it would read as another number: offer a text that reads back to
  // the same value instead.
  if (rec->IsNumber() && line.size() > sheet::kMaxCellText) return sheet::ShortestText(rec->Value());
  if (line.size() > sheet::kMaxCellText) line.resize(sheet::kMaxCellText);
  return line;
}

ChangeResult EditCell(ui::Ui& ui) {
  if (sheet::CellAt(ui.sheet, ui.view.curCol, ui.view.curRow) == nullptr)
    return ChangeResult::kUnchanged;
  return EditAndStore(ui, EditStartLine(ui));
}

void StoreLine(ui::Ui& ui, std::string_view line) {
  const std::uint16_t col = ui.view.curCol;
  const std::uint16_t row = ui.view.curRow;
  const StoredCell stored = StoreCellLine(ui, col, row, line, true);
  if (stored.created) {
    ui.sheet.usedCols = std::max(ui.sheet.usedCols, col);
    ui.sheet.usedRows = std::max(ui.sheet.usedRows, row);
    if (ui.sheet.autoCalc) {
      ui.engine.RecalculateTable();
    } else if (stored.wholeFormula) {
      // Without a recalculation nothing else would show the cells the
      // function has just written.
      ui::RedrawSheet(ui, false);
    }
  } else {
    ui::ShowCellInfo(ui);  // the cell is empty now, whatever it held
    ui::ShowError(ui, Message(Msg::kNoRoomForCell));
  }
  // A whole-formula line may have written cells of its blocks even when it
  // did not become a formula; a recalculation redraws only formulas then.
  const sheet::CellRecord* rec = sheet::CellAt(ui.sheet, col, row);
  if (stored.wholeFormula && (rec == nullptr || !rec->IsFormula())) ui::RedrawSheet(ui, false);
  ui::ShowFreeMemory(ui);
}

}  // namespace commands
