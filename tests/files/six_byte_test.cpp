// The 6-byte build's own cases: the 25th row in table files, CSV import and
// the printed report, and long CSV fields within the 6-byte real's range.
#ifdef KALDIMO_REAL48
#include <gtest/gtest.h>

#include <string>

#include "files/report.h"
#include "files/table_commands.h"
#include "files_fixture.h"
#include "platform/messages.h"
#include "sheet/format.h"
#include "sheet/sheet.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

using kaldimo_test::FilesTest;
namespace key = platform::key;

static_assert(sheet::kRows == 25);

class SixByteFiles : public FilesTest {};

TEST_F(SixByteFiles, Row25GoesIntoTheTableFileAndComesBack) {
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 25, 2.5L));
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 12, 25, "A25*2", 5));
  ASSERT_TRUE(files::SaveTable(ui, CpPath("t.kmr")));
  const std::string bytes = Slurp(Path("t.kmr"));
  ASSERT_GE(bytes.size(), 34u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[27]), 6u);   // real size
  EXPECT_EQ(static_cast<unsigned char>(bytes[30]), 25u);  // used rows
  EXPECT_EQ(static_cast<unsigned char>(bytes[32]), 12u);  // width count: the used columns
  files::ClearTable(ui);
  ASSERT_TRUE(files::LoadTable(ui, CpPath("t.kmr")));
  EXPECT_EQ(sheet.usedRows, 25);
  ASSERT_NE(sheet.cells[1][25], nullptr);
  EXPECT_EQ(sheet.cells[1][25]->Value(), 2.5L);
  ASSERT_NE(sheet.cells[12][25], nullptr);
  EXPECT_EQ(sheet.cells[12][25]->Text(), "A25*2");
}

TEST_F(SixByteFiles, CsvImportFillsRow25AndSkipsRow26) {
  Spit(Path("in.csv"), "1,2\n3,4\n5,6\n");
  ui.view.curCol = 11;
  ui.view.curRow = 24;
  state.csvName = CpPath("in.csv");
  Keys({key::kEnter, ' '});
  Import();
  EXPECT_TRUE(SawMessage(MessageUtf8(Msg::kCsvPartOutside)));
  ASSERT_NE(sheet.cells[11][25], nullptr);
  EXPECT_EQ(sheet.cells[11][24]->Value(), 1);
  EXPECT_EQ(sheet.cells[12][24]->Value(), 2);
  EXPECT_EQ(sheet.cells[11][25]->Value(), 3);
  EXPECT_EQ(sheet.cells[12][25]->Value(), 4);
  EXPECT_EQ(console.Pending(), 0u);
}

// A whole number longer than a cell keeps its value; one past the 6-byte
// range is a text like any other field that is not a number.
TEST_F(SixByteFiles, LongCsvFieldsWithinAndBeyondTheSixByteRange) {
  const std::string within =
      std::string(50, '0') + "1" + std::string(30, '0');  // 1E30 in 81 characters
  const std::string beyond = "1" + std::string(99, '0');
  Spit(Path("in.csv"), within + "," + beyond + "\r\n");
  state.csvName = CpPath("in.csv");
  Keys({key::kEnter});
  Import();
  ASSERT_NE(sheet.cells[1][1], nullptr);
  EXPECT_TRUE(sheet.cells[1][1]->IsNumber());
  EXPECT_EQ(sheet.cells[1][1]->Value(), platform::Real(1e30L));
  ASSERT_NE(sheet.cells[2][1], nullptr);
  EXPECT_TRUE(sheet.cells[2][1]->IsText());
}

TEST_F(SixByteFiles, TheReportPrintsRow25) {
  for (std::uint16_t r = 1; r <= 25; ++r) ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, r, r));
  const std::string text = files::ReportText(sheet, {80, true, {{1, 1}, {1, 25}}});
  const std::string row24 = "24 " + sheet::CellDisplayText(sheet, 1, 24, true).text + "\r\n";
  const std::string row25 = "25 " + sheet::CellDisplayText(sheet, 1, 25, true).text + "\r\n";
  const std::size_t at24 = text.find(row24);
  ASSERT_NE(at24, std::string::npos);
  EXPECT_EQ(text.find(row25), at24 + row24.size());
  EXPECT_EQ(text.find("26 "), std::string::npos);
}

}  // namespace
#endif  // KALDIMO_REAL48
