/*
 * Carries out one grammar rule on the top of the evaluation stack. RunAction gets the entry count
 * from ActionPops, and Compute reads the operands at fixed distances below the top without moving
 * it. RunAction then lowers the top and returns the value. Errors travel in the context's flags.
 */
#include "formula/actions.h"

#include <cmath>

#include "formula/internal/arithmetic.h"
#include "formula/function_table.h"

namespace formula {

int ActionPops(int rule) {
  switch (rule) {
    case 1: case 2: case 4: case 5: case 7: case 14: return 3;
    case 9: return 2;
    case 13: return 1;
    case 16: return 4;       // name, "(", E, ")"
    case 17: return 3;       // name, reference, reference
    case 18: return 6;       // name, "(", E, ",", reference, reference
    case 19: case 20: case 21: case 22: case 23: case 24:  // blocks of two references
      // Rules 19 to 24 are whole-formula functions 1 to 6; a function of two blocks pops four
      // references.
      return 2 * FindFunction(FunctionKind::kWhole, rule - 18)->arity;
    default: return 0;
  }
}

namespace {

Real Compute(int rule, const StackEntry* e, int top, ActionContext& ctx) {
  EvalFlags& flags = ctx.flags;
  switch (rule) {
    // The operator itself occupies top - 1.
    case 1: return e[top - 2].value + e[top].value;
    case 2: return e[top - 2].value - e[top].value;
    case 4: return e[top - 2].value * e[top].value;
    // A domain error of / and ^ is a NaN, which the caller makes an error.
    case 5: return arith::Divide(e[top - 2].value, e[top].value);
    case 7: return arith::Power(e[top - 2].value, e[top].value);
    case 9: return -e[top].value;
    case 13: return sheet::ValueForEvaluation(ctx.sheet, e[top].col, e[top].row, flags.evalError);
    case 14: return e[top - 1].value;
    case 16: return ScalarFunction(e[top - 3].function, e[top - 1].value, flags);
    case 17: {
      const Block b{e[top - 1].col, e[top - 1].row, e[top].col, e[top].row};
      return BlockFunction(ctx.sheet, e[top - 2].function, b, flags, ctx.work);
    }
    case 18: {
      if (e[top - 5].function != static_cast<int>(Scalar::kIf)) {
        flags.syntaxError = true;
        return 0;
      }
      // Only the chosen cell is read: an error in the other one is no error.
      const StackEntry& chosen = e[top - 3].value >= 0.5L ? e[top - 1] : e[top];
      return sheet::ValueForEvaluation(ctx.sheet, chosen.col, chosen.row, flags.evalError);
    }
    case 19: case 20: case 21: case 22: case 23: case 24: {
      const FunctionEntry* f = FindFunction(FunctionKind::kWhole, rule - 18);
      const int count = f->arity;
      Block blocks[3];
      // The lowest of the references: with two blocks and top 7 it is position 4, so the blocks
      // take 4-5 and 6-7.
      const StackEntry* first = e + top - 2 * count + 1;
      for (int i = 0; i < count; ++i)
        blocks[i] = {first[2 * i].col, first[2 * i].row, first[2 * i + 1].col,
                     first[2 * i + 1].row};
      return WholeFormulaFunction(ctx.sheet, rule - 18, blocks, count, ctx.recording, flags,
                                  ctx.work);
    }
    default:
      flags.syntaxError = true;
      return 0;
  }
}

}  // namespace

Real RunAction(int rule, EvalStack& stack, ActionContext& ctx) {
  const int pops = ActionPops(rule);
  // Must precede Compute, whose lowest operand is at top - pops + 1: rule 18 reads top - 5, so it
  // needs six entries. On failure nothing is popped.
  if (pops == 0 || stack.top < pops) {
    ctx.flags.syntaxError = true;
    return 0;
  }
  // The flag is cleared so that only this action's own error zeroes its value; after an earlier
  // error, 0 + 5 still gives 5, and the flag is set again below.
  const bool earlier = ctx.flags.evalError;
  ctx.flags.evalError = false;
  Real v = Compute(rule, stack.entry.data(), stack.top, ctx);
  if (ctx.flags.evalError || !platform::IsFinite(v)) {
    ctx.flags.evalError = true;
    v = 0;
  }
  ctx.flags.evalError = ctx.flags.evalError || earlier;
  // A syntax error inside Compute also gets here, so its operands are popped too.
  stack.top -= pops;
  return v;
}

}  // namespace formula
