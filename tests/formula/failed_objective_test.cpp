// A trial point where the function, or a formula it depends on, fails to
// evaluate gives the failed objective, through the compiled replay and the
// plain one alike; a failure the function does not depend on changes
// nothing.
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "formula/dependencies.h"
#include "formula/functions.h"
#include "platform/variant.h"

namespace formula::testing {
namespace {

struct Case {
  const char* what;
  // Cell and text; the arguments are A1:A2, starting at (1, 1), where every
  // formula must evaluate cleanly.
  std::vector<std::pair<const char*, const char*>> cells;
  const char* function;
  Real x1, x2;   // the trial point
  bool failed;   // else the objective is `value`
  Real value;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a pole in the function", {{"B1", "1/(A1*A1)+A2"}}, "B1", 0, 3, true, 0},
      {"the same function off the pole", {{"B1", "1/(A1*A1)+A2"}}, "B1", 2, 3, false, 3.25L},
      {"SQRT below its domain", {{"B1", "SQRT(A1)+A2"}}, "B1", -1.409L, 1, true, 0},
      {"LN at zero", {{"B1", "LN(A1)+A2"}}, "B1", 0, 1, true, 0},
      {"EXP beyond the exponent bound", {{"B1", "EXP(A1*A2)-A2"}}, "B1", 1, 100000, true, 0},
      {"a power beyond the bound", {{"B1", "A1^A2"}}, "B1", 10, 100000, true, 0},
      {"a product that overflows", {{"B1", "EXP(A2)"}, {"C1", "B1*B1*A1"}}, "C1", 1,
       platform::Variant::kExponentBound * 3 / 4, true, 0},
      {"SQR beyond its bound", {{"B1", "SQR(A1)+A2"}}, "B1", SquareBound() * 2, 1, true, 0},
      {"through a chain of formulas",
       {{"B1", "1/(A1-2)"}, {"C1", "B1+1"}, {"D1", "C1*A2"}}, "D1", 2, 1, true, 0},
      {"through a block sum", {{"B1", "A1"}, {"B2", "LN(A1)"}, {"B3", "A2"}, {"C1", "SUM(B1:B3)"}},
       "C1", -1, 1, true, 0},
      {"an IF that chooses a text",
       {{"C2", "1"}, {"C3", "'word"}, {"D1", "IF(A1-0.5,C2,C3)+A2"}}, "D1", 0, 1, true, 0},
      {"a failure the function does not read",
       {{"B1", "1/A1"}, {"C1", "A1*A1+A2"}}, "C1", 0, 2, false, 2},
      {"a failing reader of the function cell",
       {{"B1", "A1+A2"}, {"C1", "LN(B1)"}}, "B1", -3, 1, false, -2},
  };
  return cases;
}

void Build(ReplayTable& t, const Case& c) {
  ASSERT_TRUE(sheet::CreateNumberCell(t.sheet, 1, 1, 1));
  ASSERT_TRUE(sheet::CreateNumberCell(t.sheet, 1, 2, 1));
  // "'..." is a text cell, "1" a number cell, anything else a formula.
  for (const auto& [address, text] : c.cells) {
    const sheet::ParsedAddress a = sheet::ParseAddress(address, 1);
    const std::string s = text;
    if (s == "1") {
      ASSERT_TRUE(sheet::CreateNumberCell(t.sheet, a.col, a.row, 1));
    } else if (s[0] == '\'') {
      ASSERT_TRUE(sheet::CreateTextCell(t.sheet, a.col, a.row, s.substr(1)));
    } else {
      ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, a.col, a.row, s, 0));
    }
  }
  ASSERT_TRUE(t.engine.BeginTranslation());
  const Translated r = t.engine.Translate();
  ASSERT_EQ(r.result, TranslationResult::kDone)
      << c.what << ": " << sheet::AddressText(r.failedCol, r.failedRow);
  ASSERT_TRUE(t.engine.ReplayCheck());
  const sheet::ParsedAddress f = sheet::ParseAddress(c.function, 1);
  t.engine.SetReplayBinding({1, 1, 1, 2, f.col, f.row});
}

TEST(FailedObjective, EveryReplayGivesTheFailedValueWhereTheFunctionDependsOnAFailure) {
  for (const Case& c : Cases()) {
    for (const bool compiled : {true, false}) {
      ReplayTable t;
      Build(t, c);
      if (::testing::Test::HasFatalFailure()) return;
      if (!compiled) t.engine.ReleaseCompiledReplay();
      EXPECT_EQ(t.engine.ReplayCompiled(), compiled) << c.what;
      const Real x[] = {c.x1, c.x2};
      const Real v = t.engine.ReplayRun(x);
      const char* how = compiled ? " (compiled)" : " (plain)";
      if (c.failed) {
        EXPECT_EQ(v, kFailedObjective) << c.what << how;
      } else {
        EXPECT_EQ(v, c.value) << c.what << how;
      }
      // The start point evaluates cleanly again afterwards.
      const Real start[] = {1, 1};
      EXPECT_NE(t.engine.ReplayRun(start), kFailedObjective) << c.what << how;
    }
  }
}

// A coordinate that is no number reaches the formulas that read it the same
// way through both replays: whether the objective failed, and its bits.
TEST(FailedObjective, BothReplaysAgreeAtAPointThatIsNoNumber) {
  const Real odd[] = {std::numeric_limits<Real>::quiet_NaN(), std::numeric_limits<Real>::infinity(),
                      -std::numeric_limits<Real>::infinity()};
  const std::vector<std::pair<const char*, const char*>> functions = {
      {"B1", "A1*2+A2"}, {"B1", "ABS(SINH(A2))*A1"}, {"B1", "A2*A2"}};
  for (const auto& [cell, text] : functions) {
    for (const Real bad : odd) {
      const Real x[] = {1, bad};
      Real value[2];
      for (const bool compiled : {true, false}) {
        ReplayTable t;
        Build(t, {"odd point", {{cell, text}}, cell, 1, 1, false, 0});
        if (::testing::Test::HasFatalFailure()) return;
        if (!compiled) t.engine.ReleaseCompiledReplay();
        value[compiled] = t.engine.ReplayRun(x);
      }
      EXPECT_EQ(std::memcmp(&value[0], &value[1], platform::Variant::kRealSize), 0)
          << text << ": compiled " << static_cast<long double>(value[1]) << ", plain "
          << static_cast<long double>(value[0]);
    }
  }
}

TEST(FailedObjective, TheFailedValueIsAboveEveryFiniteValue) {
  EXPECT_TRUE(std::numeric_limits<Real>::max() <= kFailedObjective);
  EXPECT_TRUE(-std::numeric_limits<Real>::max() < kFailedObjective);
}

// The closure by position: what each formula reads, through blocks, IF's
// two cells and a whole-formula function's blocks, and nothing the function
// does not reach.
TEST(DependencyClosure, FollowsReferencesBlocksAndWholeFormulas) {
  ReplayTable t;
  for (std::uint16_t r = 1; r <= 2; ++r) ASSERT_TRUE(sheet::CreateNumberCell(t.sheet, 1, r, r));
  const std::vector<std::pair<const char*, const char*>> cells = {
      {"B1", "A1*2"},        {"B2", "A2+1"},          {"B3", "B1+B2"},
      {"C1", "SUM(B1:B2)"},  {"C2", "IF(A1,B3,B1)"},  {"D1", "TRANSM(A1:A2,E1:E1)"},
      {"D2", "E1+H2"},       {"H2", "A1*3"},          {"G1", "C1+C2+D2"},
      {"H1", "B3*7"},
  };
  for (const auto& [address, text] : cells) {
    const sheet::ParsedAddress a = sheet::ParseAddress(address, 1);
    ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, a.col, a.row, text, 0));
  }
  ASSERT_TRUE(t.engine.BeginTranslation());
  ASSERT_EQ(t.engine.Translate().result, TranslationResult::kDone);
  const CellFlags flags = DependencyClosure(t.engine.CurrentTranslation(), 7, 1);
  std::string in;
  for (std::uint16_t c = 1; c <= sheet::kCols; ++c)
    for (std::uint16_t r = 1; r <= sheet::kRows; ++r)
      if (flags[c][r]) in += sheet::AddressText(c, r) + " ";
  EXPECT_EQ(in, "B1 B2 B3 C1 C2 D1 D2 G1 H2 ");
}

}  // namespace
}  // namespace formula::testing
