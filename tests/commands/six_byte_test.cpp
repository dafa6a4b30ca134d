// The 6-byte build's own cases: the 25th row in goto, copy, insert and
// delete and the series, and values at the edge of the 6-byte real's range.
#ifdef KALDIMO_REAL48
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "commands/address_input.h"
#include "commands/copy.h"
#include "commands/cursor.h"
#include "commands/delete_insert.h"
#include "commands/entry.h"
#include "commands/rank_transform.h"
#include "commands_fixture.h"
#include "sheet/address.h"
#include "sheet/sheet.h"
#include "support/real_check.h"

namespace {

namespace dispatched = kaldimo_test::dispatched;

namespace key = platform::key;
using kaldimo_test::CommandsRig;
using kaldimo_test::CommandsTest;
using platform::Real;

// The cases below name row 25 as the last one in plain text, so another row count would make them
// wrong.
static_assert(sheet::kRows == 25);

// "=..." a formula, "#..." a number; "" for an empty cell.
std::string Holds(const CommandsRig& rig, const char* cell) {
  const auto at = sheet::ParseAddress(cell, 1);
  const sheet::CellRecord* rec = sheet::CellAt(rig.sheet, at.col, at.row);
  if (rec == nullptr) return "";
  if (rec->IsFormula()) return "=" + std::string(rec->Text());
  // The cast drops a fraction, so 2.5 would read as "#2"; the cases therefore keep to whole
  // numbers.
  if (rec->IsNumber())
    return "#" + std::to_string(static_cast<long long>(platform::Wide(rec->Value())));
  return std::string(rec->Text());
}

// Content must start with '=' or '#', as its first character is cut off; an empty string would
// make substr throw. Formulas start with the value 0. A failed ASSERT leaves only this helper, and
// the test goes on.
void Put(CommandsRig& rig, const char* cell, const std::string& content) {
  const auto at = sheet::ParseAddress(cell, 1);
  ASSERT_TRUE(at.found) << cell;
  if (content[0] == '=')
    ASSERT_TRUE(sheet::CreateFormulaCell(rig.sheet, at.col, at.row, content.substr(1), 0));
  else
    ASSERT_TRUE(sheet::CreateNumberCell(rig.sheet, at.col, at.row, std::stoi(content.substr(1))));
}

void Copy(CommandsRig& rig, const char* from, const char* to) {
  rig.Type(from);
  rig.Keys({key::kEnter});
  rig.Type(to);
  rig.Keys({key::kEnter, key::kF9});  // F9 answers a message, if there is one
  dispatched::CopyCells(rig.ui, false);
}

// The holds text uses the notation of Holds, where "" means an empty cell and can stand only in an
// after list.
struct Cell {
  const char* at;
  const char* holds;
};

// The after list names only the cells worth checking; others are not looked at.
struct RowCase {
  const char* name;
  std::vector<Cell> before;
  std::function<void(CommandsRig&)> command;
  std::vector<Cell> after;
};

class LastRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(LastRow, IsASheetRowLikeAnyOther) {
  CommandsRig rig;
  const RowCase& c = GetParam();
  for (const Cell& cell : c.before) Put(rig, cell.at, cell.holds);
  c.command(rig);
  for (const Cell& cell : c.after) EXPECT_EQ(Holds(rig, cell.at), cell.holds) << cell.at;
}

// A formula's references move as far as its cell does: A3 copied to C25 goes 2 columns and 22
// rows, so A2 becomes C24. From A1 to A25 is 24 rows, which takes B1 to B25 but A2 to row 26, past
// the sheet, so that copy is refused and A25 stays empty. Inserting a row pushes row 24 into row
// 25, and is refused while row 25 holds something that would drop off.
INSTANTIATE_TEST_SUITE_P(
    Commands, LastRow,
    ::testing::Values(RowCase{"CopyColumnEndingAtRow25",
                              {{"A1", "#1"}, {"A2", "#2"}, {"A3", "=A2+1"}},
                              [](CommandsRig& r) { Copy(r, "A1:A3", "C23:C23"); },
                              {{"C23", "#1"}, {"C24", "#2"}, {"C25", "=C24+1"}}},
                      RowCase{"CopyReferenceToRow25",
                              {{"A1", "=B1*2"}},
                              [](CommandsRig& r) { Copy(r, "A1:A1", "A25:A25"); },
                              {{"A25", "=B25*2"}}},
                      RowCase{"CopyReferencePastRow25IsRefused",
                              {{"A1", "=A2"}},
                              [](CommandsRig& r) { Copy(r, "A1:A1", "A25:A25"); },
                              {{"A25", ""}}},
                      RowCase{"InsertRowMovesRow24To25",
                              {{"A24", "#24"}, {"B1", "=A24"}},
                              [](CommandsRig& r) { dispatched::InsertRow(r.ui, 1); },
                              {{"A25", "#24"}, {"A24", ""}, {"B2", "=A25"}}},
                      RowCase{"InsertRowIsRefusedWhileRow25IsUsed",
                              {{"A25", "#25"}, {"A1", "#1"}},
                              [](CommandsRig& r) { dispatched::InsertRow(r.ui, 1); },
                              {{"A25", "#25"}, {"A1", "#1"}}},
                      RowCase{"DeleteRowMovesRow25Up",
                              {{"A25", "#25"}, {"B2", "=A25"}},
                              [](CommandsRig& r) { dispatched::DeleteRow(r.ui, 1); },
                              {{"A24", "#25"}, {"A25", ""}, {"B1", "=A24"}}}),
    [](const ::testing::TestParamInfo<RowCase>& p) { return std::string(p.param.name); });

// Column L and row 25 together are the far corner; one row further is no address at all.
TEST(SixByteAddress, Row25IsTheLastOne) {
  EXPECT_EQ(commands::ParseTypedAddress("L25"), (sheet::CellPos{12, 25}));
  EXPECT_EQ(commands::ParseTypedAddress("A26"), std::nullopt);
}

TEST_F(CommandsTest, GotoRow25ShowsRows6To25) {
  Type("b25");
  Keys({key::kEnter});
  commands::GotoCell(ui);
  EXPECT_EQ(ui.view.curRow, 25);
  // Twenty rows fit in the view, so with row 25 at the bottom the top is 25 - 20 + 1 = 6, and row
  // 25 stands on screen row 5 + 19 = 24.
  EXPECT_EQ(ui.view.topRow, 6);
  EXPECT_EQ(ui.view.bottomRow, 25);
  EXPECT_EQ(Text(24, 1, 3), "25 ");
}

TEST_F(CommandsTest, DownStopsAtRow25) {
  // From row 1, 24 presses reach row 25; the other six must leave the cursor there and still
  // return true.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(commands::MoveCursor(ui, key::kDown));
  EXPECT_EQ(ui.view.curRow, 25);
  EXPECT_EQ(ui.view.topRow, 6);
}

// The series along row 25, with a step near the top of the 6-byte range.
TEST_F(CommandsTest, RankAlongRow25AddsInTheSixByteReal) {
  Rank("A25:L25", "1e-3", "1E37");
  // The division is done in the 6-byte type and has to round to the same value as the typed 1e-3,
  // because the comparison below is exact.
  Real expected = Real(1) / 1000;
  const Real step = Real(1e37L);
  // Column 12 has had eleven steps added, about 1.1E38, which is still below the limit near
  // 1.7E38.
  for (std::uint16_t c = 1; c <= 12; ++c, expected += step) {
    const sheet::CellRecord* rec = sheet::CellAt(sheet, c, 25);
    ASSERT_NE(rec, nullptr) << c;
    EXPECT_FALSE(rec->ErrorMark());
    EXPECT_EQ(rec->Value(), expected) << c;
  }
}

// 9E37 + 9E37 lies past the largest 6-byte real (about 1.7E38).
TEST_F(CommandsTest, RankPastTheSixByteRangeMarksTheCells) {
  Rank("A1:A3", "9E37", "9E37");
  ASSERT_NE(sheet::CellAt(sheet, 1, 1), nullptr);
  EXPECT_FALSE(sheet::CellAt(sheet, 1, 1)->ErrorMark());
  // The third cell stays marked as well, although 0 + 9E37 would be in range again.
  for (std::uint16_t r = 2; r <= 3; ++r) {
    const sheet::CellRecord* rec = sheet::CellAt(sheet, 1, r);
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->ErrorMark());
    EXPECT_EQ(rec->Value(), 0);
  }
}

// Every 6-byte real's fixed text fits the editor with its eight decimals,
// and F2 + Enter stores the very same value back.
TEST_F(CommandsTest, EditLineOfTheLargestSixByteRealsStoresTheSameValue) {
  const Real values[] = {std::numeric_limits<Real>::max(), -std::numeric_limits<Real>::max(),
                         Real(1e38L), Real(1.2345678901e37L), Real(-0.5L)};
  for (Real v : values) {
    SCOPED_TRACE(kaldimo_test::AsDouble(v));
    // The previous pass left its value in A1, so the cell is emptied before the next one is laid.
    sheet::FreeCell(sheet, 1, 1);
    ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, v));
    const std::string line = commands::EditStartLine(ui);
    // The longest line is that of the negative maximum: a sign, 39 digits, the point and eight
    // decimals, 49 characters.
    EXPECT_LE(line.size(), sheet::kMaxCellText);
    // The large values have no fraction left at this precision, so their decimals are all zeros;
    // -0.5 is left out because its decimals are not.
    if (platform::Abs(v) >= 1) {
      EXPECT_EQ(line.substr(line.size() - 9), ".00000000");
    }
    // Enter alone accepts the offered line unchanged, so the value makes the full trip from real
    // to text and back.
    Keys({key::kEnter});
    dispatched::EditCell(ui);
    const sheet::CellRecord* rec = sheet::CellAt(sheet, 1, 1);
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->IsNumber());
    EXPECT_EQ(rec->Value(), v);
  }
}

}  // namespace
#endif  // KALDIMO_REAL48
