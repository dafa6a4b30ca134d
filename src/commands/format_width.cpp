/*
 * Asks the user for a display format or a column width and applies it to the sheet. Both commands
 * collect their answers before touching any data, so leaving a prompt early returns kUnchanged
 * with the sheet as it was. A format goes into the format byte of each cell in the block, while a
 * width also forces a new column layout and a fresh run of the texts that cross the column.
 */
#include "commands/format_width.h"

#include "commands/point.h"
#include "platform/messages.h"
#include "sheet/sheet.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"

namespace commands {

using platform::Message;
using platform::Msg;
namespace {

constexpr unsigned kMaxDecimals = 8;
constexpr std::uint16_t kMinWidth = sheet::kMinWidth;
constexpr std::uint16_t kMaxWidth = sheet::kMaxWidth;

// One yes/no question; false on Esc.
bool Ask(ui::Ui& ui, Msg question, bool& yes) {
  char answer = 0;
  if (!ui::AskYesNo(ui, Message(question), answer)) return false;
  yes = answer == 'Y';
  return true;
}

}  // namespace

// Packs the answers into one byte; the mask keeps decimals out of the flag bits. Right-aligned
// with 2 decimals gives 64 + 2 = 66.
std::uint8_t FormatFromAnswers(bool bar, bool right, bool scientific, unsigned decimals) {
  unsigned format = decimals & sheet::kDecimalsMask;
  if (bar) format |= sheet::kBarBit;
  if (right) format |= sheet::kRightBit;
  if (scientific) format |= sheet::kScientificBit;
  return static_cast<std::uint8_t>(format);
}

ChangeResult SetCellFormat(ui::Ui& ui) {
  constexpr ChangeResult kNone = ChangeResult::kUnchanged;
  sheet::CellBlock block;
  if (!PointBlock(ui, Message(Msg::kFormatBlock), block)) return kNone;
  bool bar = false, right = false, scientific = false;
  if (!Ask(ui, Msg::kFormatBar, bar)) return kNone;
  if (!Ask(ui, Msg::kFormatRight, right)) return kNone;
  if (!Ask(ui, Msg::kFormatScientific, scientific)) return kNone;
  ui::ShowPrompt(ui, Message(Msg::kFormatDecimals));
  std::uint16_t decimals = 0;
  if (!ui::AskNumber(ui, 0, kMaxDecimals, decimals)) return kNone;

  const std::uint8_t format = FormatFromAnswers(bar, right, scientific, decimals);
  for (std::uint16_t c = block.first.col; c <= block.last.col; ++c)
    for (std::uint16_t r = block.first.row; r <= block.last.row; ++r) {
      std::uint8_t& byte = ui.sheet.format[c][r];
      // The spill mark records how texts run across cells, not a format choice, so each cell keeps
      // its own.
      byte = static_cast<std::uint8_t>((byte & sheet::kSpillBit) | format);
      ui::DrawCell(ui, c, r, false, false);  // draws only what is on view
    }
  return ChangeResult::kChanged;
}

ChangeResult SetColumnWidth(ui::Ui& ui, std::uint16_t col) {
  constexpr ChangeResult kNone = ChangeResult::kUnchanged;
  if (col < 1 || col > sheet::kCols) return kNone;
  ui::ShowPrompt(ui, Message(Msg::kFormatWidth));
  std::uint16_t width = 0;
  if (!ui::AskNumber(ui, kMinWidth, kMaxWidth, width)) return kNone;
  ui.sheet.width[col] = static_cast<std::uint8_t>(width);

  ui::LayoutFromLeft(ui);
  // A wider column may have been pushed out of view; it then becomes the right edge and the left
  // edge follows from it.
  if (ui.view.rightCol < col) {
    ui.view.rightCol = col;
    ui::LayoutFromRight(ui);
    ui::LayoutFromLeft(ui);
  }
  for (std::uint16_t r = 1; r <= ui.sheet.usedRows; ++r) {
    const sheet::CellRecord* rec = sheet::CellAt(ui.sheet, col, r);
    const bool text = rec != nullptr && rec->IsText();
    // A text here runs on from the next column, so clearing starts there; any other cell may
    // itself be covered from the left and is included.
    ui::ClearSpill(ui, text ? col + 1 : col, r, false);
    ui::RespillLeft(ui, col, r, false);
  }
  ui::RedrawSheet(ui, false);
  return ChangeResult::kChanged;
}

}  // namespace commands
