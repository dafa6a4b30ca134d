/*
 * Rewrites the cell references inside formula texts, either shifted by one for an inserted or
 * deleted column or row, or moved along with a copied formula. For a copy, PlanCopy compares the
 * two blocks and settles on a kind, which SourceOf and MovedReference both read: one finds the
 * source cell of a destination cell, the other the new place of a reference. MoveReferences writes
 * those places into the text. Nothing is kept here between calls; in Ask mode the caller's
 * CopyAnswers carries the answers from the first destination cell to the others.
 */
#include "commands/reference_shift.h"

#include <optional>

#include "formula/references.h"
#include "sheet/address.h"
#include "sheet/cell_record.h"
#include "sheet/sheet.h"

namespace commands {
namespace {

// Replaces `old` characters at `at` by `piece`; false (and nothing
// changed) when the text would pass 79 characters.
bool Replace(std::string& text, std::size_t at, std::size_t old, const std::string& piece) {
  if (text.size() - old + piece.size() > sheet::kMaxCellText) return false;
  text.replace(at, old, piece);
  return true;
}


}  // namespace

ShiftedText ShiftText(std::string_view given, SheetChange change, std::uint16_t index) {
  ShiftedText out{std::string(given), false};
  std::string& text = out.text;
  std::size_t from = 0;
  while (const std::optional<formula::ReferenceSpan> r = formula::NextReference(text, from)) {
    from = r->start + r->length;  // the length before the change
    const std::size_t digits = r->length - r->letters;
    bool done = true;
    // An insertion moves a reference to `index` itself, a deletion only those beyond it. With
    // index 5, inserting a row turns A5 into A6, while deleting one leaves A5 and turns A6 into
    // A5.
    switch (change) {
      case SheetChange::kColumnInserted:
        if (r->col >= index) done = Replace(text, r->start, r->letters, sheet::ColumnLetters(r->col + 1));
        break;
      case SheetChange::kColumnDeleted:
        if (r->col > index) done = Replace(text, r->start, r->letters, sheet::ColumnLetters(r->col - 1));
        break;
      case SheetChange::kRowInserted:
        if (r->row >= index)
          done = Replace(text, r->start + r->letters, digits, std::to_string(r->row + 1));
        break;
      case SheetChange::kRowDeleted:
        if (r->row > index)
          done = Replace(text, r->start + r->letters, digits, std::to_string(r->row - 1));
        break;
    }
    if (!done) {
      out.tooLong = true;
      break;
    }
  }
  return out;
}

CopyPlan PlanCopy(const sheet::CellBlock& source, const sheet::CellBlock& destination) {
  CopyPlan plan{CopyKind::kNone, source, destination};
  sheet::CellBlock& d = plan.destination;
  // One less than the number of columns and rows: A1:C1 gives w = 2 and h = 0.
  const int w = source.last.col - source.first.col;
  const int h = source.last.row - source.first.row;
  const bool single = w == 0 && h == 0;
  // Computed anew at each test, because a single destination cell is extended below and the later
  // tests must see its new size.
  const auto dw = [&] { return d.last.col - d.first.col; };
  const auto dh = [&] { return d.last.row - d.first.row; };
  const bool destSingle = dw() == 0 && dh() == 0;
  const bool oneRow = h == 0 && w > 0;
  const bool oneColumn = w == 0 && h > 0;
  CopyKind& kind = plan.kind;
  bool pastTheEdge = false;

  if (single && destSingle) kind = CopyKind::kStraight;
  if (!single && h == dh() && w == dw()) kind = CopyKind::kStraight;
  if (!single && destSingle) {
    kind = CopyKind::kStraight;
    pastTheEdge = d.first.col + w > sheet::kCols || d.first.row + h > sheet::kRows;
    d.last.col = static_cast<std::uint16_t>(d.first.col + w);
    d.last.row = static_cast<std::uint16_t>(d.first.row + h);
    if (pastTheEdge) kind = CopyKind::kNone;
  }
  if (!single && h == dw() && w == dh()) kind = CopyKind::kTransposed;
  if (single) kind = CopyKind::kFill;
  // A destination as wide as it is high can pass two of these tests, and the later wins: A1:C1
  // onto E1:G3 ends as kRowAcross, not kRowDown.
  if (w == dw() && oneRow && dh() > 0) kind = CopyKind::kRowDown;
  if (w == dh() && oneRow && dw() > 0) kind = CopyKind::kRowAcross;
  if (h == dh() && oneColumn && dw() > 0) kind = CopyKind::kColumnAcross;
  if (h == dw() && oneColumn && dh() > 0) kind = CopyKind::kColumnDown;
  // The square test after the extension must not copy onto cells that are
  // not there.
  if (pastTheEdge) kind = CopyKind::kNone;
  return plan;
}

sheet::CellPos SourceOf(const CopyPlan& plan, std::uint16_t dcol, std::uint16_t drow) {
  const int c1 = plan.source.first.col, r1 = plan.source.first.row;
  const int dc = dcol - plan.destination.first.col, dr = drow - plan.destination.first.row;
  int col = c1, row = r1;
  // In the turned kinds the row offset picks the source column, or the column offset the source
  // row. With A1:C1 laid on E1:F3 as kRowAcross, cell F2 has dr = 1 and takes B1.
  switch (plan.kind) {
    case CopyKind::kNone:
    case CopyKind::kFill: break;
    case CopyKind::kStraight: col = c1 + dc; row = r1 + dr; break;
    case CopyKind::kTransposed: col = c1 + dr; row = r1 + dc; break;
    case CopyKind::kRowDown: col = c1 + dc; break;
    case CopyKind::kRowAcross: col = c1 + dr; break;
    case CopyKind::kColumnAcross: row = r1 + dr; break;
    case CopyKind::kColumnDown: row = r1 + dc; break;
  }
  return {static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)};
}

MovedPos MovedReference(const CopyPlan& plan, std::uint16_t dcol, std::uint16_t drow,
                        std::uint16_t col, std::uint16_t row) {
  const int dw = col - plan.source.first.col;  // the reference's offset from the source corner
  const int dv = row - plan.source.first.row;
  const int d1c = plan.destination.first.col, d1r = plan.destination.first.row;
  // In the direction where the source repeats, the base is the current destination cell, otherwise
  // the destination's corner; turned kinds swap dw and dv. With A1:C1 laid on A5:C7 as kRowDown, a
  // reference to A2 has dw = 0 and dv = 1, so in row 6 it becomes A7.
  switch (plan.kind) {
    case CopyKind::kNone:
    case CopyKind::kStraight: return {d1c + dw, d1r + dv};
    case CopyKind::kTransposed: return {d1c + dv, d1r + dw};
    case CopyKind::kFill: return {dcol + dw, drow + dv};
    case CopyKind::kRowDown: return {d1c + dw, drow + dv};
    case CopyKind::kRowAcross: return {dcol + dv, d1r + dw};
    case CopyKind::kColumnAcross: return {dcol + dw, d1r + dv};
    case CopyKind::kColumnDown: return {d1c + dv, drow + dw};
  }
  return {d1c + dw, d1r + dv};
}

ReferenceMoveResult MoveReferences(std::string& text, const CopyPlan& plan, std::uint16_t dcol,
                                   std::uint16_t drow, CopyAnswers* answers,
                                   const AskReference& ask) {
  const bool firstCell = dcol == plan.destination.first.col && drow == plan.destination.first.row;
  bool inside = true;
  int k = 0;
  std::size_t from = 0;
  while (const std::optional<formula::ReferenceSpan> r = formula::NextReference(text, from)) {
    from = r->start + r->length;  // the length before the change
    bool move = true;
    if (answers != nullptr) {
      ++k;
      // Only the first destination cell fills the answers, so it must be processed before the
      // others, which just read them by position.
      if (firstCell) {
        const char answer = ask ? ask(text, r->start, r->length) : 'Y';
        if (answer == 0) return ReferenceMoveResult::kCancelled;
        // Tested before the store, as the last slot is 30. The 31st question has been asked by
        // then, so Esc there still gives kCancelled.
        if (k > kMaxAskedReferences) return ReferenceMoveResult::kTooMany;
        answers->answer[k] = answer;
      }
      move = k <= kMaxAskedReferences && answers->answer[k] == 'Y';
    }
    if (!move) continue;
    const MovedPos to = MovedReference(plan, dcol, drow, r->col, r->row);
    // The row first: its digits stand after the letters, which keep their
    // number (every column in the sheet is one letter).
    if (to.row >= 1 && to.row <= sheet::kRows) {
      if (!Replace(text, r->start + r->letters, r->length - r->letters, std::to_string(to.row)))
        return ReferenceMoveResult::kOutside;
    } else {
      // The coordinate that leaves the sheet keeps its old text, while the other still moves and
      // the walk goes on. Filling B2 into A5 takes a reference to A1 to column 0, row 4: the text
      // becomes A4 and the result kOutside.
      inside = false;
    }
    if (to.col >= 1 && to.col <= sheet::kCols) {
      if (!Replace(text, r->start, r->letters, sheet::ColumnLetters(static_cast<unsigned>(to.col))))
        return ReferenceMoveResult::kOutside;
    } else {
      inside = false;
    }
  }
  return inside ? ReferenceMoveResult::kMoved : ReferenceMoveResult::kOutside;
}

}  // namespace commands
