/*
 * Drives the block format and column width commands through typed keys, then checks the sheet's
 * format and width tables, the view and the screen text. Keys are queued on the rig's console
 * before the command is called, because the command reads them while it runs, so their order must
 * match the order of its prompts. For the format command that is the block, three Y/N answers and
 * the decimals. Messages are captured from the screen while the command still waits for a key.
 */
#include "commands/format_width.h"

#include <gtest/gtest.h>

#include <string>

#include "commands_fixture.h"
#include "sheet/format.h"
#include "sheet/sheet.h"
#include "sheet/spill.h"

namespace {

namespace dispatched = kaldimo_test::dispatched;

namespace key = platform::key;
using kaldimo_test::CommandsRig;
using kaldimo_test::CommandsTest;

// One run of the questions and the byte it must give. The answers go in the order bar, right
// alignment, scientific, then the decimals digit.
struct AnswerCase {
  const char* answers;  // the three Y/N answers, then the decimals
  int format;
};

class FormatAnswers : public ::testing::TestWithParam<AnswerCase> {};

// The command itself, run over A1:B2 with typed answers, gives every
// position of the block (empty ones too) the byte.
TEST_P(FormatAnswers, GiveTheFormatByte) {
  CommandsRig rig;
  const AnswerCase& c = GetParam();
  rig.Type("A1:B2");
  rig.Keys({key::kEnter});
  rig.Type(c.answers);
  rig.Keys({key::kEnter});
  dispatched::SetCellFormat(rig.ui);
  for (int col = 1; col <= 2; ++col)
    for (int row = 1; row <= 2; ++row) EXPECT_EQ(rig.sheet.format[col][row], c.format);
  // C1 and A3 touch A1:B2 from outside, so a loop running one column or row too far shows up here.
  EXPECT_EQ(rig.sheet.format[3][1], sheet::kDefaultFormat);
  EXPECT_EQ(rig.sheet.format[1][3], sheet::kDefaultFormat);
  EXPECT_TRUE(rig.sheet.modified);
  EXPECT_EQ(rig.console.Pending(), 0u);
}

// The byte is a sum: bar adds 16, scientific 32, right alignment 64, and the decimals go in the
// low bits. YNN3 gives 16 + 3 = 19, NNY5 gives 32 + 5 = 37, and yyy8 gives 16 + 64 + 32 + 8 = 120.
INSTANTIATE_TEST_SUITE_P(Answers, FormatAnswers,
                         ::testing::Values(AnswerCase{"NYN2", 66},   // right-aligned, 2 decimals
                                           AnswerCase{"NNN0", 0},    // left, fixed, no decimals
                                           AnswerCase{"YNN3", 19},   // bar
                                           AnswerCase{"NNY5", 37},   // scientific
                                           AnswerCase{"yyy8", 120},  // lower case answers count
                                           AnswerCase{"NYN3", 67})); // the default again

TEST(FormatFromAnswers, AddsTheBits) {
  EXPECT_EQ(commands::FormatFromAnswers(false, true, false, 2), 66);
  EXPECT_EQ(commands::FormatFromAnswers(true, true, true, 8), 120);
  EXPECT_EQ(commands::FormatFromAnswers(false, false, false, 0), 0);
}

// The parameter is the prompt that gets Esc: 0 is the block, 1 to 3 the Y/N questions, 4 the
// decimals.
class FormatEsc : public ::testing::TestWithParam<int> {};

// Esc at the block prompt or at any of the four questions changes nothing.
TEST_P(FormatEsc, AtAnyQuestionChangesNothing) {
  CommandsRig rig;
  const std::string answers = "YYY";
  const int at = GetParam();  // 0: the block prompt
  if (at > 0) {
    rig.Type("A1:B2");
    rig.Keys({key::kEnter});
  }
  // Answers the questions before the one being abandoned: 1 types nothing, 3 types two Ys, and 4
  // types YYY so that Esc meets the decimals prompt.
  for (int i = 1; i < at; ++i) rig.Type(i <= 3 ? answers.substr(i - 1, 1) : "4");
  rig.Keys({key::kEsc});
  dispatched::SetCellFormat(rig.ui);
  // Even with the block and three answers given, no format may be written until the decimals are
  // accepted.
  for (int col = 1; col <= 2; ++col)
    for (int row = 1; row <= 2; ++row) EXPECT_EQ(rig.sheet.format[col][row], sheet::kDefaultFormat);
  EXPECT_FALSE(rig.sheet.modified);
  EXPECT_EQ(rig.console.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Questions, FormatEsc, ::testing::Values(0, 1, 2, 3, 4));

TEST_F(CommandsTest, FormatKeepsTheSpillMarkAndRedrawsWhatIsOnView) {
  sheet::CreateTextCell(sheet, 1, 1, std::string(20, 'x'));
  sheet::SpillText(sheet, 1, 1, {});
  sheet::CreateNumberCell(sheet, 1, 2, 1.5);
  sheet::CreateNumberCell(sheet, 12, 2, 2.5);  // off view
  ui::RedrawSheet(ui, false);
  ASSERT_EQ(Text(6, 4, 12), "       1.500");
  // The corners run from bottom left to top right. The command has to order them into A1:L2, or B1
  // and L2 below would keep their old bytes.
  Type("A2:L1");
  Keys({key::kEnter});
  Type("NNN1");
  Keys({key::kEnter});
  dispatched::SetCellFormat(ui);
  // A1's 20 characters take 12 in A and 8 in B, so B1 carries the spill mark. The new format
  // replaces the other bits around it; losing the mark would cut the text on screen.
  EXPECT_EQ(sheet.format[2][1], sheet::kSpillBit | 1);
  EXPECT_EQ(sheet.format[12][2], 1);
  EXPECT_EQ(Text(6, 4, 12), "1.5         ");  // left-aligned, 1 decimal
  EXPECT_EQ(Text(5, 4, 24), std::string(20, 'x') + "    ");
  EXPECT_EQ(ui.view.rightCol, 6);
}

TEST_F(CommandsTest, FormatDecimalsOutOfRangeAreRefusedForCorrection) {
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  Type("A1:A1");
  Keys({key::kEnter});
  // 9 is refused, F9 dismisses the message, Backspace rubs out the 9 and 8 is taken. The block and
  // the three answers are not asked for again.
  Type("NNN9");
  Keys({key::kEnter, key::kF9, key::kBackspace});
  Type("8");
  Keys({key::kEnter});
  dispatched::SetCellFormat(ui);
  EXPECT_EQ(message.substr(0, 35), Cp("Вы должны ввести число от 0 to 8.  "));
  EXPECT_EQ(sheet.format[1][1], 8);
}

// ---------------------------------------------------------------------------
// Width

// Runs the Width command for `col` with the width typed.
void Width(CommandsRig& rig, std::uint16_t col, const char* width) {
  rig.ui.view.curCol = col;
  rig.Type(width);
  rig.Keys({key::kEnter});
  dispatched::SetColumnWidth(rig.ui, col);
}

TEST_F(CommandsTest, WidthOf77LeavesOnlyThatColumnOnView) {
  Width(*this, 6, "77");
  EXPECT_EQ(sheet.width[6], 77);
  EXPECT_EQ(ui.view.leftCol, 6);
  EXPECT_EQ(ui.view.rightCol, 6);
  // Cells start at screen column 4, so 77 characters reach column 80 exactly. The heading centres
  // the letter: 38 + 1 + 38.
  EXPECT_EQ(Text(4, 4, 77), Pad("", 38) + "F" + Pad("", 38));
  EXPECT_TRUE(sheet.modified);
}

TEST_F(CommandsTest, WidthOfTheFirstColumnKeepsTheViewStart) {
  Width(*this, 1, "77");
  EXPECT_EQ(ui.view.leftCol, 1);
  EXPECT_EQ(ui.view.rightCol, 1);
}

TEST_F(CommandsTest, WidthOf3ShowsThreeCharacters) {
  sheet::CreateNumberCell(sheet, 2, 1, 7);
  Width(*this, 2, "3");
  EXPECT_EQ(sheet.width[2], 3);
  // C starts after A's 12 and B's new 3 characters: 4 + 12 + 3 = 19.
  EXPECT_EQ(ui.view.colX[3], 4 + 12 + 3);
  EXPECT_EQ(Text(5, 16, 3), "***");  // 7.000 does not fit
  EXPECT_EQ(Text(4, 16, 3), " B ");
}

TEST_F(CommandsTest, NarrowingAndWideningRespillTheTexts) {
  sheet::CreateTextCell(sheet, 1, 1, std::string(30, 't'));
  sheet::SpillText(sheet, 1, 1, {});
  sheet::CreateTextCell(sheet, 3, 2, std::string(14, 'u'));  // runs from C2 over D2
  sheet::SpillText(sheet, 3, 2, {});
  // With widths of 12, the 30 characters fill A and B and put 6 in C, so D stays unmarked.
  ASSERT_NE(sheet.format[3][1] & sheet::kSpillBit, 0);
  ASSERT_EQ(sheet.format[4][1] & sheet::kSpillBit, 0);
  Width(*this, 1, "3");  // 30 - 3 = 27 over B, C (3 left) and D
  for (int c = 2; c <= 4; ++c) EXPECT_NE(sheet.format[c][1] & sheet::kSpillBit, 0) << c;
  EXPECT_EQ(sheet.format[5][1] & sheet::kSpillBit, 0);
  EXPECT_EQ(Text(5, 4, 3 + 24 + 3), std::string(30, 't'));

  // At 30 the whole text fits in A, so marks left from the narrow width must be cleared.
  Width(*this, 1, "30");
  for (int c = 2; c <= 4; ++c) EXPECT_EQ(sheet.format[c][1] & sheet::kSpillBit, 0) << c;

  // A text right of the column spills over it; narrowing the column it
  // runs over takes it further.
  Width(*this, 4, "3");
  // C2's 14 characters leave 14 - 12 = 2 for D, which still fit its 3, so E is not reached.
  EXPECT_NE(sheet.format[4][2] & sheet::kSpillBit, 0);
  EXPECT_EQ(sheet.format[5][2] & sheet::kSpillBit, 0);
  Width(*this, 3, "10");
  EXPECT_NE(sheet.format[4][2] & sheet::kSpillBit, 0);
  EXPECT_NE(sheet.format[5][2] & sheet::kSpillBit, 0);  // 14 - 10 - 3 = 1 left for E
}

TEST_F(CommandsTest, WidthOutOfRangeIsRefusedAndEscChangesNothing) {
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  Type("2");
  Keys({key::kEnter, key::kF9, key::kEsc});
  dispatched::SetColumnWidth(ui, 1);
  EXPECT_EQ(message.substr(0, 36), Cp("Вы должны ввести число от 3 to 77.  "));
  EXPECT_EQ(sheet.width[1], 12);
  EXPECT_FALSE(sheet.modified);
  EXPECT_EQ(console.Pending(), 0u);
}

}  // namespace
