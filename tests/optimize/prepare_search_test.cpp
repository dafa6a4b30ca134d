#include "optimize/prepare_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimize_fixture.h"
#include "platform/messages.h"
#include "platform/variant.h"
#include "sheet/text_utils.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

namespace key = platform::key;
using kaldimo_test::FirstRowsBinding;
using kaldimo_test::OptimizeRig;
using kaldimo_test::OptimizeTest;
using search::SearchWork;

void FillTwoArguments(OptimizeRig& rig) {
  rig.Put("A1", "1");
  rig.Put("A2", "2");
  for (const char* cell : {"B1", "B2"}) rig.Put(cell, "-5");
  rig.Put("C1", "1");
  rig.Put("C2", "2");
  for (const char* cell : {"D1", "D2"}) rig.Put(cell, "5");
  for (const char* cell : {"E1", "E2"}) rig.Put(cell, "10");
  rig.Put("F1", "SQR(A1-3)+SQR(A2+1)");
}

std::string FreeFigure(std::size_t free) { return sheet::IntegerText(static_cast<long long>(free), 6); }

TEST_F(OptimizeTest, PreparedSheetReplaysTheObjectiveAtATrialPoint) {
  FillTwoArguments(*this);
  const std::size_t before = heap.Used();
  std::string prompt;
  SearchWork* work = nullptr;
  ASSERT_TRUE(optimize::PrepareSearch(ui, engine, FirstRowsBinding(), work));
  EXPECT_EQ(Row(2), Pad(MessageUtf8(Msg::kSearchTranslating), 80));
  ASSERT_NE(work, nullptr);
  EXPECT_GE(heap.Used(), before + sizeof(SearchWork));
  const platform::Real point[2] = {3, -1};
  EXPECT_EQ(engine.ReplayRun(point), 0);
  EXPECT_EQ(Value("A1"), 3);
  const platform::Real other[2] = {0, 1};
  EXPECT_EQ(engine.ReplayRun(other), 13);
  engine.ReleaseTranslation();
  EXPECT_EQ(heap.Used(), before);
}

struct FailedCase {
  const char* cell;
  std::uint16_t col, row, leftCol, topRow;
};

class FailingFormula : public ::testing::TestWithParam<FailedCase> {};

// A formula elsewhere that divides by zero refuses the search, with the
// cursor on it and the view starting there as far as the sheet allows.
TEST_P(FailingFormula, PutsTheCursorOnIt) {
  const FailedCase& c = GetParam();
  OptimizeRig rig;
  FillTwoArguments(rig);
  rig.Put(c.cell, "A1/(A2-2)");
  SearchWork* work = nullptr;
  EXPECT_FALSE(optimize::PrepareSearch(rig.ui, rig.engine, FirstRowsBinding(), work));
  EXPECT_EQ(work, nullptr);
  EXPECT_EQ(rig.ui.view.curCol, c.col);
  EXPECT_EQ(rig.ui.view.curRow, c.row);
  EXPECT_EQ(rig.ui.view.leftCol, c.leftCol);
  EXPECT_EQ(rig.ui.view.topRow, c.topRow);
  EXPECT_EQ(rig.console.Bells(), 0);  // no message of its own
  EXPECT_TRUE(rig.Cell(c.cell)->ErrorMark());
  rig.engine.ReleaseTranslation();
}

INSTANTIATE_TEST_SUITE_P(Cells, FailingFormula,
                         ::testing::Values(FailedCase{"C3", 3, 3, 3, 3},
                                           FailedCase{"H2", 8, 2, 7, 2},  // G-L fill the view
                                           // the view's 20 rows end at the last row
                                           FailedCase{"B22", 2, 22, 2, platform::Variant::kRows - 19}));

TEST_F(OptimizeTest, FirstFailingFormulaInSheetOrderWins) {
  FillTwoArguments(*this);
  Put("H9", "A1/(A2-2)");
  Put("G20", "SQRT(-A1)");
  SearchWork* work = nullptr;
  EXPECT_FALSE(optimize::PrepareSearch(ui, engine, FirstRowsBinding(), work));
  EXPECT_EQ(ui.view.curCol, 7);  // column G comes before H
  EXPECT_EQ(ui.view.curRow, 20);
  engine.ReleaseTranslation();
}

TEST_F(OptimizeTest, FormulaThatNoLongerParsesRefusesLikeAFailingOne) {
  FillTwoArguments(*this);
  // As a damaged table file could hold it.
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 4, 7, "A1+*", 0));
  sheet.usedRows = 7;
  SearchWork* work = nullptr;
  EXPECT_FALSE(optimize::PrepareSearch(ui, engine, FirstRowsBinding(), work));
  EXPECT_EQ(ui.view.curCol, 4);
  EXPECT_EQ(ui.view.curRow, 7);
  engine.ReleaseTranslation();
}

TEST_F(OptimizeTest, TranslatorCheckFailureRefuses) {
  FillTwoArguments(*this);
  // Each pass raises the pair by one, so the check replay differs.
  Put("H1", "I1+1");
  Put("I1", "H1");
  Keys({key::kF9});
  RecordMessages();
  SearchWork* work = nullptr;
  EXPECT_FALSE(optimize::PrepareSearch(ui, engine, FirstRowsBinding(), work));
  EXPECT_TRUE(Showed(MessageUtf8(Msg::kFormulaTranslatorError)));
  engine.ReleaseTranslation();
}

// Budgets that fail at each of the three places memory is taken: the
// threshold before anything, the work storage, a translation list element.
struct BudgetCase {
  const char* name;
  std::size_t spare;  // free bytes once the model is in
};

class SmallHeap : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(SmallHeap, SaysMemoryIsShortAndGivesEverythingBack) {
  // Measure the model on a roomy heap first.
  std::size_t modelSize = 0;
  {
    OptimizeRig roomy;
    FillTwoArguments(roomy);
    modelSize = roomy.heap.Used();
  }
  OptimizeRig rig(modelSize + GetParam().spare);
  FillTwoArguments(rig);
  ASSERT_EQ(rig.heap.Free(), GetParam().spare);
  std::string message, indicator;
  rig.console.onRead = [&](int) {
    message = rig.screen.RowText(3);
    indicator = rig.screen.RowText(1);
  };
  rig.Keys({key::kF9});
  SearchWork* work = nullptr;
  EXPECT_FALSE(optimize::PrepareSearch(rig.ui, rig.engine, FirstRowsBinding(), work));
  EXPECT_EQ(rig.heap.Free(), GetParam().spare);
  EXPECT_EQ(rig.console.Pending(), 0u);
  EXPECT_EQ(message.substr(0, 36), rig.Cp("Мало памяти.  Нажмите любую клавишу."));
  // The figure is refreshed before the message and again after the release.
  const std::string figureThen = indicator.substr(indicator.find(':') + 1, 8);
  const std::string figureNow = rig.screen.RowText(1).substr(indicator.find(':') + 1, 8);
  EXPECT_NE(figureNow.find(FreeFigure(GetParam().spare)), std::string::npos) << figureNow;
  if (GetParam().spare > sizeof(SearchWork)) {
    EXPECT_NE(figureThen, figureNow);  // the work storage was in use then
  } else {
    EXPECT_EQ(figureThen, figureNow);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Budgets, SmallHeap,
    ::testing::Values(BudgetCase{"BelowTheThreshold", platform::Variant::kSearchThreshold - 1},
                      BudgetCase{"NoRoomForTheWorkStorage", platform::Variant::kSearchThreshold},
                      BudgetCase{"WorkStorageBarelyMissing", sizeof(SearchWork) - 1},
                      BudgetCase{"NoRoomForTheTranslation", sizeof(SearchWork) + 20}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(OptimizeTest, SmallestHeapThatSearchesIsEnough) {
  FillTwoArguments(*this);
  // Find the least spare memory with which preparation succeeds, then
  // check one byte less fails cleanly.
  SearchWork* work = nullptr;
  ASSERT_TRUE(optimize::PrepareSearch(ui, engine, FirstRowsBinding(), work));
  // The compiled replay is taken last and only when there is room for it;
  // without it the search replays the list itself.
  const std::size_t needed = heap.Used() - engine.CompiledReplayBytes();
  engine.ReleaseTranslation();
  const std::size_t modelSize = heap.Used();
  OptimizeRig tight(needed);
  FillTwoArguments(tight);
  ASSERT_EQ(tight.heap.Used(), modelSize);
  ASSERT_TRUE(optimize::PrepareSearch(tight.ui, tight.engine, FirstRowsBinding(), work));
  tight.engine.ReleaseTranslation();
  OptimizeRig short1(needed - 1);
  FillTwoArguments(short1);
  short1.Keys({key::kF9});
  EXPECT_FALSE(optimize::PrepareSearch(short1.ui, short1.engine, FirstRowsBinding(), work));
  EXPECT_EQ(short1.heap.Used(), modelSize);
}

}  // namespace
