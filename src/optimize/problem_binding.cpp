/*
 * Turns the corner cells of the bound blocks into lengths, single positions and the engine's
 * replay binding, without reading a cell's value.
 */
#include "optimize/problem_binding.h"

namespace optimize {

int BlockLength(const sheet::CellBlock& block) {
  const bool oneColumn = block.first.col == block.last.col;
  const bool oneRow = block.first.row == block.last.row;
  if (oneColumn && oneRow) return 0;
  if (oneColumn) return block.last.row - block.first.row + 1;
  if (oneRow) return block.last.col - block.first.col + 1;
  return 0;
}

// With several columns in row 4 starting at column 3, i = 2 gives k = 1 and so column 4, row 4.
// The caller keeps i within 1..BlockLength, as nothing is checked here.
sheet::CellPos BlockCell(const sheet::CellBlock& block, int i) {
  const auto k = static_cast<std::uint16_t>(i - 1);
  if (block.first.col == block.last.col)
    return {block.first.col, static_cast<std::uint16_t>(block.first.row + k)};
  return {static_cast<std::uint16_t>(block.first.col + k), block.first.row};
}

formula::ReplayBinding ReplayBindingOf(const ProblemBinding& problem) {
  formula::ReplayBinding b;
  b.col1 = problem.argBlock.first.col;
  b.row1 = problem.argBlock.first.row;
  b.col2 = problem.argBlock.last.col;
  b.row2 = problem.argBlock.last.row;
  b.functionCol = problem.functionCell.col;
  b.functionRow = problem.functionCell.row;
  return b;
}

}  // namespace optimize
