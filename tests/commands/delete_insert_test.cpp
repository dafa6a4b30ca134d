// Delete and Insert of columns and rows: what moves, how formulas keep
// pointing at their cells, the silent refusals, widths, spills and memory.
#include "commands/delete_insert.h"

#include <gtest/gtest.h>

#include <string>

#include "commands_fixture.h"
#include "sheet/sheet.h"
#include "sheet/spill.h"

namespace {

namespace dispatched = kaldimo_test::dispatched;

using kaldimo_test::CommandsRig;
using kaldimo_test::CommandsTest;
using kaldimo_test::At;
using kaldimo_test::kLastRow;

std::string FormulaAt(const CommandsRig& rig, std::uint16_t col, std::uint16_t row) {
  const sheet::CellRecord* rec = sheet::CellAt(rig.sheet, col, row);
  if (rec == nullptr) return "(empty)";
  if (!rec->IsFormula()) return "(not a formula)";
  return std::string(rec->Text());
}

TEST_F(CommandsTest, DeleteColumnClosesTheGapAndKeepsTheReferences) {
  sheet::CreateNumberCell(sheet, 1, 1, 1);
  sheet::CreateFormulaCell(sheet, 2, 1, "A1+C1", 0);
  sheet::CreateNumberCell(sheet, 3, 1, 3);
  sheet::CreateFormulaCell(sheet, 4, 1, "C1", 0);
  sheet::CreateFormulaCell(sheet, 5, 1, "B1*2", 0);  // the deleted column itself
  sheet.width[3] = 7;
  sheet.format[3][1] = 0x41;
  ui::RedrawSheet(ui, false);
  dispatched::DeleteColumn(ui, 2);
  EXPECT_EQ(sheet::CellAt(sheet, 2, 1)->Value(), 3);  // old C1
  EXPECT_EQ(FormulaAt(*this, 3, 1), "B1");            // old D1
  EXPECT_EQ(FormulaAt(*this, 4, 1), "B1*2");          // keeps its letters
  EXPECT_EQ(sheet::CellAt(sheet, 5, 1), nullptr);
  EXPECT_EQ(sheet.width[2], 7);
  EXPECT_EQ(sheet.format[2][1], 0x41);
  EXPECT_EQ(sheet.width[5], 12);  // the vacated last used column
  EXPECT_EQ(sheet.format[5][1], sheet::kDefaultFormat);
  EXPECT_EQ(sheet.usedCols, 4);
  EXPECT_EQ(sheet::CellAt(sheet, 3, 1)->Value(), 3);  // recalculated
  EXPECT_EQ(sheet::CellAt(sheet, 4, 1)->Value(), 6);
  EXPECT_EQ(heap.Used(), 2 * sheet::CellRecord::NumberSize() + sheet::CellRecord::FormulaSize(2) +
                             sheet::CellRecord::FormulaSize(4));
  EXPECT_TRUE(sheet.modified);
  EXPECT_EQ(Text(5, 4, 12 + 7), "       1.000    3.0");
}

TEST_F(CommandsTest, DeleteTheLastUsedColumnLeavesTheCursorOnAnEmptyColumn) {
  sheet::CreateNumberCell(sheet, 1, 1, 1);
  sheet::CreateNumberCell(sheet, 3, 2, 1);
  ui.view.curCol = 3;
  dispatched::DeleteColumn(ui, 3);
  EXPECT_EQ(sheet.usedCols, 1);
  EXPECT_EQ(sheet.usedRows, 1);
  EXPECT_EQ(heap.Used(), sheet::CellRecord::NumberSize());
}

TEST_F(CommandsTest, InsertRowMovesReferencesAtAndBelow) {
  sheet::CreateFormulaCell(sheet, 2, 1, "A3+A2", 0);
  sheet::CreateNumberCell(sheet, 1, 3, 5);
  sheet::CreateFormulaCell(sheet, 2, 5, "A3*B1", 0);
  sheet.format[1][3] = 0x42;
  dispatched::InsertRow(ui, 3);
  EXPECT_EQ(FormulaAt(*this, 2, 1), "A4+A2");
  EXPECT_EQ(FormulaAt(*this, 2, 6), "A4*B1");
  EXPECT_EQ(sheet::CellAt(sheet, 1, 4)->Value(), 5);
  EXPECT_EQ(sheet::CellAt(sheet, 1, 3), nullptr);
  EXPECT_EQ(sheet.format[1][4], 0x42);
  EXPECT_EQ(sheet.format[1][3], sheet::kDefaultFormat);
  EXPECT_EQ(sheet.usedRows, 6);
  EXPECT_EQ(sheet::CellAt(sheet, 2, 1)->Value(), 5);
}

TEST_F(CommandsTest, DeleteRowMovesReferencesBelowAndLeavesTheRowItself) {
  sheet::CreateFormulaCell(sheet, 2, 1, "A4+A3", 0);
  sheet::CreateNumberCell(sheet, 1, 3, 3);
  sheet::CreateNumberCell(sheet, 1, 4, 4);
  dispatched::DeleteRow(ui, 3);
  EXPECT_EQ(FormulaAt(*this, 2, 1), "A3+A3");
  EXPECT_EQ(sheet::CellAt(sheet, 1, 3)->Value(), 4);
  EXPECT_EQ(sheet::CellAt(sheet, 1, 4), nullptr);
  EXPECT_EQ(sheet.usedRows, 3);
  EXPECT_EQ(sheet::CellAt(sheet, 2, 1)->Value(), 8);
  EXPECT_EQ(heap.Used(), sheet::CellRecord::NumberSize() + sheet::CellRecord::FormulaSize(5));
}

// Each change run over the same formulas: a table of before and after.
struct ShiftCase {
  const char* what;
  void (*command)(ui::Ui&, std::uint16_t);
  std::uint16_t at;
  std::string formula;  // held in K10
  std::uint16_t col, row;  // where it is afterwards
  std::string after;
};

class ShiftOnTheSheet : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftOnTheSheet, RewritesEveryFormula) {
  CommandsRig rig;
  const ShiftCase& c = GetParam();
  sheet::CreateFormulaCell(rig.sheet, 11, 10, c.formula, 0);
  sheet::CreateNumberCell(rig.sheet, 11, 12, 1);  // used extent K12
  c.command(rig.ui, c.at);
  EXPECT_EQ(FormulaAt(rig, c.col, c.row), c.after) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ShiftOnTheSheet,
    ::testing::Values(
        ShiftCase{"column past L", dispatched::InsertColumn, 1, "L1+A1", 12, 10, "M1+B1"},
        ShiftCase{"row past the last", dispatched::InsertRow, 1, At("A", kLastRow) + "+A1", 11, 11,
                  At("A", kLastRow + 1) + "+A2"},
        ShiftCase{"row gains a digit", dispatched::InsertRow, 9, "SUM(A8:A9)", 11, 11,
                  "SUM(A8:A10)"},
        ShiftCase{"row loses a digit", dispatched::DeleteRow, 2, "A10+A1", 11, 9, "A9+A1"},
        ShiftCase{"deleted column kept", dispatched::DeleteColumn, 3, "C1+D1", 10, 10, "C1+C1"},
        ShiftCase{"deleted row kept", dispatched::DeleteRow, 5, "A5+A6", 11, 9, "A5+A5"},
        ShiftCase{"names passed over", dispatched::InsertRow, 1, "LOG10(A9)*1E5", 11, 11,
                  "LOG10(A10)*1E5"}));

// A reference moved past L or the last row is no longer one: the formula fails.
TEST_F(CommandsTest, AReferencePastLMakesAnError) {
  sheet::CreateNumberCell(sheet, 1, 1, 1);
  sheet::CreateFormulaCell(sheet, 2, 1, "L1+1", 1);
  dispatched::InsertColumn(ui, 1);
  EXPECT_EQ(FormulaAt(*this, 3, 1), "M1+1");
  EXPECT_TRUE(sheet::CellAt(sheet, 3, 1)->ErrorMark());
}

class Refused : public ::testing::TestWithParam<int> {};

// Silent refusals: beyond the used extent, and insertions when L or the
// last row is in use.
TEST_P(Refused, NothingHappens) {
  CommandsRig rig;
  sheet::CreateNumberCell(rig.sheet, 3, 3, 1);
  const int which = GetParam();
  if (which >= 4) sheet::CreateNumberCell(rig.sheet, 12, kLastRow, 1);
  switch (which) {
    case 0: dispatched::DeleteColumn(rig.ui, 4); break;
    case 1: dispatched::InsertColumn(rig.ui, 4); break;
    case 2: dispatched::DeleteRow(rig.ui, 4); break;
    case 3: dispatched::InsertRow(rig.ui, 4); break;
    case 4: dispatched::InsertColumn(rig.ui, 1); break;
    default: dispatched::InsertRow(rig.ui, 1); break;
  }
  EXPECT_NE(sheet::CellAt(rig.sheet, 3, 3), nullptr) << which;
  EXPECT_FALSE(rig.sheet.modified) << which;
  EXPECT_EQ(rig.console.Bells(), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, Refused, ::testing::Range(0, 6));

// A row number that gains a digit in a formula already 79 characters long
// turns the cell into a text holding what was rewritten so far.
TEST_F(CommandsTest, InsertRowAboveRow9InA79CharacterFormulaMakesItText) {
  const std::string formula = "A1+A9+" + std::string(73, '1');
  sheet::CreateFormulaCell(sheet, 2, 1, formula, 0);
  sheet::CreateNumberCell(sheet, 1, 9, 9);
  dispatched::InsertRow(ui, 1);
  const sheet::CellRecord* rec = sheet::CellAt(sheet, 2, 2);
  ASSERT_NE(rec, nullptr);
  EXPECT_TRUE(rec->IsText());
  EXPECT_EQ(std::string(rec->Text()), "A2+A9+" + std::string(73, '1'));
  EXPECT_EQ(heap.Used(), sheet::CellRecord::NumberSize() + sheet::CellRecord::TextSize(79));
  EXPECT_NE(sheet.format[3][2] & sheet::kSpillBit, 0);  // a long text runs on
}

// Also when the first reference rewritten is the one that does not fit.
TEST_F(CommandsTest, AFormulaWhoseFirstRewriteDoesNotFitBecomesText) {
  const std::string formula = "A9+" + std::string(76, '1');
  sheet::CreateFormulaCell(sheet, 2, 1, formula, 0);
  dispatched::InsertRow(ui, 1);
  const sheet::CellRecord* rec = sheet::CellAt(sheet, 2, 2);
  ASSERT_NE(rec, nullptr);
  EXPECT_TRUE(rec->IsText());
  EXPECT_EQ(std::string(rec->Text()), formula);
}

// A formula above the inserted row that turns into text is shown as that
// text at once, running on over the empty cells to its right.
TEST_F(CommandsTest, AFormulaTurnedTextAboveTheInsertedRowIsDrawn) {
  const std::string formula = "A9+" + std::string(76, '1');
  sheet::CreateFormulaCell(sheet, 1, 1, formula, 0);
  sheet::CreateNumberCell(sheet, 1, 9, 5);
  ui::RedrawSheet(ui, false);
  dispatched::InsertRow(ui, 5);
  ASSERT_TRUE(sheet::CellAt(sheet, 1, 1)->IsText());
  EXPECT_EQ(Text(5, 4, 36), formula.substr(0, 36));
}

// With no room for the grown record the formula keeps its old text, and
// the command says so once.
TEST(ShiftMemory, AFormulaWithoutRoomKeepsItsTextWithOneMessage) {
  CommandsRig rig(2 * sheet::CellRecord::FormulaSize(2) + sheet::CellRecord::NumberSize());
  sheet::CreateFormulaCell(rig.sheet, 2, 1, "A9", 0);
  sheet::CreateFormulaCell(rig.sheet, 3, 1, "A9", 0);
  sheet::CreateNumberCell(rig.sheet, 1, 9, 4);
  rig.Keys({platform::key::kF9});
  dispatched::InsertRow(rig.ui, 2);
  EXPECT_EQ(rig.console.Bells(), 1);
  EXPECT_EQ(FormulaAt(rig, 2, 1), "A9");
  EXPECT_EQ(FormulaAt(rig, 3, 1), "A9");
  EXPECT_EQ(rig.console.Pending(), 0u);
}

TEST_F(CommandsTest, InsertColumnInsideASpillLeavesNoStrayMark) {
  sheet::CreateTextCell(sheet, 1, 1, std::string(20, 't'));
  sheet::SpillText(sheet, 1, 1, {});
  sheet::CreateNumberCell(sheet, 4, 2, 1);
  ui::RedrawSheet(ui, false);
  dispatched::InsertColumn(ui, 2);
  EXPECT_NE(sheet.format[2][1] & sheet::kSpillBit, 0);
  EXPECT_EQ(sheet.format[3][1] & sheet::kSpillBit, 0);
  EXPECT_EQ(Text(5, 4, 36), std::string(20, 't') + std::string(16, ' '));
}

TEST_F(CommandsTest, DeleteColumnKeepsTheCursorColumnOnView) {
  for (std::uint16_t c = 1; c <= 7; ++c) sheet::CreateNumberCell(sheet, c, 1, c);
  sheet.width[2] = 3;
  sheet.width[3] = 40;
  ui::LayoutFromLeft(ui);
  ui.view.curCol = 4;
  ASSERT_GE(ui.view.rightCol, 4);
  dispatched::DeleteColumn(ui, 2);  // C (40 wide) moves to B
  EXPECT_GE(ui.view.rightCol, ui.view.curCol);
  EXPECT_LE(ui.view.leftCol, ui.view.curCol);
}

}  // namespace
