/*
 * Turns one line into the contents of a cell. The old record goes first, then the line's
 * evaluation, or the caller's ready result, decides whether a number, formula or text record is
 * created, and the error mark and spill upkeep follow. Since the old contents are gone before room
 * for the new is certain, a failed creation leaves the cell empty.
 */
#include "commands/store_cell.h"

#include <algorithm>

#include "formula/engine.h"
#include "sheet/sheet.h"
#include "sheet/text_utils.h"
#include "ui/sheet_view.h"

namespace commands {

StoredCell StoreCellLine(ui::Ui& ui, std::uint16_t col, std::uint16_t row, std::string_view line,
                         bool redraw, const formula::EvalResult* known) {
  line = line.substr(0, std::min(line.size(), sheet::kMaxCellText));
  ui::RemoveCell(ui, col, row, redraw);

  formula::EvalResult result;
  if (known != nullptr) {
    result = *known;
  } else {
    result = ui.engine.Evaluate(col, row, line, false);
  }
  // A numeric block of the formula may cover this very cell: the block
  // check then gave it a 0 that the new contents replace.
  sheet::FreeCell(ui.sheet, col, row);

  StoredCell stored;
  stored.wholeFormula = result.wholeFormula;
  switch (result.kind) {
    case formula::EvalKind::kNumber:
      stored.created = sheet::CreateNumberCell(ui.sheet, col, row, result.value);
      break;
    case formula::EvalKind::kFormula:
      stored.created =
          sheet::CreateFormulaCell(ui.sheet, col, row, sheet::UpperCase(line), result.value);
      break;
    case formula::EvalKind::kText:
      stored.created = sheet::CreateTextCell(ui.sheet, col, row, line);
      if (stored.created && redraw) ui::DrawCell(ui, col, row, false, false);
      break;
  }
  // Without a record there is nothing to mark. wholeFormula is already set, so the caller gets it
  // even then.
  if (!stored.created) return stored;
  sheet::CellAt(ui.sheet, col, row)->SetErrorMark(result.failed);
  ui::FillUpkeep(ui, col, row, redraw);
  return stored;
}

}  // namespace commands
