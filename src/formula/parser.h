#pragma once
// The table-driven shift-reduce parser that computes a formula's value
// while it reads it, optionally recording what it does.
#include <cstdint>
#include <string_view>

#include "formula/actions.h"
#include "formula/engine.h"
#include "formula/scanner.h"
#include "formula/translation.h"

namespace formula {

class Parser {
 public:
  // `record` is the translation to append to, or nullptr; a refused list
  // element clears `memoryEnough`. `work` is lent to the matrix functions.
  Parser(sheet::Sheet& s, EngineHost& host, Translation* record, bool& memoryEnough,
         linalg::Workspace* work = nullptr);

  // The formula `text` of the cell (col, row).
  EvalResult Run(std::uint16_t col, std::uint16_t row, std::string_view text);

 private:
  void Advance() { token_ = scanner_.Next(flags_); }
  bool Push(const StackEntry& e);
  void Shift(std::uint8_t state);
  void Reduce(int rule);
  void Fail() { flags_.syntaxError = true; }
  bool Expect(TokenKind kind);
  void ReadBlock();
  void OperandState(bool minusAllowed);
  void ShiftTimesOrReduce(int rule);
  void InnerSumState(std::uint8_t closeState, bool commaAllowed);
  void BlockCallState();
  void IfReferencesState();
  void Step();
  void WholeFormula();
  void Note(bool appended) {
    if (!appended) memoryEnough_ = false;
  }

  sheet::Sheet& sheet_;
  EngineHost& host_;
  Translation* record_;
  bool& memoryEnough_;
  linalg::Workspace* work_;
  Scanner scanner_{""};
  Token token_;
  EvalStack stack_;
  EvalFlags flags_;
  bool accepted_ = false;
  bool whole_ = false;
};

// GOTO(rule, state on top after the pops); 0xFF when the table has no entry.
std::uint8_t GotoState(int rule, std::uint8_t from);

}  // namespace formula
