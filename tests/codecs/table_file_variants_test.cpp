// Table files of the two numeric builds: each writes its own layout byte for
// byte, and refuses the other's file, leaving the sheet as it was. The same
// source runs in both builds; each takes its own row of the table.
#include <gtest/gtest.h>

#include <string>

#include "codecs/table_file.h"
#include "platform/file_io.h"
#include "platform/heap.h"
#include "platform/variant.h"
#include "sheet/sheet.h"

namespace {

using codecs::TableReadResult;

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s(codecs::kSignature);
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

struct VariantFiles {
  int realSize;
  std::string smallTable;  // A1 = 1, B1 = "AB", A2 = A1*2 (value 2), column A 10 wide
  std::string emptySheet;
};

const VariantFiles kExtended{
    10,
    Bytes({0x1A, 0x0A, 0x02, 0x00, 0x02, 0x00, 0x0C, 0x00,                     // extent, width count 12
           0x0A, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C,  // widths
           0x02, 0x00, 0x01, 0x00, 0x43, 0x05, 0x00, 0x00, 0x00, 0x02, 'A', 'B',
           0x01, 0x00, 0x01, 0x00, 0x43, 0x0C, 0x00, 0x00, 0x01,  // number record of 12
           0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F,
           0x01, 0x00, 0x02, 0x00, 0x43, 0x11, 0x00, 0x00, 0x02,  // formula record of 4 + 13
           0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x40, 0x04, 'A', '1', '*', '2'}),
    Bytes({0x1A, 0x0A, 0x01, 0x00, 0x01, 0x00, 0x0C, 0x00, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C,
           0x0C, 0x0C, 0x0C, 0x0C, 0x0C}),
};

const VariantFiles kSixByte{
    6,
    Bytes({0x1A, 0x06, 0x02, 0x00, 0x02, 0x00, 0x02, 0x00,  // extent, width count = used columns
           0x0A, 0x0C,                                      // the two widths
           0x02, 0x00, 0x01, 0x00, 0x43, 0x05, 0x00, 0x00, 0x00, 0x02, 'A', 'B',
           0x01, 0x00, 0x01, 0x00, 0x43, 0x08, 0x00, 0x00, 0x01,  // number record of 8
           0x81, 0, 0, 0, 0, 0,
           0x01, 0x00, 0x02, 0x00, 0x43, 0x0D, 0x00, 0x00, 0x02,  // formula record of 4 + 9
           0x82, 0, 0, 0, 0, 0, 0x04, 'A', '1', '*', '2'}),
    Bytes({0x1A, 0x06, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x0C}),
};

const VariantFiles& ThisBuild() { return platform::Variant::kRealSize == 6 ? kSixByte : kExtended; }
const VariantFiles& OtherBuild() { return platform::Variant::kRealSize == 6 ? kExtended : kSixByte; }

TableReadResult Read(sheet::Sheet& s, const std::string& bytes) {
  platform::MemorySource in(bytes);
  return codecs::ReadTable(s, in);
}

class TableFileVariants : public ::testing::Test {
 protected:
  TableFileVariants() : sheet(heap), other(heap) {}
  void FillSmall(sheet::Sheet& s) {
    ASSERT_TRUE(sheet::CreateNumberCell(s, 1, 1, 1));
    ASSERT_TRUE(sheet::CreateTextCell(s, 2, 1, "AB"));
    ASSERT_TRUE(sheet::CreateFormulaCell(s, 1, 2, "A1*2", 2));
    s.width[1] = 10;
  }
  platform::Heap heap{100000};
  sheet::Sheet sheet;
  sheet::Sheet other;
};

TEST_F(TableFileVariants, EachBuildWritesItsOwnLayout) {
  EXPECT_EQ(codecs::WriteTable(sheet), ThisBuild().emptySheet);
  EXPECT_EQ(ThisBuild().emptySheet.size(), platform::Variant::kRealSize == 6 ? 35u : 46u);
  FillSmall(sheet);
  EXPECT_EQ(codecs::WriteTable(sheet), ThisBuild().smallTable);
  ASSERT_EQ(Read(other, ThisBuild().smallTable), TableReadResult::kOk);
  EXPECT_EQ(codecs::WriteTable(other), ThisBuild().smallTable);
  EXPECT_EQ(other.width[1], 10);
  EXPECT_EQ(other.width[12], 12);
}

TEST_F(TableFileVariants, TheOtherBuildsFilesAreRefusedAndTheSheetStays) {
  FillSmall(sheet);
  const std::string before = codecs::WriteTable(sheet);
  for (const std::string& file : {OtherBuild().smallTable, OtherBuild().emptySheet}) {
    EXPECT_EQ(Read(sheet, file), TableReadResult::kOtherReal);
    EXPECT_EQ(codecs::WriteTable(sheet), before);
  }
}

}  // namespace
