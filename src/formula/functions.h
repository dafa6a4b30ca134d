#pragma once
// The functions a formula can call: the 25 scalar functions and the block
// and matrix functions. Each reports domain errors through the evaluation
// error flag and unfit arguments through the syntax error flag.
#include <cstdint>

#include "platform/real.h"
#include "sheet/sheet.h"

namespace formula {

using platform::Real;

struct EvalFlags {
  bool syntaxError = false;
  bool evalError = false;
  bool referenceSeen = false;
};

// Two corners as written in the formula; nothing reorders them.
struct Block {
  std::uint16_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
};

// Scalar function `number` (1..25 in the order ABS ... TANH) applied to x;
// IF (22) with one argument yields x.
Real ScalarFunction(int number, Real x, EvalFlags& flags);

// Row-or-column block function `number` (1 SUM, 2 COUNT, 3 AVERAGE, 4 MIN,
// 5 MAX, 6 DET).
Real BlockFunction(sheet::Sheet& s, int number, const Block& b, EvalFlags& flags);

// Whole-formula function `number` (1 TRANSM, 2 MULMAT, 3 GAUSS, 4 MATRM1,
// 5 INTRPL, 6 APPROX) over `count` blocks (2 for TRANSM, else 3). The
// checks are skipped while recording a translation. Returns the formula's
// own value.
Real WholeFormulaFunction(sheet::Sheet& s, int number, const Block* blocks, int count,
                          bool recording, EvalFlags& flags);

}  // namespace formula
