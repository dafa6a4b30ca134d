/*
 * Blanks the block PointBlock delivers, removing and redrawing cell by cell; a confirmed block
 * counts as changed even if its cells were already empty, and a cancelled one touches nothing.
 */
#include "commands/blank.h"

#include "commands/point.h"
#include "platform/messages.h"
#include "ui/sheet_view.h"

namespace commands {

using platform::Message;
using platform::Msg;

ChangeResult BlankBlock(ui::Ui& ui) {
  sheet::CellBlock block;
  if (!PointBlock(ui, Message(Msg::kBlankBlock), block)) return ChangeResult::kUnchanged;
  for (std::uint16_t c = block.first.col; c <= block.last.col; ++c)
    for (std::uint16_t r = block.first.row; r <= block.last.row; ++r) {
      ui::RemoveCell(ui, c, r, true);
      ui::DrawCell(ui, c, r, false, false);
    }
  return ChangeResult::kChanged;
}

}  // namespace commands
