// Building the compiled form of a translation: the recorded stack code is
// run symbolically, each stack position holding the tree of the value the
// plain replay would hold there, and each store writes out the tree of its
// formula as accumulator code.
#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "formula/actions.h"
#include "formula/engine.h"
#include "formula/function_table.h"
#include "formula/internal/block_cells.h"
#include "formula/internal/compiled_replay.h"

namespace formula {
namespace {

enum class NodeKind : std::uint8_t {
  kConst,   // mem index
  kRef,     // a reference operand, not a value
  kFunc,    // a function number operand, not a value
  kCell,    // the value of the referenced cell
  kNegate,
  kScalar,
  kBinary,  // rule 1, 2, 4, 5 or 7
  kIf,
  kLine,    // SUM, AVERAGE, MIN or MAX over a line of cells
  kDet,
  kWhole,   // a whole-formula function: only ever stored at once
};

struct Node {
  NodeKind kind = NodeKind::kConst;
  int number = 0;              // rule of kBinary; function number of the others
  int left = -1, right = -1;   // operand trees
  std::uint32_t index = 0;     // mem index of kConst; reference of kRef and kCell
  std::uint32_t ref1 = 0, ref2 = 0;  // IF's references
  Block block{};               // kLine, kDet
  int wholeRefs[6] = {};       // kWhole: the reference operands, in order
};

// Offsets of the forms within each binary code group (see CompiledCode).
enum Form {
  kAM, kAC, kMA, kCA, kMC, kCM, kMM, kCC, kHA, kAH, kAD, kDA, kDC, kCD,
  kMCToH, kCMToH, kMMToH, kCCToH, kDCToH, kCDToH, kForms
};

// Whether a double holds the constant exactly (its ten bytes come back
// from the double), so that loading the double gives the same value. Not
// in the 6-byte build, whose reals are not the processor's.
bool HeldByDouble(Real c) {
#ifdef KALDIMO_REAL48
  (void)c;
  return false;
#else
  const Real back = static_cast<double>(c);
  return std::memcmp(&back, &c, platform::Variant::kValueSize) == 0;
#endif
}

CompiledCode BinaryCode(int rule, int form) {
  CompiledCode base = CompiledCode::kAddAM;
  switch (rule) {
    case 1: base = CompiledCode::kAddAM; break;
    case 2: base = CompiledCode::kSubAM; break;
    case 4: base = CompiledCode::kMulAM; break;
    case 5: base = CompiledCode::kDivAM; break;
    default: base = CompiledCode::kPowAM; break;
  }
  return static_cast<CompiledCode>(static_cast<int>(base) + form);
}

bool IsBinary(CompiledCode c) {
  return c >= CompiledCode::kAddAM && c <= CompiledCode::kPowCDToH;
}

// The operation on two leaves that was just emitted made to leave its
// result in held, in place of a hold after it; false when `c` is not one.
bool FuseHold(CompiledCode& c) {
  const int code = static_cast<int>(c);
  const int plainStart = static_cast<int>(CompiledCode::kAddAM);
  const int sqStart = static_cast<int>(CompiledCode::kAddSqAM);
  int offset = -1;
  if (code >= plainStart && code < plainStart + 5 * kForms) offset = (code - plainStart) % kForms;
  if (code >= sqStart && code < sqStart + 5 * kForms) offset = (code - sqStart) % kForms;
  int to = -1;
  switch (offset) {
    case kMC: to = kMCToH; break;
    case kCM: to = kCMToH; break;
    case kMM: to = kMMToH; break;
    case kCC: to = kCCToH; break;
    case kDC: to = kDCToH; break;
    case kCD: to = kCDToH; break;
    default: return false;
  }
  c = static_cast<CompiledCode>(code - offset + to);
  return true;
}
static_assert(static_cast<int>(CompiledCode::kSubAM) - static_cast<int>(CompiledCode::kAddAM) ==
              kForms);

// The code that also squares its result, for a load or a binary operation.
CompiledCode Squaring(CompiledCode c) {
  if (c == CompiledCode::kLoadMem) return CompiledCode::kLoadMemSq;
  if (c == CompiledCode::kLoadCell) return CompiledCode::kLoadCellSq;
  constexpr int kDistance =
      static_cast<int>(CompiledCode::kAddSqAM) - static_cast<int>(CompiledCode::kAddAM);
  return static_cast<CompiledCode>(static_cast<int>(c) + kDistance);
}
static_assert(static_cast<int>(CompiledCode::kPowSqCDToH) -
                  static_cast<int>(CompiledCode::kPowCDToH) ==
              static_cast<int>(CompiledCode::kAddSqAM) - static_cast<int>(CompiledCode::kAddAM));

// Parked values occupy mem[0, kParkSlots); a value is parked only while a
// binary operator waits for its right operand, so never more deeply than
// the evaluation stack. The last slot is the first waiting value's when it
// is not held, the others are those of the deeper ones.
constexpr int kParkSlots = EvalStack::kSize;
constexpr int kFirstParkSlot = kParkSlots - 1;

sheet::CellRecord* const kNoCell = nullptr;  // the slot of a position outside the sheet

class Builder {
 public:
  Builder(const Translation& t, sheet::Sheet& s) : t_(t), s_(s) {
    desc_.fill(-1);
    for (Real c : t.Constants()) constants_.push_back(c);
  }

  bool Run() {
    for (const Instruction& in : t_.Instructions()) {
      // A matrix function's value is stored by the very next instruction;
      // anything else would leave its cells written at another moment.
      if (wholeAt_ != 0 && !(in.op == Opcode::kStore && in.position == wholeAt_)) return false;
      Step(in);
      if (!ok_) return false;
    }
    return ok_ && wholeAt_ == 0;
  }

  std::vector<CompiledOp> ops;
  std::vector<Real> constants_;
  std::vector<double> doubles;  // the D operands' constants
  std::vector<sheet::CellRecord* const*> slots;  // one per cell operand
  std::vector<sheet::CellRecord* const*> lines;  // the cells of each block line
  std::vector<Block> blocks;

 private:
  void Step(const Instruction& in) {
    const int p = in.position;
    if (p < 1 || p > EvalStack::kSize) return;  // the plain replay skips it too
    switch (in.op) {
      case Opcode::kPutConstant:
        desc_[p] = NewNode({NodeKind::kConst, 0, -1, -1, kParkSlots + in.operand});
        return;
      case Opcode::kPutReference:
        desc_[p] = NewNode({NodeKind::kRef, 0, -1, -1, in.operand});
        return;
      case Opcode::kPutFunction:
        desc_[p] = NewNode({NodeKind::kFunc, t_.Functions()[in.operand]});
        return;
      case Opcode::kStore: {
        const int v = desc_[p];
        if (v < 0 || !(IsValue(v) || nodes_[v].kind == NodeKind::kWhole)) {
          ok_ = false;
          return;
        }
        Emit(v);
        ops.push_back({CompiledCode::kStore, 0, 0, SlotOf(in.operand)});
        // The next formula builds on an empty stack.
        desc_.fill(-1);
        wholeAt_ = 0;
        return;
      }
      default:
        Action(static_cast<int>(in.op), p);
        return;
    }
  }

  int NewNode(const Node& n) {
    nodes_.push_back(n);
    return static_cast<int>(nodes_.size()) - 1;
  }
  int Constant(Real v) {
    constants_.push_back(v);
    return NewNode({NodeKind::kConst, 0, -1, -1,
                    static_cast<std::uint32_t>(kParkSlots + constants_.size() - 1)});
  }

  bool IsValue(int v) const {
    switch (nodes_[v].kind) {
      case NodeKind::kRef:
      case NodeKind::kFunc:
      case NodeKind::kWhole:
        return false;
      default:
        return true;
    }
  }
  // The tree at stack position i, which must be a value (or of `kind`).
  int Value(int i) {
    const int v = desc_[i];
    if (v < 0 || !IsValue(v)) {
      ok_ = false;
      return -1;
    }
    return v;
  }
  int Operand(int i, NodeKind kind) {
    const int v = desc_[i];
    if (v < 0 || nodes_[v].kind != kind) {
      ok_ = false;
      return -1;
    }
    return v;
  }
  Block BlockOf(int first, int last) const {
    const sheet::CellPos& a = t_.References()[nodes_[first].index];
    const sheet::CellPos& b = t_.References()[nodes_[last].index];
    return Block{a.col, a.row, b.col, b.row};
  }

  void Action(int rule, int p) {
    const int pops = ActionPops(rule);
    if (pops == 0 || p < pops) {
      ok_ = false;
      return;
    }
    const int q = p - pops + 1;  // where the result is pushed
    int result = -1;
    switch (rule) {
      case 1: case 2: case 4: case 5: case 7: {
        const int l = Value(p - 2), r = Value(p);
        if (ok_) result = NewNode({NodeKind::kBinary, rule, l, r});
        break;
      }
      case 9: {
        const int y = Value(p);
        if (ok_) result = NewNode({NodeKind::kNegate, 0, y});
        break;
      }
      case 13: {
        const int ref = Operand(p, NodeKind::kRef);
        if (ok_) result = NewNode({NodeKind::kCell, 0, -1, -1, nodes_[ref].index});
        break;
      }
      case 14: result = Value(p - 1); break;
      case 16: {
        const int f = Operand(p - 3, NodeKind::kFunc), e = Value(p - 1);
        if (!ok_) break;
        const int number = nodes_[f].number;
        // A number no scalar function has is a syntax error: the action yields 0.
        result = number >= 1 && number <= FunctionCount(FunctionKind::kScalar)
                     ? NewNode({NodeKind::kScalar, number, e})
                     : Constant(0);
        break;
      }
      case 17: {
        const int f = Operand(p - 2, NodeKind::kFunc), a = Operand(p - 1, NodeKind::kRef),
                  b = Operand(p, NodeKind::kRef);
        if (ok_) result = LineOrDet(nodes_[f].number, BlockOf(a, b));
        break;
      }
      case 18: {
        const int f = Operand(p - 5, NodeKind::kFunc), e = Value(p - 3),
                  a = Operand(p - 1, NodeKind::kRef), b = Operand(p, NodeKind::kRef);
        if (!ok_) break;
        if (nodes_[f].number != static_cast<int>(Scalar::kIf)) {
          result = Constant(0);  // a syntax error: the action yields 0
          break;
        }
        Node n{NodeKind::kIf, 0, e};
        n.ref1 = nodes_[a].index;
        n.ref2 = nodes_[b].index;
        result = NewNode(n);
        break;
      }
      default: {  // 19..24
        Node n{NodeKind::kWhole, rule - 18};
        for (int k = 0; k < pops && ok_; ++k) n.wholeRefs[k] = Operand(q + k, NodeKind::kRef);
        if (!ok_) break;
        result = NewNode(n);
        wholeAt_ = q;
        break;
      }
    }
    if (!ok_) return;
    for (int i = q + 1; i <= p; ++i) desc_[i] = -1;
    desc_[q] = result;
  }

  // What BlockFunction decides from the block alone is decided here once.
  int LineOrDet(int number, const Block& b) {
    if (number < 1 || number > FunctionCount(FunctionKind::kBlock) || !blocks::CornersInSheet(b))
      return Constant(0);
    const auto function = static_cast<RowOrColumn>(number);
    Node n{function == RowOrColumn::kDet ? NodeKind::kDet : NodeKind::kLine, number};
    n.block = b;
    if (function == RowOrColumn::kDet) return NewNode(n);
    if (!blocks::IsLine(b)) return Constant(0);
    if (function == RowOrColumn::kCount) return Constant(static_cast<Real>(blocks::LineLength(b)));
    return NewNode(n);
  }

  std::uint32_t SlotAt(int col, int row) {
    const auto key = std::make_pair(col, row);
    const auto found = slotIndex_.find(key);
    if (found != slotIndex_.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(slots.size());
    slots.push_back(sheet::InSheet(static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row))
                        ? &s_.cells[col][row]
                        : &kNoCell);
    slotIndex_[key] = index;
    return index;
  }
  std::uint32_t SlotOf(std::uint32_t ref) {
    const sheet::CellPos& r = t_.References()[ref];
    return SlotAt(r.col, r.row);
  }

  bool IsLeaf(int v) const {
    return nodes_[v].kind == NodeKind::kConst || nodes_[v].kind == NodeKind::kCell;
  }
  bool IsCell(int v) const { return nodes_[v].kind == NodeKind::kCell; }
  std::uint32_t LeafOperand(int v) {
    return IsCell(v) ? SlotOf(nodes_[v].index) : nodes_[v].index;
  }
  // A constant leaf a double holds: its place in `doubles`, or -1 (also
  // when they are all taken).
  int DoubleOperand(int v) {
    if (nodes_[v].kind != NodeKind::kConst) return -1;
    const Real c = constants_[nodes_[v].index - kParkSlots];
    if (!HeldByDouble(c)) return -1;
    const double d = static_cast<double>(platform::Wide(c));
    for (std::size_t i = 0; i < doubles.size(); ++i)
      if (std::memcmp(&doubles[i], &d, sizeof d) == 0) return static_cast<int>(i);
    if (doubles.size() == CompiledReplay::kDoubleConstants) return -1;
    doubles.push_back(d);
    return static_cast<int>(doubles.size()) - 1;
  }

  // Whether tree v is one operation on two leaves (squared or not), which
  // compiles to a single operation that does not read acc.
  bool OneLeafOperation(int v) const {
    const Node* n = &nodes_[v];
    if (n->kind == NodeKind::kScalar && n->number == static_cast<int>(Scalar::kSqr))
      n = &nodes_[n->left];
    return n->kind == NodeKind::kBinary && IsLeaf(n->left) && IsLeaf(n->right);
  }

  // Whether computing tree v calls a function or runs a block function's
  // loop, which the run does outside its arithmetic loop and with no held
  // value (see Run): a value that waits while v is computed is parked.
  bool CallsOut(int v) const {
    const Node& n = nodes_[v];
    switch (n.kind) {
      case NodeKind::kConst:
      case NodeKind::kCell:
        return false;
      case NodeKind::kNegate:
      case NodeKind::kIf:
        return CallsOut(n.left);
      case NodeKind::kScalar:  // SQR is squared in the loop
        return n.number != static_cast<int>(Scalar::kSqr) || CallsOut(n.left);
      case NodeKind::kBinary:
        return n.number == 7 || CallsOut(n.left) || CallsOut(n.right);
      default:
        return true;
    }
  }

  // Leaves the value of tree v in acc.
  void Emit(int v) {
    const Node& n = nodes_[v];
    switch (n.kind) {
      case NodeKind::kConst:
        ops.push_back({CompiledCode::kLoadMem, 0, 0, n.index});
        return;
      case NodeKind::kCell:
        ops.push_back({CompiledCode::kLoadCell, 0, 0, SlotOf(n.index)});
        return;
      case NodeKind::kNegate:
        Emit(n.left);
        ops.push_back({CompiledCode::kNegate});
        return;
      case NodeKind::kScalar: {
        Emit(n.left);
        if (n.number != static_cast<int>(Scalar::kSqr)) {
          ops.push_back({CompiledCode::kScalar, static_cast<std::uint8_t>(n.number)});
          return;
        }
        // The operation that left the operand squares it as well.
        CompiledOp& last = ops.back();
        const bool fusable = last.code == CompiledCode::kLoadMem ||
                             last.code == CompiledCode::kLoadCell || IsBinary(last.code);
        if (fusable) {
          last.code = Squaring(last.code);
          return;
        }
        ops.push_back({CompiledCode::kSqr});
        return;
      }
      case NodeKind::kBinary:
        EmitBinary(n);
        return;
      case NodeKind::kIf: {
        Emit(n.left);
        const std::uint32_t a = SlotOf(n.ref1), b = SlotOf(n.ref2);
        ops.push_back({CompiledCode::kIf, 0, 0, a, b});
        return;
      }
      case NodeKind::kLine:
        EmitLine(n);
        return;
      case NodeKind::kDet:
        blocks.push_back(n.block);
        ops.push_back({CompiledCode::kDet, 0, 0, static_cast<std::uint32_t>(blocks.size() - 1)});
        return;
      case NodeKind::kWhole: {
        const auto first = static_cast<std::uint32_t>(blocks.size());
        const int count = FindFunction(FunctionKind::kWhole, n.number)->arity;
        for (int k = 0; k < count; ++k)
          blocks.push_back(BlockOf(n.wholeRefs[2 * k], n.wholeRefs[2 * k + 1]));
        ops.push_back({CompiledCode::kWhole, static_cast<std::uint8_t>(n.number),
                       static_cast<std::uint16_t>(count), first});
        return;
      }
      case NodeKind::kRef:
      case NodeKind::kFunc:
        ok_ = false;
        return;
    }
  }

  // Operands that are constants or cells are fused into the operation; a
  // computed left operand waits parked while the right one is computed.
  void EmitBinary(const Node& n) {
    const int l = n.left, r = n.right;
    if (IsLeaf(l) && IsLeaf(r)) {
      // A constant beside a cell is taken from a double when one holds it.
      const int dl = IsCell(r) ? DoubleOperand(l) : -1, dr = IsCell(l) ? DoubleOperand(r) : -1;
      int form = IsCell(l) ? (IsCell(r) ? kCC : kCM) : (IsCell(r) ? kMC : kMM);
      std::uint32_t a = LeafOperand(l), b = LeafOperand(r);
      if (dl >= 0) {
        form = kDC;
        a = static_cast<std::uint32_t>(dl);
      } else if (dr >= 0) {
        form = kCD;
        b = static_cast<std::uint32_t>(dr);
      }
      ops.push_back({BinaryCode(n.number, form), 0, 0, a, b});
      return;
    }
    if (IsLeaf(r)) {
      Emit(l);
      const int d = DoubleOperand(r);
      const int form = IsCell(r) ? kAC : (d >= 0 ? kAD : kAM);
      const std::uint32_t b = d >= 0 ? static_cast<std::uint32_t>(d) : LeafOperand(r);
      ops.push_back({BinaryCode(n.number, form), 0, 0, b});
      return;
    }
    if (IsLeaf(l)) {
      Emit(r);
      const int d = DoubleOperand(l);
      const int form = IsCell(l) ? kCA : (d >= 0 ? kDA : kMA);
      const std::uint32_t a = d >= 0 ? static_cast<std::uint32_t>(d) : LeafOperand(l);
      ops.push_back({BinaryCode(n.number, form), 0, 0, a});
      return;
    }
    if (parked_ == 0 && OneLeafOperation(r) && !OneLeafOperation(l) && !CallsOut(l)) {
      // The right operand is computed first and held while the longer left
      // one is computed: the holding (a store of the value and a load of
      // it again, which the processor forwards slowly) then lies beside
      // the chain of the left operand's operations instead of in it. The
      // values and the operation are the same; reading cells is all the
      // operands do, so their order does not matter.
      Emit(r);
      Hold();
      ++parked_;
      Emit(l);
      --parked_;
      ops.push_back({BinaryCode(n.number, kAH), 0, 0, 0});
      return;
    }
    Emit(l);
    if (!ok_ || parked_ >= kParkSlots) {
      ok_ = false;
      return;
    }
    // The first value to wait is held in a register unless the right
    // operand calls out; deeper ones wait in mem.
    const int depth = parked_++;
    const bool hold = depth == 0 && !CallsOut(r);
    const auto slot = static_cast<std::uint32_t>(depth == 0 ? kFirstParkSlot : depth - 1);
    if (hold)
      Hold();
    else
      ops.push_back({CompiledCode::kPark, 0, 0, slot});
    Emit(r);
    --parked_;
    ops.push_back({BinaryCode(n.number, hold ? kHA : kMA), 0, 0, slot});
  }

  // held = acc, fused into the operation before when it can be.
  void Hold() {
    if (ops.empty() || !FuseHold(ops.back().code)) ops.push_back({CompiledCode::kHold});
  }

  // The cells of the line, in its order, one after the other in `lines`.
  void EmitLine(const Node& n) {
    const auto first = static_cast<std::uint32_t>(lines.size());
    const int count = blocks::LineLength(n.block);
    for (int k = 0; k < count; ++k) {
      int c = 0, r = 0;
      blocks::LineCell(n.block, k, c, r);
      lines.push_back(&s_.cells[c][r]);
    }
    CompiledCode code = CompiledCode::kSum;
    switch (static_cast<RowOrColumn>(n.number)) {
      case RowOrColumn::kAverage: code = CompiledCode::kAverage; break;
      case RowOrColumn::kMin: code = CompiledCode::kMin; break;
      case RowOrColumn::kMax: code = CompiledCode::kMax; break;
      default: code = CompiledCode::kSum; break;
    }
    ops.push_back({code, 0, static_cast<std::uint16_t>(count), first});
  }

  const Translation& t_;
  sheet::Sheet& s_;
  std::vector<Node> nodes_;
  std::array<int, EvalStack::kSize + 1> desc_{};  // tree at each stack position, -1 none
  std::map<std::pair<int, int>, std::uint32_t> slotIndex_;
  int parked_ = 0;
  int wholeAt_ = 0;  // position of a matrix function's value awaiting its store
  bool ok_ = true;
};

// Lays arrays out one after another in one block, each at its alignment.
class Layout {
 public:
  template <class T>
  std::size_t Add(std::size_t count) {
    const std::size_t at = (size_ + alignof(T) - 1) / alignof(T) * alignof(T);
    size_ = at + count * sizeof(T);
    return at;
  }
  std::size_t Size() const { return size_; }

 private:
  std::size_t size_ = 0;
};

template <class T>
T* CopyTo(unsigned char* block, std::size_t at, const std::vector<T>& v) {
  T* out = reinterpret_cast<T*>(block + at);
  for (std::size_t i = 0; i < v.size(); ++i) out[i] = v[i];
  return out;
}

}  // namespace

bool CompiledReplay::Build(const Translation& t, sheet::Sheet& s) {
  Release();
  const Real bound = SquareBound();
#ifndef KALDIMO_REAL48
  // SQR's domain test is made on the square: |v| <= bound exactly when
  // v * v <= bound * bound, rounding being monotonic, because the next
  // value above the bound squares to more (tests/formula/
  // compiled_square_test.cpp holds the build to it). It is not tested
  // here: a processor emulated with doubles for the extended reals (as
  // under valgrind) would then refuse the compiled form.
  const Real top = bound * bound;
#endif
  Builder b(t, s);
  if (!b.Run()) return false;
  b.ops.push_back({CompiledCode::kEnd});
  std::vector<Real> mem(kParkSlots, 0);
  mem.insert(mem.end(), b.constants_.begin(), b.constants_.end());
  using Slot = sheet::CellRecord* const*;
  const std::vector<const Real*> fromArgs(b.slots.size(), nullptr);
  Layout layout;
  const std::size_t memAt = layout.Add<Real>(mem.size());
  const std::size_t fromArgsAt = layout.Add<const Real*>(fromArgs.size());
  const std::size_t slotsAt = layout.Add<Slot>(b.slots.size());
  const std::size_t linesAt = layout.Add<Slot>(b.lines.size());
  const std::size_t opsAt = layout.Add<CompiledOp>(b.ops.size());
  const std::size_t blocksAt = layout.Add<Block>(b.blocks.size());
  void* block = heap_.Allocate(layout.Size());
  if (block == nullptr) return false;  // the plain replay serves
  auto* bytes = static_cast<unsigned char*>(block);
  block_ = block;
  blockSize_ = layout.Size();
  mem_ = CopyTo(bytes, memAt, mem);
  for (std::size_t i = 0; i < b.doubles.size(); ++i) doubles_[i] = b.doubles[i];
  fromArgs_ = CopyTo(bytes, fromArgsAt, fromArgs);
  slots_ = CopyTo(bytes, slotsAt, b.slots);
  slotCount_ = b.slots.size();
  lines_ = CopyTo(bytes, linesAt, b.lines);
  ops_mutable_ = CopyTo(bytes, opsAt, b.ops);
  ops_ = ops_mutable_;
  opCount_ = b.ops.size();
  blocks_ = CopyTo(bytes, blocksAt, b.blocks);
  sqrBound_ = bound;
#ifndef KALDIMO_REAL48
  sqrTop_ = top;
#endif
  argSlotCount_ = 0;
  return true;
}

void CompiledReplay::Bind(const ArgumentSlot* args, int count,
                          sheet::CellRecord* const* functionSlot,
                          sheet::CellRecord* const* const* watched, int watchedCount) {
  argSlotCount_ = 0;
  if (!Ready()) return;
  for (int i = 0; i < count; ++i)
    for (std::size_t j = 0; j < slotCount_; ++j)
      if (slots_[j] == args[i].slot && argSlotCount_ < static_cast<int>(argSlots_.size()))
        argSlots_[argSlotCount_++] = {static_cast<std::uint32_t>(j), args[i].k};
  // The function cell's store as the last operation (mostly so) ends the
  // run with the objective in acc.
  for (std::size_t i = 0; i < opCount_; ++i) {
    CompiledOp& o = ops_mutable_[i];
    if (o.code == CompiledCode::kStoreEnd) o.code = CompiledCode::kStore;
    if (o.code != CompiledCode::kStore) continue;
    o.fn = slots_[o.a] == functionSlot ? 1 : 0;
    for (int w = 0; w < watchedCount && o.fn == 0; ++w)
      if (slots_[o.a] == watched[w]) o.fn = 1;
  }
  CompiledOp* last = opCount_ >= 2 ? &ops_mutable_[opCount_ - 2] : nullptr;
  if (last != nullptr && last->code == CompiledCode::kStore && functionSlot != nullptr &&
      slots_[last->a] == functionSlot)
    last->code = CompiledCode::kStoreEnd;
}

void CompiledReplay::Release() {
  if (block_ != nullptr) heap_.Release(block_, blockSize_);
  block_ = nullptr;
  blockSize_ = 0;
  ops_ = nullptr;
  ops_mutable_ = nullptr;
  opCount_ = 0;
  mem_ = nullptr;
  fromArgs_ = nullptr;
  slots_ = nullptr;
  slotCount_ = 0;
  lines_ = nullptr;
  blocks_ = nullptr;
  argSlotCount_ = 0;
}

}  // namespace formula
