/*
 * Drives three block commands, a series fill, a turn of formulas into values and a blanking,
 * through scripted keys on a test rig. A test lays its cells straight into the sheet, queues the
 * keystrokes and then calls the command, which takes its answers from that queue, so they must be
 * queued in the order the command asks for them. The results are read back from the cell records,
 * the heap's byte count, the modified flag and the screen. On screen, sheet row 1 is row 5, and
 * columns A, B and C start at 4, 16 and 28, each 12 wide.
 */
#include "commands/rank_transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/blank.h"
#include "commands_fixture.h"
#include "platform/messages.h"
#include "platform/variant.h"
#include "sheet/sheet.h"
#include "sheet/spill.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

namespace dispatched = kaldimo_test::dispatched;

namespace key = platform::key;
using kaldimo_test::CommandsRig;
using kaldimo_test::CommandsTest;
using Real = platform::Real;

struct Cell {
  std::uint16_t col, row;
};

// Start and step are texts because they are typed at the prompts; the test parses them itself to
// work out the expected values.
struct RankCase {
  const char* block;
  const char* start;
  const char* step;
  std::vector<Cell> cells;  // in the order of the walk
};

class RankSequence : public ::testing::TestWithParam<RankCase> {};

// Each cell holds the previous value plus the step, added in the real type.
TEST_P(RankSequence, FillsByRepeatedAddition) {
  CommandsRig rig;
  const RankCase& c = GetParam();
  rig.Rank(c.block, c.start, c.step);
  Real expected = 0, step = 0;
  // Parsing into Real rounds the start and step to the build's own real type, which the exact
  // comparison below depends on.
  ASSERT_TRUE(ui::ParseReal(c.start, expected));
  ASSERT_TRUE(ui::ParseReal(c.step, step));
  for (const Cell& cell : c.cells) {
    const sheet::CellRecord* rec = sheet::CellAt(rig.sheet, cell.col, cell.row);
    ASSERT_NE(rec, nullptr) << cell.col << "," << cell.row;
    EXPECT_TRUE(rec->IsNumber());
    EXPECT_FALSE(rec->ErrorMark());
    // Exact equality holds because the test repeats the same additions in the same order.
    // Computing start + n * step could round differently, for instance with .1.
    EXPECT_EQ(rec->Value(), expected) << cell.col << "," << cell.row;
    expected += step;
  }
  // One number record a cell and nothing else: A1:A5 must leave exactly five NumberSize() on the
  // heap.
  EXPECT_EQ(rig.heap.Used(), c.cells.size() * sheet::CellRecord::NumberSize());
  EXPECT_TRUE(rig.sheet.modified);
  EXPECT_EQ(rig.console.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Series, RankSequence,
    ::testing::Values(
        RankCase{"A1:A5", "1", "0.5", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}},
        RankCase{"C3:C3", "-2.5e1", "7", {{3, 3}}},
        RankCase{"D2:B2", "10", "-3", {{2, 2}, {3, 2}, {4, 2}}},  // typed right to left
        RankCase{"A1:D1", "4", "0", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        RankCase{"L20:L24", "0", ".1", {{12, 20}, {12, 21}, {12, 22}, {12, 23}, {12, 24}}},
        // A step near the top of the build's reals.
        RankCase{"A24:L24", "1e-3", platform::Variant::kRealSize == 6 ? "1E37" : "1E4900",
                 {{1, 24}, {2, 24}, {3, 24}, {4, 24}, {5, 24}, {6, 24}, {7, 24}, {8, 24},
                  {9, 24}, {10, 24}, {11, 24}, {12, 24}}}));

TEST_F(CommandsTest, RankValuesShowAsTheyAreAdded) {
  Rank("A1:A5", "1", "0.5");
  const std::vector<std::string> shown{"       1.000", "       1.500", "       2.000",
                                       "       2.500", "       3.000"};
  // Sheet row 1 is screen row 5, so r = 2 reads A3 on row 7 and finds 2.000.
  for (int r = 0; r < 5; ++r) EXPECT_EQ(Text(5 + r, 4, 12), shown[r]);
}

TEST_F(CommandsTest, RankOverwritesTextsAndFormulasAndTakesBackASpill) {
  // Forty characters in columns 12 wide run from A2 over B2 and C2 into D2, the very cells the
  // series will fill.
  sheet::CreateTextCell(sheet, 1, 2, std::string(40, 'w'));
  sheet::SpillText(sheet, 1, 2, {});
  sheet::CreateFormulaCell(sheet, 3, 2, "A1+1", 1);
  // Set after the spill, since it replaces the whole format value of C2; the last check sees its
  // two decimals where B2 shows three.
  sheet.format[3][2] = 66;
  Rank("B2:D2", "1", "1");
  for (int c = 2; c <= 4; ++c) {
    ASSERT_TRUE(sheet::CellAt(sheet, c, 2)->IsNumber());
    EXPECT_EQ(sheet.format[c][2] & sheet::kSpillBit, 0);
  }
  EXPECT_EQ(sheet.format[3][2], 66);  // formats stay
  // With B2 taken, the long text is cut to column A's own 12 characters.
  EXPECT_EQ(Text(6, 4, 12), std::string(12, 'w'));
  EXPECT_EQ(Text(6, 16, 12), "       1.000");
  EXPECT_EQ(Text(6, 28, 12), "        2.00");
}

// Past the largest real the series goes on as failed entries do: 0 with
// the error mark, shown as "ОШИБКА". 9E37 + 9E37 lies past the 6-byte real
// (about 1.7E38), 9E4931 + 9E4931 past the extended one.
TEST_F(CommandsTest, RankPastTheRealRangeMarksTheCells) {
  const char* half = platform::Variant::kRealSize == 6 ? "9E37" : "9E4931";
  Rank("A1:A3", half, half);
  const sheet::CellRecord* first = sheet::CellAt(sheet, 1, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->ErrorMark());
  // A3 must be marked too. Adding the step to the 0 stored in A2 would give a valid 9E37 on 6-byte
  // reals, so the series may not resume from a failed cell.
  for (int r = 2; r <= 3; ++r) {
    const sheet::CellRecord* rec = sheet::CellAt(sheet, 1, r);
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->IsNumber());
    EXPECT_TRUE(rec->ErrorMark());
    EXPECT_EQ(rec->Value(), 0);
  }
  EXPECT_EQ(Text(6, 4, 12), Pad(MessageUtf8(Msg::kCellError), 12));
}

TEST_F(CommandsTest, RankOverSeveralRowsAndColumnsIsRefused) {
  std::string message;
  // Set up before the command runs: F9 answers the message, so the row has to be captured when
  // that key is read.
  CaptureRowAt(key::kF9, 3, message);
  Type("A1:B2");
  // No start or step is queued, so the refusal has to come right after the block.
  Keys({key::kEnter, key::kF9});
  dispatched::FillSeries(ui);
  // The cut is made before the conversion, as a Cyrillic letter takes two bytes in UTF-8 and 54
  // would then count something else.
  EXPECT_EQ(platform::ToUtf8(message.substr(0, 54)), MessageUtf8(Msg::kNotRowOrColumn));
  EXPECT_EQ(heap.Used(), 0u);
  EXPECT_FALSE(sheet.modified);
}

TEST_F(CommandsTest, RankEscAtTheStepChangesNothing) {
  Type("A1:A3");
  Keys({key::kEnter});
  Type("1");
  // Block and start are already accepted when Esc arrives, so no cell may be written before the
  // step is known.
  Keys({key::kEnter, key::kEsc});
  dispatched::FillSeries(ui);
  EXPECT_EQ(heap.Used(), 0u);
  EXPECT_FALSE(sheet.modified);
}

// An empty step line is no number: the complaint, then the line again.
TEST_F(CommandsTest, RankEmptyStepIsAskedAgain) {
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  Type("A1:A2");
  Keys({key::kEnter});
  Type("1");
  // The first Enter ends the start value, the second hands in an empty step, and F9 answers the
  // complaint. The 2 typed next is the step, so A2 becomes 1 + 2 = 3.
  Keys({key::kEnter, key::kEnter, key::kF9});
  Type("2");
  Keys({key::kEnter});
  dispatched::FillSeries(ui);
  EXPECT_EQ(platform::ToUtf8(message.substr(0, 30)), MessageUtf8(Msg::kNotAReal));
  EXPECT_EQ(sheet::CellAt(sheet, 1, 2)->Value(), 3);
}

// A heap too small for the series: the cells that find no room keep what
// they held, and the command says so once.
TEST(RankMemory, CellsWithoutRoomStayAsTheyWereWithOneMessage) {
  // Room for the text "ab" and exactly two numbers: A1 and A2 use it up, and A3 and the cells
  // after it find none.
  CommandsRig rig(2 * sheet::CellRecord::NumberSize() + sheet::CellRecord::TextSize(2));
  ASSERT_TRUE(sheet::CreateTextCell(rig.sheet, 1, 3, "ab"));
  std::string message;
  rig.CaptureRowAt(key::kF9, 3, message);
  rig.Type("A1:A5");
  rig.Keys({key::kEnter});
  rig.Type("1");
  rig.Keys({key::kEnter});
  rig.Type("1");
  rig.Keys({key::kEnter, key::kF9});
  dispatched::FillSeries(rig.ui);
  // One bell and one F9 serve the whole series, although more than one cell fails.
  EXPECT_EQ(rig.console.Bells(), 1);
  EXPECT_EQ(platform::ToUtf8(message.substr(0, 33)), MessageUtf8(Msg::kNoRoomForCell));
  EXPECT_EQ(sheet::CellAt(rig.sheet, 1, 2)->Value(), 2);
  ASSERT_NE(sheet::CellAt(rig.sheet, 1, 3), nullptr);
  EXPECT_EQ(sheet::CellAt(rig.sheet, 1, 3)->Text(), "ab");
  EXPECT_EQ(sheet::CellAt(rig.sheet, 1, 4), nullptr);
  EXPECT_EQ(rig.console.Pending(), 0u);
}

// A number cell takes the new value in its own record: no memory needed.
TEST(RankMemory, NumberCellsAreOverwrittenOnAFullHeap) {
  CommandsRig rig(2 * sheet::CellRecord::NumberSize());
  sheet::CreateNumberCell(rig.sheet, 1, 1, 5);
  sheet::CreateNumberCell(rig.sheet, 1, 2, 5);
  // Marked by hand so that the last check can see the overwrite clear the mark.
  sheet::CellAt(rig.sheet, 1, 2)->SetErrorMark(true);
  rig.Rank("A1:A2", "1", "1");
  EXPECT_EQ(rig.console.Bells(), 0);
  EXPECT_EQ(sheet::CellAt(rig.sheet, 1, 2)->Value(), 2);
  EXPECT_FALSE(sheet::CellAt(rig.sheet, 1, 2)->ErrorMark());
}

// ---------------------------------------------------------------------------
// Transform

void Transform(CommandsRig& rig, const char* block, const char* answer) {
  rig.Type(block);
  rig.Keys({key::kEnter});
  // The answer is a single key and gets no Enter, unlike the block before it.
  rig.Type(answer);
  dispatched::FormulasToValues(rig.ui);
}

TEST_F(CommandsTest, TransformTurnsFormulasIntoTheirValues) {
  sheet::CreateNumberCell(sheet, 1, 1, 3);
  sheet::CreateFormulaCell(sheet, 1, 2, "A1*2", 6);
  sheet::CreateTextCell(sheet, 1, 3, "t");
  sheet::CreateFormulaCell(sheet, 1, 4, "A2+1", 7);
  sheet::CreateFormulaCell(sheet, 2, 2, "A1", 3);  // outside the block
  Transform(*this, "A1:A5", "Y");
  EXPECT_TRUE(sheet::CellAt(sheet, 1, 1)->IsNumber());
  EXPECT_TRUE(sheet::CellAt(sheet, 1, 2)->IsNumber());
  EXPECT_EQ(sheet::CellAt(sheet, 1, 2)->Value(), 6);
  EXPECT_TRUE(sheet::CellAt(sheet, 1, 3)->IsText());
  EXPECT_EQ(sheet::CellAt(sheet, 1, 4)->Value(), 7);
  EXPECT_TRUE(sheet::CellAt(sheet, 2, 2)->IsFormula());
  EXPECT_TRUE(sheet.modified);
  // A1, A2 and A4 are numbers now, A3 keeps its one-character text, and B2 outside the block keeps
  // its two-character formula. A formula record left behind would raise the sum.
  EXPECT_EQ(heap.Used(), 3 * sheet::CellRecord::NumberSize() + sheet::CellRecord::TextSize(1) +
                             sheet::CellRecord::FormulaSize(2));
}

TEST_F(CommandsTest, TransformOfAFailedFormulaLeavesAPlainNumber) {
  sheet::CreateTextCell(sheet, 1, 1, "t");
  sheet::CreateFormulaCell(sheet, 2, 1, "A1+1", 0);
  // The formula refers to a text, and this recalculation is what puts the error mark on B1 before
  // the command runs.
  engine.RecalculateTable();
  ASSERT_TRUE(sheet::CellAt(sheet, 2, 1)->ErrorMark());
  Transform(*this, "B1:B1", "Y");
  const sheet::CellRecord* rec = sheet::CellAt(sheet, 2, 1);
  ASSERT_TRUE(rec->IsNumber());
  // The mark goes with the formula, so the cell shows 0.000 and not the error word.
  EXPECT_FALSE(rec->ErrorMark());
  EXPECT_EQ(rec->Value(), 0);
  EXPECT_EQ(Text(5, 16, 12), "       0.000");
}

// The parameter is an int so that letters and key codes such as kEsc can share one list.
class TransformDeclined : public ::testing::TestWithParam<int> {};

TEST_P(TransformDeclined, LeavesTheBlockAsItWas) {
  CommandsRig rig;
  sheet::CreateFormulaCell(rig.sheet, 1, 1, "B1+1", 1);
  rig.Type("A1:A2");
  rig.Keys({key::kEnter, GetParam()});
  dispatched::FormulasToValues(rig.ui);
  EXPECT_TRUE(sheet::CellAt(rig.sheet, 1, 1)->IsFormula());
  EXPECT_FALSE(rig.sheet.modified);
}

INSTANTIATE_TEST_SUITE_P(Answers, TransformDeclined, ::testing::Values('N', 'n', key::kEsc));

TEST_F(CommandsTest, TransformWithoutFormulasStillRecalculates) {
  sheet::CreateNumberCell(sheet, 1, 1, 2);
  sheet::CreateFormulaCell(sheet, 2, 1, "A1*10", 0);  // stale value
  Transform(*this, "A1:A3", "Y");
  // B1 lies outside A1:A3 and the block holds no formula, yet its stale 0 becomes 2 * 10 = 20: the
  // recalculation covers the table, not just the block.
  EXPECT_EQ(sheet::CellAt(sheet, 2, 1)->Value(), 20);
  EXPECT_EQ(Text(5, 16, 12), "      20.000");
}

// ---------------------------------------------------------------------------
// Blank

TEST_F(CommandsTest, BlankEmptiesTheBlockAndKeepsTheFormats) {
  sheet::CreateNumberCell(sheet, 1, 1, 1);
  sheet::CreateTextCell(sheet, 2, 2, "b");
  sheet::CreateFormulaCell(sheet, 12, 1, "A1", 1);  // off view
  sheet::CreateNumberCell(sheet, 3, 3, 3);          // outside the block
  sheet.format[2][2] = 0;
  // Draws the cells first; otherwise the checks for blanks below could pass on a screen that had
  // not shown them.
  ui::RedrawSheet(ui, false);
  Type("L2:A1");
  Keys({key::kEnter});
  dispatched::BlankBlock(ui);
  EXPECT_EQ(sheet::CellAt(sheet, 1, 1), nullptr);
  EXPECT_EQ(sheet::CellAt(sheet, 2, 2), nullptr);
  EXPECT_EQ(sheet::CellAt(sheet, 12, 1), nullptr);
  EXPECT_NE(sheet::CellAt(sheet, 3, 3), nullptr);
  EXPECT_EQ(sheet.format[2][2], 0);
  EXPECT_EQ(heap.Used(), sheet::CellRecord::NumberSize());
  // The used area shrinks from column 12 to column 3, since C3 is the last cell left.
  EXPECT_EQ(sheet.usedCols, 3);
  EXPECT_EQ(sheet.usedRows, 3);
  EXPECT_EQ(Text(5, 4, 24), std::string(24, ' '));
  EXPECT_EQ(Text(6, 16, 12), std::string(12, ' '));
  EXPECT_TRUE(sheet.modified);
}

TEST_F(CommandsTest, BlankOfACellUnderASpillLetsTheTextRunOn) {
  sheet::CreateTextCell(sheet, 1, 1, std::string(20, 'x'));
  sheet::CreateNumberCell(sheet, 2, 1, 1);
  ui::RedrawSheet(ui, false);
  Type("B1:B1");
  Keys({key::kEnter});
  dispatched::BlankBlock(ui);
  // Twelve of the 20 characters fit in A1, so the other eight run into the emptied B1 and set its
  // spill bit; four blanks remain of the 24.
  EXPECT_NE(sheet.format[2][1] & sheet::kSpillBit, 0);
  EXPECT_EQ(Text(5, 4, 24), std::string(20, 'x') + "    ");
}

TEST_F(CommandsTest, BlankCancelledChangesNothing) {
  sheet::CreateNumberCell(sheet, 1, 1, 1);
  Keys({key::kEsc});
  dispatched::BlankBlock(ui);
  EXPECT_NE(sheet::CellAt(sheet, 1, 1), nullptr);
  EXPECT_FALSE(sheet.modified);
}

}  // namespace
