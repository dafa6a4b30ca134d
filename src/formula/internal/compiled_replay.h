#pragma once
// The compiled form of a translation: the recorded stack code of every
// formula rebuilt as an expression tree and written out as code for an
// accumulator machine. The running value stays in one local variable
// instead of going through an evaluation stack of 80-bit entries; an
// operand that is a constant or a cell is fused into the operation that
// uses it; cell references are resolved to the sheet's record slots and
// block sums to lists of slots. Only a value that waits for a second
// computed operand is parked in memory.
//
// It computes bit for bit what the recorded list replays to: the same
// operations on the same values (formula/arithmetic.h, the same scalar,
// block and matrix functions), every result that is not finite turned into
// 0 at the same places, cells read and written in the same order (within a
// formula nothing is written before its own store, so reading its cells in
// tree order is the same). A list that does not have the shape a parse
// records (an operand missing or of the wrong kind, a matrix function whose
// value is not stored at once) is not compiled; the plain replay then
// serves.
//
// Its memory is one block of the accounted heap, taken when it is built
// and laid out as the arrays below; running it allocates nothing.
//
// Internal to the formula layer: only its own sources and tests include it
// (the build defines KALDIMO_LAYER_FORMULA for them alone).
#ifndef KALDIMO_LAYER_FORMULA
#error "formula/internal/ is for the formula layer's own sources and tests"
#endif

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "formula/functions.h"
#include "formula/linear_algebra.h"
#include "formula/translation.h"
#include "platform/heap.h"
#include "sheet/sheet.h"

namespace formula {

// Operation codes of the accumulator machine. `acc` is the running value,
// `held` one value waiting for a second computed operand (deeper ones wait
// in mem). An operand is M (mem[a] or mem[b]: a parked value or a
// constant), D (a constant that a double holds exactly, kept as one in
// doubles[a] or doubles[b]: loading a double is one operation of the
// floating-point unit, loading an extended real several; up to
// kDoubleConstants of them, the others are M), C (the value of the cell in
// slot a or b, read as a reference reads it), H (held) or A (acc); a
// binary code names its forms left then right; one on two leaves ending
// in ToH leaves its result in held instead of acc (the hold fused in).
// The codes ending in Sq
// square their result as SQR does (the SQR that follows the operation
// fused in): a code of its own rather than a flag, so that no operation
// tests whether to square. The squaring forms lie in the same order as the
// plain ones, a fixed distance after them.
//
// The one list of codes, in order; the enum and the run loop's table of
// targets are both made from it.
#define KALDIMO_BINARY_CODES(X, OP) \
  X(k##OP##AM) X(k##OP##AC) X(k##OP##MA) X(k##OP##CA) X(k##OP##MC) X(k##OP##CM) \
  X(k##OP##MM) X(k##OP##CC) X(k##OP##HA) X(k##OP##AH) X(k##OP##AD) X(k##OP##DA)      \
  X(k##OP##DC) X(k##OP##CD) X(k##OP##MCToH) X(k##OP##CMToH) X(k##OP##MMToH)           \
  X(k##OP##CCToH) X(k##OP##DCToH) X(k##OP##CDToH)
#define KALDIMO_COMPILED_CODES(X)                                                     \
  X(kLoadMem)  /* acc = mem[a] */                                                    \
  X(kLoadCell) /* acc = cell a */                                                    \
  X(kPark)     /* mem[a] = acc */                                                    \
  X(kHold)     /* held = acc */                                                      \
  KALDIMO_BINARY_CODES(X, Add) KALDIMO_BINARY_CODES(X, Sub)                          \
  KALDIMO_BINARY_CODES(X, Mul) KALDIMO_BINARY_CODES(X, Div)                          \
  KALDIMO_BINARY_CODES(X, Pow)                                                       \
  X(kLoadMemSq) X(kLoadCellSq)                                                       \
  KALDIMO_BINARY_CODES(X, AddSq) KALDIMO_BINARY_CODES(X, SubSq)                      \
  KALDIMO_BINARY_CODES(X, MulSq) KALDIMO_BINARY_CODES(X, DivSq)                      \
  KALDIMO_BINARY_CODES(X, PowSq)                                                     \
  X(kNegate)   /* acc = -acc */                                                      \
  X(kSqr)      /* acc = SQR(acc) */                                                  \
  X(kScalar)   /* acc = scalar function fn of acc */                                 \
  X(kIf)       /* acc = cell a when acc >= 0.5, else cell b */                       \
  X(kSum)      /* acc = SUM over the n slots from a */                               \
  X(kAverage)  /* ... AVERAGE */                                                     \
  X(kMin)      /* ... MIN */                                                         \
  X(kMax)      /* ... MAX */                                                         \
  X(kDet)      /* acc = DET over block a */                                          \
  X(kWhole)    /* acc = whole-formula function fn over the n blocks from a */        \
  X(kStore)    /* the value field of the cell in slot a = acc */                     \
  X(kStoreEnd) /* kStore into the function cell, the last one: the run ends */       \
  X(kEnd)      /* the last operation */

#define KALDIMO_CODE_ENUMERATOR(name) name,
enum class CompiledCode : std::uint8_t { KALDIMO_COMPILED_CODES(KALDIMO_CODE_ENUMERATOR) };
#undef KALDIMO_CODE_ENUMERATOR

struct ArgumentSlot;  // formula/engine.h

struct CompiledOp {
  CompiledCode code = CompiledCode::kLoadMem;
  // Function number of kScalar and kWhole; 1 on a kStore whose formula's
  // evaluation errors count.
  std::uint8_t fn = 0;
  // Cells of a block list, blocks of kWhole.
  std::uint16_t n = 0;
  std::uint32_t a = 0;
  std::uint32_t b = 0;
};

class CompiledReplay {
 public:
  explicit CompiledReplay(platform::Heap& heap) : heap_(heap) {}
  ~CompiledReplay() { Release(); }
  CompiledReplay(const CompiledReplay&) = delete;
  CompiledReplay& operator=(const CompiledReplay&) = delete;

  // Compiles `t` for `s`. False, with nothing kept, when the list has a
  // shape it does not compile or the heap has no room for the result.
  bool Build(const Translation& t, sheet::Sheet& s);
  bool Ready() const { return block_ != nullptr; }
  // Tells where the trial point goes (ReplayRun has written it there),
  // which cell is the function cell and which formulas' evaluation errors
  // count (`watched`, the slots of the cells the function depends on, as
  // many as `watchedCount`; the function cell's own formula always counts).
  // No allocation.
  void Bind(const ArgumentSlot* args, int count, sheet::CellRecord* const* functionSlot,
            sheet::CellRecord* const* const* watched = nullptr, int watchedCount = 0);
  // One pass, as a run-mode replay of the list it was built from, for the
  // trial point `args` (nullptr: none was written). Returns the value last
  // stored into the function cell with `known` true when that is its value
  // now; `known` false when it must be read from the cell. `failed` tells
  // whether an evaluation error (a result turned into 0) occurred in a
  // formula whose errors count (see Bind).
  //
  // Two values are taken from where they came from rather than read back
  // from the cell records just written (an extended real stored and loaded
  // again costs as much as several operations): a cell of the trial point,
  // until something else writes it, reads from `args`; the objective is the
  // value the function cell's formula stored.
  Real Run(sheet::Sheet& s, linalg::Workspace* work, const Real* args, bool& known,
           bool& failed);
  void Release();

  // The D operands' constants are kept here, outside the heap block, so
  // that the heap's free figure a user sees stays what it was without them.
  static constexpr std::size_t kDoubleConstants = 32;

  std::size_t Ops() const { return opCount_; }
  std::size_t Bytes() const { return blockSize_; }

 private:
  platform::Heap& heap_;
  void* block_ = nullptr;
  std::size_t blockSize_ = 0;
  const CompiledOp* ops_ = nullptr;
  std::size_t opCount_ = 0;
  CompiledOp* ops_mutable_ = nullptr;          // the same, for Bind
  Real* mem_ = nullptr;                        // parked values, then constants
  sheet::CellRecord* const* const* slots_ = nullptr;  // cell operands, into the sheet's table
  const Real** fromArgs_ = nullptr;            // per operand slot: its trial value, or nullptr
  std::size_t slotCount_ = 0;
  sheet::CellRecord* const* const* lines_ = nullptr;  // cells of the block lists
  const Block* blocks_ = nullptr;
  std::array<double, kDoubleConstants> doubles_{};
  Real sqrBound_ = 0;
  Real sqrTop_ = 0;  // the rounded square of sqrBound_
  // Operand slots of the trial point's cells, and the element each holds.
  std::array<std::pair<std::uint32_t, int>, sheet::kRows> argSlots_{};
  int argSlotCount_ = 0;
};

}  // namespace formula
