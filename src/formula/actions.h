#pragma once
// The evaluation stack and the semantic actions that the parser runs at its
// reductions and the replay runs from recorded instructions.
#include <array>
#include <cstdint>

#include "formula/functions.h"
#include "sheet/sheet.h"

namespace formula {

// One entry of the evaluation stack; during a replay the state is only a
// marker.
struct StackEntry {
  std::uint8_t state = 0;
  Real value = 0;
  std::uint16_t row = 0;
  std::uint16_t col = 0;
  std::uint16_t function = 0;
};

// Positions 1..kStackSize; position 1 holds the bottom entry pushed at the
// start of every evaluation, `top` is the position of the top entry (0 when
// empty). Index 0 is never used.
struct EvalStack {
  static constexpr int kSize = 20;
  std::array<StackEntry, kSize + 1> entry{};
  int top = 0;
};

// Entries the action of `rule` pops (its right-hand side as pushed: the
// "(" after a block name, the ":" of a block and the second "," of IF are
// never pushed); 0 for the rules whose value passes unchanged.
int ActionPops(int rule);

struct ActionContext {
  sheet::Sheet& sheet;
  EvalFlags& flags;
  bool recording;  // whole-formula functions skip their checks
  linalg::Workspace* work = nullptr;  // lent to DET and the matrix functions
};

// Runs the action of `rule` (1, 2, 4, 5, 7, 9, 13, 14, 16, 17, 18, 19..24)
// on the top entries, pops them and returns the result for the caller to
// push. A domain error, an overflow or any result that is not a finite real
// sets the evaluation error and yields 0; unfit arguments set the syntax
// error. A stack holding fewer entries than the rule pops is a syntax error.
Real RunAction(int rule, EvalStack& stack, ActionContext& ctx);

}  // namespace formula
