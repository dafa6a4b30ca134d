/*
 * Checks that cursor keys move the cell cursor and the visible window together. A table of key
 * sequences is run through MoveCursor and the resulting View compared; further tests look at the
 * headers on the screen and at keys that MoveCursor leaves to its caller. The last part fills two
 * rigs alike, scrolls one key by key, redraws the other in full with the same view, and requires
 * the two screens to agree after each key.
 */
#include "commands/cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands_fixture.h"
#include "sheet/sheet.h"

namespace {

namespace key = platform::key;
using kaldimo_test::CommandsRig;
using kaldimo_test::CommandsTest;

// The last row and the lowest top row of the view, after the row count.
constexpr std::uint16_t kLast = kaldimo_test::kLastRow;
constexpr std::uint16_t kTop = kaldimo_test::kLastTopRow;

// The window in these cases is six columns of the default width and 20 rows, so topRow + 19 is
// bottomRow.
struct ViewAfter {
  std::uint16_t curCol, curRow, leftCol, rightCol, topRow, bottomRow;
};

struct MoveCase {
  const char* name;
  std::vector<int> keys;
  ViewAfter expected;
};

// A refused key is a failure here: these sequences hold cursor keys alone, and MoveCursor has to
// return true for them even at an edge where nothing moves.
void Press(CommandsRig& rig, const std::vector<int>& keys) {
  for (int k : keys) ASSERT_TRUE(commands::MoveCursor(rig.ui, k)) << "key " << k;
}

std::vector<int> Times(int k, int n) { return std::vector<int>(static_cast<std::size_t>(n), k); }

class Movement : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Movement, ViewAfterKeys) {
  CommandsRig rig;
  const MoveCase& c = GetParam();
  Press(rig, c.keys);
  const ui::View& v = rig.ui.view;
  EXPECT_EQ(v.curCol, c.expected.curCol);
  EXPECT_EQ(v.curRow, c.expected.curRow);
  EXPECT_EQ(v.leftCol, c.expected.leftCol);
  EXPECT_EQ(v.rightCol, c.expected.rightCol);
  EXPECT_EQ(v.topRow, c.expected.topRow);
  EXPECT_EQ(v.bottomRow, c.expected.bottomRow);
}

// A page key moves the cursor by as many rows as the window moves: from row 10 with the window at
// 1, PgDn adds kTop - 1 and gives 9 + kTop. With the window already at its end, PgDn sends the
// cursor to the last row, and the next PgUp keeps it on the 20th row of the window. Ctrl with an
// arrow acts alike at the ends: it goes to L or A once the window cannot move.
INSTANTIATE_TEST_SUITE_P(
    Keys, Movement,
    ::testing::Values(
        MoveCase{"PgDnFromTop", {key::kPgDn}, {1, kTop, 1, 6, kTop, kLast}},
        MoveCase{"PgDnTwice", {key::kPgDn, key::kPgDn}, {1, kLast, 1, 6, kTop, kLast}},
        MoveCase{"PgDnTwicePgUpKeepsScreenRow", {key::kPgDn, key::kPgDn, key::kPgUp}, {1, 20, 1, 6, 1, 20}},
        MoveCase{"PgDnPgUp", {key::kPgDn, key::kPgUp}, {1, 1, 1, 6, 1, 20}},
        MoveCase{"PgDnFromRow10", {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
                                   key::kDown, key::kDown, key::kDown, key::kDown, key::kPgDn},
                 {1, 9 + kTop, 1, 6, kTop, kLast}},
        MoveCase{"DownToLastRowOnView", Times(key::kDown, 19), {1, 20, 1, 6, 1, 20}},
        MoveCase{"DownScrollsOneRow", Times(key::kDown, 20), {1, 21, 1, 6, 2, 21}},
        MoveCase{"DownStopsAtTheLastRow", Times(key::kDown, 30), {1, kLast, 1, 6, kTop, kLast}},
        MoveCase{"UpAtRow1", {key::kUp}, {1, 1, 1, 6, 1, 20}},
        MoveCase{"UpScrollsBack", [] {
                   // 23 steps down reach row 24 with the window at 5 to 24. 20 steps up reach row
                   // 4, one above that window, which therefore moves by a single row to 4 to 23.
                   auto k = Times(key::kDown, 23);
                   auto up = Times(key::kUp, 20);
                   k.insert(k.end(), up.begin(), up.end());
                   return k;
                 }(), {1, 4, 1, 6, 4, 23}},
        MoveCase{"LeftAtColumnA", {key::kLeft}, {1, 1, 1, 6, 1, 20}},
        MoveCase{"RightWithinView", Times(key::kRight, 5), {6, 1, 1, 6, 1, 20}},
        MoveCase{"RightScrollsOneColumn", Times(key::kRight, 6), {7, 1, 2, 7, 1, 20}},
        MoveCase{"RightStopsAtL", Times(key::kRight, 14), {12, 1, 7, 12, 1, 20}},
        MoveCase{"LeftScrollsBack", [] {
                   // 11 steps right reach L with G to L shown. Six steps left reach F, one column
                   // outside, so the window moves to F to K.
                   auto k = Times(key::kRight, 11);
                   auto left = Times(key::kLeft, 6);
                   k.insert(k.end(), left.begin(), left.end());
                   return k;
                 }(), {6, 1, 6, 11, 1, 20}},
        MoveCase{"CtrlRightShowsGtoL", {key::kCtrlRight}, {7, 1, 7, 12, 1, 20}},
        MoveCase{"CtrlRightAtLastView", {key::kCtrlRight, key::kRight, key::kCtrlRight},
                 {12, 1, 7, 12, 1, 20}},
        MoveCase{"CtrlLeftBackToAtoF", {key::kCtrlRight, key::kCtrlLeft}, {6, 1, 1, 6, 1, 20}},
        MoveCase{"CtrlLeftAtFirstView", {key::kRight, key::kRight, key::kCtrlLeft}, {1, 1, 1, 6, 1, 20}},
        MoveCase{"HomeFromFarCorner", {key::kCtrlRight, key::kPgDn, key::kPgDn, key::kHome},
                 {1, 1, 1, 6, 1, 20}},
        MoveCase{"EndOnEmptySheet", {key::kPgDn, key::kRight, key::kEnd}, {1, 1, 1, 6, 1, 20}}),
    [](const ::testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });

TEST_F(CommandsTest, EndGoesToLastUsedCellWithViewEndingThere) {
  // J22 is the one used cell. With the window ending there, six columns give 10 - 5 = 5 as the
  // first and 20 rows give 22 - 19 = 3 as the top.
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 10, 22, 1));
  ASSERT_TRUE(commands::MoveCursor(ui, key::kEnd));
  EXPECT_EQ(ui.view.curCol, 10);
  EXPECT_EQ(ui.view.curRow, 22);
  EXPECT_EQ(ui.view.rightCol, 10);
  EXPECT_EQ(ui.view.leftCol, 5);
  EXPECT_EQ(ui.view.bottomRow, 22);
  EXPECT_EQ(ui.view.topRow, 3);
  // The header over the first column must read E and the first row number 3, so the screen has
  // followed the view.
  EXPECT_EQ(Text(4, 4, 12), "     E      ");
  EXPECT_EQ(Text(5, 1, 3), "3  ");
}

TEST_F(CommandsTest, OtherKeysAreNotTakenButHeadersStayMarked) {
  // The letter is wrapped in int so that the braced list has one element type, which the loop
  // needs to deduce it.
  for (int k : {int{'a'}, key::kF2, key::kEnter, key::kEsc, key::kDel, key::kIns, key::kF9}) {
    EXPECT_FALSE(commands::MoveCursor(ui, k)) << k;
    // Checked inside the loop, since a refused key that left the headers unmarked could be hidden
    // by a later one.
    EXPECT_EQ(Attr(4, 4), Colour(12)) << k;
    EXPECT_EQ(Attr(5, 1), Colour(12)) << k;
  }
  EXPECT_EQ(ui.view.curCol, 1);
  EXPECT_EQ(ui.view.curRow, 1);
}

TEST_F(CommandsTest, MovingUnmarksTheOldHeadersAndMarksTheNew) {
  ASSERT_TRUE(commands::MoveCursor(ui, key::kRight));
  ASSERT_TRUE(commands::MoveCursor(ui, key::kDown));
  EXPECT_EQ(Attr(4, 4), Colour(11));   // A
  EXPECT_EQ(Attr(4, 16), Colour(12));  // B
  // Column B covers screen columns 16 to 27, so the mark is checked at both its ends.
  EXPECT_EQ(Attr(4, 27), Colour(12));
  EXPECT_EQ(Attr(5, 1), Colour(11));   // row 1
  EXPECT_EQ(Attr(6, 1), Colour(12));   // row 2
}

// Scrolling moves what is already on screen and draws only what came into
// view; the result must be exactly what a full redraw of the same view
// shows. A table with uneven widths, numbers that do not all fit and a
// spilling text catches wrong scroll amounts and missed columns.
class ScrollAgainstRedraw : public ::testing::Test {
 protected:
  static void Fill(CommandsRig& rig) {
    // Columns count from 1, so the first entry is a filler. The widths add up to 110, more than
    // the 80 columns of the screen, so the table has to scroll sideways.
    const std::uint8_t widths[] = {0, 12, 5, 9, 12, 3, 14, 7, 12, 10, 6, 12, 8};
    for (std::uint16_t c = 1; c <= sheet::kCols; ++c) rig.sheet.width[c] = widths[c];
    // Each number tells its place: column 3, row 5 holds 305, so a cell drawn one off shows a
    // different number. Where column plus row divides by 3 the cell stays empty, and row 7 is kept
    // free for the text.
    for (std::uint16_t c = 1; c <= sheet::kCols; ++c)
      for (std::uint16_t r = 1; r <= sheet::kRows; ++r)
        if ((c + r) % 3 != 0 && r != 7) {
          ASSERT_TRUE(sheet::CreateNumberCell(rig.sheet, c, r, c * 100 + r));
        }
    // Row 7 carries a text running over several empty cells.
    ASSERT_TRUE(sheet::CreateTextCell(rig.sheet, 2, 7, "a rather long text running on over its neighbours"));
    ui::FillUpkeep(rig.ui, 2, 7, false);
    // The rig drew its screen when it was built, before these cells and widths existed. Scrolling
    // reuses what is on the screen, so the starting picture has to be right.
    ui::DrawScreen(rig.ui);
  }

  // Compares character and attribute, so a wrong header mark counts as well. Row 4 holds the
  // column headers and rows 5 to 24 the sheet; the result is empty when they agree.
  static std::string FirstDifference(const platform::TextScreen& a, const platform::TextScreen& b) {
    for (int r = 4; r <= 24; ++r)
      for (int c = 1; c <= 80; ++c)
        if (!(a.At(r, c) == b.At(r, c)))
          return "row " + std::to_string(r) + " col " + std::to_string(c) + ": '" +
                 std::string(1, static_cast<char>(a.At(r, c).ch)) + "'/" + std::to_string(a.At(r, c).attr) +
                 " vs '" + std::string(1, static_cast<char>(b.At(r, c).ch)) + "'/" +
                 std::to_string(b.At(r, c).attr);
    return {};
  }
};

// Sweeps to the far edges and back, then a long random walk of mostly
// single steps with an occasional jump.
std::vector<int> WalkKeys() {
  std::vector<int> keys;
  // 24 steps go well past what the 12 columns need, so the sweeps also cover presses at an edge
  // where nothing may change.
  for (int k : {key::kRight, key::kLeft, key::kDown, key::kUp})
    for (int i = 0; i < 24; ++i) keys.push_back(k);
  const int steps[] = {key::kUp, key::kDown, key::kLeft, key::kRight};
  const int jumps[] = {key::kPgUp, key::kPgDn, key::kHome, key::kCtrlLeft, key::kCtrlRight, key::kEnd};
  // A fixed seed gives the same walk in each run, so a failure can be repeated. The unsigned
  // arithmetic wraps by definition.
  unsigned seed = 12345;
  for (int i = 0; i < 600; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Taken from the higher bits, as the low bits of such a generator repeat after few steps. pick
    // runs from 0 to 63: below 60 it chooses one of the four steps, and the remaining 4 in 64 give
    // a jump.
    const unsigned pick = (seed >> 16) % 64;
    keys.push_back(pick < 60 ? steps[pick % 4] : jumps[(seed >> 8) % 6]);
  }
  return keys;
}

TEST_F(ScrollAgainstRedraw, EveryMoveLeavesTheScreenAsAFullRedrawWould) {
  CommandsRig moved;
  Fill(moved);
  CommandsRig fresh;
  Fill(fresh);
  std::string trail;
  for (int k : WalkKeys()) {
    trail += std::to_string(k) + " ";
    ASSERT_TRUE(commands::MoveCursor(moved.ui, k));

    // Taking over the view puts the second rig at the same place without any scrolling; headers,
    // row numbers and cells are then drawn anew and the current headers marked, so its screen owes
    // nothing to the moves.
    fresh.ui.view = moved.ui.view;
    ui::DrawColumnHeaders(fresh.ui);
    ui::DrawRowNumbers(fresh.ui);
    ui::RedrawSheet(fresh.ui, false);
    ui::MarkHeaders(fresh.ui, fresh.ui.view.curCol, fresh.ui.view.curRow, true);
    const std::string diff = FirstDifference(moved.screen, fresh.screen);
    // Stops at the first key that goes wrong, since later differences could be mere leftovers of
    // it. The trail lists the key codes up to that point, enough to replay the walk.
    ASSERT_TRUE(diff.empty()) << "after keys " << trail << "\n" << diff;
  }
}

}  // namespace
