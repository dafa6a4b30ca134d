// Recalculation: one pass in fixed order, error marks, and how much is
// redrawn afterwards.
#include "engine_fixture.h"
#include "platform/messages.h"

namespace formula::testing {
namespace {

using platform::MessageUtf8;
using platform::Msg;

TEST_F(EngineTest, OneOrderedPassUsesOldValuesOfLaterCells) {
  Formula("A1", "B1+1");
  Formula("B1", "C1+4");
  Number("C1", 1);
  engine.RecalculateTable();
  engine.RecalculateTable();
  ASSERT_EQ(Value("A1"), 6);
  ASSERT_EQ(Value("B1"), 5);

  Number("C1", 2);
  engine.RecalculateTable();
  EXPECT_EQ(Value("B1"), 6);
  EXPECT_EQ(Value("A1"), 6);  // from B1 before this pass
  engine.RecalculateTable();
  EXPECT_EQ(Value("A1"), 7);
}

TEST_F(EngineTest, ColumnByColumnTopToBottom) {
  // A2 comes before B1 in the order (column A first), so it sees B1's old
  // value; B1 comes before B2 and sees A2's new one.
  Number("A1", 1);
  Formula("A2", "B1+1");
  Formula("B1", "A2*10");
  engine.RecalculateTable();
  EXPECT_EQ(Value("A2"), 1);   // B1 was 0
  EXPECT_EQ(Value("B1"), 10);
  engine.RecalculateTable();
  EXPECT_EQ(Value("A2"), 11);
  EXPECT_EQ(Value("B1"), 110);
}

TEST_F(EngineTest, SelfReferenceGrowsByOnePerPass) {
  Formula("A1", "A1+1");
  for (int i = 1; i <= 3; ++i) {
    engine.RecalculateTable();
    EXPECT_EQ(Value("A1"), i);
  }
}

TEST_F(EngineTest, FailedFormulaGetsZeroAndTheMarkAndLosesItWhenMended) {
  Number("A1", 0);
  Formula("B1", "5/A1");
  Formula("C1", "B1+1");
  engine.RecalculateTable();
  EXPECT_TRUE(Marked("B1"));
  EXPECT_EQ(Value("B1"), 0);
  EXPECT_TRUE(Marked("C1"));  // refers to a marked cell

  Number("A1", 5);
  engine.RecalculateTable();
  EXPECT_FALSE(Marked("B1"));
  EXPECT_EQ(Value("B1"), 1);
  EXPECT_FALSE(Marked("C1"));
  EXPECT_EQ(Value("C1"), 2);
}

// A stored formula can stop parsing (a file, a reference moved off the
// sheet); it must not pass for a good 0.
TEST_F(EngineTest, FormulaThatNoLongerParsesIsMarked) {
  Formula("A1", "B1+");
  ASSERT_TRUE(sheet::CellAt(sheet, 1, 1) != nullptr);
  sheet::CellAt(sheet, 1, 1)->SetValue(42);
  engine.RecalculateTable();
  EXPECT_TRUE(Marked("A1"));
  EXPECT_EQ(Value("A1"), 0);
}

TEST_F(EngineTest, StackOverflowInRecalculationShowsTheMessageAndMarks) {
  Formula("A1", std::string(18, '(') + "1" + std::string(18, ')'));
  engine.RecalculateTable();
  EXPECT_EQ(host.stackOverflows, 1);
  EXPECT_TRUE(Marked("A1"));
  EXPECT_EQ(Value("A1"), 0);
}

TEST_F(EngineTest, EmptyTableRecalculatesToAFormulaRedraw) {
  engine.RecalculateTable();
  EXPECT_EQ(host.redraws, std::vector<bool>{true});
  EXPECT_EQ(sheet::CellAt(sheet, 1, 1), nullptr);
}

TEST_F(EngineTest, NumbersAndTextsAreLeftAlone) {
  Number("A1", 3, true);  // an entry that failed keeps its mark
  Text("A2", "A1+1");
  engine.RecalculateTable();
  EXPECT_TRUE(Marked("A1"));
  EXPECT_EQ(Value("A1"), 3);
  EXPECT_TRUE(Cell("A2")->IsText());
}

struct RedrawCase {
  const char* formula;
  bool formulasOnly;
};

class RedrawTest : public EngineTest, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(RedrawTest, WholeFormulaFunctionsRedrawEverything) {
  Number("A1", 1);
  Number("B1", 2);
  Formula("C3", "A1*2");
  Formula("C4", GetParam().formula);
  engine.RecalculateTable();
  EXPECT_EQ(host.redraws, std::vector<bool>{GetParam().formulasOnly}) << GetParam().formula;
}

INSTANTIATE_TEST_SUITE_P(Recalc, RedrawTest,
                         ::testing::Values(RedrawCase{"SUM(A1:B1)", true},
                                           RedrawCase{"A1+B1", true},
                                           RedrawCase{"TRANSM(A1:B1,E1:E1)", false},
                                           RedrawCase{"MULMAT(A1:A1,B1:B1,F5:F5)", false}));

TEST_F(EngineTest, WholeFormulaResultsSurviveAndOverwriteFormulas) {
  Number("A1", 1);
  Number("A2", 2);
  Formula("B3", "A1+100");  // earlier in the order, then overwritten
  Formula("C1", "TRANSM(A1:A2,B3:B3)");
  Formula("D1", "B3+C3");
  engine.RecalculateTable();
  ASSERT_NE(Cell("B3"), nullptr);
  EXPECT_TRUE(Cell("B3")->IsNumber());
  EXPECT_EQ(Value("B3"), 1);
  EXPECT_EQ(Value("C3"), 2);
  EXPECT_EQ(Value("D1"), 3);
  engine.RecalculateTable();
  EXPECT_TRUE(Cell("B3")->IsNumber());
  EXPECT_EQ(Value("B3"), 1);
}

}  // namespace
}  // namespace formula::testing
