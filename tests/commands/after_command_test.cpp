// The after-work the dispatcher does from a command's flags and result.
#include <gtest/gtest.h>

#include <string>

#include "commands/after_command.h"
#include "commands/commands_fixture.h"
#include "sheet/text_utils.h"

namespace {

using commands::ChangeResult;
using kaldimo_test::CommandsRig;

struct AfterCase {
  const char* what;
  commands::CommandFlags flags;
  ChangeResult result;
  bool autoCalc;
  bool modified;
  bool recalculated;
};

class AfterWork : public ::testing::TestWithParam<AfterCase> {};

// B1 = A1*2 holds a stale 0 until a recalculation.
TEST_P(AfterWork, FollowsTheFlagsAndTheResult) {
  const AfterCase& c = GetParam();
  CommandsRig rig;
  sheet::CreateNumberCell(rig.sheet, 1, 1, 3);
  sheet::CreateFormulaCell(rig.sheet, 2, 1, "A1*2", 0);
  rig.sheet.autoCalc = c.autoCalc;
  rig.sheet.modified = false;
  commands::FinishCommand(rig.ui, c.flags, c.result, false);
  EXPECT_EQ(rig.sheet.modified, c.modified) << c.what;
  EXPECT_EQ(sheet::CellAt(rig.sheet, 2, 1)->Value(), c.recalculated ? 6 : 0) << c.what;
}

constexpr bool kOn = true, kOff = false;

INSTANTIATE_TEST_SUITE_P(
    Rows, AfterWork,
    ::testing::Values(
        AfterCase{"block edit", commands::kEditsBlock, ChangeResult::kChanged, kOff, true, true},
        AfterCase{"block edit ended at a question", commands::kEditsBlock,
                  ChangeResult::kChangedNoRecalc, kOn, true, false},
        AfterCase{"block edit cancelled", commands::kEditsBlock, ChangeResult::kUnchanged, kOn,
                  false, false},
        AfterCase{"emptied, ManualCalc", commands::kEmptiesCells, ChangeResult::kChanged, kOff,
                  true, false},
        AfterCase{"emptied, AutoCalc", commands::kEmptiesCells, ChangeResult::kChanged, kOn, true,
                  true},
        AfterCase{"nothing emptied", commands::kEmptiesCells, ChangeResult::kUnchanged, kOn, false,
                  false},
        AfterCase{"entry", commands::kSetsCells, ChangeResult::kChanged, kOn, true, false},
        AfterCase{"no after-work", commands::kNoAfterWork, ChangeResult::kChanged, kOn, false,
                  false}));

// Removing a cell marks the sheet modified on its own; a command that laid
// it back as it was reports no change, and the flag is what it was.
TEST(AfterWorkFlag, WhatItWasUnlessTheCommandChangedSomething) {
  for (const bool was : {false, true}) {
    CommandsRig rig;
    rig.sheet.modified = true;
    commands::FinishCommand(rig.ui, commands::kEditsBlock, ChangeResult::kUnchanged, was);
    EXPECT_EQ(rig.sheet.modified, was);
    commands::FinishCommand(rig.ui, commands::kEditsBlock, ChangeResult::kChanged, was);
    EXPECT_TRUE(rig.sheet.modified);
  }
}

// The figure follows a command that made cells even when it reports no
// change (a cancelled command leaves the figure as it was anyway).
TEST(AfterWorkFigure, RefreshedWhateverTheResult) {
  for (const ChangeResult result : {ChangeResult::kChanged, ChangeResult::kUnchanged}) {
    CommandsRig rig;
    sheet::CreateNumberCell(rig.sheet, 1, 1, 3);
    const std::string figure = sheet::IntegerText(static_cast<long long>(rig.heap.Free()), 6);
    ASSERT_NE(rig.Text(1, 43, 6), figure);
    commands::FinishCommand(rig.ui, commands::kEditsBlock, result, false);
    EXPECT_EQ(rig.Text(1, 43, 6), figure);
    commands::FinishCommand(rig.ui, commands::kSetsCells, result, false);
    EXPECT_EQ(rig.Text(1, 43, 6), figure);
  }
}

// An error left for afterwards is read over the recalculated table and
// the new figure, and shown once.
TEST(AfterWorkErrors, ShownOverTheSettledScreen) {
  CommandsRig rig;
  sheet::CreateNumberCell(rig.sheet, 1, 1, 3);
  sheet::CreateFormulaCell(rig.sheet, 2, 1, "A1*2", 0);
  const std::string figure = sheet::IntegerText(static_cast<long long>(rig.heap.Free()), 6);
  commands::ShowAfterwards(rig.ui, kaldimo_test::UiRig::Cp("Нет памяти для размещения клетки."));
  std::string message, shownFigure;
  platform::Real b1 = 0;
  rig.console.onRead = [&](int) {
    message = rig.Row(3);
    shownFigure = rig.Text(1, 43, 6);
    b1 = sheet::CellAt(rig.sheet, 2, 1)->Value();
  };
  rig.Keys({' '});
  commands::FinishCommand(rig.ui, commands::kEditsBlock, ChangeResult::kChanged, false);
  EXPECT_NE(message.find("Нет памяти для размещения клетки."), std::string::npos);
  EXPECT_EQ(shownFigure, figure);
  EXPECT_EQ(b1, 6);
  EXPECT_TRUE(rig.ui.closingErrors.empty());
  rig.console.onRead = nullptr;
  commands::FinishCommand(rig.ui, commands::kEditsBlock, ChangeResult::kUnchanged, false);
}

}  // namespace
