// The undo history: whole images of the sheet, and the steps between them.
#include "sheet/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/integrity.h"

namespace {

// A sheet with every kind of record, a text spilling over its neighbour,
// formats, a width, an extent beyond its cells and both modes changed.
void Fill(sheet::Sheet& s) {
  sheet::CreateTextCell(s, 1, 1, std::string(20, 'T'));
  s.format[2][1] |= sheet::kSpillBit;
  sheet::CreateNumberCell(s, 3, 2, -2.5L);
  sheet::CreateFormulaCell(s, 4, 3, "C2*2", -5);
  sheet::CellAt(s, 4, 3)->SetErrorMark(true);
  s.format[3][2] = 0x25;
  s.width[4] = 30;
  s.usedCols = 7;
  s.usedRows = 9;
  s.autoCalc = false;
  s.formDisplay = true;
}

TEST(SheetImage, PutBackGivesTheSameSheetOverAnyOther) {
  platform::Heap heap;
  sheet::Sheet s(heap);
  Fill(s);
  const std::string image = sheet::SaveImage(s);
  const std::size_t used = heap.Used();

  platform::Heap otherHeap;
  sheet::Sheet other(otherHeap);
  sheet::CreateTextCell(other, 1, 1, "something else entirely");
  sheet::CreateNumberCell(other, 12, sheet::kRows, 1);
  ASSERT_TRUE(sheet::RestoreImage(other, image));
  EXPECT_EQ(sheet::SaveImage(other), image);
  EXPECT_EQ(sheet::ContentsSnapshot(other), sheet::ContentsSnapshot(s));
  EXPECT_EQ(otherHeap.Used(), used) << "the records of the other sheet were given back";
  EXPECT_EQ(other.usedCols, 7);
  EXPECT_EQ(other.usedRows, 9);
  EXPECT_FALSE(other.autoCalc);
  EXPECT_TRUE(other.formDisplay);
  EXPECT_TRUE(sheet::CellAt(other, 4, 3)->ErrorMark());
  EXPECT_TRUE(sheet::CheckIntegrity(other, otherHeap, 0).empty());
}

TEST(SheetImage, RefusedWhenTheHeapCannotHoldItAndTheSheetStays) {
  platform::Heap heap;
  sheet::Sheet s(heap);
  Fill(s);
  const std::string image = sheet::SaveImage(s);

  platform::Heap small(heap.Used() - 1);
  sheet::Sheet other(small);
  sheet::CreateNumberCell(other, 2, 2, 7);
  const std::string before = sheet::SaveImage(other);
  EXPECT_FALSE(sheet::RestoreImage(other, image));
  EXPECT_EQ(sheet::SaveImage(other), before);
  EXPECT_FALSE(sheet::RestoreImage(other, image.substr(0, 10))) << "a damaged image";
  EXPECT_EQ(sheet::SaveImage(other), before);
}

// A step whose states are told apart by their images "0", "1", ...
sheet::HistoryStep Step(int from, int to) {
  sheet::HistoryStep step;
  step.what = "step " + std::to_string(to);
  step.before.image = std::to_string(from);
  step.after.image = std::to_string(to);
  step.before.modified = step.after.modified = true;
  return step;
}

TEST(History, UndoAndRedoWalkTheStepsAndANewChangeDropsTheRedoSteps) {
  sheet::History h;
  for (int i = 1; i <= 3; ++i) h.Record(Step(i - 1, i));
  EXPECT_EQ(h.Redo(), nullptr);
  EXPECT_EQ(h.Undo()->before.image, "2");
  EXPECT_EQ(h.Undo()->before.image, "1");
  EXPECT_EQ(h.Redo()->after.image, "2");
  EXPECT_EQ(h.Undo()->before.image, "1");
  EXPECT_EQ(h.Undo()->before.image, "0");
  EXPECT_EQ(h.Undo(), nullptr);
  EXPECT_EQ(h.Redo()->after.image, "1");
  h.Record(Step(1, 9));
  EXPECT_EQ(h.Steps(), 2u);
  EXPECT_EQ(h.Redo(), nullptr) << "the steps undone went with the new change";
  EXPECT_EQ(h.Undo()->after.image, "9");
}

TEST(History, PastItsBoundTheOldestStepsGo) {
  const std::size_t one = Step(0, 1).Bytes();
  sheet::History h(3 * one + one / 2);
  for (int i = 1; i <= 10; ++i) h.Record(Step(i - 1, i));
  EXPECT_EQ(h.Steps(), 3u);
  EXPECT_LE(h.Bytes(), 3 * one + one / 2);
  EXPECT_EQ(h.Undo()->after.image, "10");
  EXPECT_EQ(h.Undo()->after.image, "9");
  EXPECT_EQ(h.Undo()->after.image, "8");
  EXPECT_EQ(h.Undo(), nullptr);

  sheet::History none(0);
  none.Record(Step(0, 1));
  EXPECT_EQ(none.Steps(), 0u);
  EXPECT_EQ(none.Undo(), nullptr);
}

TEST(History, TheDefaultBoundHoldsAHundredStepsOfTheLargestTable) {
  platform::Heap heap(10'000'000);
  sheet::Sheet s(heap);
  for (std::uint16_t c = 1; c <= sheet::kCols; ++c)
    for (std::uint16_t r = 1; r <= sheet::kRows; ++r)
      sheet::CreateFormulaCell(s, c, r, std::string(sheet::kMaxCellText, '1'), 1);
  sheet::HistoryStep step;
  step.before.image = step.after.image = sheet::SaveImage(s);
  sheet::History h;
  for (int i = 0; i < 100; ++i) h.Record(step);
  EXPECT_EQ(h.Steps(), 100u);
}

// Positions 0..4 with steps 1..4 between them; step 3 is a Load.
TEST(History, SavingMarksThatStateAloneUnmodifiedWithinItsTable) {
  sheet::History h;
  for (int i = 1; i <= 4; ++i) {
    sheet::HistoryStep step = Step(i - 1, i);
    step.replacesTable = i == 3;
    h.Record(step);
  }
  // Saved at position 1, below the Load; positions 3 and 4 belong to the
  // table the Load brought and keep their flags.
  h.Undo();
  h.Undo();
  h.Undo();
  h.MarkSaved();
  const sheet::HistoryStep* s1 = h.Undo();  // step 1: positions 0 and 1
  EXPECT_TRUE(s1->before.modified);
  EXPECT_FALSE(s1->after.modified);
  const sheet::HistoryStep* r1 = h.Redo();
  EXPECT_FALSE(r1->after.modified);
  const sheet::HistoryStep* s2 = h.Redo();  // step 2: positions 1 and 2
  EXPECT_FALSE(s2->before.modified);
  EXPECT_TRUE(s2->after.modified);
  const sheet::HistoryStep* s3 = h.Redo();  // the Load: positions 2 and 3
  EXPECT_TRUE(s3->before.modified);
  EXPECT_TRUE(s3->after.modified) << "the loaded table's state is not the one saved";
}

}  // namespace

namespace {

// The old records sit late in the sheet, the image's early: with the
// budget just large enough for either, the old ones must go first.
TEST(SheetImage, FitsABudgetThatHoldsOnlyOneOfTheTwoTables) {
  const std::string text(sheet::kMaxCellText, 'x');
  const std::size_t one = sheet::CellRecord::TextSize(text.size());
  platform::Heap heap(one);
  sheet::Sheet s(heap);
  ASSERT_TRUE(sheet::CreateTextCell(s, 1, 1, text));
  const std::string image = sheet::SaveImage(s);
  sheet::FreeCell(s, 1, 1);
  ASSERT_TRUE(sheet::CreateTextCell(s, sheet::kCols, sheet::kRows, text));
  ASSERT_TRUE(sheet::RestoreImage(s, image));
  EXPECT_EQ(sheet::SaveImage(s), image);
  EXPECT_EQ(heap.Used(), one);
}

}  // namespace
