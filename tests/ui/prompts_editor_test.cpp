// The key reader and the line editors, driven through the headless console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/messages.h"
#include "ui/prompts.h"
#include "ui/ui_fixture.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

using kaldimo_test::UiRig;
using kaldimo_test::UiTest;
namespace key = platform::key;

// One scripted session with a line editor: the line handed in, the keys queued for it, and what
// must come back. The whole script is queued before the editor is called, so each key list has to
// end with a key that closes the editor: Enter, Esc, Up or Down.
struct EditCase {
  const char* name;
  std::string start;  // CP866
  std::vector<int> keys;
  // Empty puts no restriction on the characters. Otherwise only the listed ones are taken: with
  // "12" the keys 1, a, -, 2 leave "12".
  std::string allowed;
  // Limit for typing. The plain editor also has a ceiling of its own at 79, so a case that passes
  // 200 still has its 80th character refused.
  int maximum;
  std::string result;  // CP866
  bool accepted;
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// Handed over as the whole line, this single character is a request and not text: the editor
// starts empty in replace mode. Typing a, b, Home, X then gives "Xb", because X overwrites the a.
const std::string kInsChar(1, static_cast<char>(key::kIns));
// The same kind of request for pseudographics, but only the cell editor honours it. The plain
// editor returns the character unchanged.
const std::string kF3Char(1, static_cast<char>(key::kF3));

// Positions count from 1 and the cursor starts one past the last character. For "abc" that is
// position 4, so Left moves it onto c and Backspace then removes b, leaving "ac". A full line
// refuses typing in replace mode as well, although overwriting would not lengthen it. The table
// copies kInsChar and kF3Char while it is initialized, so both must stay defined above it.
const EditCase kEditCases[] = {
    {"TypesIntoEmptyLine", "", {'a', 'b', 'c', key::kEnter}, "", 79, "abc", true},
    {"StartsAtTheEndOfTheGivenLine", "ab", {'c', key::kEnter}, "", 79, "abc", true},
    {"InsertsBeforeTheCursor", "ac", {key::kLeft, 'b', key::kEnter}, "", 79, "abc", true},
    {"BackspaceAtPositionOneDoesNothing", "abc", {key::kHome, key::kBackspace, key::kEnter}, "",
     79, "abc", true},
    {"BackspaceDeletesBeforeTheCursor", "abc", {key::kLeft, key::kBackspace, key::kEnter}, "", 79,
     "ac", true},
    {"DelPastTheEndDoesNothing", "abc", {key::kDel, key::kEnter}, "", 79, "abc", true},
    {"DelDeletesUnderTheCursor", "abc", {key::kHome, key::kDel, key::kEnter}, "", 79, "bc", true},
    {"LeftStopsAtPositionOne", "abc", {key::kHome, key::kLeft, 'X', key::kEnter}, "", 79, "Xabc",
     true},
    {"RightStopsAtTheEnd", "abc", {key::kRight, 'd', key::kEnter}, "", 79, "abcd", true},
    {"EndGoesPastTheLastCharacter", "abc", {key::kHome, key::kEnd, 'd', key::kEnter}, "", 79,
     "abcd", true},
    {"ReplaceOverwritesUnderTheCursor", "abc", {key::kHome, key::kIns, 'X', 'Y', key::kEnter}, "",
     79, "XYc", true},
    {"ReplaceAtTheEndAppends", "ab", {key::kIns, 'c', 'd', key::kEnter}, "", 79, "abcd", true},
    {"InsToggledTwiceInsertsAgain", "ab", {key::kHome, key::kIns, key::kIns, 'X', key::kEnter},
     "", 79, "Xab", true},
    {"InsCharacterStartsEmptyInReplaceMode", kInsChar,
     {'a', 'b', key::kHome, 'X', key::kEnter}, "", 79, "Xb", true},
    {"EscEmptiesTheLine", "abc", {'d', key::kEsc}, "", 79, "", false},
    {"UpEndsLikeEnter", "ab", {'c', key::kUp}, "", 79, "abc", true},
    {"DownEndsLikeEnter", "ab", {'c', key::kDown}, "", 79, "abc", true},
    {"OnlyAllowedCharactersAreTaken", "", {'1', 'a', '-', '2', key::kEnter}, "12", 79, "12",
     true},
    {"NothingBeyondTheMaximum", "", {'a', 'b', 'c', 'd', key::kEnter}, "", 3, "abc", true},
    {"ReplaceIsRefusedAtTheMaximumToo", "abc", {key::kHome, key::kIns, 'X', key::kEnter}, "", 3,
     "abc", true},
    {"ControlCodesAnd255AreIgnored", "", {'a', key::kTab, 255, 31, 'b', key::kEnter}, "", 79,
     "ab", true},
    {"CyrillicIsTyped", "", {0x80, 0xAF, key::kEnter}, "", 79, "\x80\xAF", true},
    {"NeverBeyond79Characters", Repeat('a', 79), {'b', key::kEnter}, "", 200, Repeat('a', 79),
     true},
    {"PlainEditorKeepsAnF3Character", kF3Char, {key::kEnter}, "", 79, kF3Char, true},
};

// Not built on UiTest: each case makes its own UiRig, so no screen or key queue is carried from
// one case to the next.
class EditLineCases : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditLineCases, EditsAsSpecifiedByTheKeys) {
  const EditCase& c = GetParam();
  UiRig rig;
  for (int k : c.keys) rig.console.Push(k);
  std::string line = c.start;
  EXPECT_EQ(ui::EditLine(rig.ui, line, c.allowed, c.maximum), c.accepted);
  EXPECT_EQ(line, c.result);
  // The closing key must be the last one read. A key left in the queue would mean the editor ended
  // early, and the next reader would receive it.
  EXPECT_EQ(rig.console.Pending(), 0u);
}

// GoogleTest builds the test names from the name field, so names must be unique within the table
// and contain no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Editor, EditLineCases, ::testing::ValuesIn(kEditCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Has no accepted, allowed or maximum field: every case ends with Enter, and the test passes no
// restriction and a limit of 79.
struct PseudoCase {
  const char* name;
  std::string start;
  std::vector<int> keys;
  std::string result;
};

// F3 switches a mode in which eleven letter keys give other CP866 codes, in either case of the
// letter; other keys keep their meaning. F3, q, F3, q therefore yields 0xDA followed by a plain q.
// When adding results, remember that a hex escape swallows any hex digits after it: "\xDAq" works
// because q is not one.
const PseudoCase kPseudoCases[] = {
    {"WithoutF3QIsALetter", "", {'q', 'Q', key::kEnter}, "qQ"},
    {"F3ThenQInEitherCase", "", {key::kF3, 'q', 'Q', key::kEnter}, "\xDA\xDA"},
    {"AllElevenKeys", "", {key::kF3, 'q', 'w', 'e', 'a', 's', 'd', 'z', 'x', 'c', 'r', 't',
                           key::kEnter},
     "\xDA\xC2\xBF\xC3\xC5\xB4\xC0\xC1\xD9\xC4\xB3"},
    {"OtherKeysAreTypedAsThemselves", "", {key::kF3, '1', 'b', key::kEnter}, "1b"},
    {"F3AgainEndsPseudographics", "", {key::kF3, 'q', key::kF3, 'q', key::kEnter}, "\xDAq"},
    {"F3TwiceInARowLeavesInputAsItWas", "", {key::kF3, key::kF3, 'q', key::kEnter}, "q"},
    {"F3CharacterStartsEmptyWithPseudographics", kF3Char, {'s', key::kEnter}, "\xC5"},
    {"InsCharacterStartsEmptyInReplaceMode", kInsChar, {'a', 'b', key::kHome, 'c', key::kEnter},
     "cb"},
};

class EditCellLineCases : public ::testing::TestWithParam<PseudoCase> {};

TEST_P(EditCellLineCases, TypesPseudographics) {
  const PseudoCase& c = GetParam();
  UiRig rig;
  for (int k : c.keys) rig.console.Push(k);
  std::string line = c.start;
  EXPECT_TRUE(ui::EditCellLine(rig.ui, line, "", 79));
  EXPECT_EQ(line, c.result);
}

INSTANTIATE_TEST_SUITE_P(CellEditor, EditCellLineCases, ::testing::ValuesIn(kPseudoCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiTest, EditorShowsTheLineOnRow3WithTheCursorAtItsPosition) {
  std::vector<std::string> rows;
  std::vector<int> cursorCols;
  std::vector<std::uint16_t> shapes;
  std::vector<std::uint8_t> attrs;
  // The hook runs on each read before the key takes effect. Entry 0 is thus the freshly opened
  // editor, and entry n shows the screen after the first n keys.
  console.onRead = [&](int) {
    rows.push_back(Row(3));
    // Sampled on the first read only, and only over the 79 columns that belong to the edit field.
    if (attrs.empty())
      for (int col = 1; col <= 79; ++col) attrs.push_back(Attr(3, col));
    cursorCols.push_back(screen.CursorCol());
    shapes.push_back(screen.CursorShape());
  };
  Keys({key::kLeft, key::kIns, key::kEnter});
  // Cp turns the UTF-8 literal into one byte per letter, so the line has 3 characters and the
  // cursor opens in column 4. Left then takes it to 3.
  std::string line = Cp("абв");
  // The fixture member ui does not get in the way of the namespace ui: a name in front of :: is
  // looked up among namespaces and types only.
  ASSERT_TRUE(ui::EditLine(ui, line, "", 79));

  ASSERT_EQ(rows.size(), 3u);
  const std::string shown = Pad("абв", 79) + " ";
  EXPECT_EQ(rows[0], shown);
  EXPECT_EQ(cursorCols[0], 4);
  EXPECT_EQ(cursorCols[1], 3);
  EXPECT_EQ(shapes[0], ui.cursors.insert);
  // After Ins the editor is in replace mode, which is shown by the cursor shape called edit.
  EXPECT_EQ(shapes[2], ui.cursors.edit);
  for (std::uint8_t a : attrs) ASSERT_EQ(a, Colour(24));
}

// A name longer than the row: kept whole, the row scrolls with the cursor
// and never shows more than 79 characters of it.
TEST_F(UiTest, LongLineEditorKeepsTheWholeLineAndScrollsToTheCursor) {
  std::string start;
  // Repeating the alphabet makes a scroll offset that is wrong by less than 26 visible as
  // different letters.
  for (int i = 0; i < 120; ++i) start += static_cast<char>('a' + i % 26);
  std::vector<std::string> rows;
  std::vector<int> cursorCols;
  console.onRead = [&](int) {
    rows.push_back(Row(3));
    cursorCols.push_back(screen.CursorCol());
  };
  // Adds one character at each end, so the line grows from 120 to 122 characters and
  // ui::kMaxFileName has to allow at least that many.
  Keys({'!', key::kHome, '^', key::kEnd, key::kEnter});
  std::string line = start;
  ASSERT_TRUE(ui::EditLongLine(ui, line, "", ui::kMaxFileName));
  EXPECT_EQ(line, "^" + start + "!");

  ASSERT_EQ(rows.size(), 5u);
  // The cursor is at position 121 and is kept in column 79, so the row starts after 121 - 79 = 42
  // characters. That leaves 78 characters, the blank under the cursor and the blank column 80.
  EXPECT_EQ(rows[0], start.substr(120 - 78) + "  ");  // the tail, the cursor behind it
  EXPECT_EQ(cursorCols[0], 79);
  EXPECT_EQ(rows[2], start.substr(0, 79) + " ");  // Home: the start
  EXPECT_EQ(cursorCols[2], 1);
  EXPECT_EQ(rows[3], ("^" + start).substr(0, 79) + " ");
  EXPECT_EQ(cursorCols[3], 2);
  // Same sum for 122 characters: the cursor is at position 123, so 44 are scrolled off.
  EXPECT_EQ(rows[4], ("^" + start + "!").substr(122 - 78) + "  ");
  EXPECT_EQ(cursorCols[4], 79);
}

TEST_F(UiTest, LongLineEditorTakesNothingBeyondItsMaximumAndCutsNothingGiven) {
  // Already 10 over the maximum of 90. The y is refused, but the excess stays: Backspace takes one
  // character, giving 99 and not 90.
  std::string line(100, 'x');
  Keys({'y', key::kBackspace, key::kEnter});
  ASSERT_TRUE(ui::EditLongLine(ui, line, "", 90));
  EXPECT_EQ(line, std::string(99, 'x'));
}

TEST_F(UiTest, LongLineEditorOnAShortLineShowsItAsThePlainEditor) {
  std::vector<std::string> rows;
  std::vector<int> cursorCols;
  console.onRead = [&](int) {
    rows.push_back(Row(3));
    cursorCols.push_back(screen.CursorCol());
  };
  Keys({key::kEnter});
  // Exactly 79 characters still fit without scrolling, so the cursor may stand in column 80. Only
  // a longer line scrolls and holds the cursor at column 79.
  std::string line(79, 'a');
  ASSERT_TRUE(ui::EditLongLine(ui, line, "", ui::kMaxFileName));
  EXPECT_EQ(rows[0], std::string(79, 'a') + " ");
  EXPECT_EQ(cursorCols[0], 80);
}

TEST_F(UiTest, EditorLeavesAClearedMessageLineAndAHiddenCursor) {
  Type("abc");
  Keys({key::kEnter});
  std::string line;
  ASSERT_TRUE(ui::EditLine(ui, line, "", 79));
  // All 80 columns are checked, one more than the edit field, and in entry 6 instead of the
  // editor's 24.
  EXPECT_EQ(Row(3), Pad("", 80));
  for (int col = 1; col <= 80; ++col) ASSERT_EQ(Attr(3, col), Colour(6)) << col;
  EXPECT_FALSE(screen.CursorVisible());
}

TEST_F(UiTest, CellEditorShowsItsModesAndRestoresTheIndicatorsAfterwards) {
  // These two flags decide what the indicator columns must hold once the editor has closed: blank
  // for the form display, the label for automatic calculation.
  sheet.autoCalc = true;
  sheet.formDisplay = false;
  std::vector<std::string> indicators;
  // The 24 columns are two fields: 14 for pseudographics (form display outside the editor) and 10
  // for insert or replace (automatic calculation outside it).
  console.onRead = [&](int) { indicators.push_back(Text(1, 56, 24)); };
  Keys({key::kIns, key::kF3, 'q', key::kEnter});
  std::string line;
  ASSERT_TRUE(ui::EditCellLine(ui, line, "", 79));

  ASSERT_EQ(indicators.size(), 4u);
  EXPECT_EQ(indicators[0], Pad("", 14) + "Вставка   ");
  EXPECT_EQ(indicators[1], Pad("", 14) + "Замена    ");
  EXPECT_EQ(indicators[2], Pad(MessageUtf8(Msg::kScreenPseudographic), 14) + "Замена    ");
  EXPECT_EQ(Text(1, 56, 24), Pad("", 14) + MessageUtf8(Msg::kScreenAutoCalc));
}

TEST_F(UiTest, PlainEditorDoesNotTouchTheIndicators) {
  sheet.formDisplay = true;
  // Puts a label in the indicator area first, so an editor that overwrote or blanked it would be
  // noticed.
  ui::ShowFormDisplay(ui, true);
  const std::string before = Text(1, 56, 24);
  Keys({key::kIns, key::kEnter});
  std::string line;
  ui::EditLine(ui, line, "", 79);
  EXPECT_EQ(Text(1, 56, 24), before);
}

TEST_F(UiTest, F1InTheEditorShowsHelpAndKeepsTheLine) {
  ui.helpContext = 41;  // no help file is open: the missing-topic message answers
  std::string duringHelp;
  console.onRead = [&](int k) {
    // x is the key that dismisses the help message, so row 3 holds the message at the moment it is
    // read. The message swallows it, which is why the line ends up as "abc".
    if (k == 'x') duringHelp = Row(3);
  };
  Keys({'a', 'b', key::kF1, 'x', 'c', key::kEnter});
  std::string line;
  ASSERT_TRUE(ui::EditLine(ui, line, "", 79));
  EXPECT_EQ(line, "abc");
  // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
  // the row is left open.
  EXPECT_EQ(duringHelp.rfind("Отсутствует тема Help номер     41  Нажмите любую клавишу.", 0), 0u)
      << duringHelp;
}

TEST_F(UiTest, GetKeyNeverReturnsF1) {
  // GetKey deals with F1 itself: it shows the message, which takes Esc as its dismissing key, and
  // then reads on. F2 is the first key the caller sees.
  Keys({key::kF1, key::kEsc, key::kF2});
  EXPECT_EQ(ui::GetKey(ui), key::kF2);
  EXPECT_EQ(console.Bells(), 1);  // the missing-topic message, dismissed by Esc
}

}  // namespace
