/*
 * Computes a formula's value during the parse: Run pushes a start entry, then Step looks at the
 * state on top of the stack and the current token, and shifts, reduces by a numbered rule or
 * fails. Reduce runs the rule's action on the stack and asks GotoState which state the result
 * takes. A whole-formula name goes through WholeFormula first, and the same loop then carries its
 * result to acceptance. A syntax error in flags_ stops the loop, while an evaluation error lets
 * the parse go on.
 */
#include "formula/parser.h"

namespace formula {

// Rules with the same left side share a case, and `from` is the state uncovered by the pops. Over
// state 5, a minus, just Y and Z have an entry, so a sign takes a single operand.
std::uint8_t GotoState(int rule, std::uint8_t from) {
  constexpr std::uint8_t kNone = 0xFF;
  // The states in which an operand may begin. The list must match the one Step sends to
  // OperandState(true).
  auto operandState = [](std::uint8_t s) {
    return s == 0 || s == 9 || (s >= 12 && s <= 16) || s == 20;
  };
  switch (rule) {
    case 1: case 2: case 3:  // E
      if (from == 0) return 1;
      if (from == 9) return 19;
      if (from == 20) return 28;
      return kNone;
    case 4: case 5: case 6:  // T
      if (from == 0 || from == 9 || from == 20) return 2;
      if (from == 12) return 21;
      if (from == 13) return 22;
      return kNone;
    case 7: case 8:  // F
      if (from == 0 || from == 9 || from == 12 || from == 13 || from == 20) return 3;
      if (from == 14) return 23;
      if (from == 15) return 24;
      if (from == 16) return 25;
      return kNone;
    case 9: case 10:  // X
      return operandState(from) ? 4 : kNone;
    case 12:  // Y
      if (operandState(from)) return 6;
      // Y over a minus goes to 17, where Step reduces by rule 9 before it looks at any "^": -2^2
      // groups as (-2)^2.
      if (from == 5) return 17;
      return kNone;
    default:  // Z, rules 13..24
      if (rule >= 13 && rule <= 24 && (operandState(from) || from == 5)) return 8;
      return kNone;
  }
}

Parser::Parser(sheet::Sheet& s, EngineHost& host, Translation* record, bool& memoryEnough,
               linalg::Workspace* work)
    : sheet_(s), host_(host), record_(record), memoryEnough_(memoryEnough), work_(work) {}

bool Parser::Push(const StackEntry& e) {
  // Entries fill positions 1 to kSize, because top is raised before the write. A full stack counts
  // as a syntax error, so Run returns without reading a value.
  if (stack_.top >= EvalStack::kSize) {
    host_.StackOverflowed();
    Fail();
    return false;
  }
  stack_.entry[++stack_.top] = e;
  return true;
}

// Operands are recorded as they are shifted, at the position they take.
void Parser::Shift(std::uint8_t state) {
  if (record_ != nullptr) {
    // The push comes later, hence top + 1. In "1+2" the start entry is at 1, so the constants are
    // recorded at 2 and 4; the "+" at 3 is not recorded, since the action of the reduction implies
    // it.
    const auto pos = static_cast<std::uint16_t>(stack_.top + 1);
    switch (state) {
      case 10: Note(record_->AppendConstant(token_.value, pos)); break;
      case 7: Note(record_->AppendReference(token_.col, token_.row, pos)); break;
      case 11:
      case 30: Note(record_->AppendFunction(token_.function, pos)); break;
      default: break;
    }
  }
  StackEntry e;
  e.state = state;
  e.value = token_.value;
  e.row = token_.row;
  e.col = token_.col;
  e.function = token_.function;
  if (!Push(e)) return;
  Advance();
}

void Parser::Reduce(int rule) {
  StackEntry result;
  // A rule that pops nothing just gives the top entry a new state. Its value and position stay, so
  // there is nothing to compute or record.
  if (ActionPops(rule) == 0) {
    result = stack_.entry[stack_.top--];
  } else {
    // Must come before RunAction, which pops the operands: replay needs the top as it was with
    // them still on the stack.
    if (record_ != nullptr)
      Note(record_->AppendAction(rule, static_cast<std::uint16_t>(stack_.top)));
    ActionContext ctx{sheet_, flags_, record_ != nullptr, work_};
    result.value = RunAction(rule, stack_, ctx);
    if (flags_.syntaxError) return;
  }
  const std::uint8_t next = GotoState(rule, stack_.entry[stack_.top].state);
  if (next == 0xFF) {
    Fail();
    return;
  }
  result.state = next;
  Push(result);
}

bool Parser::Expect(TokenKind kind) {
  if (token_.kind == kind) return true;
  Fail();
  return false;
}

// reference ":" reference; the references are pushed, the ":" is not.
void Parser::ReadBlock() {
  if (!Expect(TokenKind::kReference)) return;
  // The references stay in state 7, without the reduction by rule 13, because the enclosing action
  // needs their rows and columns. The last Shift can still fail on a full stack, so callers test
  // flags_.syntaxError afterwards.
  Shift(7);
  if (flags_.syntaxError || !Expect(TokenKind::kColon)) return;
  Advance();
  if (!Expect(TokenKind::kReference)) return;
  Shift(7);
}

void Parser::OperandState(bool minusAllowed) {
  switch (token_.kind) {
    case TokenKind::kNumber: Shift(10); return;
    case TokenKind::kReference: Shift(7); return;
    case TokenKind::kScalarName: Shift(11); return;
    case TokenKind::kMinus:
      if (minusAllowed) {
        Shift(5);
        return;
      }
      break;
    case TokenKind::kOpen: Shift(9); return;
    case TokenKind::kBlockName: Shift(30); return;
    default: break;
  }
  Fail();
}

// Holds a sum back until its products are done. In 2+3*4 state 21 shifts the "*", 3*4 is reduced
// to 12 and lands in state 21 again, and then 2+12 is reduced.
void Parser::ShiftTimesOrReduce(int rule) {
  if (token_.kind == TokenKind::kTimes) Shift(14);
  else if (token_.kind == TokenKind::kDivide) Shift(15);
  else Reduce(rule);
}

// A sum inside parentheses (state 19) or a function's first argument
// (state 28): another term, the closing ")" or, for IF, the ",".
void Parser::InnerSumState(std::uint8_t closeState, bool commaAllowed) {
  const TokenKind k = token_.kind;
  if (k == TokenKind::kPlus) Shift(12);
  else if (k == TokenKind::kMinus) Shift(13);
  else if (k == TokenKind::kClose) Shift(closeState);
  else if (commaAllowed && k == TokenKind::kComma) Shift(31);
  else Fail();
}

// Block-name "(" reference ":" reference ")", read at once.
void Parser::BlockCallState() {
  if (!Expect(TokenKind::kOpen)) return;
  Advance();
  ReadBlock();
  if (flags_.syntaxError || !Expect(TokenKind::kClose)) return;
  // The ")" is checked but not pushed, so the action finds the two references on top of the stack.
  Reduce(17);
  if (!flags_.syntaxError) Advance();
}

// IF's "," reference "," reference ")", read at once.
void Parser::IfReferencesState() {
  if (!Expect(TokenKind::kReference)) return;
  Shift(7);
  if (flags_.syntaxError || !Expect(TokenKind::kComma)) return;
  Advance();
  if (!Expect(TokenKind::kReference)) return;
  Shift(7);
  if (flags_.syntaxError || !Expect(TokenKind::kClose)) return;
  Reduce(18);
  if (!flags_.syntaxError) Advance();
}

void Parser::Step() {
  const TokenKind k = token_.kind;
  switch (stack_.entry[stack_.top].state) {
    case 0: case 9: case 12: case 13: case 14: case 15: case 16: case 20:
      OperandState(true);
      return;
    // No second sign: --2 is a syntax error, while 2--3 parses, because state 13 still allows one.
    case 5: OperandState(false); return;
    case 1:
      if (k == TokenKind::kEnd) accepted_ = true;
      else if (k == TokenKind::kPlus) Shift(12);
      else if (k == TokenKind::kMinus) Shift(13);
      else Fail();
      return;
    case 2: ShiftTimesOrReduce(3); return;
    case 21: ShiftTimesOrReduce(1); return;
    case 22: ShiftTimesOrReduce(2); return;
    case 3: Reduce(6); return;
    case 4:
      // A further "^" is shifted before the first is reduced, so powers group from the right:
      // 2^3^2 is 2^9, or 512.
      if (k == TokenKind::kPower) Shift(16);
      else Reduce(8);
      return;
    case 6: Reduce(10); return;
    case 7: Reduce(13); return;
    case 8: Reduce(12); return;
    case 10: Reduce(15); return;
    case 11:
      if (k == TokenKind::kOpen) Shift(20);
      else Fail();
      return;
    case 17: Reduce(9); return;
    case 19: InnerSumState(27, false); return;
    case 23: Reduce(4); return;
    case 24: Reduce(5); return;
    case 25: Reduce(7); return;
    case 27: Reduce(14); return;
    case 28: InnerSumState(29, true); return;
    case 29: Reduce(16); return;
    case 30: BlockCallState(); return;
    case 31: IfReferencesState(); return;
    default:
      Fail();
      return;
  }
}

// NAME "(" block "," [block ","] block ")" end; the name is not pushed.
void Parser::WholeFormula() {
  whole_ = true;
  const int number = token_.function;
  Advance();
  if (!Expect(TokenKind::kOpen)) return;
  Advance();
  const FunctionEntry* f = FindFunction(FunctionKind::kWhole, number);
  if (f == nullptr) return Fail();
  const int blocks = f->arity;
  for (int i = 0; i < blocks; ++i) {
    ReadBlock();
    if (flags_.syntaxError) return;
    if (i + 1 < blocks) {
      if (!Expect(TokenKind::kComma)) return;
      Advance();
    }
  }
  if (!Expect(TokenKind::kClose)) return;
  Advance();
  // The end is checked first because the action runs at once and may write cells, which a
  // malformed text must not cause. Numbers 1 to 6 give the rules 19 to 24 that GotoState knows.
  if (!Expect(TokenKind::kEnd)) return;
  Reduce(18 + number);
}

EvalResult Parser::Run(std::uint16_t col, std::uint16_t row, std::string_view text) {
  // Only the scanner and the stack are reset; flags_, accepted_ and whole_ keep their values, so a
  // Parser serves one formula.
  scanner_ = Scanner(text);
  stack_.top = 0;
  Push(StackEntry{});
  Advance();
  if (token_.kind == TokenKind::kWholeName) WholeFormula();
  while (!accepted_ && !flags_.syntaxError) Step();

  EvalResult r;
  r.wholeFormula = whole_;
  if (flags_.syntaxError) return r;  // a text, value 0
  r.kind = flags_.referenceSeen ? EvalKind::kFormula : EvalKind::kNumber;
  if (flags_.evalError) {
    r.failed = true;
    return r;
  }
  // On acceptance the result lies directly over the start entry, at position 2, and the store is
  // recorded for that position.
  r.value = stack_.entry[stack_.top].value;
  if (record_ != nullptr)
    Note(record_->AppendStore(col, row, static_cast<std::uint16_t>(stack_.top)));
  return r;
}

}  // namespace formula
