// The integrity check: a sheet built through the proper operations passes,
// and each kind of damage is named.
#include "sheet/integrity.h"

#include <gtest/gtest.h>

#include <string_view>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "sheet/spill.h"

namespace {

// A3 a text that spills over B3 and C3, B1 a number, C2 a formula.
class Integrity : public ::testing::Test {
 protected:
  // Each cell is created and then given its upkeep, the pair of calls that sets the spill marks
  // the check expects. With columns 12 wide, the 30 characters fill A3 and B3 and reach 6 places
  // into C3, so both neighbours carry a mark.
  Integrity() {
    sheet::CreateTextCell(s, 1, 3, std::string(30, 'x'));
    sheet::FillUpkeep(s, 1, 3, {});
    sheet::CreateNumberCell(s, 2, 1, 2.5L);
    sheet::FillUpkeep(s, 2, 1, {});
    sheet::CreateFormulaCell(s, 3, 2, "B1*2", 5);
    sheet::FillUpkeep(s, 3, 2, {});
  }

  // Looks for a fragment anywhere in any message, so a case passes when its damage is named,
  // whatever else the check reports beside it.
  bool Found(const sheet::IntegrityProblems& problems, const std::string& what) {
    for (const std::string& p : problems)
      if (p.find(what) != std::string::npos) return true;
    return false;
  }

  // The heap stands before the sheet because the sheet is built on it and, destroyed first, still
  // has it to give its records back to.
  platform::Heap heap;
  sheet::Sheet s{heap};
};

TEST_F(Integrity, ASheetBuiltProperlyPasses) {
  EXPECT_TRUE(sheet::CheckIntegrity(s, heap).empty());
  // Arrays are indexed column first, so this is B3. Without a spill the passes around this line
  // would say nothing about marks.
  ASSERT_NE(s.format[2][3] & sheet::kSpillBit, 0) << "the fixture spills";
  // Taking the text away must also clear its marks on B3 and C3, or the next check would find
  // stray ones.
  sheet::RemoveCell(s, 1, 3, {});
  sheet::RemoveCell(s, 2, 1, {});
  EXPECT_TRUE(sheet::CheckIntegrity(s, heap).empty());
  platform::Heap empty;
  sheet::Sheet fresh(empty);
  EXPECT_TRUE(sheet::CheckIntegrity(fresh, empty).empty());
}

// One way to damage the fixture's sheet. The name becomes the test's suffix, and the problem is a
// fragment of the message expected.
struct Damage {
  const char* name;
  std::function<void(sheet::Sheet&)> apply;
  const char* problem;
};

// Deriving from the fixture gives each case its own undamaged sheet, so damages never add up.
class IntegrityDamage : public Integrity, public ::testing::WithParamInterface<Damage> {};

TEST_P(IntegrityDamage, IsNamed) {
  // The case is recognised by its name, so renaming it in the table means renaming it here. Where
  // the real has no infinity, the value stored would do no damage and the case would fail.
  if (std::string_view(GetParam().name) == "InfiniteValue" &&
      !std::numeric_limits<platform::Real>::has_infinity)
    GTEST_SKIP() << "the 6-byte real's byte form holds no infinity";
  GetParam().apply(s);
  const sheet::IntegrityProblems problems = sheet::CheckIntegrity(s, heap);
  EXPECT_TRUE(Found(problems, GetParam().problem)) << GetParam().name;
}

// Most cases touch one byte or field past the proper operations, as cells[2][1] for B1. Lowering
// usedRows to 2 leaves A3 outside; 0 and 13 columns lie just beyond either end of 1..12.
INSTANTIATE_TEST_SUITE_P(
    Kinds, IntegrityDamage,
    ::testing::Values(
        Damage{"ExtentShort", [](sheet::Sheet& s) { s.usedRows = 2; },
               "A3: outside the used extent"},
        Damage{"ExtentZero", [](sheet::Sheet& s) { s.usedCols = 0; }, "out of the sheet"},
        Damage{"ExtentPastL", [](sheet::Sheet& s) { s.usedCols = 13; }, "out of the sheet"},
        Damage{"UnknownKind", [](sheet::Sheet& s) { s.cells[2][1]->Bytes()[1] = 3; },
               "B1: record of kind 3"},
        Damage{"ErrorMarkByte", [](sheet::Sheet& s) { s.cells[2][1]->Bytes()[0] = 2; },
               "B1: error mark byte"},
        Damage{"InfiniteValue",
               [](sheet::Sheet& s) {
                 // C2 is the formula cell; its record stays in place and only the stored value
                 // goes bad.
                 s.cells[3][2]->SetValue(std::numeric_limits<platform::Real>::infinity());
               },
               "C2: value not finite"},
        Damage{"MarkOnACell", [](sheet::Sheet& s) { s.format[2][1] |= sheet::kSpillBit; },
               "B1: spill mark on a cell"},
        Damage{"MarkMissing", [](sheet::Sheet& s) { s.format[3][3] &= ~sheet::kSpillBit; },
               "C3: spill mark missing"},
        Damage{"StrayMark", [](sheet::Sheet& s) { s.format[5][7] |= sheet::kSpillBit; },
               "E7: stray spill mark"},
        Damage{"NarrowColumn", [](sheet::Sheet& s) { s.width[4] = 2; }, "width of column 4"},
        Damage{"WideColumn", [](sheet::Sheet& s) { s.width[12] = 78; }, "width of column 12"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Integrity, ARecordAtTwoPositions) {
  // B2 was empty, so no record is lost by this. The message names B2, not B1, where the record
  // stands first.
  s.cells[2][2] = s.cells[2][1];
  s.usedRows = 3;
  const sheet::IntegrityProblems problems = sheet::CheckIntegrity(s, heap);
  s.cells[2][2] = nullptr;  // the sheet frees each record once
  EXPECT_TRUE(Found(problems, "B2: record also stands at another position"));
}

// Every position holding a record of its own passes; a record standing at
// a second and a third place is named at each place after its first.
TEST(IntegrityFullSheet, ARecordAtSeveralPositionsAmongAllTheOthers) {
  platform::Heap heap;
  sheet::Sheet s{heap};
  for (std::uint16_t c = 1; c <= sheet::kCols; ++c)
    for (std::uint16_t r = 1; r <= sheet::kRows; ++r)
      ASSERT_TRUE(sheet::CreateNumberCell(s, c, r, c * 100 + r));
  EXPECT_TRUE(sheet::CheckIntegrity(s, heap).empty());

  // The two displaced records are kept aside: the sheet would otherwise never free them, and would
  // free A1's record three times.
  sheet::CellRecord* const kept[] = {s.cells[7][9], s.cells[12][sheet::kRows]};
  s.cells[7][9] = s.cells[1][1];
  s.cells[12][sheet::kRows] = s.cells[1][1];
  const sheet::IntegrityProblems problems = sheet::CheckIntegrity(s, heap);
  s.cells[7][9] = kept[0];
  s.cells[12][sheet::kRows] = kept[1];
  std::vector<std::string> twice;
  // Only messages of this kind are collected, so other problems caused by the same damage do not
  // disturb the comparison.
  for (const std::string& p : problems)
    if (p.find("also stands at another position") != std::string::npos) twice.push_back(p);
  // The order counts too: G9 comes before the last row of L, and A1, the first place, is not
  // named.
  EXPECT_EQ(twice, (std::vector<std::string>{"G9: record also stands at another position",
                                              "L" + std::to_string(sheet::kRows) +
                                                  ": record also stands at another position"}));
}

TEST_F(Integrity, HeapUseBeyondTheRecordsUnlessTheCallerAccountsForIt) {
  // Forty bytes belonging to no record stand for memory a caller holds outside the sheet; passed
  // as the third argument, they balance the count again.
  void* block = heap.Allocate(40);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(Found(sheet::CheckIntegrity(s, heap), "heap holds"));
  EXPECT_TRUE(sheet::CheckIntegrity(s, heap, 40).empty());
  heap.Release(block, 40);
  // A record taken off the sheet without being released is a leak.
  sheet::CellRecord* lost = s.cells[2][1];
  // B1's bytes stay allocated while no position holds them. The pointer is put back below so that
  // the sheet can free the record.
  s.cells[2][1] = nullptr;
  EXPECT_TRUE(Found(sheet::CheckIntegrity(s, heap), "heap holds"));
  s.cells[2][1] = lost;
}

}  // namespace
