/*
 * Tests how a text wider than its column runs on over the empty cells to its right, each covered
 * cell carrying a mark bit in its format byte. SpillText marks a run, ClearSpill takes one away,
 * and RespillLeft lays out again the text nearest on the left. FillUpkeep has to follow the
 * creation of a cell, while RemoveCell does its own upkeep. Changed positions go to an optional
 * redraw callback, which the fixture records in call order.
 */
#include "sheet/spill.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

class Spill : public ::testing::Test {
 protected:
  platform::Heap heap;
  sheet::Sheet s{heap};
  Cells redrawn;
  sheet::RedrawCell record = [this](std::uint16_t c, std::uint16_t r) {
    redrawn.emplace_back(c, r);
  };

  bool Marked(std::uint16_t col, std::uint16_t row) const {
    return (s.format[col][row] & sheet::kSpillBit) != 0;
  }
  // The marks of one row as a string, "." unmarked and "#" marked, A to L.
  std::string Marks(std::uint16_t row) const {
    std::string out;
    for (std::uint16_t c = 1; c <= sheet::kCols; ++c) out += Marked(c, row) ? '#' : '.';
    return out;
  }
  // Doesn't clear the position first, so a test that replaces a cell calls RemoveCell before it. A
  // failed assertion here leaves only this helper, not the calling test.
  void Text(std::uint16_t col, std::uint16_t row, std::size_t length) {
    ASSERT_TRUE(sheet::CreateTextCell(s, col, row, std::string(length, 'x')));
    sheet::FillUpkeep(s, col, row, {});
  }
  void Number(std::uint16_t col, std::uint16_t row) {
    // Does nothing on an empty position, so the helper serves both filled and empty cells.
    sheet::RemoveCell(s, col, row, {});
    ASSERT_TRUE(sheet::CreateNumberCell(s, col, row, 1));
    sheet::FillUpkeep(s, col, row, {});
  }
};

// 30 characters less A1's own 12 leave 18: 12 in B1 and 6 in C1.
TEST_F(Spill, ThirtyCharactersMarkTwoCellsAndFollowTheirNeighbour) {
  Text(1, 1, 30);
  EXPECT_EQ(Marks(1), ".##.........");

  Number(2, 1);  // typing a number into B1
  EXPECT_EQ(Marks(1), "............");

  sheet::RemoveCell(s, 2, 1, record);  // removing B1 again
  EXPECT_EQ(Marks(1), ".##.........");
  EXPECT_EQ(redrawn, (Cells{{2, 1}, {3, 1}}));
}

// The result is the column after the last one covered. A text that fits and an empty position both
// give their own column plus one.
TEST_F(Spill, SpillTextReturnsFirstColumnNotCovered) {
  ASSERT_TRUE(sheet::CreateTextCell(s, 1, 2, std::string(30, 'x')));
  EXPECT_EQ(sheet::SpillText(s, 1, 2, record), 4);
  EXPECT_EQ(redrawn, (Cells{{2, 2}, {3, 2}}));
  ASSERT_TRUE(sheet::CreateTextCell(s, 5, 2, "short"));
  EXPECT_EQ(sheet::SpillText(s, 5, 2, {}), 6);
  EXPECT_EQ(sheet::SpillText(s, 9, 2, {}), 10) << "an empty position covers nothing";
}

TEST_F(Spill, TextOfExactlyItsWidthMarksNothing) {
  Text(1, 3, 12);
  EXPECT_EQ(Marks(3), "............");
  Text(1, 4, 13);
  EXPECT_EQ(Marks(4), ".#..........");
}

// 79 characters would need six more columns, but C1 is filled, so only B1 is marked.
TEST_F(Spill, NeverRunsOverANonEmptyCell) {
  ASSERT_TRUE(sheet::CreateNumberCell(s, 3, 1, 1));
  Text(1, 1, 79);
  EXPECT_EQ(Marks(1), ".#..........");
  EXPECT_FALSE(Marked(3, 1));
  EXPECT_FALSE(Marked(4, 1)) << "the run stops at the first filled cell";
}

// Of the 67 characters left over, K and L take 24 and the rest is dropped. The loop makes sure
// that no mark lands in another row.
TEST_F(Spill, NeverRunsPastColumnL) {
  Text(10, 5, 79);
  EXPECT_EQ(Marks(5), "..........##");
  EXPECT_EQ(sheet::SpillText(s, 10, 5, {}), 13);
  for (std::uint16_t r = 1; r <= sheet::kRows; ++r) {
    if (r != 5) {
      EXPECT_EQ(Marks(r), "............") << "row " << r;
    }
  }
}

TEST_F(Spill, NarrowColumnsLengthenTheRun) {
  for (std::uint16_t c = 2; c <= sheet::kCols; ++c) s.width[c] = 3;
  Text(1, 1, 20);  // 8 characters left over: three columns of 3
  EXPECT_EQ(Marks(1), ".###........");
}

// Compares the whole byte, so a change to the decimals or any flag would show, both on marking and
// on clearing.
TEST_F(Spill, MarkChangesOnlyBitSeven) {
  s.format[2][1] = 0x35;  // scientific, bar, 5 decimals
  Text(1, 1, 20);
  EXPECT_EQ(s.format[2][1], 0x35 | sheet::kSpillBit);
  sheet::RemoveCell(s, 1, 1, {});
  EXPECT_EQ(s.format[2][1], 0x35);
}

// 40 - 12 = 28 characters run over C7, D7 and E7 as 12 + 12 + 4.
TEST_F(Spill, RemovingTheTextClearsItsRun) {
  Text(2, 7, 40);
  ASSERT_EQ(Marks(7), "..###.......");
  sheet::RemoveCell(s, 2, 7, record);
  EXPECT_EQ(Marks(7), "............");
  EXPECT_EQ(redrawn, (Cells{{3, 7}, {4, 7}, {5, 7}}));
}

TEST_F(Spill, RemovingATextLetsTheTextFurtherLeftRunOn) {
  Text(1, 1, 30);
  Text(2, 1, 5);  // stops A1's run at B1
  ASSERT_EQ(Marks(1), "............");
  sheet::RemoveCell(s, 2, 1, {});
  EXPECT_EQ(Marks(1), ".##.........");
}

TEST_F(Spill, ShorterTextTakesBackPartOfARun) {
  Text(1, 1, 30);
  sheet::RemoveCell(s, 1, 1, {});
  Text(1, 1, 15);
  EXPECT_EQ(Marks(1), ".#..........");
}

// Filling C1 cuts A1's run back to B1. B1 keeps its mark and C1 now has a text of its own, so
// neither is in the redraw list. D1 is there twice, once for each change.
TEST_F(Spill, FillUpkeepOnANewTextStopsTheOldRunAndStartsItsOwn) {
  Text(1, 1, 70);  // B1..F1 marked
  ASSERT_EQ(Marks(1), ".#####......");
  ASSERT_TRUE(sheet::CreateTextCell(s, 3, 1, std::string(20, 'y')));
  sheet::FillUpkeep(s, 3, 1, record);
  EXPECT_EQ(Marks(1), ".#.#........");
  // D1..F1 cleared, then D1 marked again by C1's own text.
  EXPECT_EQ(redrawn, (Cells{{4, 1}, {5, 1}, {6, 1}, {4, 1}}));
}

// D2 is unmarked and ends the clearing, so the mark on E2 stays.
TEST_F(Spill, ClearSpillStopsAtTheFirstUnmarkedCell) {
  s.format[3][2] |= sheet::kSpillBit;
  s.format[5][2] |= sheet::kSpillBit;
  sheet::ClearSpill(s, 3, 2, record);
  EXPECT_EQ(Marks(2), "....#.......");
  EXPECT_EQ(redrawn, (Cells{{3, 2}}));
  sheet::ClearSpill(s, 13, 2, record);  // past L: nothing to do
  sheet::ClearSpill(s, 1, 25, record);  // past the last row
  EXPECT_EQ(redrawn.size(), 1u);
}

TEST_F(Spill, RespillLeftLooksOnlyAtTheNearestFilledCell) {
  ASSERT_TRUE(sheet::CreateTextCell(s, 1, 1, std::string(30, 'x')));
  ASSERT_TRUE(sheet::CreateNumberCell(s, 2, 1, 1));
  sheet::RespillLeft(s, 4, 1, {});
  EXPECT_EQ(Marks(1), "............") << "B1 is a number: nothing spills";
  sheet::RespillLeft(s, 1, 1, {});
  EXPECT_EQ(Marks(1), "............") << "A1 is stopped by B1";
  // Frees the record without any upkeep, so the marks that follow come from RespillLeft alone.
  sheet::FreeCell(s, 2, 1);
  sheet::RespillLeft(s, 3, 1, {});
  EXPECT_EQ(Marks(1), ".##.........");
}

TEST_F(Spill, RemoveCellKeepsTheExtentAndTheModifiedFlag) {
  ASSERT_TRUE(sheet::CreateNumberCell(s, 3, 9, 1));
  ASSERT_TRUE(sheet::CreateNumberCell(s, 2, 5, 1));
  // Cleared by hand, so that the flag seen below can come only from RemoveCell.
  s.modified = false;
  sheet::RemoveCell(s, 2, 5, {});
  EXPECT_EQ(s.usedCols, 3);
  EXPECT_EQ(s.usedRows, 9);
  EXPECT_TRUE(s.modified);
  // With the last cell gone the extent returns to 1 by 1 without a separate recount, unlike after
  // FreeCell.
  sheet::RemoveCell(s, 3, 9, {});
  EXPECT_EQ(s.usedCols, 1);
  EXPECT_EQ(s.usedRows, 1);
  EXPECT_EQ(heap.Used(), 0u);
}

// The mark set by hand on D4 would vanish if the upkeep ran for a position with no record.
TEST_F(Spill, RemoveCellOnAnEmptyPositionChangesNothing) {
  s.format[4][4] |= sheet::kSpillBit;
  sheet::RemoveCell(s, 4, 4, record);
  sheet::RemoveCell(s, 0, 4, record);
  sheet::RemoveCell(s, 4, 25, record);
  EXPECT_FALSE(s.modified);
  EXPECT_TRUE(Marked(4, 4));
  EXPECT_TRUE(redrawn.empty());
}

}  // namespace
