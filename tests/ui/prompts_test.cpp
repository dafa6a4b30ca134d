// The prompt line, the error window and the questions.
#include "ui/prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/messages.h"
#include "ui/ui_fixture.h"

namespace {

using platform::Message;
using platform::Msg;

using kaldimo_test::UiRig;
using kaldimo_test::UiTest;
namespace key = platform::key;

TEST_F(UiTest, PromptFillsRow2InEntry18) {
  // Old text in a foreign attribute covers the whole row, so the checks fail if ShowPrompt writes
  // only the columns its text needs.
  screen.Write(2, 1, std::string(80, 'x'), 0x4F);
  ui::ShowPrompt(ui, Cp("Введите число"));
  EXPECT_EQ(Row(2), Pad("Введите число", 80));
  for (int col = 1; col <= 80; ++col) ASSERT_EQ(Attr(2, col), Colour(18)) << col;
}

TEST_F(UiTest, ErrorBeepsShowsTheMessageAndWaitsForOneKey) {
  std::string during;
  int cursorCol = 0;
  // Row and cursor have to be captured during the wait, because ShowError clears the message line
  // before it returns.
  console.onRead = [&](int) {
    during = Row(3);
    cursorCol = screen.CursorCol();
  };
  Keys({'x'});
  ui::ShowError(ui, Message(Msg::kNotACell));
  EXPECT_EQ(console.Bells(), 1);
  const std::string message = "Это не корректная клетка.  Нажмите любую клавишу.";
  EXPECT_EQ(during, Pad(message, 80));
  // The text has 25 characters and the appended "press any key" part 24 with its two leading
  // blanks. The message therefore ends in column 49 and the cursor waits in column 50.
  EXPECT_EQ(cursorCol, 25 + 25);  // just after the text: its length + 25
  EXPECT_EQ(console.Pending(), 0u);
  EXPECT_EQ(Row(3), Pad("", 80));
  for (int col = 1; col <= 80; ++col) ASSERT_EQ(Attr(3, col), Colour(6)) << col;
}

TEST_F(UiTest, ErrorMessageUsesEntry7) {
  std::vector<std::uint8_t> attrs;
  console.onRead = [&](int) {
    // 49 is the full length of this message; the columns behind it are not checked here.
    for (int col = 1; col <= 49; ++col) attrs.push_back(Attr(3, col));
  };
  Keys({'x'});
  ui::ShowError(ui, Message(Msg::kNotACell));
  ASSERT_EQ(attrs.size(), 49u);
  for (std::uint8_t a : attrs) ASSERT_EQ(a, Colour(7));
}

// Extended keys are one code each, so dismissing the message with a
// function or cursor key leaves nothing for the next reader; F1 only
// dismisses it too.
TEST_F(UiTest, ErrorDismissedWithAnExtendedKeyLeavesNothingBehind) {
  for (int dismiss : {key::kF5, key::kLeft, key::kDel, key::kF1}) {
    // The z stands for input meant for the next reader. If the error took more than one key,
    // GetKey would not find it.
    Keys({dismiss, 'z'});
    ui::ShowError(ui, Cp("Ошибка"));
    EXPECT_EQ(ui::GetKey(ui), 'z') << dismiss;
  }
  // One bell for each of the four errors. Had F1 opened help, its missing-topic message would have
  // added a fifth.
  EXPECT_EQ(console.Bells(), 4);
}

// One question with its queued keys. The test starts the answer variable as '?', so a case
// expecting '?' states that the variable was not written.
struct YesNoCase {
  const char* name;
  std::vector<int> keys;
  bool answered;
  char answer;
};

// Each list must end with Y, N or Esc, since other keys do not end the question. Lower case is
// folded: y is reported as 'Y'.
const YesNoCase kYesNoCases[] = {
    {"LatinUpperY", {'Y'}, true, 'Y'},
    {"LatinLowerY", {'y'}, true, 'Y'},
    {"LatinUpperN", {'N'}, true, 'N'},
    {"LatinLowerN", {'n'}, true, 'N'},
    {"Esc", {key::kEsc}, false, '?'},
    // Д, д, Н, н (Cyrillic yes/no) and other keys are ignored
    {"CyrillicLettersAreIgnored", {0x84, 0xA4, 0x8D, 0xAD, 'n'}, true, 'N'},
    {"OtherKeysAreIgnored", {'a', key::kEnter, key::kDown, '1', 'z', 'y'}, true, 'Y'},
};

class AskYesNoCases : public ::testing::TestWithParam<YesNoCase> {};

TEST_P(AskYesNoCases, AnswersOnlyYNOrEsc) {
  const YesNoCase& c = GetParam();
  UiRig rig;
  for (int k : c.keys) rig.console.Push(k);
  char answer = '?';
  EXPECT_EQ(ui::AskYesNo(rig.ui, Message(Msg::kSearchEndQuestion), answer), c.answered);
  EXPECT_EQ(answer, c.answer);
  // Ignored keys must be consumed as well, not left waiting in the queue.
  EXPECT_EQ(rig.console.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Prompts, AskYesNoCases, ::testing::ValuesIn(kYesNoCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiTest, AskYesNoShowsTheQuestionWithTheReplaceCursor) {
  std::string prompt;
  std::uint16_t shape = 0;
  console.onRead = [&](int) {
    prompt = Row(2);
    // Taken during the read, since the cursor is hidden again when AskYesNo returns.
    shape = screen.CursorShape();
  };
  Keys({'y'});
  char answer = 0;
  ASSERT_TRUE(ui::AskYesNo(ui, Message(Msg::kSearchEndQuestion), answer));
  EXPECT_EQ(prompt, Pad("Завершить поиск ? ", 80));
  EXPECT_EQ(shape, ui.cursors.edit);
  EXPECT_FALSE(screen.CursorVisible());
}

TEST_F(UiTest, AskNumberComplainsAndReturnsToTheLineAsTyped) {
  std::vector<std::string> row3;
  console.onRead = [&](int) { row3.push_back(Row(3)); };
  // 2 is below the lower limit 3, so the first Enter brings the complaint and the blank only
  // dismisses it. Backspace then has to find the 2 still in the line; with 5 typed after it the
  // answer is 5 and not 25.
  Keys({'2', key::kEnter, ' ', key::kBackspace, '5', key::kEnter});
  std::uint16_t number = 0;
  ASSERT_TRUE(ui::AskNumber(ui, 3, 77, number));
  EXPECT_EQ(number, 5);
  EXPECT_EQ(console.Bells(), 1);
  ASSERT_EQ(row3.size(), 6u);
  // Index 2 is the read of the dismissing blank, when the message is up. Index 3 is the read of
  // Backspace, after the line has been drawn again.
  EXPECT_EQ(row3[2], Pad("Вы должны ввести число от 3 to 77.  Нажмите любую клавишу.", 80));
  EXPECT_EQ(row3[3].substr(0, 2), "2 ");  // back on the line still showing 2
}

// complaints is compared with the number of bells. When given is false, number is 0 because the
// test sets it to 0 beforehand and AskNumber must not change it.
struct NumberCase {
  const char* name;
  std::uint16_t low, high;
  std::vector<int> keys;
  bool given;
  std::uint16_t number;
  int complaints;
};

// After each complaint one key, here x, is used up by the message before editing goes on. In
// AboveTheRangeComplains 9999 exceeds 5000, and Home with Del then shortens the kept line to 999.
// The line takes four characters, so 12345 is read as 1234, and leading zeros count towards the
// four.
const NumberCase kNumberCases[] = {
    {"InRange", 3, 77, {'4', '2', key::kEnter}, true, 42, 0},
    {"Bounds", 3, 77, {'7', '7', key::kEnter}, true, 77, 0},
    {"AtMostFourDigits", 0, 65535, {'1', '2', '3', '4', '5', key::kEnter}, true, 1234, 0},
    {"LettersAndSignsCannotBeTyped", 0, 100, {'-', '+', 'a', '.', '7', key::kEnter}, true, 7, 0},
    {"EmptyLineComplains", 0, 100, {key::kEnter, 'x', '9', key::kEnter}, true, 9, 1},
    {"AboveTheRangeComplains", 0, 5000, {'9', '9', '9', '9', key::kEnter, 'x', key::kHome, key::kDel,
                                          key::kEnter}, true, 999, 1},
    {"LeadingZerosAreAccepted", 3, 77, {'0', '0', '0', '5', key::kEnter}, true, 5, 0},
    {"EscGivesNothing", 3, 77, {'5', key::kEsc}, false, 0, 0},
    {"EscAfterAComplaint", 3, 77, {'1', key::kEnter, 'x', key::kEsc}, false, 0, 1},
};

class AskNumberCases : public ::testing::TestWithParam<NumberCase> {};

TEST_P(AskNumberCases, ReadsAWholeNumberWithinLimits) {
  const NumberCase& c = GetParam();
  UiRig rig;
  for (int k : c.keys) rig.console.Push(k);
  std::uint16_t number = 0;
  EXPECT_EQ(ui::AskNumber(rig.ui, c.low, c.high, number), c.given);
  EXPECT_EQ(number, c.number);
  EXPECT_EQ(rig.console.Bells(), c.complaints);
  EXPECT_EQ(rig.console.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Prompts, AskNumberCases, ::testing::ValuesIn(kNumberCases),
                         [](const auto& p) { return std::string(p.param.name); });

// value matters only when ok is true.
struct RealCase {
  const char* text;
  bool ok;
  long double value;
};

// The whole text must be a number: an optional sign, digits with at most one point and at least
// one digit, then optionally e or E with its own sign and digits. Forms that strtold would take,
// such as a leading blank, inf, nan or hex, are refused. The two range ends differ: too small
// gives zero and succeeds, too large fails.
const RealCase kRealCases[] = {
    {"1", true, 1.0L},
    {"-1.5e3", true, -1500.0L},
    {"+2", true, 2.0L},
    {".5", true, 0.5L},
    {"5.", true, 5.0L},
    {"-.25E+1", true, -2.5L},
    {"1e-2", true, 0.01L},
    {"007", true, 7.0L},
    {"1e-5000", true, 0.0L},  // below the smallest real
    {"", false, 0},
    {"1e", false, 0},
    {"1E+", false, 0},
    {"-", false, 0},
    {".", false, 0},
    {"+-1", false, 0},
    {"--1", false, 0},
    {"1-", false, 0},
    {"1.2.3", false, 0},
    {"e5", false, 0},
    {".e1", false, 0},
    {"1e5e", false, 0},
    {"1e1.5", false, 0},
    {" 1", false, 0},
    {"1e99999", false, 0},  // beyond the largest real
    {"inf", false, 0},
    {"nan", false, 0},
    {"0x10", false, 0},
};

class ParseRealCases : public ::testing::TestWithParam<RealCase> {};

TEST_P(ParseRealCases, StrictDecimalConversion) {
  const RealCase& c = GetParam();
  // A start value that no case yields, so that a write on failure shows up.
  platform::Real value = 12345;
  ASSERT_EQ(ui::ParseReal(c.text, value), c.ok) << '"' << c.text << '"';
  // Values are compared exactly, with no tolerance. The unbraced if and else are sound because
  // GoogleTest's macros are written to be used as single statements.
  if (c.ok) EXPECT_EQ(value, c.value) << c.text;
  else EXPECT_EQ(value, 12345) << "a failed conversion must leave the value alone";
}

// No name function here, since texts like "-1.5e3" are not valid test names. The cases are
// numbered by position, so a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Prompts, ParseRealCases, ::testing::ValuesIn(kRealCases));

TEST_F(UiTest, AskRealComplainsAboutAMissingExponentAndEditsTheSameLine) {
  std::vector<std::string> row3;
  console.onRead = [&](int) { row3.push_back(Row(3)); };
  // Enter on "-1.5e" brings the complaint, x dismisses it, and the 3 completes the kept line to
  // "-1.5e3", which is -1500. The nine keys make nine captures: number 6 is taken while x is read,
  // number 7 while the 3 is.
  Keys({'-', '1', '.', '5', 'e', key::kEnter, 'x', '3', key::kEnter});
  platform::Real value = 0;
  ASSERT_TRUE(ui::AskReal(ui, value));
  EXPECT_EQ(value, -1500.0L);
  ASSERT_EQ(row3.size(), 9u);
  EXPECT_EQ(row3[6], Pad("Введено не вещественное число.  Нажмите любую клавишу.", 80));
  EXPECT_EQ(row3[7], Pad("-1.5e", 80));
}

TEST_F(UiTest, AskRealTakesOnlyItsCharactersAndTenOfThem) {
  // The a, the comma and the blank are dropped without using up room. The ten digits 1 to 9 and 0
  // fill the line, so the final 123 is refused.
  Type("1a2,3 4567890123");
  Keys({key::kEnter});
  platform::Real value = 0;
  ASSERT_TRUE(ui::AskReal(ui, value));
  EXPECT_EQ(value, 1234567890.0L);
}

TEST_F(UiTest, AskRealEscGivesNothing) {
  Keys({'1', key::kEsc});
  // Starts as 7 so that the test can tell an untouched value from the typed 1 and from zero.
  platform::Real value = 7;
  EXPECT_FALSE(ui::AskReal(ui, value));
  EXPECT_EQ(value, 7);
}

}  // namespace
