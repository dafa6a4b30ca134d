#pragma once
// Rewriting the cell references inside formula texts: shifting them for an
// inserted or deleted column or row, and moving them along with a copied
// formula. References are found as the scanner reads them (function names
// and numbers passed over); each is rewritten in place and the walk goes
// on after its length before the change. Texts never grow past 79
// characters: a rewrite that would make them longer is refused.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sheet/cell_pos.h"

namespace commands {

enum class SheetChange { kColumnInserted, kColumnDeleted, kRowInserted, kRowDeleted };

struct ShiftedText {
  std::string text;
  // A rewrite would have made the text longer than 79 characters: the
  // rewriting stopped there, and `text` is the formula as rewritten so far.
  bool tooLong = false;
};

// The references of `text` after `change` at column or row `index`:
// references right of (below) an inserted one move on by one, those right
// of (below) a deleted one move back by one; references to the deleted
// column or row itself stay. A reference moved past L or the last row is written
// all the same.
ShiftedText ShiftText(std::string_view text, SheetChange change, std::uint16_t index);

// How source cells are laid onto destination cells.
enum class CopyKind {
  kNone,
  kStraight,
  kTransposed,
  kFill,          // one cell repeated
  kRowDown,       // one row, once per destination row
  kRowAcross,     // one row turned, once per destination column
  kColumnAcross,  // one column, once per destination column
  kColumnDown,    // one column turned, once per destination row
};

struct CopyPlan {
  CopyKind kind = CopyKind::kNone;
  sheet::CellBlock source;
  sheet::CellBlock destination;  // extended to the source's size for a single destination cell
};

// Decides the kind from the two (normalised) blocks by the tests in their
// order, a later one that holds replacing an earlier result. A destination
// extended past L or the last row makes no copy at all.
CopyPlan PlanCopy(const sheet::CellBlock& source, const sheet::CellBlock& destination);

// The source cell copied into destination cell (dcol, drow).
sheet::CellPos SourceOf(const CopyPlan& plan, std::uint16_t dcol, std::uint16_t drow);

// Where a reference to (col, row) in the formula copied into (dcol, drow)
// points afterwards; may lie outside the sheet (0 or past L or the last row).
struct MovedPos {
  int col;
  int row;
};
MovedPos MovedReference(const CopyPlan& plan, std::uint16_t dcol, std::uint16_t drow,
                        std::uint16_t col, std::uint16_t row);

constexpr int kMaxAskedReferences = 30;

// Ask mode: one answer per reference of the source formula, given at the
// first destination cell and reused at the others.
struct CopyAnswers {
  std::array<char, kMaxAskedReferences + 1> answer{};  // [k] for the k-th reference, from 1
};

enum class ReferenceMoveResult {
  kMoved,
  kOutside,    // a moved reference falls outside the sheet, or the text would pass 79
  kCancelled,  // Esc at a question
  kTooMany,    // more than 30 references asked about
};

// Asks about one reference: the text as changed so far, the reference's
// position (from 0) and length. Returns 'Y', 'N' or 0 for Esc.
using AskReference =
    std::function<char(const std::string& textSoFar, std::size_t start, std::size_t length)>;

// Moves the references of `text` for destination cell (dcol, drow). With
// `answers` (Ask mode) a reference moves only when its answer is Y; the
// answers are asked through `ask` at the first destination cell. The text
// is rewritten in place.
ReferenceMoveResult MoveReferences(std::string& text, const CopyPlan& plan, std::uint16_t dcol,
                                   std::uint16_t drow, CopyAnswers* answers,
                                   const AskReference& ask);

}  // namespace commands
