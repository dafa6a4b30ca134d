#include "commands/table_step.h"

#include <string_view>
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

TableStep::Difference TableStep::Compare() {
  if (after_) return difference_;
  after_ = CaptureState(ui_);
  const std::string_view was = before_.image, now = after_->image;
  // The image is the contents followed by a trailer of fixed size.
  const std::size_t t = sheet::kImageTrailer;
  difference_.contents =
      was.size() != now.size() || was.substr(0, was.size() - t) != now.substr(0, now.size() - t);
  difference_.image = difference_.contents || was.substr(was.size() - t) != now.substr(now.size() - t);
  return difference_;
}

bool TableStep::Record(std::string what, bool replacesTable, std::string nameNow) {
  const bool changed = Changed() || (replacesTable && nameNow != before_.name);
  if (!changed) return false;
  after_->name = std::move(nameNow);
  ui_.history.Record({std::move(what), replacesTable, std::move(before_), std::move(*after_)});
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
