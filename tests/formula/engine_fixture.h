#pragma once
// A sheet, its heap and an engine whose host records what it was asked to
// show, so the formula layer is tested without any user interface.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "formula/engine.h"
#include "platform/cp866.h"
#include "platform/heap.h"
#include "sheet/address.h"
#include "sheet/sheet.h"
#include "support/real_check.h"

namespace formula::testing {

using kaldimo_test::AsDouble;
using kaldimo_test::Rounding;

// An evaluation's kind and failed bit, as the case tables state them.
struct EvalCode {
  EvalKind kind;
  bool failed;
  friend bool operator==(EvalCode, EvalCode) = default;
  friend std::ostream& operator<<(std::ostream& os, EvalCode c) {
    static const char* const kNames[] = {"text", "number", "formula"};
    return os << kNames[static_cast<int>(c.kind)] << (c.failed ? " (failed)" : "");
  }
};
inline EvalCode CodeOf(const EvalResult& r) { return {r.kind, r.failed}; }
constexpr EvalCode kTextCode{EvalKind::kText, false};
constexpr EvalCode kNumberCode{EvalKind::kNumber, false};
constexpr EvalCode kFormulaCode{EvalKind::kFormula, false};
constexpr EvalCode kFailedNumberCode{EvalKind::kNumber, true};
constexpr EvalCode kFailedFormulaCode{EvalKind::kFormula, true};

class FakeHost : public EngineHost {
 public:
  void StackOverflowed() override { ++stackOverflows; }
  void RedrawSheet(bool formulasOnly) override { redraws.push_back(formulasOnly); }

  int stackOverflows = 0;
  std::vector<bool> redraws;  // formulasOnly of each call
};

// A sheet and its engine without a fixture, for tests that build two equal
// tables and run one through each replay.
struct ReplayTable {
  FakeHost host;
  platform::Heap heap;
  sheet::Sheet sheet{heap};
  Engine engine{sheet, heap, host};
};

// The bytes of a cell's record up to the end of its value, or the whole
// record of a text cell, which is shorter than that (none when the position
// is empty): what two replays must leave alike.
inline std::vector<std::uint8_t> ValueBytes(const sheet::Sheet& s, std::uint16_t col,
                                            std::uint16_t row) {
  const sheet::CellRecord* rec = sheet::CellAt(s, col, row);
  if (rec == nullptr) return {};
  const std::uint8_t* b = rec->Bytes();
  const std::size_t n = rec->IsText() ? rec->Size()
                                      : sheet::CellRecord::kValueOffset + platform::Variant::kValueSize;
  return {b, b + n};
}

class EngineTest : public ::testing::Test {
 protected:
  explicit EngineTest(std::size_t budget = platform::Heap::kDefaultBudget)
      : heap(budget), sheet(heap), engine(sheet, heap, host) {}

  static sheet::ParsedAddress At(std::string_view address) {
    sheet::ParsedAddress a = sheet::ParseAddress(address, 1);
    EXPECT_TRUE(a.found) << address;
    return a;
  }
  void Clear(std::string_view address) {
    const auto a = At(address);
    sheet::FreeCell(sheet, a.col, a.row);
  }
  void Number(std::string_view address, Real v, bool errorMark = false) {
    const auto a = At(address);
    sheet::FreeCell(sheet, a.col, a.row);
    ASSERT_TRUE(sheet::CreateNumberCell(sheet, a.col, a.row, v));
    sheet::CellAt(sheet, a.col, a.row)->SetErrorMark(errorMark);
  }
  void Text(std::string_view address, std::string_view text) {
    const auto a = At(address);
    sheet::FreeCell(sheet, a.col, a.row);
    ASSERT_TRUE(sheet::CreateTextCell(sheet, a.col, a.row, text));
  }
  void Formula(std::string_view address, std::string_view text) {
    const auto a = At(address);
    sheet::FreeCell(sheet, a.col, a.row);
    ASSERT_TRUE(sheet::CreateFormulaCell(sheet, a.col, a.row, text, 0));
  }
  const sheet::CellRecord* Cell(std::string_view address) {
    const auto a = At(address);
    return sheet::CellAt(sheet, a.col, a.row);
  }
  Real Value(std::string_view address) {
    const sheet::CellRecord* c = Cell(address);
    EXPECT_NE(c, nullptr) << address;
    if (c == nullptr || c->IsText()) return -999;
    return c->Value();
  }
  bool Marked(std::string_view address) {
    const sheet::CellRecord* c = Cell(address);
    return c != nullptr && c->ErrorMark();
  }
  EvalResult Eval(std::string_view text, bool record = false) {
    return engine.Evaluate(12, 24, text, record);
  }

  FakeHost host;
  platform::Heap heap;
  sheet::Sheet sheet;
  Engine engine;
};

}  // namespace formula::testing
