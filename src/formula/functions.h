#pragma once
// The functions a formula can call: the 25 scalar functions and the block
// and matrix functions. Each reports domain errors through the evaluation
// error flag and unfit arguments through the syntax error flag.
#include <cstdint>

#include "platform/real.h"
#include "sheet/sheet.h"

namespace formula {

using platform::Real;

namespace linalg {
struct Workspace;
}

struct EvalFlags {
  bool syntaxError = false;
  bool evalError = false;
  bool referenceSeen = false;
};

// Two corners as written in the formula; nothing reorders them.
struct Block {
  std::uint16_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
};

// The numbers below are those of formula/function_table.h.

// Scalar function `number` (a `Scalar`) applied to x; IF with one argument
// yields x.
Real ScalarFunction(int number, Real x, EvalFlags& flags);

// The largest magnitude SQR accepts.
Real SquareBound();

// Row-or-column block function `number` (a `RowOrColumn`). `work` is the
// storage DET computes in; without one DET takes its own for the call.
Real BlockFunction(sheet::Sheet& s, int number, const Block& b, EvalFlags& flags,
                   linalg::Workspace* work = nullptr);

// Whole-formula function `number` (a `Whole`) over `count` blocks, its
// arity. The checks are skipped while recording a translation. Returns the
// formula's own value. `work` as for BlockFunction.
Real WholeFormulaFunction(sheet::Sheet& s, int number, const Block* blocks, int count,
                          bool recording, EvalFlags& flags, linalg::Workspace* work = nullptr);

}  // namespace formula
