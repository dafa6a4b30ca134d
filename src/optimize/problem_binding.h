#pragma once
// Where the optimisation problem lives in the sheet: the function cell and
// the five blocks of equal length, plus the Nelder-Mead accuracy number.
// Only positions are kept; the values are read afresh by every search, so
// the user may edit bounds and start values between searches.
#include <cstdint>

#include "formula/engine.h"
#include "platform/real.h"
#include "sheet/cell_pos.h"

namespace optimize {

// A binding that Data accepted (the session's data-bound flag says so):
// every block is one column or one row of argCount (2..kMaxArgs) cells, the
// blocks share no cell with each other or with the function cell, and all
// of them held numbers or formulas when Data ran. Position i of each block
// is its i-th cell from the top or from the left. After a refused Data the
// fields may hold a partial new binding; the flag is false then.
struct ProblemBinding {
  sheet::CellPos functionCell;
  sheet::CellBlock argBlock;
  sheet::CellBlock lowerBlock;
  sheet::CellBlock startBlock;
  sheet::CellBlock upperBlock;
  sheet::CellBlock accuracyBlock;
  std::uint16_t argCount = 0;
  platform::Real nmAccuracy = 0;
};

// Cells of a block that is one column or one row (a single cell counts 0);
// 0 as well for a block spanning several columns and rows.
int BlockLength(const sheet::CellBlock& block);
// The i-th cell (from 1) of a one-column or one-row block.
sheet::CellPos BlockCell(const sheet::CellBlock& block, int i);
// What the engine's replay needs: the argument block and the function cell.
formula::ReplayBinding ReplayBindingOf(const ProblemBinding& problem);

}  // namespace optimize
