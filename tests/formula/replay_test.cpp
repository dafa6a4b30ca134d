// Replaying a translation gives what evaluating the texts gives, writes the
// trial point where the binding says, and catches a stale translation.
#include <array>
#include <map>

#include "engine_fixture.h"
#include "platform/messages.h"

namespace formula::testing {
namespace {

using platform::MessageUtf8;
using platform::Msg;

using Snapshot = std::map<std::string, Real>;

// Fixture for tests that translate a table and replay it. BeginTranslation and Translate come
// first, and SetReplayBinding has to precede ReplayRun; ReplayCheck may be left out, as several
// tests do.
class ReplayTest : public EngineTest {
 protected:
  // Every formula reads only cells earlier in the order, so one pass from
  // the texts and one replay compute the same values.
  void BuildEveryRuleTable() {
    Number("A1", 1.5);
    Number("A2", -0.25);
    Number("A3", 4);
    Number("D1", 1);
    Number("E1", 2);
    Number("D2", 3);
    Number("E2", 4);
    Formula("B1", "A1+A2-A3*2/4");
    // Adding 10 keeps the base of the fractional power positive at each trial point used; the ABS
    // in B4 does the same for the root when A1 is -7.5.
    Formula("B2", "(A3+10)^0.5+2^-A2");
    Formula("B3", "-(A1-A2)+3--A3");
    Formula("B4", "SQRT(ABS(A1))+SIN(A2)*COS(A3)");
    Formula("B5", "SUM(A1:A3)+MAX(A1:A3)-MIN(A1:A3)+AVERAGE(A1:A3)*COUNT(A1:A3)");
    // The two conditions are opposite, so whenever A1 and A2 differ one IF takes its second
    // argument and the other its third.
    Formula("B6", "IF(GT(A1-A2),A1,A3)+IF(GT(A2-A1),A1,A3)");
    Formula("B7", "EQEPS(A1-A2)+IF(A1)+1E-3*(A1+1.5)");
    // Writes a 2x1 product down from F1: with A1 = 1.5 and A2 = -0.25 it is 1*1.5 + 2*-0.25 = 1 in
    // F1 and 3*1.5 + 4*-0.25 = 3.5 in F2.
    Formula("C1", "MULMAT(D1:E2,A1:A2,F1:F1)");
    Formula("C2", "TRANSM(A1:A3,G1:G1)");
    Formula("C3", "B1*B2+B3/B4-B5+B6+B7");
    // Column K comes after the matrix results in F to I, so the same pass already sums their new
    // values.
    Formula("K1", "F1+F2+G1+H1+I1+C3");
    binding.col1 = 1;
    binding.row1 = 1;
    binding.col2 = 1;
    binding.row2 = 3;
    binding.functionCol = 11;
    binding.functionRow = 1;
  }

  // Collects plain numbers as well as formula results, leaving out texts and absent cells.
  Snapshot FormulaValues() {
    Snapshot s;
    for (std::uint16_t c = 1; c <= sheet.usedCols; ++c)
      for (std::uint16_t r = 1; r <= sheet.usedRows; ++r) {
        const sheet::CellRecord* rec = sheet::CellAt(sheet, c, r);
        if (rec != nullptr && !rec->IsText()) s[sheet::AddressText(c, r)] = rec->Value();
      }
    return s;
  }

  ReplayBinding binding;
};

TEST_F(ReplayTest, RunMatchesAFreshRecalculationOnEveryRule) {
  BuildEveryRuleTable();
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  ASSERT_TRUE(engine.ReplayCheck());
  engine.SetReplayBinding(binding);

  const std::array<std::array<Real, 3>, 4> points = {{
      {1.5, -0.25, 4}, {2, 3, 5}, {-7.5, 0.125, 0.5}, {0.5, 0, 0},
  }};
  for (const auto& x : points) {
    const Real objective = engine.ReplayRun(x.data());
    EXPECT_EQ(Value("A1"), x[0]);
    EXPECT_EQ(Value("A2"), x[1]);
    EXPECT_EQ(Value("A3"), x[2]);
    const Snapshot replayed = FormulaValues();
    EXPECT_EQ(objective, Value("K1"));

    engine.RecalculateTable();
    const Snapshot evaluated = FormulaValues();
    ASSERT_EQ(replayed.size(), evaluated.size());
    for (const auto& [address, value] : evaluated) {
      EXPECT_FALSE(Marked(address)) << address << " at x = " << AsDouble(x[0]);
      EXPECT_EQ(replayed.at(address), value) << address << " at x = " << AsDouble(x[0]);
    }
  }
  EXPECT_EQ(host.stackOverflows, 0);
  engine.ReleaseTranslation();
}

TEST_F(ReplayTest, CheckFindsAFormulaThatReadsAChangingLaterOne) {
  Formula("A1", "B1");
  Formula("B1", "B1+1");
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  const std::size_t free = heap.Free();
  EXPECT_FALSE(engine.ReplayCheck());
  EXPECT_TRUE(engine.CurrentTranslation().Empty());
  EXPECT_GT(heap.Free(), free);
}

// A MULMAT whose result block takes in its own inputs changes them at
// every evaluation: the table has no fixed values, and the check replay
// refuses it as it refuses any table a replay cannot reproduce.
TEST_F(ReplayTest, CheckRefusesAMatrixFunctionThatOverwritesItsInputs) {
  Number("A1", 2);
  Number("A2", 0);
  Number("A3", -1);
  Number("B1", 3.5);
  Formula("D5", "A1+1");  // reads what the MULMAT overwrites
  Formula("L24", "MULMAT(A1:A4,B1:B1,A1:C3)");
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  EXPECT_FALSE(engine.ReplayCheck());
}

TEST_F(ReplayTest, CheckAcceptsDifferencesWithinTheTolerance) {
  Number("A1", 1);
  Formula("B1", "A1*2");
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  sheet::CellAt(sheet, 2, 1)->SetValue(2 + 0.9E-5L);
  EXPECT_TRUE(engine.ReplayCheck());
  EXPECT_EQ(Value("B1"), 2);  // the replay writes its value
  sheet::CellAt(sheet, 2, 1)->SetValue(2 + 1.1E-5L);
  EXPECT_FALSE(engine.ReplayCheck());
}

TEST_F(ReplayTest, ArgumentsInARowGoAcrossTheFirstRow) {
  Number("A2", 0);
  Number("B2", 0);
  Number("C2", 0);
  Formula("D2", "A2*100+B2*10+C2");
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  ASSERT_TRUE(engine.ReplayCheck());
  engine.SetReplayBinding({1, 2, 3, 2, 4, 2});
  const Real x[] = {1, 2, 3};
  EXPECT_EQ(engine.ReplayRun(x), 123);
  EXPECT_EQ(Value("B2"), 2);
}

TEST_F(ReplayTest, ArgumentsInAColumnStartAtTheFirstRow) {
  Number("B3", 0);
  Number("B4", 0);
  Formula("C1", "B3-B4");
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  engine.SetReplayBinding({2, 3, 2, 4, 3, 1});
  const Real x[] = {10, 4};
  EXPECT_EQ(engine.ReplayRun(x), 6);
  EXPECT_EQ(Value("B3"), 10);
  EXPECT_EQ(Value("B4"), 4);
}

TEST_F(ReplayTest, AFormulaArgumentIsRecomputedAndTextIsNotWritten) {
  Number("A1", 5);
  Formula("A2", "A1*2");  // an argument cell holding a formula
  Text("A3", "X");
  Formula("B1", "A1+A2");
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  engine.SetReplayBinding({1, 1, 1, 3, 2, 1});
  const Real x[] = {1, 100, 7};
  EXPECT_EQ(engine.ReplayRun(x), 3);
  EXPECT_EQ(Value("A2"), 2);
  EXPECT_TRUE(Cell("A3")->IsText());
}

// The cells take the 0 of every failed result and the run goes on; the
// objective of such a point is the failed value, and the next point that
// evaluates cleanly has its own value again.
TEST_F(ReplayTest, DomainErrorsDuringARunYieldZeroAndFailTheObjective) {
  Number("A1", 4);
  Formula("B1", "SQRT(A1)+LN(A1)*0");
  Formula("C1", "1/A1+B1");
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  engine.SetReplayBinding({1, 1, 1, 1, 3, 1});
  const Real zero[] = {0};
  EXPECT_EQ(engine.ReplayRun(zero), kFailedObjective);  // 1/0 and LN(0) fail
  EXPECT_EQ(Value("B1"), 0);
  EXPECT_EQ(Value("C1"), 0);
  const Real four[] = {4};
  EXPECT_EQ(engine.ReplayRun(four), 2.25L);
}

TEST_F(ReplayTest, FunctionCellWithoutAValueReadsZero) {
  Number("A1", 1);
  Formula("B1", "A1+1");
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  engine.SetReplayBinding({1, 1, 1, 1, 5, 5});
  const Real x[] = {3};
  EXPECT_EQ(engine.ReplayRun(x), 0);
  EXPECT_EQ(Value("B1"), 4);
}

TEST_F(ReplayTest, ReplayAfterReleaseOnlyWritesTheArguments) {
  Number("A1", 1);
  Formula("B1", "A1+1");
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  engine.ReleaseTranslation();
  engine.SetReplayBinding({1, 1, 1, 1, 2, 1});
  const Real x[] = {9};
  EXPECT_EQ(engine.ReplayRun(x), 2);
  EXPECT_EQ(Value("A1"), 9);
}

}  // namespace
}  // namespace formula::testing

namespace formula::testing {
namespace {

// A formula that reads what a matrix function later in the order writes
// gets the value the previous evaluation left there. The check replay at
// the recorded point cannot see it; in a search the value comes from the
// previous trial point, and after the last replay it is still there.
TEST_F(ReplayTest, AMatrixResultReadEarlierInTheOrderIsThePreviousPointsValue) {
  Number("A1", 1.5);
  Number("A2", 2);
  Number("A3", -2.5);
  Formula("C2", "TRANSM(C1:C1,J1:J1)");  // J1 := C1, before C3 writes C1
  Formula("C3", "TRANSM(A1:A3,C1:D2)");  // C1, D1, E1 := A1, A2, A3
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  ASSERT_TRUE(engine.ReplayCheck());
  binding = {1, 1, 1, 3, 3, 2};
  engine.SetReplayBinding(binding);
  EXPECT_EQ(Value("J1"), 1.5);

  const Real start[3] = {1.5, 2, -2.5};
  const Real other[3] = {7, 0, 0};
  engine.ReplayRun(other);
  EXPECT_EQ(Value("C1"), 7);
  engine.ReplayRun(start);
  EXPECT_EQ(Value("C1"), 1.5);
  EXPECT_EQ(Value("J1"), 7) << "the value of the point before";
  engine.ReplayRun(start);
  EXPECT_EQ(Value("J1"), 1.5) << "a second pass at the point moves it on";

  engine.ReplayRun(other);
  engine.ReplayRun(start);  // a search ends at its best point
  engine.ReleaseTranslation();
  EXPECT_EQ(Value("J1"), 7);
  engine.RecalculateTable();  // F7 after the search
  EXPECT_EQ(Value("J1"), 1.5);
  EXPECT_EQ(Value("C1"), 1.5);
}

}  // namespace
}  // namespace formula::testing
