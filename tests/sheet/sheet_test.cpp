#include "sheet/sheet.h"

#include <gtest/gtest.h>

namespace {

TEST(SheetStore, RecordSizesAreExactAndFreedAgain) {
  platform::Heap heap(1000);
  sheet::Sheet s(heap);
  ASSERT_TRUE(sheet::CreateTextCell(s, 1, 1, "abc"));
  ASSERT_TRUE(sheet::CreateNumberCell(s, 2, 1, 2.5L));
  ASSERT_TRUE(sheet::CreateFormulaCell(s, 3, 1, "A1+1", 1.0L));
  EXPECT_EQ(heap.Used(), 6u + 12u + 17u);
  EXPECT_EQ(sheet::CellAt(s, 3, 1)->Text(), "A1+1");
  EXPECT_EQ(sheet::CellAt(s, 2, 1)->Value(), 2.5L);
  sheet::Reset(s);
  EXPECT_EQ(heap.Used(), 0u);
}

}  // namespace
