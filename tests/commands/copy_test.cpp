// Copy No_Ask and Ask on a sheet: what lands where, how the references of
// copied formulas move, and every message with what remains after it.
#include "commands/copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands_fixture.h"
#include "platform/messages.h"
#include "sheet/address.h"
#include "sheet/sheet.h"
#include "sheet/spill.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

namespace dispatched = kaldimo_test::dispatched;

namespace key = platform::key;
using kaldimo_test::At;
using kaldimo_test::CommandsRig;
using kaldimo_test::CommandsTest;
using kaldimo_test::kLastRow;

// Pairs a source block with a destination block, both as the user would type them, as one
// parameter of CopyRefused.
std::pair<std::string, std::string> Blocks(std::string from, std::string to) { return {from, to}; }

// Serves both for laying cells before a copy and for stating what they must hold after it. It
// keeps bare pointers, so the strings behind them must outlive its use.
struct Put {
  const char* cell;
  const char* content;  // "=..." a formula, "#..." a number, else a text
};

// Puts cells straight into the sheet, without a command. A failed ASSERT here returns from Fill
// alone: the calling test is marked failed but runs on with the cells laid so far.
void Fill(CommandsRig& rig, const std::vector<Put>& cells) {
  for (const Put& p : cells) {
    const auto at = sheet::ParseAddress(p.cell, 1);
    ASSERT_TRUE(at.found) << p.cell;
    const std::string content = p.content;
    // For an empty content, content[0] is the terminating zero, so it takes the text branch.
    if (content[0] == '=')
      ASSERT_TRUE(sheet::CreateFormulaCell(rig.sheet, at.col, at.row, content.substr(1), 0));
    else if (content[0] == '#')
      ASSERT_TRUE(sheet::CreateNumberCell(rig.sheet, at.col, at.row, std::stold(content.substr(1))));
    else
      ASSERT_TRUE(sheet::CreateTextCell(rig.sheet, at.col, at.row, content));
  }
}

// What a cell holds, in the notation of Put ("" for empty).
std::string Holds(const CommandsRig& rig, const std::string& cell) {
  // The row passed to ParseAddress is of no concern here: each address in these tests carries its
  // own column and row.
  const auto at = sheet::ParseAddress(cell, 1);
  const sheet::CellRecord* rec = sheet::CellAt(rig.sheet, at.col, at.row);
  if (rec == nullptr) return "";
  if (rec->IsFormula()) return "=" + std::string(rec->Text());
  if (rec->IsNumber()) {
    // to_string writes six decimals and the cut drops them: 2 gives "2.000000" and then "#2". A
    // value of 2.5 would read "#2" as well, so only whole numbers can be told apart this way.
    std::string n = std::to_string(static_cast<double>(platform::Wide(rec->Value())));
    return "#" + n.substr(0, n.find('.'));
  }
  return std::string(rec->Text());
}

// Queues the answers to both block prompts first and runs the command last, since the command
// reads them all within one call. Pass message as true when the copy is expected to stop with one,
// or no key is there to dismiss it.
void NoAsk(CommandsRig& rig, std::string_view from, std::string_view to, bool message = false) {
  rig.Type(from);
  rig.Keys({key::kEnter});
  rig.Type(to);
  rig.Keys({key::kEnter});
  if (message) rig.Keys({key::kF9});  // dismisses the message
  dispatched::CopyCells(rig.ui, false);
}

// The text in what also becomes the name of the test, so it must stay unique once its spaces and
// punctuation have turned into underscores.
struct CopyCase {
  const char* what;
  std::vector<Put> before;
  const char* from;
  const char* to;
  std::vector<Put> after;  // "" for a cell that must be empty
};

class NoAskCopy : public ::testing::TestWithParam<CopyCase> {};

// No bell means that no message came up, and no pending key means that the command read exactly
// the answers typed.
TEST_P(NoAskCopy, LaysTheCellsAndMovesTheReferences) {
  CommandsRig rig;
  const CopyCase& c = GetParam();
  Fill(rig, c.before);
  NoAsk(rig, c.from, c.to);
  EXPECT_EQ(rig.console.Bells(), 0) << c.what;
  for (const Put& p : c.after) EXPECT_EQ(Holds(rig, p.cell), p.content) << c.what << " " << p.cell;
  EXPECT_EQ(rig.console.Pending(), 0u);
}

// A turned copy swaps the column and row distance of each reference. In "transposed", A1 lies one
// row above A2, so in B5 it becomes the cell one column to the left, A5; a plain shift would give
// B4. Turning happens when a column fills rows, when a row fills columns, and when a square goes
// onto a single cell. A column or row onto a single cell keeps its direction. In "names stay", G10
// in LOG10 and E5 in 1E5 look like references but must not move.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoAskCopy,
    ::testing::Values(
        CopyCase{"one cell across", {{"A1", "=A2+1"}}, "A1:A1", "B1:B1", {{"B1", "=B2+1"}}},
        CopyCase{"one cell down", {{"A1", "=A2+1"}}, "A1:A1", "A3:A3", {{"A3", "=A4+1"}}},
        CopyCase{"fill",
                 {{"A1", "=C5*2"}},
                 "A1:A1",
                 "B1:B3",
                 {{"B1", "=D5*2"}, {"B2", "=D6*2"}, {"B3", "=D7*2"}}},
        CopyCase{"transposed",
                 {{"A1", "#1"}, {"A2", "=A1"}, {"A3", "x"}},
                 "A1:A3",
                 "A5:C5",
                 {{"A5", "#1"}, {"B5", "=A5"}, {"C5", "x"}}},
        CopyCase{"column down",
                 {{"A1", "#1"}, {"A2", "#2"}, {"A3", "=A2"}},
                 "A1:A3",
                 "A5:C6",
                 {{"A5", "#1"}, {"B5", "#2"}, {"C5", "=B5"}, {"A6", "#1"}, {"C6", "=B6"}}},
        CopyCase{"column across",
                 {{"A1", "#1"}, {"A2", "=A1*2"}},
                 "A1:A2",
                 "C1:E2",
                 {{"C1", "#1"}, {"C2", "=C1*2"}, {"E2", "=E1*2"}}},
        CopyCase{"row down",
                 {{"A1", "#1"}, {"B1", "=A1+1"}, {"C1", "=B1+1"}},
                 "A1:C1",
                 "A3:C4",
                 {{"A3", "#1"}, {"B3", "=A3+1"}, {"C4", "=B4+1"}}},
        CopyCase{"row across",
                 {{"A1", "#1"}, {"B1", "=A1+1"}},
                 "A1:B1",
                 "D1:F2",
                 {{"D1", "#1"}, {"D2", "=D1+1"}, {"F1", "#1"}, {"F2", "=F1+1"}}},
        CopyCase{"square onto a cell, turned",
                 {{"A1", "a"}, {"B1", "b"}, {"A2", "c"}, {"B2", "=A1+B1"}},
                 "A1:B2",
                 "D4:D4",
                 {{"D4", "a"}, {"D5", "b"}, {"E4", "c"}, {"E5", "=D4+D5"}}},
        CopyCase{"column onto a cell",
                 {{"A1", "#1"}, {"A2", "=A1"}, {"A3", "=A2"}},
                 "A1:A3",
                 "B1:B1",
                 {{"B1", "#1"}, {"B2", "=B1"}, {"B3", "=B2"}}},
        CopyCase{"names stay",
                 {{"A1", "=LOG10(A2)+SIN(B2)*1E5"}},
                 "A1:A1",
                 "A2:A2",
                 {{"A2", "=LOG10(A3)+SIN(B3)*1E5"}}},
        CopyCase{"a row number gains a digit",
                 {{"A1", "=A9+B9"}},
                 "A1:A1",
                 "A2:A2",
                 {{"A2", "=A10+B10"}}},
        CopyCase{"a row number loses one",
                 {{"A12", "=A10+B11"}},
                 "A12:A12",
                 "A11:A11",
                 {{"A11", "=A9+B10"}}},
        CopyCase{"an empty source empties",
                 {{"B1", "x"}, {"B2", "y"}},
                 "A1:A2",
                 "B1:B2",
                 {{"B1", ""}, {"B2", ""}}},
        CopyCase{"to the last column and row",
                 {{"A1", "=A2"}, {"A2", "#2"}, {"B1", "=B3+A1"}, {"B3", "#3"}},
                 "A1:B3",
                 "K22:L24",
                 {{"K22", "=K23"}, {"L22", "=L24+K22"}, {"K23", "#2"}, {"L24", "#3"}}},
        CopyCase{"a square onto the corner, turned",
                 {{"A1", "=A2"}, {"A2", "#2"}, {"B1", "=B2+A1"}, {"B2", "#3"}},
                 "A1:B2",
                 "K23:K23",
                 {{"K23", "=L23"}, {"L23", "#2"}, {"K24", "=L24+K23"}, {"L24", "#3"}}},
        CopyCase{"a block onto a cell at L",
                 {{"A1", "=B1"}, {"B1", "=A1"}, {"C1", "x"}},
                 "A1:C1",
                 "J1:J1",
                 {{"J1", "=K1"}, {"K1", "=J1"}, {"L1", "x"}}}),
    [](const ::testing::TestParamInfo<CopyCase>& p) {
      // GoogleTest accepts only letters, digits and underscores in these names and wants each to
      // be unique, so "one cell across" becomes one_cell_across.
      std::string name;
      for (const char* ch = p.param.what; *ch; ++ch)
        name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
      return name;
    });

// The source carries an error mark and the destination lies under a spill, so one copy shows what
// travels with a cell and what is worked out anew.
TEST_F(CommandsTest, CopyTakesTheFormatButNotTheErrorMarkOrTheSpillMark) {
  const std::string longText(30, 'y');
  Fill(*this, {{"A3", "x"}, {"A2", "=A3+1"}, {"C1", longText.c_str()}});
  // Formats are indexed by column, then row: this is A2, the source.
  sheet.format[1][2] = 0x25;
  // At 12 characters to a column, the 30 of C1 run across D1 and into E1.
  sheet::SpillText(sheet, 3, 1, {});
  // A3 is a text, so A3+1 fails and A2 gets its error mark. Without this step the test could not
  // show that the mark stays behind.
  engine.RecalculateTable();
  ASSERT_TRUE(sheet::CellAt(sheet, 1, 2)->ErrorMark());
  NoAsk(*this, "A2:A2", "D1:D1");  // D1 lies under C1's spill: the copy takes it back
  const sheet::CellRecord* d1 = sheet::CellAt(sheet, 4, 1);
  ASSERT_NE(d1, nullptr);
  EXPECT_EQ(std::string(d1->Text()), "D2+1");
  EXPECT_FALSE(d1->ErrorMark());  // recalculated: D2 is empty, so no error
  EXPECT_EQ(d1->Value(), 1);
  EXPECT_EQ(sheet.format[4][1], 0x25);
  // With D1 filled, the text of C1 can no longer reach E1, so the mark there has to go too.
  EXPECT_EQ(sheet.format[5][1] & sheet::kSpillBit, 0);
  // Sheet row 1 is on screen row 5, and the columns start at 4 in steps of 12: 28 is C, now cut at
  // its own width, and 40 is D.
  EXPECT_EQ(Text(5, 28, 12), std::string(12, 'y'));
  EXPECT_EQ(Text(5, 40, 12), "+1.00000e+00");
}

// The destination A1:A5 takes in the source A1.
TEST_F(CommandsTest, CopyOverlappingBlocksIsRefused) {
  std::string message;
  // Screen row 3 is read just before F9 is taken, while the message is still up; after that it
  // would be gone.
  CaptureRowAt(key::kF9, 3, message);
  Fill(*this, {{"A1", "#1"}});
  Type("A1:A1");
  Keys({key::kEnter});
  Type("A1:A5");
  Keys({key::kEnter, key::kF9});
  dispatched::CopyCells(ui, false);
  EXPECT_EQ(platform::ToUtf8(message.substr(0, 55)), MessageUtf8(Msg::kCopyOverlap));
  // Still the one number from Fill, so the refusal came before any cell was made.
  EXPECT_EQ(heap.Used(), sheet::CellRecord::NumberSize());
}

// A2:B3 onto B1 grows into B1:C2, which takes in B2 of the source: laid
// turned, B2 would be emptied before it is read.
TEST_F(CommandsTest, CopyOntoACellWhoseBlockOverlapsIsRefused) {
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  Fill(*this, {{"A2", "#1"}, {"B2", "#2"}, {"A3", "#3"}, {"B3", "#4"}});
  Type("A2:B3");
  Keys({key::kEnter});
  Type("B1:B1");
  Keys({key::kEnter, key::kF9});
  dispatched::CopyCells(ui, false);
  EXPECT_EQ(platform::ToUtf8(message.substr(0, 55)), MessageUtf8(Msg::kCopyOverlap));
  // B2 kept its number and B1 stayed empty: the check is made on the grown block, before the first
  // cell is touched.
  EXPECT_EQ(Holds(*this, "B2"), "#2");
  EXPECT_EQ(Holds(*this, "B1"), "");
  EXPECT_FALSE(sheet.modified);
}

// The parameter is the source block, then the destination block.
class CopyRefused : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(CopyRefused, ShapesThatFitNoKind) {
  CommandsRig rig;
  std::string message;
  rig.CaptureRowAt(key::kF9, 3, message);
  Fill(rig, {{"A1", "#1"}, {"B1", "#2"}, {"C1", "#3"}});
  rig.Type(GetParam().first);
  rig.Keys({key::kEnter});
  rig.Type(GetParam().second);
  rig.Keys({key::kEnter, key::kF9});
  dispatched::CopyCells(rig.ui, false);
  EXPECT_EQ(platform::ToUtf8(message.substr(0, 39)), MessageUtf8(Msg::kCopyBadBlocks));
  // The heap holds just the three numbers laid above, so nothing was created or freed.
  EXPECT_EQ(rig.heap.Used(), 3 * sheet::CellRecord::NumberSize());
  EXPECT_FALSE(rig.sheet.modified);
}

// A single destination cell grows to the size of the source: A1:C1 at K5 would need K5:M5, one
// column past L, and A1:A3 from the row before the last would need one row too many. E1:F2 is two
// by two, so neither of its sides matches the three cells of A1:C1.
INSTANTIATE_TEST_SUITE_P(
    Blocks, CopyRefused,
    ::testing::Values(Blocks("A1:C1", "K5:K5"),  // past L
                      Blocks("A1:C1", "E1:F2"),  // no kind
                      Blocks("A1:B2", At("L", kLastRow) + ":" +
                                          At("L", kLastRow)),  // square past the corner
                      Blocks("A1:A3", At("F", kLastRow - 1) + ":" + At("F", kLastRow - 1))));

// A moved reference off the sheet: the cell stays empty with the default
// format, the command stops, the cells copied before it stay.
TEST_F(CommandsTest, CopyStopsAtAReferenceMovedOffTheSheet) {
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  // One column to the right, L1 in A2 would become M1, which is off the sheet. A1 before it copies
  // well, and A3 after it must not be reached.
  Fill(*this, {{"A1", "#1"}, {"A2", "=A1+L1"}, {"A3", "#3"}});
  // Gives the source a format of its own, so that the default format expected in B2 cannot have
  // come from A2.
  sheet.format[1][2] = 0x10;
  // An old text in B2 shows that the failed cell is emptied and does not get its former content
  // back.
  sheet::CreateTextCell(sheet, 2, 2, "old");
  Type("A1:A3");
  Keys({key::kEnter});
  Type("B1:B1");
  Keys({key::kEnter, key::kF9});
  dispatched::CopyCells(ui, false);
  EXPECT_EQ(platform::ToUtf8(message.substr(0, 30)), MessageUtf8(Msg::kCopyCellOutside));
  EXPECT_EQ(Holds(*this, "B1"), "#1");
  EXPECT_EQ(Holds(*this, "B2"), "");
  EXPECT_EQ(sheet.format[2][2], sheet::kDefaultFormat);
  EXPECT_EQ(Holds(*this, "B3"), "");
  // B1 was laid before the stop, and that alone makes the sheet modified.
  EXPECT_TRUE(sheet.modified);
}

// A2 lies one row below the formula that names it, so from the last row it would point at kLastRow
// + 1.
TEST_F(CommandsTest, CopyPastTheLastRowIsOffTheSheetToo) {
  Fill(*this, {{"A1", "=A2"}});
  const std::string last = At("A", kLastRow);
  NoAsk(*this, "A1:A1", last + ":" + last, true);
  EXPECT_EQ(console.Bells(), 1);
  EXPECT_EQ(Holds(*this, last), "");
}

// A moved formula that would pass 79 characters is not cut into another
// formula: it is refused like a reference off the sheet.
TEST_F(CommandsTest, CopyOfAFormulaThatWouldPass79IsRefused) {
  // 3 + 76 makes 79 characters. One row down, A9 becomes A10 and the formula would need 80; one
  // column across, B9 is as long as A9 and it still fits.
  const std::string formula = "A9+" + std::string(76, '1');
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 1, 1, formula, 0));
  NoAsk(*this, "A1:A1", "A2:A2", true);
  EXPECT_EQ(console.Bells(), 1);
  EXPECT_EQ(Holds(*this, "A2"), "");
  NoAsk(*this, "A1:A1", "B1:B1");  // the same length: fine
  EXPECT_EQ(Holds(*this, "B1"), "=B9+" + std::string(76, '1'));
}

// The heap has room for three number records: two go to the source and one to B1, which leaves
// none for B2. What was laid before the failure stays.
TEST(CopyMemory, ACellWithoutRoomStopsTheCopy) {
  CommandsRig rig(3 * sheet::CellRecord::NumberSize());
  Fill(rig, {{"A1", "#1"}, {"A2", "#2"}});
  NoAsk(rig, "A1:A2", "B1:B1", true);
  EXPECT_EQ(rig.console.Bells(), 1);
  EXPECT_EQ(Holds(rig, "B1"), "#1");
  EXPECT_EQ(Holds(rig, "B2"), "");
}

// With automatic calculation off, B2 must still come out as B1*2 = 10, both in the cell and on the
// screen.
TEST_F(CommandsTest, CopyRecalculatesWhateverTheMode) {
  sheet.autoCalc = false;
  Fill(*this, {{"A1", "#4"}, {"B1", "#5"}, {"A2", "=A1*2"}});
  NoAsk(*this, "A2:A2", "B2:B2");
  EXPECT_EQ(sheet::CellAt(sheet, 2, 2)->Value(), 10);
  EXPECT_EQ(Text(6, 16, 12), "      10.000");
}

// Copy sets the modified flag only when it changed a cell or a format: a
// copy that stops at its first cell, over an empty cell with the default
// format, changed nothing.
TEST(CopyModifies, OnlyWhenACellOrAFormatChanged) {
  // The destination cell is emptied before its references are moved or asked about. So a stop at
  // the first cell changes nothing over an empty cell, but it does over a number or a text. Laying
  // the same number again is no change either. "Ask to the end" has one answer for two destination
  // cells, because the questions are put for the first cell only.
  const struct {
    const char* what;
    std::vector<Put> before;
    bool ask;
    const char* from;
    const char* to;
    std::vector<int> keys;  // after the blocks
    bool modified;
  } cases[] = {
      {"off the sheet at once, onto an empty cell", {{"A1", "=A2+L1"}}, false, "A1:A1", "B1:B1", {key::kF9}, false},
      {"off the sheet at once, onto a number", {{"A1", "=A2+L1"}, {"B1", "#5"}}, false, "A1:A1", "B1:B1",
       {key::kF9}, true},
      {"off the sheet after a laid cell", {{"A1", "#1"}, {"A2", "=L1"}}, false, "A1:A2", "B1:B1", {key::kF9}, true},
      {"Esc at the first question, onto an empty cell", {{"A1", "=B1"}}, true, "A1", "A2:A3", {key::kEsc}, false},
      {"Esc at the first question, onto a text", {{"A1", "=B1"}, {"A2", "old"}}, true, "A1", "A2:A3",
       {key::kEsc}, true},
      {"Esc at the second question of the first cell", {{"A1", "=B1+C1"}}, true, "A1", "A2:A3",
       {'Y', key::kEsc}, false},
      {"Ask to the end", {{"A1", "=B1"}}, true, "A1", "A2:A3", {'N'}, true},
      {"empty cells onto empty cells", {{"C3", "#1"}}, false, "A1:A2", "B1:B1", {}, false},
      {"the same number again", {{"A1", "#4"}, {"B1", "#4"}}, false, "A1:A1", "B1:B1", {}, false},
      {"a number", {{"A1", "#4"}}, false, "A1:A1", "B1:B1", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh rig for each case, so that no cell, key or flag is carried over from the one before.
    CommandsRig rig;
    Fill(rig, c.before);
    // Cleared after Fill, so that a set flag can only come from the copy. The dispatcher reads the
    // flag before the command runs, so this has to come before it.
    rig.sheet.modified = false;
    rig.Type(c.from);
    rig.Keys({key::kEnter});
    rig.Type(c.to);
    rig.Keys({key::kEnter});
    for (int k : c.keys) rig.Keys({k});
    dispatched::CopyCells(rig.ui, c.ask);
    EXPECT_EQ(rig.sheet.modified, c.modified);
    EXPECT_EQ(rig.console.Pending(), 0u);
  }
}

// A format laid on an empty cell is a change; the format a failed cell
// gives back is one too when the cell had another before.
TEST_F(CommandsTest, CopyOfFormatsIsAChange) {
  // Copied to B1, the L1 in this formula becomes M1 and the cell fails. B1 was empty, so the loss
  // of its format 0x10 is the only change.
  Fill(*this, {{"A1", "=A2+L1"}});
  sheet.format[2][1] = 0x10;
  sheet.modified = false;
  NoAsk(*this, "A1:A1", "B1:B1", true);
  EXPECT_EQ(sheet.format[2][1], sheet::kDefaultFormat);
  EXPECT_TRUE(sheet.modified);

  sheet.format[3][5] = 0x44;  // an empty source cell with a format of its own
  // The first copy set the flag; it is cleared again so that the second copy is judged by itself.
  sheet.modified = false;
  NoAsk(*this, "C5:C5", "D5:D5");
  EXPECT_EQ(sheet.format[4][5], 0x44);
  EXPECT_TRUE(sheet.modified);
}

// ---------------------------------------------------------------------------
// Ask

void Ask(CommandsRig& rig, const char* from, const char* to, const char* answers) {
  // As NoAsk, but with the answers to the questions queued behind the blocks. Each answer is a
  // single key without Enter, one for each reference from left to right.
  rig.Type(from);
  rig.Keys({key::kEnter});
  rig.Type(to);
  rig.Keys({key::kEnter});
  rig.Type(answers);
  dispatched::CopyCells(rig.ui, true);
}

// N keeps B1 and Y moves C1. The two answers hold for all three destination cells, each moved by
// its own distance from A1: C2, C3, C4.
TEST_F(CommandsTest, AskMovesOnlyTheReferencesAnsweredYes) {
  Fill(*this, {{"A1", "=B1+C1"}});
  std::vector<std::string> rows;
  // Runs at every key read, also those of the block prompts, so only the last two rows belong to
  // the questions.
  console.onRead = [&](int k) { rows.push_back(screen.RowText(3)); };
  Ask(*this, "A1", "A2:A4", "NY");
  EXPECT_EQ(Holds(*this, "A2"), "=B1+C2");
  EXPECT_EQ(Holds(*this, "A3"), "=B1+C3");
  EXPECT_EQ(Holds(*this, "A4"), "=B1+C4");
  // The two questions, each over the formula as changed so far with its
  // reference marked.
  ASSERT_GE(rows.size(), 2u);
  const std::string& first = rows[rows.size() - 2];
  const std::string& second = rows[rows.size() - 1];
  EXPECT_EQ(first.substr(0, 6), "B1+C1 ");
  // The N at the first question left B1 as it was, so the formula reads the same at the second.
  EXPECT_EQ(second.substr(0, 6), "B1+C1 ");
  EXPECT_TRUE(sheet.modified);
}

TEST_F(CommandsTest, AskMarksTheReferenceInQuestion) {
  Fill(*this, {{"A1", "=B1+C1"}});
  std::vector<std::pair<std::uint8_t, std::uint8_t>> attrs;
  std::string question;
  console.onRead = [&](int k) {
    // In B1+C1 the first reference starts at screen column 1 and the second at 4. Moving B1 to C1
    // keeps the length, so column 4 is still right at the second question.
    attrs.push_back({Attr(3, 1), Attr(3, 4)});
    // Overwritten at each read, so the row at the last question is what remains.
    question = screen.RowText(2);
  };
  Ask(*this, "A1", "B1:B1", "YY");
  ASSERT_GE(attrs.size(), 2u);
  // The reference in question has attribute 0x7F and the other the normal colour; at the second
  // question they change places.
  EXPECT_EQ(attrs[attrs.size() - 2], std::make_pair(std::uint8_t{0x7F}, Colour(24)));
  EXPECT_EQ(attrs[attrs.size() - 1], std::make_pair(Colour(24), std::uint8_t{0x7F}));
  EXPECT_EQ(platform::ToUtf8(question.substr(0, 38)), MessageUtf8(Msg::kCopyModifyQuestion));
  EXPECT_EQ(Holds(*this, "B1"), "=C1+D1");
}

// No destination is typed: the refusal follows the source block directly, and the next key read is
// the F9 that dismisses it.
TEST_F(CommandsTest, AskRefusesASourceThatIsNoFormula) {
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  Fill(*this, {{"A1", "#1"}});
  Type("A1");
  Keys({key::kEnter, key::kF9});
  dispatched::CopyCells(ui, true);
  EXPECT_EQ(platform::ToUtf8(message.substr(0, 56)), MessageUtf8(Msg::kCopyAskNeedsFormula));
  EXPECT_EQ(console.Pending(), 0u);
}

// Esc at a question ends the command at once: the first destination cell
// stays emptied (and shows so) and nothing is recalculated.
TEST_F(CommandsTest, AskEscEndsTheCommand) {
  sheet.autoCalc = false;
  Fill(*this, {{"A1", "=B1+C1"}, {"A2", "old"}, {"D1", "=A2"}});
  // A value the formula could not give by itself: A2 ends up empty and counts as 0, so a
  // recalculation would replace the 7.
  sheet::CellAt(sheet, 4, 1)->SetValue(7);
  // Brings "old" onto the screen first; otherwise the blank cell checked at the end would prove
  // nothing.
  ui::RedrawSheet(ui, false);
  Type("A1");
  Keys({key::kEnter});
  Type("A2:A3");
  // Y answers for B1, and Esc comes at the question for C1.
  Keys({key::kEnter, 'Y', key::kEsc});
  dispatched::CopyCells(ui, true);
  EXPECT_EQ(Holds(*this, "A2"), "");
  EXPECT_EQ(Holds(*this, "A3"), "");
  EXPECT_EQ(sheet::CellAt(sheet, 4, 1)->Value(), 7);  // not recalculated
  EXPECT_EQ(Text(6, 4, 12), std::string(12, ' '));
  EXPECT_EQ(console.Pending(), 0u);
}

TEST_F(CommandsTest, AskWithMoreThan30ReferencesEnds) {
  // Only a table file can bring so many: 31 references need no operators
  // between them in a formula that does not have to parse.
  std::string formula;
  // 31 times two characters is 62, so the formula stays below the limit of 79 and only the number
  // of references is too high.
  for (int i = 0; i < 31; ++i) formula += "B1";
  // The temporary string lives until the end of this call, which is as long as Fill needs the
  // pointer.
  Fill(*this, {{"A1", ("=" + formula).c_str()}, {"A2", "old"}});
  ui::RedrawSheet(ui, false);
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  Type("A1");
  Keys({key::kEnter});
  Type("A2:A2");
  Keys({key::kEnter});
  // One answer for each of the 31 references, then F9 for the message. The empty queue at the end
  // shows that all of them were read.
  Type(std::string(31, 'N'));
  Keys({key::kF9});
  dispatched::CopyCells(ui, true);
  EXPECT_EQ(platform::ToUtf8(message.substr(0, 46)), MessageUtf8(Msg::kCopyTooManyReferences));
  // As with Esc, the destination was already emptied when the command gave up, and the screen must
  // show that.
  EXPECT_EQ(Holds(*this, "A2"), "");
  EXPECT_EQ(Text(6, 4, 12), std::string(12, ' '));
  EXPECT_EQ(console.Pending(), 0u);
}

}  // namespace
