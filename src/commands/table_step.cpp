#include "commands/table_step.h"

#include <utility>

#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace commands {

sheet::TableState CaptureState(const ui::Ui& ui, std::string name) {
  sheet::TableState state;
  state.image = sheet::SaveImage(ui.sheet);
  state.name = std::move(name);
  state.modified = ui.sheet.modified;
  state.col = ui.view.curCol;
  state.row = ui.view.curRow;
  state.leftCol = ui.view.leftCol;
  state.topRow = ui.view.topRow;
  return state;
}

bool TableStep::Record(std::string what, bool replacesTable, std::string nameNow) {
  sheet::TableState after = CaptureState(ui_, std::move(nameNow));
  const bool changed =
      after.image != before_.image || (replacesTable && after.name != before_.name);
  if (!changed) return false;
  ui_.history.Record({std::move(what), replacesTable, std::move(before_), std::move(after)});
  return true;
}

bool PutState(ui::Ui& ui, const sheet::TableState& state) {
  if (!sheet::RestoreImage(ui.sheet, state.image)) return false;
  ui::View& v = ui.view;
  v.curCol = state.col;
  v.curRow = state.row;
  v.leftCol = state.leftCol;
  v.topRow = state.topRow;
  ui.sheet.modified = state.modified;
  // A state was taken where the key loop stood, after the recalculation
  // AutoCalc asked for: put back, it is the table recalculated as its mode
  // says. One more pass would move the values that read cells further on.
  ui::DrawScreen(ui);
  ui::ClearRightOfColumns(ui);
  return true;
}

}  // namespace commands
