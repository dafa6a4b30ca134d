// Wild arguments: random sheets and random corners, recording or not, must
// never crash and never leave an infinity or NaN in a cell.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "blocks_fixture.h"

namespace formula::testing {
namespace {

using RobustnessTest = SheetTest;

// Sixty draws may hit the same cell more than once, so at most 60 cells end up filled and the last
// draw wins. Of the ten kinds, 0 gives a text, 1 an error-marked formula, 2 a plain formula and 3
// to 9 a number.
void FillRandomly(sheet::Sheet& s, std::mt19937& rng) {
  sheet::Reset(s);
  std::uniform_int_distribution<int> col(1, sheet::kCols), row(1, sheet::kRows), kind(0, 9);
  const Real magnitudes[] = {0, 1, -2.5L, 1e-4000L, 3e4000L, -7e4931L, 123456.789L};
  std::uniform_int_distribution<int> pick(0, std::size(magnitudes) - 1);
  for (int n = 0; n < 60; ++n) {
    const auto c = static_cast<std::uint16_t>(col(rng)), r = static_cast<std::uint16_t>(row(rng));
    // The drawn cell may be occupied from an earlier draw; its record is freed before a new one
    // takes the place.
    sheet::FreeCell(s, c, r);
    const int k = kind(rng);
    if (k == 0) {
      sheet::CreateTextCell(s, c, r, "x");
    } else if (k == 1) {
      // The mark goes on through the cell's pointer, so only after the creation has succeeded.
      if (sheet::CreateFormulaCell(s, c, r, "1/0", 0)) s.cells[c][r]->SetErrorMark(true);
    } else if (k == 2) {
      sheet::CreateFormulaCell(s, c, r, "A1", magnitudes[pick(rng)]);
    } else {
      // Even kinds keep the sign from the table and odd ones flip it, so each magnitude can occur
      // with both signs.
      sheet::CreateNumberCell(s, c, r, k % 2 == 0 ? magnitudes[pick(rng)] : -magnitudes[pick(rng)]);
    }
  }
}

// Corners are drawn independently, so a block may be reversed (col1 above col2), but each corner
// lies on the sheet.
Block RandomBlock(std::mt19937& rng) {
  std::uniform_int_distribution<int> col(1, sheet::kCols), row(1, sheet::kRows);
  auto c = [&] { return static_cast<std::uint16_t>(col(rng)); };
  auto r = [&] { return static_cast<std::uint16_t>(row(rng)); };
  Block b;
  b.col1 = c();
  b.row1 = r();
  b.col2 = c();
  b.row2 = r();
  return b;
}

// A failed ASSERT returns from this helper only; the caller has to test HasFatalFailure to stop
// its own loop.
void ExpectAllValuesFinite(const sheet::Sheet& s, int round) {
  for (std::uint16_t c = 1; c <= sheet::kCols; ++c)
    for (std::uint16_t r = 1; r <= sheet::kRows; ++r) {
      const sheet::CellRecord* rec = sheet::CellAt(s, c, r);
      if (rec != nullptr && !rec->IsText()) {
        ASSERT_TRUE(platform::IsFinite(rec->Value())) << "round " << round << " col " << c << " row " << r;
      }
    }
}

TEST_F(RobustnessTest, RandomBlocksNeverCrashOrStoreNonFiniteValues) {
  // The fixed seed repeats the same sequence on every run, so a reported round can be replayed.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> number(1, 6), coin(0, 1);
  for (int round = 0; round < 3000; ++round) {
    FillRandomly(s, rng);
    Block b[3] = {RandomBlock(rng), RandomBlock(rng), RandomBlock(rng)};
    flags = {};
    const Real v = BlockFunction(s, number(rng), b[0], flags);
    EXPECT_TRUE(platform::IsFinite(v));
    flags = {};
    // Drawn into a variable because it also decides the block count: function 1 takes two blocks,
    // the others three.
    const int whole = number(rng);
    const Real w = WholeFormulaFunction(s, whole, b, whole == 1 ? 2 : 3, coin(rng) == 1, flags);
    EXPECT_TRUE(platform::IsFinite(w));
    ExpectAllValuesFinite(s, round);
    if (HasFatalFailure()) return;
  }
  // Frees the last round's cells, so that anything still in use is a leak.
  sheet::Reset(s);
  EXPECT_EQ(heap.Used(), 0u) << "every record taken was released";
}

// Corners outside the sheet cannot come from an address; they are refused
// before any sweep, whatever the recording mode.
TEST_F(RobustnessTest, CornersOutsideTheSheetAreRefused) {
  const std::uint16_t below = platform::Variant::kRows + 1;
  const Block wild[] = {{0, 1, 1, 1}, {1, 1, 13, 1}, {1, 1, 1, below}, {65535, 65535, 65535, 65535}};
  for (const Block& w : wild) {
    for (int number = 1; number <= 6; ++number) {
      flags = {};
      BlockFunction(s, number, w, flags);
      EXPECT_TRUE(flags.syntaxError) << number;
    }
    for (bool recording : {false, true}) {
      // Only the first block is wild; the other two are valid, so the refusal must come from it.
      const Block args[3] = {w, Block{1, 1, 1, 1}, Block{2, 2, 2, 2}};
      for (int number = 1; number <= 6; ++number) {
        flags = {};
        WholeFormulaFunction(s, number, args, number == 1 ? 2 : 3, recording, flags);
        EXPECT_TRUE(flags.syntaxError) << number;
      }
    }
  }
  EXPECT_EQ(heap.Used(), 0u) << "nothing was written";
}

}  // namespace
}  // namespace formula::testing
