/*
 * Checks the go-to-cell command and the prompts that let a user point at or type a cell or a
 * block. Keys are queued first, then the command runs and consumes them, so a test's key list is
 * the whole dialogue. Since the prompts and the address echo change during that dialogue, hooks on
 * the console's key reads save the screen at each stage. Afterwards the tests compare the returned
 * position, the cursor and view, the bell count and any unread keys.
 */
#include "commands/point.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/cursor.h"
#include "commands_fixture.h"
#include "platform/messages.h"

namespace {

using platform::Message;
using platform::MessageUtf8;
using platform::Msg;

namespace key = platform::key;
using sheet::CellBlock;
using sheet::CellPos;
using kaldimo_test::CommandsRig;
using kaldimo_test::CommandsTest;
using kaldimo_test::At;
using kaldimo_test::kLastRow;
using kaldimo_test::kLastTopRow;

// Heads the prompts on row 2. It is in the screen's CP866 encoding, while the expected rows are
// written in UTF-8 and the screen is converted for comparison.
const std::string kTitle = Message(Msg::kBlankBlock);

// Records screen row 3 (CP866) just before each key is read.
struct RowRecorder {
  explicit RowRecorder(CommandsRig& rig, int row = 3) {
    // The hook holds pointers to this recorder and the rig, so both must stay in place while keys
    // are read. rows[n] is the screen as it stood before key n took effect, counting from 0.
    rig.console.onRead = [this, &rig, row](int) { rows.push_back(rig.screen.RowText(row)); };
  }
  std::vector<std::string> rows;
};

// Drops the padding blanks. On a blank row the search gives npos, and npos + 1 wraps to 0, so the
// result is empty.
std::string Echo(const std::string& row3) { return row3.substr(0, row3.find_last_not_of(' ') + 1); }

TEST_F(CommandsTest, GotoAcceptsLowerCaseAndPutsTheTargetTopLeft) {
  Type("b7");
  Keys({key::kEnter});
  ASSERT_TRUE(commands::MoveCursor(ui, key::kF5));
  EXPECT_EQ(ui.view.curCol, 2);
  EXPECT_EQ(ui.view.curRow, 7);
  EXPECT_EQ(ui.view.leftCol, 2);
  // Row 7 at the top would run past the last row: the view is pulled back.
  EXPECT_EQ(ui.view.topRow, kLastTopRow);
  EXPECT_EQ(ui.view.bottomRow, kLastRow);
  EXPECT_EQ(Row(2), Pad(MessageUtf8(Msg::kGotoCell), 80));
}

TEST_F(CommandsTest, GotoNearTheLastColumnKeepsTheViewFull) {
  Type("K2");
  Keys({key::kEnter});
  commands::GotoCell(ui);
  EXPECT_EQ(ui.view.curCol, 11);
  // Six columns of 12 fit on the screen. Starting at K would leave only K and L to show, so the
  // view starts at G and ends at the last column, L.
  EXPECT_EQ(ui.view.leftCol, 7);
  EXPECT_EQ(ui.view.rightCol, 12);
  EXPECT_EQ(ui.view.topRow, 2);
}

class GotoRefuses : public ::testing::TestWithParam<std::string> {};

// The bad line stays for correction; the cursor moves only once the line
// is right, and Esc afterwards leaves it where it was.
TEST_P(GotoRefuses, ComplainsAndKeepsTheLine) {
  CommandsRig rig;
  std::string message, lineAgain;
  // F9 is the key that dismisses the complaint, so the message is still up when it is read. By the
  // time Esc is read the typed line must be back.
  rig.console.onRead = [&](int k) {
    if (k == key::kF9) message = rig.screen.RowText(3);
    if (k == key::kEsc) lineAgain = rig.screen.RowText(3);
  };
  rig.Type(GetParam());
  rig.Keys({key::kEnter, key::kF9, key::kEsc});
  commands::GotoCell(rig.ui);
  EXPECT_EQ(rig.console.Bells(), 1);
  EXPECT_EQ(message.substr(0, 49), CommandsRig::Cp("Это не корректная клетка.  Нажмите любую клавишу."));
  EXPECT_EQ(Echo(lineAgain), GetParam());
  EXPECT_EQ(rig.ui.view.curCol, 1);
  EXPECT_EQ(rig.ui.view.curRow, 1);
  EXPECT_EQ(rig.console.Pending(), 0u);
}

// In turn: a column past L, a row past the last, row 0, two letters, and no letter at all.
INSTANTIATE_TEST_SUITE_P(Lines, GotoRefuses,
                         ::testing::Values("m1", At("A", kLastRow + 1), "A0", "AA1", "7"));

TEST_F(CommandsTest, GotoCorrectedLineIsTaken) {
  // The row past the last, refused; rub out its last digit, then A2.
  Type(At("A", kLastRow + 1));
  Keys({key::kEnter, key::kF9, key::kBackspace, key::kEnter});
  commands::GotoCell(ui);
  EXPECT_EQ(ui.view.curRow, 2);
  EXPECT_EQ(console.Bells(), 1);
}

// The characters beyond the fourth are dropped without a bell; the single bell counted below
// belongs to the refused address.
TEST_F(CommandsTest, GotoLineTakesAtMostFourCharacters) {
  Type("B123456");
  Keys({key::kEnter, key::kF9, key::kEsc});
  commands::GotoCell(ui);
  // "B123" was all the editor took: refused.
  EXPECT_EQ(console.Bells(), 1);
  EXPECT_EQ(ui.view.curRow, 1);
}

TEST_F(CommandsTest, PointCellByMovingEchoesTheAddress) {
  RowRecorder rec(*this);
  Keys({key::kRight, key::kDown, key::kDown, key::kEnter});
  CellPos cell;
  ASSERT_TRUE(commands::PointCell(ui, kTitle, cell));
  EXPECT_EQ(cell, (CellPos{2, 3}));
  EXPECT_EQ(ui.view.curCol, 2);  // the real cursor stays where it was pointed
  EXPECT_EQ(ui.view.curRow, 3);
  // One row per key: rows[0] is A1 before Right, and rows[3] is B3 before Enter, after one step
  // right and two down.
  ASSERT_EQ(rec.rows.size(), 4u);
  EXPECT_EQ(Echo(rec.rows[0]), "A1");
  EXPECT_EQ(Echo(rec.rows[3]), "B3");
  EXPECT_EQ(Row(2), Pad("Удаление блока. Укажите или введите координату клетки", 80));
  // Row 3 is cleared in the prompt colour.
  EXPECT_EQ(Row(3), Pad("", 80));
  EXPECT_EQ(Attr(3, 1), Colour(18));
  // The pointed cell carries the cell cursor.
  EXPECT_EQ(Attr(7, 16), Colour(12));
}

// A shorter address after a longer one must not leave the longer one's
// tail on row 3; the echo is in the edit-line colour.
TEST_F(CommandsTest, PointEchoWipesALongerAddress) {
  RowRecorder rec(*this);
  // Nine steps down reach A10 and one up returns to A9. With the two Enters that makes 12 reads,
  // so rows[9] shows the longer address and rows[10] the shorter one that replaced it.
  for (int i = 0; i < 9; ++i) Keys({key::kDown});
  Keys({key::kUp, key::kEnter, key::kEnter});
  CellBlock block;
  ASSERT_TRUE(commands::PointBlock(ui, kTitle, block));
  ASSERT_EQ(rec.rows.size(), 12u);
  EXPECT_EQ(Echo(rec.rows[9]), "A10:");
  EXPECT_EQ(Echo(rec.rows[10]), "A9:");
  EXPECT_EQ(Echo(rec.rows[11]), "A9:A9");
  EXPECT_EQ(block, (CellBlock{{1, 9}, {1, 9}}));
}

TEST_F(CommandsTest, PointEchoIsInTheEditLineColour) {
  std::uint8_t echoAttr = 0;
  // The colour has to be read during the prompt, because row 3 is cleared in the prompt colour
  // once pointing ends.
  console.onRead = [&](int) { echoAttr = Attr(3, 1); };
  Keys({key::kEnter});
  CellPos cell;
  ASSERT_TRUE(commands::PointCell(ui, kTitle, cell));
  EXPECT_EQ(echoAttr, Colour(24));
}

TEST_F(CommandsTest, PointCellByTyping) {
  RowRecorder rec(*this);
  Type("c4");
  Keys({key::kEnter});
  CellPos cell;
  ASSERT_TRUE(commands::PointCell(ui, kTitle, cell));
  EXPECT_EQ(cell, (CellPos{3, 4}));
  // A typed address is only returned. The cursor stays on A1, unlike in pointing, where it moves
  // with the arrows.
  EXPECT_EQ(ui.view.curCol, 1);
  EXPECT_EQ(ui.view.curRow, 1);
  EXPECT_EQ(Row(2), Pad("Удаление блока. Вводите координату клетки", 80));
  EXPECT_EQ(Echo(rec.rows[1]), "c");  // the editor starts with the typed character
}

TEST_F(CommandsTest, PointCellRefusesABadAddressAndGivesUp) {
  Type("z9");
  Keys({key::kEnter, key::kF9});
  // Starts from a recognisable value to show that a refusal leaves the caller's cell untouched.
  // Unlike go-to, a bad address here ends the command after the message instead of returning the
  // line for correction.
  CellPos cell{5, 5};
  EXPECT_FALSE(commands::PointCell(ui, kTitle, cell));
  EXPECT_EQ(cell, (CellPos{5, 5}));
  EXPECT_EQ(console.Bells(), 1);
  EXPECT_EQ(console.Pending(), 0u);
}

TEST_F(CommandsTest, PointCellEscAndEmptyLineGiveNothing) {
  CellPos cell;
  Keys({key::kDown, key::kEsc});
  EXPECT_FALSE(commands::PointCell(ui, kTitle, cell));
  // Rubbing out the only character and pressing Enter counts as giving up, not as a bad address,
  // so no bell sounds.
  Keys({'x', key::kBackspace, key::kEnter});
  EXPECT_FALSE(commands::PointCell(ui, kTitle, cell));
  EXPECT_EQ(console.Bells(), 0);
}

TEST_F(CommandsTest, PointCellIgnoresKeysOutsideTheTypingRange) {
  // Tab, Backspace and 255 must neither open the editor nor move the cursor. Enter then takes A1,
  // replacing the 9,9 put in beforehand.
  Keys({key::kTab, key::kBackspace, 255, key::kEnter});
  CellPos cell{9, 9};
  ASSERT_TRUE(commands::PointCell(ui, kTitle, cell));
  EXPECT_EQ(cell, (CellPos{1, 1}));
}

TEST_F(CommandsTest, PointBlockPointedFirstCornerThenTypedContinues) {
  RowRecorder rec(*this);
  // The arrows and first Enter fix B3. Typing D drops the pointed second corner from the echo and
  // continues from "B3:", so the editor ends with B3:D5.
  Keys({key::kRight, key::kDown, key::kDown, key::kEnter, 'D', '5', key::kEnter});
  CellBlock block;
  ASSERT_TRUE(commands::PointBlock(ui, kTitle, block));
  EXPECT_EQ(block, (CellBlock{{2, 3}, {4, 5}}));
  ASSERT_EQ(rec.rows.size(), 7u);
  EXPECT_EQ(Echo(rec.rows[0]), "A1:");
  EXPECT_EQ(Echo(rec.rows[3]), "B3:");   // first corner, before Enter
  EXPECT_EQ(Echo(rec.rows[4]), "B3:B3");  // second corner under the cursor
  EXPECT_EQ(Echo(rec.rows[5]), "B3:D");   // typing D goes on in the editor
  EXPECT_EQ(Row(3), Pad("", 80));
}

TEST_F(CommandsTest, PointBlockPointedBothCornersIsNormalised) {
  std::string second;
  CaptureRowAt(key::kUp, 2, second);
  // Points at C2 first, then goes two left and one up to A1. The corners come back ordered as
  // A1:C2. The single Up falls in the second half, so the captured prompt is the one for the
  // second corner.
  Keys({key::kRight, key::kRight, key::kDown, key::kEnter, key::kLeft, key::kLeft, key::kUp,
        key::kEnter});
  CellBlock block;
  ASSERT_TRUE(commands::PointBlock(ui, kTitle, block));
  EXPECT_EQ(block, (CellBlock{{1, 1}, {3, 2}}));
  EXPECT_EQ(platform::ToUtf8(second),
            Pad("Удаление блока. Введите координату второй клетки блока:", 80));
}

TEST_F(CommandsTest, PointBlockTypedIsNormalised) {
  // Typing at the first corner opens the editor for the whole block, so both corners and the colon
  // go in one line.
  Type("C5:A1");
  Keys({key::kEnter});
  CellBlock block;
  ASSERT_TRUE(commands::PointBlock(ui, kTitle, block));
  EXPECT_EQ(block, (CellBlock{{1, 1}, {3, 5}}));
  EXPECT_EQ(Row(2),
            Pad("Удаление блока. Введите через двоеточие координаты клетки начала и конца блока:", 80));
}

TEST_F(CommandsTest, PointBlockWithoutColonIsRefused) {
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  Type("C5");
  Keys({key::kEnter, key::kF9});
  CellBlock block;
  EXPECT_FALSE(commands::PointBlock(ui, kTitle, block));
  EXPECT_EQ(message.substr(0, 38), Message(Msg::kPointBadBlock));
  EXPECT_EQ(console.Bells(), 1);
}

TEST_F(CommandsTest, PointBlockEscAtEitherCorner) {
  CellBlock block;
  Keys({key::kEsc});
  EXPECT_FALSE(commands::PointBlock(ui, kTitle, block));
  // The first Enter fixes A1 as a corner; Esc at the second still abandons the whole block.
  Keys({key::kEnter, key::kDown, key::kEsc});
  EXPECT_FALSE(commands::PointBlock(ui, kTitle, block));
  EXPECT_EQ(console.Pending(), 0u);
}

TEST_F(CommandsTest, PointBlockGotoInsideRestoresThePrompt) {
  RowRecorder rec(*this, 2);
  // F5 opens go-to inside the prompt, and c, 9 and Enter belong to it. The last two Enters take C9
  // as both corners. rows[4] is read before the first of these, when the block prompt must be back
  // on row 2.
  Keys({key::kF5, 'c', '9', key::kEnter, key::kEnter, key::kEnter});
  CellBlock block;
  ASSERT_TRUE(commands::PointBlock(ui, kTitle, block));
  EXPECT_EQ(block, (CellBlock{{3, 9}, {3, 9}}));
  ASSERT_EQ(rec.rows.size(), 6u);
  EXPECT_EQ(platform::ToUtf8(rec.rows[1]), Pad(MessageUtf8(Msg::kGotoCell), 80));
  EXPECT_EQ(platform::ToUtf8(rec.rows[4]),
            Pad("Удаление блока. Введите координату первой клетки блока:", 80));
}

}  // namespace
