/*
 * Exercises the sheet's store: records taken from a bounded heap, the used extent, the format
 * bytes and the contents snapshot. Cells are made and freed through functions that take the sheet,
 * while its arrays are read directly, column first and counted from 1. Creating a cell raises the
 * extent; the tests bring it down again by calling both recounts after FreeCell. Heap use is
 * compared with exact byte counts, so a leaked or wrongly sized record shows at once.
 */
#include "sheet/sheet.h"

#include <gtest/gtest.h>

namespace {

TEST(SheetStore, RecordSizesAreExactAndFreedAgain) {
  platform::Heap heap(1000);
  sheet::Sheet s(heap);
  ASSERT_TRUE(sheet::CreateTextCell(s, 1, 1, "abc"));
  ASSERT_TRUE(sheet::CreateNumberCell(s, 2, 1, 2.5L));
  ASSERT_TRUE(sheet::CreateFormulaCell(s, 3, 1, "A1+1", 1.0L));
  // Text L + 3, number and formula L + the variant's sizes (12 and 13 with
  // extended reals, 8 and 9 with 6-byte reals), spelt out as numbers so a
  // wrong build constant shows.
#ifdef KALDIMO_REAL48
  EXPECT_EQ(heap.Used(), 6u + 8u + (4u + 9u));
#else
  // "abc" takes 3 + 3 bytes, the number 12 and "A1+1" 4 + 13, 35 in all.
  EXPECT_EQ(heap.Used(), 6u + 12u + (4u + 13u));
#endif
  // The same sum from the build's constants, which must agree with the literal numbers above in
  // either build.
  EXPECT_EQ(heap.Used(), 6u + platform::Variant::kNumberRecord + 4 + platform::Variant::kFormulaExtra);
  EXPECT_EQ(sheet::CellAt(s, 3, 1)->Text(), "A1+1");
  EXPECT_EQ(sheet::CellAt(s, 2, 1)->Value(), 2.5L);
  // Reset has to give back every record, whatever its kind, since the heap must be empty
  // afterwards.
  sheet::Reset(s);
  EXPECT_EQ(heap.Used(), 0u);
}

}  // namespace

namespace {

// The sheet is declared after the heap it draws on, so it is destroyed while that heap still
// exists.
class SheetModel : public ::testing::Test {
 protected:
  platform::Heap heap;
  sheet::Sheet s{heap};
};

TEST_F(SheetModel, FreshSheetHasExtentOneByOne) {
  // An empty sheet counts as one column by one row, never zero, although A1 holds nothing.
  EXPECT_EQ(s.usedCols, 1);
  EXPECT_EQ(s.usedRows, 1);
  EXPECT_EQ(sheet::CellAt(s, 1, 1), nullptr);
  EXPECT_EQ(s.format[12][24], sheet::kDefaultFormat);
  EXPECT_EQ(s.width[12], 12);
  EXPECT_TRUE(s.autoCalc);
  EXPECT_FALSE(s.formDisplay);
}

TEST_F(SheetModel, CellAtL24RaisesTheExtentAndItsRemovalLowersIt) {
  ASSERT_TRUE(sheet::CreateNumberCell(s, 12, 24, 1));
  EXPECT_EQ(s.usedCols, 12);
  EXPECT_EQ(s.usedRows, 24);
  sheet::FreeCell(s, 12, 24);
  // The recounts find the extent anew from the cells left; with none left they stop at 1, the
  // extent of a fresh sheet.
  sheet::RecountUsedCols(s);
  sheet::RecountUsedRows(s);
  EXPECT_EQ(s.usedCols, 1);
  EXPECT_EQ(s.usedRows, 1);
}

// B5 alone holds row 5 and C1 alone column 3. With B5 gone the rows fall from 5 to 1 while C1
// keeps the columns at 3, so each direction is counted by itself.
TEST_F(SheetModel, RecountKeepsAHigherColumnThatStillHoldsCells) {
  ASSERT_TRUE(sheet::CreateNumberCell(s, 2, 5, 1));
  ASSERT_TRUE(sheet::CreateNumberCell(s, 3, 1, 1));
  sheet::FreeCell(s, 2, 5);
  sheet::RecountUsedCols(s);
  sheet::RecountUsedRows(s);
  EXPECT_EQ(s.usedCols, 3);
  EXPECT_EQ(s.usedRows, 1);
}

// Tries a column past the last, a row past the last and column 0. The extent staying at 1 shows
// that the position is checked before the extent is raised, unlike a creation that fails for lack
// of memory.
TEST_F(SheetModel, OutsideTheTableIsRefusedAndChangesNothing) {
  EXPECT_FALSE(sheet::CreateNumberCell(s, 13, 1, 1));
  EXPECT_FALSE(sheet::CreateTextCell(s, 1, sheet::kRows + 1, "x"));
  EXPECT_FALSE(sheet::CreateFormulaCell(s, 0, 1, "1", 1));
  EXPECT_EQ(s.usedCols, 1);
  EXPECT_EQ(s.usedRows, 1);
  EXPECT_EQ(heap.Used(), 0u);
}

TEST_F(SheetModel, FailedCreationStillRaisesTheExtent) {
  // One byte short of a number record, so the position is valid and only the allocation fails. The
  // extent then covers D7 although no record stands there.
  platform::Heap small(sheet::CellRecord::NumberSize() - 1);
  sheet::Sheet t(small);
  EXPECT_FALSE(sheet::CreateNumberCell(t, 4, 7, 1));
  EXPECT_EQ(sheet::CellAt(t, 4, 7), nullptr);
  EXPECT_EQ(t.usedCols, 4);
  EXPECT_EQ(t.usedRows, 7);
  EXPECT_EQ(small.Used(), 0u);
}

TEST_F(SheetModel, ValueForEvaluation) {
  ASSERT_TRUE(sheet::CreateTextCell(s, 1, 1, "t"));
  ASSERT_TRUE(sheet::CreateFormulaCell(s, 2, 1, "1+1", 2));
  ASSERT_TRUE(sheet::CreateNumberCell(s, 3, 1, 3));
  bool error = false;
  // An empty cell counts as 0 and is no error.
  EXPECT_EQ(sheet::ValueForEvaluation(s, 4, 4, error), 0);
  EXPECT_FALSE(error);
  EXPECT_EQ(sheet::ValueForEvaluation(s, 2, 1, error), 2);
  EXPECT_FALSE(error);
  sheet::ValueForEvaluation(s, 1, 1, error);
  EXPECT_TRUE(error);
  // Cleared by hand, so that the next expectation sees the flag raised by the marked number and
  // not left over from the text.
  error = false;
  sheet::CellAt(s, 3, 1)->SetErrorMark(true);
  sheet::ValueForEvaluation(s, 3, 1, error);
  EXPECT_TRUE(error);
}

TEST_F(SheetModel, StoreNumberReplacesAFormulaButKeepsANumberRecord) {
  ASSERT_TRUE(sheet::CreateFormulaCell(s, 1, 1, "B1", 1));
  ASSERT_TRUE(sheet::CreateNumberCell(s, 2, 1, 1));
  // Remembered to show that storing into a number cell changes the value within the same record,
  // so pointers to it stay good.
  const sheet::CellRecord* number = sheet::CellAt(s, 2, 1);
  bool error = false;
  sheet::StoreNumber(s, 1, 1, 5, error);
  sheet::StoreNumber(s, 2, 1, 6, error);
  EXPECT_FALSE(error);
  EXPECT_TRUE(sheet::CellAt(s, 1, 1)->IsNumber());
  EXPECT_EQ(sheet::CellAt(s, 1, 1)->Value(), 5);
  EXPECT_EQ(sheet::CellAt(s, 2, 1), number);
  EXPECT_EQ(number->Value(), 6);
  // The formula's larger record must have been released: two number records are all that remains.
  EXPECT_EQ(heap.Used(), 2 * sheet::CellRecord::NumberSize());
  sheet::StoreNumber(s, 13, 1, 1, error);
  EXPECT_TRUE(error);
}

// The format belongs to the position and not to the record, so freeing a cell and making another
// there leaves the byte alone.
TEST_F(SheetModel, FormatByteSurvivesDeletingAndRecreating) {
  s.format[5][5] = 0x25;
  ASSERT_TRUE(sheet::CreateNumberCell(s, 5, 5, 1));
  sheet::FreeCell(s, 5, 5);
  ASSERT_TRUE(sheet::CreateNumberCell(s, 5, 5, 2));
  EXPECT_EQ(s.format[5][5], 0x25);
}

TEST_F(SheetModel, TextsAreCutTo79Characters) {
  ASSERT_TRUE(sheet::CreateTextCell(s, 1, 1, std::string(100, 'z')));
  EXPECT_EQ(sheet::CellAt(s, 1, 1)->Text().size(), 79u);
  // 79 characters and the 3 bytes every text record adds: the cut is made before the record is
  // sized, so no memory goes to the 21 characters dropped.
  EXPECT_EQ(heap.Used(), 82u);
}

}  // namespace

namespace {

// Each change a command can make to the table shows in the snapshot; the
// same contents built again, and the modes, do not.
TEST(ContentsSnapshot, DiffersExactlyWhenACellAFormatOrAWidthDiffers) {
  using Change = void (*)(sheet::Sheet&);
  // The lambdas capture nothing, which lets them convert to the plain function pointer; a change
  // that needs outside values would not fit this table.
  const struct {
    const char* name;
    Change change;
    bool differs;
  } cases[] = {
      {"nothing", [](sheet::Sheet&) {}, false},
      {"the same number again",
       [](sheet::Sheet& s) {
         // The number gets a new record, so the snapshot must depend on the contents and not on
         // where a record lies.
         sheet::FreeCell(s, 1, 1);
         sheet::CreateNumberCell(s, 1, 1, 2);
       },
       false},
      {"modes and the modified flag",
       [](sheet::Sheet& s) {
         // The snapshot leaves the modes out, whereas a saved image brings autoCalc and
         // formDisplay back.
         s.autoCalc = false;
         s.formDisplay = true;
         s.modified = true;
       },
       false},
      {"another value", [](sheet::Sheet& s) { s.cells[1][1]->SetValue(3); }, true},
      {"an error mark", [](sheet::Sheet& s) { s.cells[1][1]->SetErrorMark(true); }, true},
      {"a text for the number",
       [](sheet::Sheet& s) {
         // Both cells would read "2", yet the kind of record has changed, and that must count as a
         // difference.
         sheet::FreeCell(s, 1, 1);
         sheet::CreateTextCell(s, 1, 1, "2");
       },
       true},
      {"an emptied cell", [](sheet::Sheet& s) { sheet::FreeCell(s, 1, 1); }, true},
      {"a new cell in the last position",
       [](sheet::Sheet& s) { sheet::CreateNumberCell(s, sheet::kCols, sheet::kRows, 0); }, true},
      {"a format of an empty cell", [](sheet::Sheet& s) { s.format[5][5] = 0x44; }, true},
      {"a width", [](sheet::Sheet& s) { s.width[sheet::kCols] = 11; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new heap and sheet for every case, so that no change carries over into the next.
    platform::Heap heap;
    sheet::Sheet s(heap);
    ASSERT_TRUE(sheet::CreateNumberCell(s, 1, 1, 2));
    ASSERT_TRUE(sheet::CreateTextCell(s, 2, 1, "ab"));
    const std::string before = sheet::ContentsSnapshot(s);
    c.change(s);
    // Tests both directions at once: a change missed and a difference reported without cause fail
    // alike.
    EXPECT_EQ(sheet::ContentsSnapshot(s) != before, c.differs);
  }
}

}  // namespace
