#include "commands/copy.h"

#include <string>

#include "commands/point.h"
#include "commands/reference_shift.h"
#include "platform/messages.h"
#include "sheet/sheet.h"
#include "sheet/text_utils.h"
#include "ui/prompts.h"
#include "ui/screen_layout.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace commands {

using platform::Message;
using platform::Msg;
namespace {

constexpr std::uint8_t kAskedReferenceAttr = 0x7F;

bool Overlap(const sheet::CellBlock& a, const sheet::CellBlock& b) {
  return a.first.col <= b.last.col && b.first.col <= a.last.col && a.first.row <= b.last.row &&
         b.first.row <= a.last.row;
}

// The source block; false when cancelled or, for Ask, not a formula cell.
bool AskSource(ui::Ui& ui, bool ask, sheet::CellBlock& source) {
  const std::string title = Message(Msg::kCopyFrom);
  if (!ask) return PointBlock(ui, title, source);
  sheet::CellPos cell;
  if (!PointCell(ui, title, cell)) return false;
  const sheet::CellRecord* rec = sheet::CellAt(ui.sheet, cell.col, cell.row);
  if (rec == nullptr || !rec->IsFormula()) {
    ui::ShowError(ui, Message(Msg::kCopyAskNeedsFormula));
    return false;
  }
  source = {cell, cell};
  return true;
}

// The question of Ask over the formula on row 3, the reference marked.
char AskAboutReference(ui::Ui& ui, const std::string& text, std::size_t start, std::size_t length) {
  ui.screen.Write(ui::layout::kEditRow, 1, sheet::PadRight(text, sheet::kMaxCellText),
                  ui.Colour(24));
  ui.screen.Write(ui::layout::kEditRow, static_cast<int>(start) + 1, text.substr(start, length),
                  kAskedReferenceAttr);
  char answer = 0;
  if (!ui::AskYesNo(ui, Message(Msg::kCopyModifyQuestion), answer)) return 0;
  return answer;
}

enum class CellCopyResult { kCopied, kFailed, kEnded };

// Copies one cell; kFailed when it could not be created, kEnded when the
// whole command ends at once (Esc or too many references in Ask).
CellCopyResult CopyOne(ui::Ui& ui, const CopyPlan& plan, std::uint16_t dcol, std::uint16_t drow,
                       CopyAnswers* answers) {
  sheet::Sheet& s = ui.sheet;
  ui::RemoveCell(ui, dcol, drow, true);
  const sheet::CellPos from = SourceOf(plan, dcol, drow);
  std::uint8_t& format = s.format[dcol][drow];
  format = static_cast<std::uint8_t>((s.format[from.col][from.row] & ~sheet::kSpillBit) |
                                     (format & sheet::kSpillBit));
  const sheet::CellRecord* src = sheet::CellAt(s, from.col, from.row);
  if (src == nullptr) {
    ui::DrawCell(ui, dcol, drow, false, false);
    return CellCopyResult::kCopied;
  }
  bool created = false;
  if (src->IsText()) {
    created = sheet::CreateTextCell(s, dcol, drow, std::string(src->Text()));
  } else if (src->IsNumber()) {
    created = sheet::CreateNumberCell(s, dcol, drow, src->Value());
  } else {
    std::string text(src->Text());
    const auto ask = [&ui](const std::string& t, std::size_t start, std::size_t length) {
      return AskAboutReference(ui, t, start, length);
    };
    switch (MoveReferences(text, plan, dcol, drow, answers, ask)) {
      case ReferenceMoveResult::kCancelled: return CellCopyResult::kEnded;
      case ReferenceMoveResult::kTooMany:
        ui::ShowError(ui, Message(Msg::kCopyTooManyReferences));
        return CellCopyResult::kEnded;
      case ReferenceMoveResult::kOutside: return CellCopyResult::kFailed;
      case ReferenceMoveResult::kMoved:
        created = sheet::CreateFormulaCell(s, dcol, drow, text, src->Value());
        break;
    }
  }
  if (!created) return CellCopyResult::kFailed;
  ui::FillUpkeep(ui, dcol, drow, false);
  ui::DrawCell(ui, dcol, drow, false, false);
  return CellCopyResult::kCopied;
}

}  // namespace

ChangeResult CopyCells(ui::Ui& ui, bool ask) {
  sheet::CellBlock source, destination;
  if (!AskSource(ui, ask, source)) return ChangeResult::kUnchanged;
  if (!PointBlock(ui, Message(Msg::kCopyTo), destination)) return ChangeResult::kUnchanged;
  const CopyPlan plan = PlanCopy(source, destination);
  // The block a single destination cell grows into counts too: copied onto
  // cells not yet read, a turned block would lose them.
  const bool overlap = Overlap(source, destination) ||
                       (plan.kind != CopyKind::kNone && Overlap(source, plan.destination));
  if (overlap) {
    ui::ShowError(ui, Message(Msg::kCopyOverlap));
    return ChangeResult::kUnchanged;
  }
  if (plan.kind == CopyKind::kNone) {
    ui::ShowError(ui, Message(Msg::kCopyBadBlocks));
    return ChangeResult::kUnchanged;
  }
  CopyAnswers answers;
  // A copy that ends at its first cell may have changed nothing (that cell
  // was empty), and neither does laying empty cells on empty ones: its row
  // (kCopiesBlock) has the dispatcher ask the command's step whether it
  // was a change, before the modified flag and the recalculation.
  const sheet::CellBlock& d = plan.destination;
  for (std::uint16_t r = d.first.row; r <= d.last.row; ++r)
    for (std::uint16_t c = d.first.col; c <= d.last.col; ++c) {
      switch (CopyOne(ui, plan, c, r, ask ? &answers : nullptr)) {
        case CellCopyResult::kCopied: continue;
        case CellCopyResult::kEnded:
          // The destination cell was emptied and must not show what it held.
          ui::DrawCell(ui, c, r, false, false);
          return ChangeResult::kChangedNoRecalc;
        case CellCopyResult::kFailed:
          ui::ShowCellInfo(ui);  // the emptied cell, not the prompt, while the message waits
          ui::ShowError(ui, Message(Msg::kCopyCellOutside));
          ui.sheet.format[c][r] = static_cast<std::uint8_t>(
              sheet::kDefaultFormat | (ui.sheet.format[c][r] & sheet::kSpillBit));
          ui::RedrawSheet(ui, false);
          return ChangeResult::kChanged;
      }
    }
  ui::RedrawSheet(ui, false);
  return ChangeResult::kChanged;
}

}  // namespace commands
