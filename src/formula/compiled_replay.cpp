// Running the compiled form of a translation: one switch per operation,
// the running value in a local variable.
#include "formula/compiled_replay.h"

#include <cmath>

#include "formula/arithmetic.h"
#include "formula/function_table.h"
#include "formula/record_value.h"

namespace formula {
namespace {

using arith::Finite;

// A cell read as a reference reads it: empty is 0; a text or a cell with
// the error mark is an evaluation error, which the replay makes 0.
inline Real CellValue(const sheet::CellRecord* rec) {
  if (rec == nullptr || rec->IsText() || rec->ErrorMark()) return 0;
  return Finite(LoadValue(rec));
}

inline Real Add(Real l, Real r) { return Finite(l + r); }
inline Real Sub(Real l, Real r) { return Finite(l - r); }
inline Real Mul(Real l, Real r) { return Finite(l * r); }
inline Real Div(Real l, Real r) { return Finite(arith::Divide(l, r)); }
inline Real Pow(Real l, Real r) { return Finite(arith::Power(l, r)); }

// A value of a line for SUM, AVERAGE, MIN and MAX: what BlockFunction reads.
inline Real LineValue(const sheet::CellRecord* rec, bool& error) {
  if (rec == nullptr) return 0;
  if (rec->IsText() || rec->ErrorMark()) {
    error = true;
    return 0;
  }
  return LoadValue(rec);
}

// The result of DET or a matrix function as the plain replay pushes it.
inline Real Pushed(Real v, const EvalFlags& flags) {
  return flags.evalError || !std::isfinite(v) ? 0 : v;
}

}  // namespace

void CompiledReplay::Run(sheet::Sheet& s, linalg::Workspace* work) {
  Real acc = 0, held = 0;
  Real* const mem = mem_;
  sheet::CellRecord* const* const* const slots = slots_;
  const auto cell = [slots](std::uint32_t i) { return CellValue(*slots[i]); };
  // SQR's domain test and product, without the call; the operand is finite,
  // and within the bound so is its square.
  const Real bound = sqrBound_;
  const auto Squared = [bound](Real v, std::uint8_t square) {
    if (square == 0) return v;
    return std::fabs(v) <= bound ? v * v : Real(0);
  };
  const CompiledOp* const end = ops_ + opCount_;
  for (const CompiledOp* o = ops_; o != end; ++o) {
    switch (o->code) {
      case CompiledCode::kLoadMem: acc = Squared(mem[o->a], o->fn); break;
      case CompiledCode::kLoadCell: acc = Squared(cell(o->a), o->fn); break;
      case CompiledCode::kPark: mem[o->a] = acc; break;
      case CompiledCode::kHold: held = acc; break;
// Every form of one binary operator: A the running value, M a memory
// operand, C a cell operand.
#define KALDIMO_BINARY_FORMS(NAME)                                                       \
  case CompiledCode::k##NAME##AM: acc = Squared(NAME(acc, mem[o->a]), o->fn); break;        \
  case CompiledCode::k##NAME##AC: acc = Squared(NAME(acc, cell(o->a)), o->fn); break;       \
  case CompiledCode::k##NAME##MA: acc = Squared(NAME(mem[o->a], acc), o->fn); break;        \
  case CompiledCode::k##NAME##CA: acc = Squared(NAME(cell(o->a), acc), o->fn); break;       \
  case CompiledCode::k##NAME##MC: acc = Squared(NAME(mem[o->a], cell(o->b)), o->fn); break; \
  case CompiledCode::k##NAME##CM: acc = Squared(NAME(cell(o->a), mem[o->b]), o->fn); break; \
  case CompiledCode::k##NAME##MM: acc = Squared(NAME(mem[o->a], mem[o->b]), o->fn); break; \
  case CompiledCode::k##NAME##CC: acc = Squared(NAME(cell(o->a), cell(o->b)), o->fn); break; \
  case CompiledCode::k##NAME##HA: acc = Squared(NAME(held, acc), o->fn); break;
      KALDIMO_BINARY_FORMS(Add)
      KALDIMO_BINARY_FORMS(Sub)
      KALDIMO_BINARY_FORMS(Mul)
      KALDIMO_BINARY_FORMS(Div)
      KALDIMO_BINARY_FORMS(Pow)
#undef KALDIMO_BINARY_FORMS
      case CompiledCode::kNegate: acc = -acc; break;
      case CompiledCode::kSqr: acc = Squared(acc, 1); break;
      case CompiledCode::kScalar: {
        EvalFlags flags;
        acc = Finite(ScalarFunction(o->fn, acc, flags));
        break;
      }
      case CompiledCode::kIf: acc = acc >= 0.5L ? cell(o->a) : cell(o->b); break;
      case CompiledCode::kSum: {
        bool error = false;
        Real sum = 0;
        for (std::uint32_t k = 0; k < o->n; ++k) sum += LineValue(*slots[o->a + k], error);
        acc = error ? 0 : Finite(sum);
        break;
      }
      case CompiledCode::kAverage: {
        bool error = false;
        Real sum = 0;
        for (std::uint32_t k = 0; k < o->n; ++k) sum += LineValue(*slots[o->a + k], error);
        acc = error ? 0 : Finite(sum / static_cast<int>(o->n));
        break;
      }
      case CompiledCode::kMin:
      case CompiledCode::kMax: {
        bool error = false;
        Real best = 0;
        const bool low = o->code == CompiledCode::kMin;
        for (std::uint32_t k = 0; k < o->n; ++k) {
          const Real v = LineValue(*slots[o->a + k], error);
          if (k == 0 || (low ? v < best : v > best)) best = v;
        }
        acc = error ? 0 : Finite(best);
        break;
      }
      case CompiledCode::kDet: {
        EvalFlags flags;
        const Real v = BlockFunction(s, static_cast<int>(RowOrColumn::kDet), blocks_[o->a], flags,
                                     work);
        acc = Pushed(v, flags);
        break;
      }
      case CompiledCode::kWhole: {
        EvalFlags flags;
        const Real v = WholeFormulaFunction(s, o->fn, blocks_ + o->a, o->n, false, flags, work);
        acc = Pushed(v, flags);
        break;
      }
      case CompiledCode::kStore: {
        sheet::CellRecord* rec = *slots[o->a];
        if (rec != nullptr && !rec->IsText()) StoreValue(rec, acc);
        break;
      }
    }
  }
}

}  // namespace formula
