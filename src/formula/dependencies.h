#pragma once
// Which formulas an objective depends on: the function cell's formula and
// every formula whose cell it reads, directly or through other formulas.
// A search counts an evaluation error only there, so a failing formula the
// function never reads cannot spoil a trial point.
#include <array>
#include <cstdint>

#include "formula/translation.h"
#include "sheet/sheet.h"

namespace formula {

// One flag per cell position [col][row]: set for the cells whose formulas
// the function cell depends on (the function cell itself included).
using CellFlags = std::array<std::array<bool, sheet::kRows + 1>, sheet::kCols + 1>;

// Found from the recorded list: a formula reads the cells its references
// name, every cell of a block a block function sums or searches, both cells
// of an IF (either may be chosen at another point) and the blocks of a
// whole-formula function; a whole-formula function is taken to write all of
// its blocks as well as its own cell (which one is its result depends on
// the function, and over-counting only makes the search more careful).
CellFlags DependencyClosure(const Translation& t, std::uint16_t functionCol,
                            std::uint16_t functionRow);

}  // namespace formula
