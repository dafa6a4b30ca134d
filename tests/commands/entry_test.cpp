#include "commands/entry.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "commands_fixture.h"
#include "platform/messages.h"
#include "platform/variant.h"
#include "sheet/format.h"
#include "sheet/sheet.h"
#include "sheet/text_utils.h"
#include "support/real_check.h"

namespace {

using platform::Message;
using platform::Msg;

namespace dispatched = kaldimo_test::dispatched;

namespace key = platform::key;
using kaldimo_test::CommandsRig;
using kaldimo_test::CommandsTest;

// Types `utf8` into the current cell as a new entry: its first character
// starts the entry, the rest goes through the editor, then Enter.
void Enter(CommandsRig& rig, std::string_view utf8) {
  const std::string cp = platform::FromUtf8(utf8);
  for (std::size_t i = 1; i < cp.size(); ++i) rig.console.Push(static_cast<unsigned char>(cp[i]));
  rig.console.Push(key::kEnter);
  dispatched::EnterCell(rig.ui, static_cast<unsigned char>(cp[0]));
}

struct EntryCase {
  const char* typed;
  sheet::CellKind kind;
  const char* storedText;  // text or formula text (UTF-8); unused for numbers
  long double value;
};

class Entry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(Entry, StoresWhatTheLineIs) {
  CommandsRig rig;
  const EntryCase& c = GetParam();
  Enter(rig, c.typed);
  const sheet::CellRecord* rec = sheet::CellAt(rig.sheet, 1, 1);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->Kind(), c.kind);
  if (c.kind != sheet::CellKind::kText) {
    EXPECT_EQ(rec->Value(), c.value);
  }
  if (c.kind != sheet::CellKind::kNumber) {
    EXPECT_EQ(std::string(rec->Text()), CommandsRig::Cp(c.storedText));
  }
  EXPECT_FALSE(rec->ErrorMark());
  EXPECT_TRUE(rig.sheet.modified);
  EXPECT_EQ(rig.console.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Entry,
    ::testing::Values(EntryCase{"2*3", sheet::CellKind::kNumber, "", 6},
                      EntryCase{"B1*3", sheet::CellKind::kFormula, "B1*3", 0},
                      EntryCase{"b1*3", sheet::CellKind::kFormula, "B1*3", 0},  // upper-cased
                      EntryCase{"Привет", sheet::CellKind::kText, "Привет", 0},  // case kept
                      EntryCase{"hello world", sheet::CellKind::kText, "hello world", 0},
                      EntryCase{"2*", sheet::CellKind::kText, "2*", 0},  // does not parse
                      EntryCase{"-1.5", sheet::CellKind::kNumber, "", -1.5L}));

TEST_F(CommandsTest, NumberIsShownInItsFieldAndOnTheContentsLine) {
  Enter(*this, "2*3");
  ui::DrawCell(ui, 1, 1, false, false);
  EXPECT_EQ(Text(5, 4, 12), "       6.000");
  ui::ShowCellInfo(ui);
  EXPECT_EQ(Text(1, 1, 15), Pad("A1 Значение", 15));
}

TEST_F(CommandsTest, FormulaFailingOnATextIsStoredWithItsErrorMark) {
  Enter(*this, "word");
  ui.view.curCol = 2;
  Enter(*this, "A1*2");
  const sheet::CellRecord* rec = sheet::CellAt(sheet, 2, 1);
  ASSERT_NE(rec, nullptr);
  EXPECT_TRUE(rec->IsFormula());
  EXPECT_TRUE(rec->ErrorMark());
}

TEST_F(CommandsTest, ReenteringClearsTheErrorMark) {
  Enter(*this, "word");
  ui.view.curCol = 2;
  Enter(*this, "A1*2");
  ui.view.curCol = 1;
  Enter(*this, "4");
  ui.view.curCol = 2;
  Enter(*this, "A1*2");
  const sheet::CellRecord* rec = sheet::CellAt(sheet, 2, 1);
  ASSERT_NE(rec, nullptr);
  EXPECT_FALSE(rec->ErrorMark());
  EXPECT_EQ(rec->Value(), 8);
}

TEST_F(CommandsTest, EscAndEnterOnEmptyLineLeaveTheCell) {
  Enter(*this, "5");
  sheet.modified = false;
  // Esc in the middle of a new entry.
  Keys({'7', key::kEsc});
  dispatched::EnterCell(ui, '6');
  // Enter after rubbing the only character out.
  Keys({key::kBackspace, key::kEnter});
  dispatched::EnterCell(ui, '6');
  const sheet::CellRecord* rec = sheet::CellAt(sheet, 1, 1);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->Value(), 5);
  EXPECT_FALSE(sheet.modified);
}

TEST_F(CommandsTest, InsStartsAnEmptyEntryInReplaceMode) {
  std::string indicator;
  CaptureRowAt(key::kEnter, 1, indicator);
  Type("12");
  Keys({key::kEnter});
  dispatched::EnterCell(ui, key::kIns);
  EXPECT_EQ(indicator.substr(69, 7), Message(Msg::kScreenReplace));
  const sheet::CellRecord* rec = sheet::CellAt(sheet, 1, 1);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->Value(), 12);  // no Ins character in front of it
}

TEST_F(CommandsTest, F3StartsAnEmptyEntryWithPseudographics) {
  Keys({'q', 'r', key::kEnter});
  dispatched::EnterCell(ui, key::kF3);
  const sheet::CellRecord* rec = sheet::CellAt(sheet, 1, 1);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(std::string(rec->Text()), Cp("┌─"));
}

TEST_F(CommandsTest, OtherExtendedKeyStartsWithItsCode) {
  Keys({key::kEnter});
  dispatched::EnterCell(ui, key::kF6);
  const sheet::CellRecord* rec = sheet::CellAt(sheet, 1, 1);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(std::string(rec->Text()), std::string(1, static_cast<char>(key::kF6)));
}

TEST_F(CommandsTest, EditStartsFromTheContents) {
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, 2.5L));
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 2, -0.125L));
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 1, 3, Cp("Текст")));
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 1, 4, "A1*2", 5));
  const char* expected[] = {"2.50000000", "-0.12500000", "Текст", "A1*2", ""};
  for (std::uint16_t row = 1; row <= 5; ++row) {
    ui.view.curRow = row;
    EXPECT_EQ(commands::EditStartLine(ui), Cp(expected[row - 1])) << "row " << row;
  }
}

TEST_F(CommandsTest, EditShowsTheLineAndStoresTheChange) {
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, 2.5L));
  std::string editLine;
  CaptureRowAt('9', 3, editLine);
  // Rub out the last decimal and type 9: 2.50000009.
  Keys({key::kBackspace, '9', key::kEnter});
  dispatched::EditCell(ui);
  EXPECT_EQ(editLine.substr(0, 12), "2.5000000   ");  // before the 9 is typed
  const sheet::CellRecord* rec = sheet::CellAt(sheet, 1, 1);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->Value(), 2.50000009L);
  EXPECT_TRUE(sheet.modified);
}

TEST_F(CommandsTest, EditOfAnEmptyCellReadsNoKey) {
  Keys({'1', key::kEnter});
  dispatched::EditCell(ui);
  EXPECT_EQ(console.Pending(), 2u);
  EXPECT_EQ(sheet::CellAt(sheet, 1, 1), nullptr);
}

// A number too large for its 8-decimal text in the editor is offered in a
// text that F2 + Enter stores back as the very same value. (The 6-byte
// real's largest have fixed texts that fit: they check the way back alone.)
TEST_F(CommandsTest, HugeNumberEditLineFitsTheEditorAndStoresTheSameValue) {
  const long double values[] = {1e300L, 1e71L, 9.999e70L, 1e100L, -1e100L, 1.2345678901234567891e200L,
                                platform::Wide(std::numeric_limits<platform::Real>::max()),
                                platform::Wide(-std::numeric_limits<platform::Real>::max())};
  for (long double wide : values) {
    const platform::Real v = platform::Narrow(wide);
    if (!platform::IsFinite(v)) continue;  // past the 6-byte real
    SCOPED_TRACE(kaldimo_test::AsDouble(v));
    sheet::FreeCell(sheet, 1, 1);
    ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, v));
    EXPECT_LE(commands::EditStartLine(ui).size(), sheet::kMaxCellText);
    Keys({key::kEnter});
    dispatched::EditCell(ui);
    const sheet::CellRecord* rec = sheet::CellAt(sheet, 1, 1);
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->IsNumber());
    EXPECT_EQ(rec->Value(), v);
  }
}

TEST_F(CommandsTest, ANumberWhoseFixedTextFitsIsStillOfferedWithEightDecimals) {
  // The longest fixed text of each build's reals that fits the editor:
  // 1E69 (70 digits + 9 = 79), or the 6-byte real's most negative (sign, 39
  // digits + 9 = 49).
  const bool sixByte = platform::Variant::kRealSize == 6;
  const platform::Real value = sixByte ? -std::numeric_limits<platform::Real>::max() : platform::Real(1e69L);
  const std::size_t digits = sixByte ? 40 : 70;
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, value));
  const std::string line = commands::EditStartLine(ui);
  EXPECT_EQ(line.size(), digits + 9);
  EXPECT_EQ(line.substr(digits), ".00000000");
  EXPECT_EQ(line.substr(0, 3), sixByte ? "-17" : "100");
}

TEST_F(CommandsTest, AutoCalcRecalculatesDependentsManualDoesNot) {
  Enter(*this, "2");
  ui.view.curCol = 2;
  Enter(*this, "A1*3");
  ui.view.curCol = 1;
  Enter(*this, "5");
  EXPECT_EQ(sheet::CellAt(sheet, 2, 1)->Value(), 15);
  EXPECT_EQ(Text(5, 16, 12), "      15.000");  // redrawn on screen too

  sheet.autoCalc = false;
  Enter(*this, "7");
  EXPECT_EQ(sheet::CellAt(sheet, 2, 1)->Value(), 15);
}

TEST_F(CommandsTest, ManualCalcStillShowsWhatAMatrixFunctionWrote) {
  Enter(*this, "4");
  sheet.autoCalc = false;
  ui.view.curCol = 2;
  Enter(*this, "TRANSM(A1:A1,C1:C1)");
  ASSERT_NE(sheet::CellAt(sheet, 3, 1), nullptr);
  EXPECT_EQ(Text(5, 28, 12), "       4.000");
}

TEST_F(CommandsTest, TextSpillsAndANumberInTheWayCutsIt) {
  Enter(*this, "a text of thirty characters..");
  EXPECT_TRUE(sheet.format[2][1] & sheet::kSpillBit);
  EXPECT_TRUE(sheet.format[3][1] & sheet::kSpillBit);
  EXPECT_EQ(Text(5, 4, 29), "a text of thirty characters..");
  ui.view.curCol = 2;
  Enter(*this, "1");
  EXPECT_FALSE(sheet.format[2][1] & sheet::kSpillBit);
  EXPECT_FALSE(sheet.format[3][1] & sheet::kSpillBit);
  // The covered cells are redrawn empty at once.
  EXPECT_EQ(Text(5, 28, 12), "            ");
}

TEST_F(CommandsTest, FreeMemoryFollowsTheEntry) {
  Enter(*this, "1");
  EXPECT_EQ(Text(1, 43, 6), sheet::IntegerText(static_cast<long long>(heap.Free()), 6));
  EXPECT_EQ(heap.Free(), platform::Heap::kDefaultBudget - sheet::CellRecord::NumberSize());
}

// Every byte taken from the heap belongs to a cell record.
std::size_t RecordBytes(const sheet::Sheet& sh) {
  std::size_t bytes = 0;
  for (std::uint16_t c = 1; c <= sheet::kCols; ++c)
    for (std::uint16_t r = 1; r <= sheet::kRows; ++r)
      if (const sheet::CellRecord* rec = sheet::CellAt(sh, c, r)) bytes += rec->Size();
  return bytes;
}

// A matrix function whose argument or result block covers the cell being
// entered puts a number there while the line is evaluated; the formula
// must take its place without leaving that record behind.
class EntryOverOwnBlock : public ::testing::TestWithParam<const char*> {};

TEST_P(EntryOverOwnBlock, LeavesNoRecordBehind) {
  CommandsRig rig;
  // A recalculation would let the result block overwrite the formula.
  rig.sheet.autoCalc = false;
  Enter(rig, GetParam());
  const sheet::CellRecord* rec = sheet::CellAt(rig.sheet, 1, 1);
  ASSERT_NE(rec, nullptr);
  EXPECT_TRUE(rec->IsFormula());
  EXPECT_EQ(platform::Heap::kDefaultBudget - rig.heap.Free(), RecordBytes(rig.sheet));
}

INSTANTIATE_TEST_SUITE_P(Lines, EntryOverOwnBlock,
                         ::testing::Values("TRANSM(A1:A2,C1:C2)",      // argument block
                                           "TRANSM(C1:C2,A1:B1)"));    // result block

TEST(EntryNoMemory, CellStaysEmptyWithAMessage) {
  CommandsRig rig(sheet::CellRecord::NumberSize() - 1);  // too small for a number record
  std::string message;
  rig.CaptureRowAt(key::kF9, 3, message);
  rig.Keys({key::kEnter, key::kF9});
  dispatched::EnterCell(rig.ui, '1');
  EXPECT_EQ(sheet::CellAt(rig.sheet, 1, 1), nullptr);
  EXPECT_EQ(message.substr(0, 58), CommandsRig::Cp("Нет памяти для размещения клетки.  Нажмите любую клавишу. "));
  EXPECT_EQ(rig.console.Bells(), 1);
}

TEST(EntryNoMemory, OldContentsAreGoneAfterAFailedReplacement) {
  CommandsRig rig(12 + 5);  // a number, then no room for an 18-character text
  ASSERT_TRUE(sheet::CreateNumberCell(rig.sheet, 1, 1, 1));
  rig.Type("bcdefghijklmnopqr");
  rig.Keys({key::kEnter, key::kF9});
  dispatched::EnterCell(rig.ui, 'a');
  EXPECT_EQ(sheet::CellAt(rig.sheet, 1, 1), nullptr);
  EXPECT_EQ(rig.heap.Free(), 17u);
}

}  // namespace
