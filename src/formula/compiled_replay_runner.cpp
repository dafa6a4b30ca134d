// Running the compiled form of a translation: one switch per operation,
// the running value in a local variable.
#include "formula/internal/compiled_replay.h"

#include <cmath>
#include <limits>

#include "formula/function_table.h"
#include "formula/internal/arithmetic.h"
#include "formula/internal/record_value.h"

namespace formula {
namespace {


// A value of a line for SUM, AVERAGE, MIN and MAX: what BlockFunction reads.
inline Real LineValue(const sheet::CellRecord* rec, bool& error) {
  if (rec == nullptr) return 0;
  if (rec->IsText() || rec->ErrorMark()) {
    error = true;
    return 0;
  }
  return LoadValue(rec);
}

// The result of DET or a matrix function as the plain replay pushes it;
// `bad` set when that is an evaluation error.
inline Real Pushed(Real v, const EvalFlags& flags, bool& bad) {
  const bool error = flags.evalError || !platform::IsFinite(v);
  bad = bad || error;
  return error ? 0 : v;
}

}  // namespace

// held is written by a hold (or an operation that leaves its result
// there) before any operation reads it (the code is made so); left
// uninitialised, it costs no store of its own, which GCC cannot see
// through the switch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
Real CompiledReplay::Run(sheet::Sheet& s, linalg::Workspace* work, const Real* args,
                         bool& known, bool& failed) {
  Real acc = 0, held;
  // An evaluation error in the formula being run (a result turned into 0),
  // and one in a formula whose errors count, up to the last store.
  bool bad = false, fail = false;
  Real* const mem = mem_;
  const double* const doubles = doubles_.data();
  sheet::CellRecord* const* const* const slots = slots_;
  sheet::CellRecord* const* const* const lines = lines_;
  const Real** const fromArgs = fromArgs_;
  for (int i = 0; i < argSlotCount_; ++i) {
    const Real* given = args != nullptr ? args + argSlots_[i].second : nullptr;
#ifdef KALDIMO_REAL48
    // A 6-byte record cannot hold a coordinate that is no number: the plain
    // replay reads what the record was given instead, and so does this one.
    if (given != nullptr && !platform::IsFinite(*given)) given = nullptr;
#endif
    fromArgs[argSlots_[i].first] = given;
  }
#ifdef KALDIMO_REAL48
  // The invalid value is one bit of the 6-byte real: a test of it is far
  // cheaper than the software subtraction below.
  const auto finite = [&bad](Real v) {
    const bool ok = platform::IsFinite(v);
    bad = bad || !ok;
    return ok ? v : Real(0);
  };
#else
  // isfinite without loading a bound: v - v is 0 exactly for every finite
  // v and NaN for an infinity or a NaN (and for any encoding the
  // comparison behind isfinite would not order either). Being 0 or NaN, it
  // is told by comparing it with itself, which needs no zero to compare with.
  const auto finite = [&bad](Real v) {
    const Real d = v - v;
    const bool ok = d == d;
    bad = bad || !ok;
    return ok ? v : Real(0);
  };
#endif
  // A cell's value before the finiteness test of a reference.
  const auto raw = [slots, fromArgs, &bad](std::uint32_t i) {
    const sheet::CellRecord* rec = *slots[i];
    if (rec == nullptr) return Real(0);
    if (rec->IsText() || rec->ErrorMark()) {
      bad = true;
      return Real(0);
    }
    // The record holds what ReplayRun wrote there from args[k].
    const Real* given = fromArgs[i];
    return given != nullptr ? *given : LoadValue(rec);
  };
  const auto cell = [raw, finite](std::uint32_t i) { return finite(raw(i)); };
  const auto add = [](Real l, Real r) { return l + r; };
  const auto sub = [](Real l, Real r) { return l - r; };
  const auto mul = [](Real l, Real r) { return l * r; };
  const auto div = [](Real l, Real r) { return arith::Divide(l, r); };
  const auto pow = [](Real l, Real r) { return arith::Power(l, r); };
#ifdef KALDIMO_REAL48
  // SQR of the operation's result as the plain replay takes it: turned
  // into 0 unless finite, then SQR's domain test and product.
  Real bound = sqrBound_;
  const auto square = [&bound, &bad, finite](Real x) {
    const Real v = finite(x);
    const bool ok = platform::Abs(v) <= bound;
    bad = bad || !ok;
    return ok ? v * v : Real(0);
  };
#define KALDIMO_SQUARE_BOUND_AGAIN bound = sqrBound_
#else
  // The same in one test after the product: a finite value within SQR's
  // bound is exactly one whose rounded square is at most the bound's
  // rounded square (see Build), and an infinite or NaN value
  // squares to an infinity or a NaN, which fails the test as it fails the
  // finiteness test; the 0 of either way is the same +0.
  Real top = sqrTop_;
  const auto square = [&top, &bad](Real x) {
    const Real q = x * x;
    const bool ok = q <= top;
    bad = bad || !ok;
    return ok ? q : Real(0);
  };
#define KALDIMO_SQUARE_BOUND_AGAIN top = sqrTop_
#endif
  const auto plain = [finite](Real v) { return finite(v); };
  const CompiledOp* o = ops_;

  // A switch in a loop: with it the compiler keeps acc in a register from
  // one operation to the next (jumping through a table of label addresses
  // instead made it spill acc to memory at every operation, which cost
  // more than the dispatch it saved). The operations that call a function
  // (and the block functions' loops) run in a second switch outside the
  // first one's loop: a value kept across a call must go through memory,
  // and so the held value and SQR's bound stay in registers in the loop
  // that runs the arithmetic instead of being loaded from memory at each
  // use, and neither is kept across the calls.
#define OP(name) case CompiledCode::name:
#define NEXT() \
  {            \
    ++o;       \
    continue;  \
  }
#define NEXT_HELD() NEXT()
#define SLOW(name) case CompiledCode::name:
// Every form of one binary operator: A the running value, M a memory
// operand, D a constant kept as a double, C a cell operand, H the held
// value; S turns the result into 0 unless finite or squares it.
#define KALDIMO_BINARY_FORMS(NAME, F, S)                        \
  OP(k##NAME##AM) acc = S(F(acc, mem[o->a])); NEXT();          \
  OP(k##NAME##AC) acc = S(F(acc, cell(o->a))); NEXT();         \
  OP(k##NAME##MA) acc = S(F(mem[o->a], acc)); NEXT();          \
  OP(k##NAME##CA) acc = S(F(cell(o->a), acc)); NEXT();         \
  OP(k##NAME##MC) acc = S(F(mem[o->a], cell(o->b))); NEXT();   \
  OP(k##NAME##CM) acc = S(F(cell(o->a), mem[o->b])); NEXT();   \
  OP(k##NAME##MM) acc = S(F(mem[o->a], mem[o->b])); NEXT();    \
  OP(k##NAME##CC) acc = S(F(cell(o->a), cell(o->b))); NEXT();  \
  OP(k##NAME##HA) acc = S(F(held, acc)); NEXT();                \
  OP(k##NAME##AH) acc = S(F(acc, held)); NEXT();                \
  OP(k##NAME##AD) acc = S(F(acc, Real(doubles[o->a]))); NEXT();  \
  OP(k##NAME##DA) acc = S(F(Real(doubles[o->a]), acc)); NEXT();  \
  OP(k##NAME##DC) acc = S(F(Real(doubles[o->a]), cell(o->b))); NEXT(); \
  OP(k##NAME##CD) acc = S(F(cell(o->a), Real(doubles[o->b]))); NEXT(); \
  OP(k##NAME##MCToH) held = S(F(mem[o->a], cell(o->b))); NEXT_HELD(); \
  OP(k##NAME##CMToH) held = S(F(cell(o->a), mem[o->b])); NEXT_HELD(); \
  OP(k##NAME##MMToH) held = S(F(mem[o->a], mem[o->b])); NEXT_HELD(); \
  OP(k##NAME##CCToH) held = S(F(cell(o->a), cell(o->b))); NEXT_HELD(); \
  OP(k##NAME##DCToH) held = S(F(Real(doubles[o->a]), cell(o->b))); NEXT_HELD(); \
  OP(k##NAME##CDToH) held = S(F(cell(o->a), Real(doubles[o->b]))); NEXT_HELD();
  for (;;) {
    for (;;) switch (o->code) {
    OP(kLoadMem) acc = mem[o->a]; NEXT();
    OP(kLoadCell) acc = cell(o->a); NEXT();
    OP(kLoadMemSq) acc = square(mem[o->a]); NEXT();
    OP(kLoadCellSq) acc = square(raw(o->a)); NEXT();
    OP(kPark) mem[o->a] = acc; NEXT();
    OP(kHold) held = acc; NEXT();
    KALDIMO_BINARY_FORMS(Add, add, plain)
    KALDIMO_BINARY_FORMS(Sub, sub, plain)
    KALDIMO_BINARY_FORMS(Mul, mul, plain)
    KALDIMO_BINARY_FORMS(Div, div, plain)
    KALDIMO_BINARY_FORMS(AddSq, add, square)
    KALDIMO_BINARY_FORMS(SubSq, sub, square)
    KALDIMO_BINARY_FORMS(MulSq, mul, square)
    KALDIMO_BINARY_FORMS(DivSq, div, square)
    OP(kNegate) acc = -acc; NEXT();
    OP(kSqr) acc = square(acc); NEXT();
    OP(kIf) acc = acc >= 0.5L ? cell(o->a) : cell(o->b); NEXT();
    OP(kStore) {
      sheet::CellRecord* rec = *slots[o->a];
      if (rec != nullptr && !rec->IsText()) StoreValue(rec, acc);
      fromArgs[o->a] = nullptr;
      fail = fail || (bad && o->fn != 0);
      bad = false;
      NEXT();
    }
    // The objective leaves in a register, not through memory.
    OP(kStoreEnd) {
      sheet::CellRecord* rec = *slots[o->a];
      known = rec != nullptr && !rec->IsText();
      if (known) StoreValue(rec, acc);
      failed = fail || bad;
      return acc;
    }
    KALDIMO_BINARY_CODES(SLOW, Pow)
    KALDIMO_BINARY_CODES(SLOW, PowSq)
    SLOW(kScalar) SLOW(kSum) SLOW(kAverage) SLOW(kMin) SLOW(kMax) SLOW(kDet) SLOW(kWhole)
    SLOW(kEnd) goto slow;
#if defined(__GNUC__) || defined(__clang__)
    // Every code is one of the cases: told so, the compiler drops the range
    // test it would make before every jump through the table.
    default: __builtin_unreachable();
#endif
    }
  slow:
    // No value is held across an operation run here (the code is made so:
    // a value waiting while a function is called is parked): held is set
    // from acc only so that nothing need be kept across the call, and
    // SQR's bound is read again rather than kept.
#undef NEXT
#undef NEXT_HELD
  // A power that leaves its result in held keeps it.
#define NEXT_HELD()             \
  {                             \
    KALDIMO_SQUARE_BOUND_AGAIN; \
    ++o;                        \
    continue;                   \
  }
#define NEXT()                  \
  {                             \
    held = acc;                 \
    KALDIMO_SQUARE_BOUND_AGAIN; \
    ++o;                        \
    continue;                   \
  }
    switch (o->code) {
    KALDIMO_BINARY_FORMS(Pow, pow, plain)
    KALDIMO_BINARY_FORMS(PowSq, pow, square)
    OP(kScalar) {
      EvalFlags flags;
      acc = finite(ScalarFunction(o->fn, acc, flags));
      bad = bad || flags.evalError;
      NEXT();
    }
    OP(kSum) {
      bool error = false;
      Real sum = 0;
      for (std::uint32_t k = 0; k < o->n; ++k) sum += LineValue(*lines[o->a + k], error);
      bad = bad || error;
      acc = error ? 0 : finite(sum);
      NEXT();
    }
    OP(kAverage) {
      bool error = false;
      Real sum = 0;
      for (std::uint32_t k = 0; k < o->n; ++k) sum += LineValue(*lines[o->a + k], error);
      bad = bad || error;
      acc = error ? 0 : finite(sum / static_cast<int>(o->n));
      NEXT();
    }
    OP(kMin) {
      bool error = false;
      Real low = 0;
      for (std::uint32_t k = 0; k < o->n; ++k) {
        const Real v = LineValue(*lines[o->a + k], error);
        if (k == 0 || v < low) low = v;
      }
      bad = bad || error;
      acc = error ? 0 : finite(low);
      NEXT();
    }
    OP(kMax) {
      bool error = false;
      Real high = 0;
      for (std::uint32_t k = 0; k < o->n; ++k) {
        const Real v = LineValue(*lines[o->a + k], error);
        if (k == 0 || v > high) high = v;
      }
      bad = bad || error;
      acc = error ? 0 : finite(high);
      NEXT();
    }
    OP(kDet) {
      EvalFlags flags;
      const Real v =
          BlockFunction(s, static_cast<int>(RowOrColumn::kDet), blocks_[o->a], flags, work);
      acc = Pushed(v, flags, bad);
      NEXT();
    }
    OP(kWhole) {
      EvalFlags flags;
      const Real v = WholeFormulaFunction(s, o->fn, blocks_ + o->a, o->n, false, flags, work);
      acc = Pushed(v, flags, bad);
      // It may have written any cell, those of the trial point and the
      // function cell included.
      for (int i = 0; i < argSlotCount_; ++i) fromArgs[argSlots_[i].first] = nullptr;
      NEXT();
    }
    // Without kStoreEnd before it, ReplayRun reads the objective from the
    // function cell.
    OP(kEnd) {
      known = false;
      failed = fail;
      return acc;
    }
    default:
#if defined(__GNUC__) || defined(__clang__)
      __builtin_unreachable();
#else
      NEXT();
#endif
    }
  }
#undef KALDIMO_BINARY_FORMS
#undef KALDIMO_SQUARE_BOUND_AGAIN
#undef NEXT_HELD
#undef SLOW
#undef OP
#undef NEXT
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace formula
