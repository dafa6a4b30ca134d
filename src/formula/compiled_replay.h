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
#include <cstddef>
#include <cstdint>

#include "formula/functions.h"
#include "formula/linear_algebra.h"
#include "formula/translation.h"
#include "platform/heap.h"
#include "sheet/sheet.h"

namespace formula {

// Operation codes of the accumulator machine. `acc` is the running value,
// `held` one value waiting for a second computed operand (deeper ones wait
// in mem). An operand is M (mem[a] or mem[b]: a parked value or a
// constant), C (the value of the cell in slot a or b, read as a reference
// reads it), H (held) or A (acc); a binary code names its forms left then
// right. A load or binary operation with `fn` = 1 squares its result as SQR
// does (the SQR that follows it fused in).
enum class CompiledCode : std::uint8_t {
  kLoadMem,   // acc = mem[a]
  kLoadCell,  // acc = cell a
  kPark,      // mem[a] = acc
  kHold,      // held = acc
  kAddAM, kAddAC, kAddMA, kAddCA, kAddMC, kAddCM, kAddMM, kAddCC, kAddHA,
  kSubAM, kSubAC, kSubMA, kSubCA, kSubMC, kSubCM, kSubMM, kSubCC, kSubHA,
  kMulAM, kMulAC, kMulMA, kMulCA, kMulMC, kMulCM, kMulMM, kMulCC, kMulHA,
  kDivAM, kDivAC, kDivMA, kDivCA, kDivMC, kDivCM, kDivMM, kDivCC, kDivHA,
  kPowAM, kPowAC, kPowMA, kPowCA, kPowMC, kPowCM, kPowMM, kPowCC, kPowHA,
  kNegate,    // acc = -acc
  kSqr,       // acc = SQR(acc)
  kScalar,    // acc = scalar function fn of acc
  kIf,        // acc = cell a when acc >= 0.5, else cell b
  kSum,       // acc = SUM, AVERAGE, MIN or MAX (fn) over the n slots from a
  kAverage,
  kMin,
  kMax,
  kDet,       // acc = DET over block a
  kWhole,     // acc = whole-formula function fn over the n blocks from a
  kStore,     // the value field of the cell in slot a = acc
};

struct CompiledOp {
  CompiledCode code = CompiledCode::kLoadMem;
  std::uint8_t fn = 0;  // function number of kScalar and kWhole; 1 = then square
  std::uint16_t n = 0;  // slots of a block list, blocks of kWhole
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
  // One pass, as a run-mode replay of the list it was built from.
  void Run(sheet::Sheet& s, linalg::Workspace* work);
  void Release();

  std::size_t Ops() const { return opCount_; }
  std::size_t Bytes() const { return blockSize_; }

 private:
  platform::Heap& heap_;
  void* block_ = nullptr;
  std::size_t blockSize_ = 0;
  const CompiledOp* ops_ = nullptr;
  std::size_t opCount_ = 0;
  Real* mem_ = nullptr;                       // parked values, then constants
  sheet::CellRecord* const* const* slots_ = nullptr;  // into the sheet's table
  const Block* blocks_ = nullptr;
  Real sqrBound_ = 0;
};

}  // namespace formula
