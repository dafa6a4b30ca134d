/*
 * Runs the recorded instructions again in place of the parser, so that a search can recompute the
 * sheet for new arguments. ReplayCheck first compares a replay with the stored values and then
 * tries to build the compiled form. SetReplayBinding resolves the argument, function and watched
 * cells to slots, and ReplayRun writes the arguments, runs the compiled form or else Replay, and
 * returns the objective. The binding reads the translation's dependencies, so it has to follow the
 * recording.
 */
#include <cmath>

#include "formula/actions.h"
#include "formula/engine.h"
#include "formula/internal/compiled_replay.h"
#include "formula/internal/record_value.h"

namespace formula {

namespace {

// An absolute difference, whatever the size of the values: against a stored 2.5, 2.500001 passes
// and 2.50002 does not.
const Real kCheckTolerance = 1E-5L;

}  // namespace

// The hot loop of a search: no allocation, no text, no drawing (apart from
// the one message of a failed check). Positions were recorded from a real
// parse, so they fit the stack; the guards only keep a damaged list from
// reaching outside it.
bool Engine::Replay(bool check, bool* failed) {
  EvalStack st;
  bool bad = false;  // an evaluation error in the formula being replayed
  EvalFlags flags;
  ActionContext ctx{sheet_, flags, false, workspace_.get()};
  const std::vector<Instruction>& code = translation_.Instructions();
  const Real* constants = translation_.Constants().data();
  const sheet::CellPos* refs = translation_.References().data();
  const std::uint16_t* functions = translation_.Functions().data();
  for (const Instruction& in : code) {
    if (in.position < 1 || in.position > EvalStack::kSize) continue;
    // Each instruction sets the top from its own position. Results therefore land where the parse
    // had them, although the start entry and the operators are never put on this stack.
    st.top = in.position;
    StackEntry& e = st.entry[in.position];
    switch (in.op) {
      case Opcode::kPutConstant:
        e.value = constants[in.operand];
        break;
      case Opcode::kPutReference:
        e.row = refs[in.operand].row;
        e.col = refs[in.operand].col;
        break;
      case Opcode::kPutFunction:
        e.function = functions[in.operand];
        break;
      case Opcode::kAdd:
      case Opcode::kSubtract:
      case Opcode::kMultiply:
      case Opcode::kDivide:
      case Opcode::kPower:
      case Opcode::kNegate:
      case Opcode::kCellValue:
      case Opcode::kParentheses:
      case Opcode::kScalar:
      case Opcode::kBlock:
      case Opcode::kIf:
      case Opcode::kTransm:
      case Opcode::kMulmat:
      case Opcode::kWhole3:
      case Opcode::kWhole4:
      case Opcode::kWhole5:
      case Opcode::kWhole6: {
        // A failed action yields 0; the error only counts against the
        // objective when the function cell depends on the formula.
        flags = EvalFlags{};
        // The opcode of an action is its rule number, as AppendAction stored it, so the two
        // numberings must stay equal. RunAction pops the operands and the result goes one above
        // what is left: for "1+2", recorded at 4, that is position 2.
        const Real v = RunAction(static_cast<int>(in.op), st, ctx);
        bad = bad || flags.evalError;
        if (st.top < EvalStack::kSize) st.entry[++st.top].value = v;
        break;
      }
      case Opcode::kStore: {
        const sheet::CellPos& r = refs[in.operand];
        // A store ends a formula, so `bad` covers just the instructions since the previous store,
        // and it counts only if the cell is watched.
        if (bad && failed != nullptr && sheet::InSheet(r.col, r.row) && watched_[r.col][r.row])
          *failed = true;
        bad = false;
        sheet::CellRecord* rec = sheet::CellAt(sheet_, r.col, r.row);
        if (rec == nullptr || rec->IsText()) break;
        if (check && platform::Abs(e.value - rec->Value()) > kCheckTolerance) {
          // `code`, `constants` and `refs` point into the translation, so the loop must not go on
          // after the release.
          ReleaseTranslation();
          return false;
        }
        rec->SetValue(e.value);
        break;
      }
    }
  }
  return true;
}

bool Engine::ReplayCheck() {
  if (!Replay(true)) return false;
  // A false from Build does not fail the check, because ReplayRun uses Replay whenever the
  // compiled form is not ready.
  if (compiled_->Build(translation_, sheet_)) BindCompiled();
  return true;
}

void Engine::BindCompiled() {
  compiled_->Bind(argSlots_.data(), argSlotCount_, functionSlot_, watchedSlots_.data(),
                 watchedSlotCount_);
}

void Engine::SetReplayBinding(const ReplayBinding& b) {
  binding_ = b;
  argSlotCount_ = 0;
  const int n = b.ArgCount();
  const bool column = b.col1 == b.col2;
  for (int k = 0; k < n && argSlotCount_ < static_cast<int>(argSlots_.size()); ++k) {
    const int col = column ? b.col1 : b.col1 + k;
    const int row = column ? b.row1 + k : b.row1;
    // Compared as int before the casts, since 65537 would wrap to column 1 in 16 bits.
    if (col > sheet::kCols || row > sheet::kRows ||
        !sheet::InSheet(static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)))
      continue;
    // Keeps k, because skipped cells leave gaps between slots and arguments, and the address of
    // the slot instead of the record, so a replaced record is still found.
    argSlots_[argSlotCount_++] = {k, &sheet_.cells[col][row]};
  }
  functionSlot_ = sheet::InSheet(b.functionCol, b.functionRow)
                      ? &sheet_.cells[b.functionCol][b.functionRow]
                      : nullptr;
  watched_ = DependencyClosure(translation_, b.functionCol, b.functionRow);
  watchedSlotCount_ = 0;
  for (int col = 1; col <= sheet::kCols; ++col)
    for (int row = 1; row <= sheet::kRows; ++row)
      if (watched_[col][row] && watchedSlotCount_ < static_cast<int>(watchedSlots_.size()))
        watchedSlots_[watchedSlotCount_++] = &sheet_.cells[col][row];
  BindCompiled();
}

Real Engine::ReplayRun(const Real* args) {
  // With null `args` the cells keep their present values. Empty and text cells are passed over.
  for (int i = 0; args != nullptr && i < argSlotCount_; ++i) {
    sheet::CellRecord* rec = *argSlots_[i].slot;
    if (rec != nullptr && !rec->IsText()) CopyValue(rec, &args[argSlots_[i].k]);
  }
  bool failed = false;
  if (compiled_->Ready()) {
    bool known = false;
    const Real objective = compiled_->Run(sheet_, workspace_.get(), args, known, failed);
    // A stored result is finite: every one that is not becomes 0 and counts
    // as an error.
    if (known) return failed ? kFailedObjective : objective;
  } else {
    Replay(false, &failed);
  }
  const sheet::CellRecord* f = functionSlot_ != nullptr ? *functionSlot_ : nullptr;
  // Without a numeric function cell the objective is 0, even when `failed` is set.
  if (f == nullptr || f->IsText()) return 0;
  const Real v = LoadValue(f);
  return failed || !platform::IsFinite(v) ? kFailedObjective : v;
}

}  // namespace formula
