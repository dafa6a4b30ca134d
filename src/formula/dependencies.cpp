/*
 * Finds which formula cells of a translation a given function cell depends on, directly or through
 * other formulas. The instruction list is first replayed without computing values, which gives for
 * each stored formula the areas it reads and writes. Sweeps over these formulas then work
 * backwards from the function cell: a formula that feeds a needed cell is taken, and what it reads
 * becomes needed in turn.
 */
#include "formula/dependencies.h"

#include <algorithm>
#include <vector>

#include "formula/actions.h"
#include "formula/function_table.h"

namespace formula {
namespace {

struct Area {
  std::uint16_t col1, row1, col2, row2;  // normalised, clipped to the sheet
};

// Corners may come in either order: (col 5, row 2) and (col 3, row 7) give columns 3 to 5, rows 2
// to 7. Both ends are inclusive, so CellFlags must have room for the indices kCols and kRows.
Area AreaOf(sheet::CellPos a, sheet::CellPos b) {
  const auto clip = [](int v, int hi) { return static_cast<std::uint16_t>(std::clamp(v, 0, hi)); };
  return {clip(std::min(a.col, b.col), sheet::kCols), clip(std::min(a.row, b.row), sheet::kRows),
          clip(std::max(a.col, b.col), sheet::kCols), clip(std::max(a.row, b.row), sheet::kRows)};
}

struct Formula {
  sheet::CellPos cell;
  std::vector<Area> reads;
  std::vector<Area> writes;  // beside its own cell
};

// The formulas of the list, each with what it reads, by replaying the
// positions of the references the way the actions take them.
std::vector<Formula> Formulas(const Translation& t) {
  std::vector<Formula> out;
  std::array<sheet::CellPos, EvalStack::kSize + 1> at{};
  Formula current;
  // Positions count from 1; one outside the stack yields cell (0, 0) instead of indexing past the
  // array.
  const auto ref = [&at](int p) { return p >= 1 && p <= EvalStack::kSize ? at[p] : sheet::CellPos{0, 0}; };
  for (const Instruction& in : t.Instructions()) {
    const int p = in.position;
    switch (in.op) {
      case Opcode::kPutReference:
        if (p >= 1 && p <= EvalStack::kSize) at[p] = t.References()[in.operand];
        break;
      case Opcode::kCellValue: current.reads.push_back(AreaOf(ref(p), ref(p))); break;
      case Opcode::kBlock: current.reads.push_back(AreaOf(ref(p - 1), ref(p))); break;
      case Opcode::kIf:
        current.reads.push_back(AreaOf(ref(p - 1), ref(p - 1)));
        current.reads.push_back(AreaOf(ref(p), ref(p)));
        break;
      case Opcode::kTransm: case Opcode::kMulmat: case Opcode::kWhole3:
      case Opcode::kWhole4: case Opcode::kWhole5: case Opcode::kWhole6: {
        const FunctionEntry* f =
            FindFunction(FunctionKind::kWhole, static_cast<int>(in.op) - 18);
        const int count = f != nullptr ? f->arity : 0;
        for (int k = 0; k < count; ++k) {
          // The blocks lie as corner pairs ending at p: with p = 4 and two blocks, the pairs are
          // positions 1, 2 and 3, 4.
          const int first = p - 2 * count + 1 + 2 * k;
          const Area a = AreaOf(ref(first), ref(first + 1));
          current.reads.push_back(a);
          // Every block counts as written as well as read, so a formula is also taken when only
          // one of its blocks is needed.
          current.writes.push_back(a);
        }
        break;
      }
      case Opcode::kStore:
        current.cell = t.References()[in.operand];
        out.push_back(std::move(current));
        // The next formula must start with empty lists after the move.
        current = Formula{};
        break;
      default: break;
    }
  }
  return out;
}

bool AnyFlagged(const CellFlags& f, const Area& a) {
  for (int c = a.col1; c <= a.col2; ++c)
    for (int r = a.row1; r <= a.row2; ++r)
      if (f[c][r]) return true;
  return false;
}

void Flag(CellFlags& f, const Area& a) {
  for (int c = a.col1; c <= a.col2; ++c)
    for (int r = a.row1; r <= a.row2; ++r) f[c][r] = true;
}

}  // namespace

CellFlags DependencyClosure(const Translation& t, std::uint16_t functionCol,
                            std::uint16_t functionRow) {
  CellFlags needed{};  // cells whose values the function cell depends on
  CellFlags closure{};
  if (!sheet::InSheet(functionCol, functionRow)) return closure;
  needed[functionCol][functionRow] = true;
  const std::vector<Formula> formulas = Formulas(t);
  std::vector<bool> taken(formulas.size(), false);
  // A few sweeps at most: each one that takes nothing new ends it.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < formulas.size(); ++i) {
      const Formula& f = formulas[i];
      // The bounds test must precede the indexing of needed below.
      if (taken[i] || !sheet::InSheet(f.cell.col, f.cell.row)) continue;
      bool feeds = needed[f.cell.col][f.cell.row];
      for (const Area& w : f.writes) feeds = feeds || AnyFlagged(needed, w);
      if (!feeds) continue;
      // A formula is taken once, which bounds the sweeps even for circular references. Another
      // sweep is needed because a formula earlier in the list may feed this one.
      taken[i] = grew = true;
      // Only the formula's own cell is marked; plain input cells stay in needed.
      closure[f.cell.col][f.cell.row] = true;
      for (const Area& r : f.reads) Flag(needed, r);
    }
  }
  return closure;
}

}  // namespace formula
