// CSV Import and Export through their prompts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "codecs/csv.h"
#include "files_fixture.h"
#include "platform/messages.h"
#include "platform/variant.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

using kaldimo_test::FilesTest;
namespace key = platform::key;

// Runs the CSV import and export commands on scripted keys and compares the sheet, the heap and
// the written files with expected values. A test puts a name in state.csvName, which the prompt
// then offers, queues its keys and calls the command; Enter accepts the name. Each key read is
// logged in reads together with screen rows 2 and 3, so prompts and messages can be checked
// afterwards. Keys, name and cursor must be set before the command is called.
class CsvCommandsTest : public FilesTest {};

TEST_F(CsvCommandsTest, ImportEntersEachFieldAsATypedEntryAtTheCursor) {
  Spit(Path("in.csv"), "5;a1*2;hello\r\n;-3E+2;1/0\r\n\"x;y\";;" + std::string(90, 'w') + "\r\n");
  ui.view.curCol = 1;
  ui.view.curRow = 1;
  state.csvName = CpPath("in.csv");
  Keys({key::kEnter});
  Import();
  EXPECT_EQ(reads[0].row2, "Импорт таблицы. Введите имя файла:");
  ASSERT_NE(sheet.cells[1][1], nullptr);
  EXPECT_TRUE(sheet.cells[1][1]->IsNumber());
  EXPECT_EQ(sheet.cells[1][1]->Value(), 5);
  ASSERT_NE(sheet.cells[2][1], nullptr);
  EXPECT_TRUE(sheet.cells[2][1]->IsFormula());
  EXPECT_EQ(sheet.cells[2][1]->Text(), "A1*2");
  EXPECT_EQ(sheet.cells[2][1]->Value(), 10);
  EXPECT_TRUE(sheet.cells[3][1]->IsText());
  EXPECT_EQ(sheet.cells[3][1]->Text(), "hello");
  EXPECT_EQ(sheet.cells[1][2], nullptr);  // an empty field leaves the cell alone
  EXPECT_EQ(sheet.cells[2][2]->Value(), -300);
  EXPECT_TRUE(sheet.cells[3][2]->ErrorMark());
  EXPECT_EQ(sheet.cells[1][3]->Text(), "x;y");
  EXPECT_EQ(sheet.cells[3][3]->Text(), std::string(79, 'w'));
  EXPECT_TRUE(sheet.modified);
  EXPECT_EQ(console.Pending(), 0u);  // no message
}

// Each field lands on E1, inside a block of its own formula.
TEST_F(CsvCommandsTest, AFormulaWhoseBlockTakesInItsOwnCellLosesNoHeap) {
  for (const char* field : {"\"MULMAT(E1:E1,F1:F1,G1:G1)\"",  // argument blocks
                            "\"TRANSM(E1:E2,G1:H1)\"",         // argument block
                            "\"TRANSM(G1:G2,E1:F1)\""}) {      // result block
    SCOPED_TRACE(field);
    files::ClearTable(ui);
    Spit(Path("in.csv"), std::string(field) + "\r\n");
    ui.view.curCol = 5;
    ui.view.curRow = 1;
    state.csvName = CpPath("in.csv");
    Keys({key::kEnter});
    Import();
    ASSERT_NE(sheet.cells[5][1], nullptr);
    std::size_t records = 0;
    for (std::uint16_t c = 1; c <= sheet::kCols; ++c)
      for (std::uint16_t r = 1; r <= sheet::kRows; ++r)
        if (sheet.cells[c][r] != nullptr) records += sheet.cells[c][r]->Size();
    EXPECT_EQ(heap.Used(), records);
    files::ClearTable(ui);
    EXPECT_EQ(heap.Used(), 0u);
  }
}

TEST_F(CsvCommandsTest, FieldsOutsideTheSheetAreSkippedAndReportedOnce) {
  Spit(Path("in.csv"), "1,2,3\n4,5,6\n7,8,9\n");
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 11, 22, "keep"));
  ui.view.curCol = 11;
  ui.view.curRow = 23;
  state.csvName = CpPath("in.csv");
  Keys({key::kEnter, ' '});
  Import();
  int messages = 0;
  for (const auto& r : reads)
    messages += r.row3.find(MessageUtf8(Msg::kCsvPartOutside)) != std::string::npos;
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(sheet.cells[11][23]->Value(), 1);
  EXPECT_EQ(sheet.cells[12][23]->Value(), 2);
  EXPECT_EQ(sheet.cells[11][24]->Value(), 4);
  EXPECT_EQ(sheet.cells[12][24]->Value(), 5);
  EXPECT_EQ(sheet.cells[11][22]->Text(), "keep");
  EXPECT_EQ(console.Pending(), 0u);
}

TEST_F(CsvCommandsTest, ImportOfAMissingFileCannotOpen) {
  state.csvName = CpPath("none.csv");
  Keys({key::kEnter, ' '});
  Import();
  EXPECT_TRUE(SawMessage(MessageUtf8(Msg::kCannotOpenFile)));
  EXPECT_FALSE(sheet.modified);
}

TEST_F(CsvCommandsTest, ExportThenImportGivesTheSameValuesAndTexts) {
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, 1.0L / 3));
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 2, 1, -2.5e-300L));
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 3, 1, Cp("Сумма, руб.")));
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 1, 2, "A1*3", 1));
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 4, 3, "say \"hi\""));
  // With no name yet the prompt offers the start directory mask; Esc there
  // exports nothing.
  Keys({key::kEsc});
  files::ExportCommand(ui, state);
  EXPECT_EQ(reads[0].row2, "Экспорт таблицы. Введите имя файла:");
  EXPECT_EQ(reads[0].row3, dir + "*.CSV");
  EXPECT_EQ(state.csvName, "");
  state.csvName = CpPath("out.csv");
  Keys({key::kEnter});
  files::ExportCommand(ui, state);
  const std::string csv = Slurp(Path("out.csv"));
  EXPECT_EQ(csv, codecs::WriteCsv(sheet));
  EXPECT_FALSE(sheet.modified);  // an export is no save

  files::ClearTable(ui);
  Keys({key::kEnter});
  Import();
  EXPECT_EQ(sheet.cells[1][1]->Value(), 1.0L / 3);
  EXPECT_EQ(sheet.cells[2][1]->Value(), -2.5e-300L);
  EXPECT_EQ(sheet.cells[3][1]->Text(), Cp("Сумма, руб."));
  EXPECT_TRUE(sheet.cells[1][2]->IsNumber());  // a formula's value comes back as a number
  EXPECT_EQ(sheet.cells[1][2]->Value(), 1);
  EXPECT_EQ(sheet.cells[4][3]->Text(), "say \"hi\"");
}

// Numbers where the shortest text is hardest to find (powers of two and
// their neighbours, halves, the ends of the range) come back from an export
// and an import as the same reals.
TEST_F(CsvCommandsTest, HardNumbersComeBackFromExportAndImportExactly) {
  using R = platform::Real;
  std::vector<R> values;
  for (int k = -60; k <= 60; ++k) {
    const R p = platform::Narrow(std::ldexp(1.0L, k));
    values.push_back(p);
    values.push_back(platform::NextAfter(p, p * 2));
  }
  for (long double h : {0.5L, 2.5L, -7.5L, 1e11L + 0.5L, 0x1p37L - 0.5L})
    values.push_back(platform::Narrow(h));
  for (const R v :
       {std::numeric_limits<R>::max(), -std::numeric_limits<R>::max(),
        std::numeric_limits<R>::min(), platform::NextAfter(std::numeric_limits<R>::min(), R(1))})
    values.push_back(v);
  ASSERT_LE(values.size(), std::size_t{12} * sheet::kRows);
  for (std::size_t i = 0; i < values.size(); ++i)
    ASSERT_TRUE(sheet::CreateNumberCell(sheet, static_cast<std::uint16_t>(i % 12 + 1),
                                        static_cast<std::uint16_t>(i / 12 + 1), values[i]));
  state.csvName = CpPath("hard.csv");
  Keys({key::kEnter});
  files::ExportCommand(ui, state);
  files::ClearTable(ui);
  Keys({key::kEnter});
  Import();
  for (std::size_t i = 0; i < values.size(); ++i) {
    const sheet::CellRecord* rec = sheet.cells[i % 12 + 1][i / 12 + 1];
    ASSERT_NE(rec, nullptr) << i;
    ASSERT_TRUE(rec->IsNumber()) << i;
    EXPECT_EQ(rec->Value(), values[i]) << codecs::CsvNumber(values[i]);
  }
}

// A field too long for a cell never becomes another number: a whole number
// keeps its value, anything else is a text (a formula cut short would
// compute something else).
TEST_F(CsvCommandsTest, AFieldLongerThanACellIsNeverCutIntoAnotherNumber) {
  // Within the build's reals: 1E99 and 0.25E-90, or in 6-byte reals 1E37
  // behind leading zeros and 0.25E-35 before trailing ones.
  const bool sixByte = platform::Variant::kRealSize == 6;
  const std::string big = sixByte ? std::string(45, '0') + "1" + std::string(37, '0') : "1" + std::string(99, '0');
  const std::string small = sixByte ? "0." + std::string(35, '0') + "25" + std::string(45, '0')
                                    : "0." + std::string(90, '0') + "25";
  const platform::Real bigValue = sixByte ? platform::Real(1e37L) : platform::Real(1e99L);
  const platform::Real smallValue = sixByte ? platform::Real(0.25e-35L) : platform::Real(0.25e-90L);
  const std::string sum = "1+" + std::string(78, '2') + "+3";
  const std::string digitsThenText = std::string(85, '7') + "x";
  Spit(Path("in.csv"), big + "," + small + "," + sum + "," + digitsThenText + "\r\n");
  state.csvName = CpPath("in.csv");
  Keys({key::kEnter});
  Import();
  ASSERT_NE(sheet.cells[1][1], nullptr);
  EXPECT_TRUE(sheet.cells[1][1]->IsNumber());
  EXPECT_EQ(sheet.cells[1][1]->Value(), bigValue);
  ASSERT_NE(sheet.cells[2][1], nullptr);
  EXPECT_TRUE(sheet.cells[2][1]->IsNumber());
  EXPECT_EQ(sheet.cells[2][1]->Value(), smallValue);
  for (std::uint16_t c : {3, 4}) {
    ASSERT_NE(sheet.cells[c][1], nullptr) << c;
    EXPECT_TRUE(sheet.cells[c][1]->IsText()) << c;
    EXPECT_EQ(sheet.cells[c][1]->Text().size(), 79u) << c;
  }
}

// The no-break space (code 255) goes out as U+00A0 and comes back as itself.
TEST_F(CsvCommandsTest, ANoBreakSpaceSurvivesExportAndImport) {
  const std::string text = "a\xFF" "b";
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 1, 1, text));
  const std::string csv = codecs::WriteCsv(sheet);
  EXPECT_EQ(csv, "a\xC2\xA0" "b\r\n");
  files::ClearTable(ui);
  Spit(Path("in.csv"), csv);
  state.csvName = CpPath("in.csv");
  Keys({key::kEnter});
  Import();
  ASSERT_NE(sheet.cells[1][1], nullptr);
  EXPECT_EQ(sheet.cells[1][1]->Text(), text);
}

TEST_F(CsvCommandsTest, ExportAsksBeforeReplacingAFile) {
  Spit(Path("out.csv"), "old");
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, 1));
  state.csvName = CpPath("out.csv");
  Keys({key::kEnter, 'n'});
  files::ExportCommand(ui, state);
  EXPECT_EQ(Slurp(Path("out.csv")), "old");
  EXPECT_TRUE(SawPrompt(MessageUtf8(Msg::kOverwriteFile)));
}

}  // namespace
