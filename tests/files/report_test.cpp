// The printed report: its text against small golden files (CP866, CR LF,
// form feeds), and the Print command's prompts, questions and failures.
#include "files/report.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <string>

#include "files_fixture.h"
#include "platform/messages.h"
#include "sheet/sheet.h"
#include "sheet/spill.h"
#include "support/file_size_limit.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

using kaldimo_test::FilesTest;
namespace key = platform::key;

std::string Golden(const char* name) {
  std::ifstream in(std::string(KALDIMO_SOURCE_DIR) + "/tests/files/golden/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReportTest : public FilesTest {
 protected:
  // A1 "Name", B1 1.5, C1 -2.25 with a bar and 2 decimals left-aligned,
  // A2 "Долг", B2 the formula B1*2, C3 a formula that failed.
  void SmallTable() {
    ASSERT_TRUE(sheet::CreateTextCell(sheet, 1, 1, "Name"));
    ASSERT_TRUE(sheet::CreateNumberCell(sheet, 2, 1, 1.5));
    ASSERT_TRUE(sheet::CreateNumberCell(sheet, 3, 1, -2.25));
    sheet.format[3][1] = sheet::kBarBit | 2;
    ASSERT_TRUE(sheet::CreateTextCell(sheet, 1, 2, Cp("Долг")));
    ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 2, 2, "B1*2", 3));
    ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 3, 3, "A1+1", 0));
    sheet::CellAt(sheet, 3, 3)->SetErrorMark(true);
  }
  files::ReportSetup Whole(unsigned width, bool frame) const {
    return {width, frame, {{1, 1}, {sheet.usedCols, sheet.usedRows}}};
  }

  // Runs the Print command with these keys typed after the prompt.
  void Print(std::string_view utf8) {
    Type(utf8);
    files::PrintCommand(ui);
  }
  void SetPrinter(const std::string& path) { ::setenv("KALDIMO_PRN", path.c_str(), 1); }
  ~ReportTest() override { ::unsetenv("KALDIMO_PRN"); }
};

TEST_F(ReportTest, FrameOff) {
  SmallTable();
  EXPECT_EQ(files::ReportText(sheet, Whole(80, false)), Golden("report_frame_off.txt"));
}

TEST_F(ReportTest, FrameOn) {
  SmallTable();
  EXPECT_EQ(files::ReportText(sheet, Whole(80, true)), Golden("report_frame_on.txt"));
}

// Eight columns of 12 do not fit 80 with the row numbers: A-F, then G-H
// on a new page, with their own column line and no row numbers.
TEST_F(ReportTest, TwoStrips) {
  for (std::uint16_t c = 1; c <= 8; ++c) ASSERT_TRUE(sheet::CreateNumberCell(sheet, c, 1, c));
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 8, 2, "end"));
  EXPECT_EQ(files::StripEnd(sheet, Whole(80, true), 1), 6);
  EXPECT_EQ(files::StripEnd(sheet, Whole(80, false), 1), 6);
  EXPECT_EQ(files::StripEnd(sheet, Whole(80, true), 7), 8);
  EXPECT_EQ(files::ReportText(sheet, Whole(80, true)), Golden("report_two_strips.txt"));
  // In 132 columns they all fit on one strip.
  EXPECT_EQ(files::StripEnd(sheet, Whole(132, true), 1), 8);
}

// A column that uses up the width exactly is taken; one more is not.
TEST_F(ReportTest, StripWidthsAtTheEdge) {
  sheet::CreateNumberCell(sheet, 12, 1, 1);
  for (std::uint16_t c = 1; c <= 12; ++c) sheet.width[c] = 10;
  sheet.width[1] = 77;
  EXPECT_EQ(files::StripEnd(sheet, Whole(80, true), 1), 1);   // 77 of 77
  EXPECT_EQ(files::StripEnd(sheet, Whole(80, false), 1), 1);  // 3 left, 10 too many
  sheet.width[1] = 70;
  EXPECT_EQ(files::StripEnd(sheet, Whole(80, false), 1), 2);  // 70 + 10 = 80
  EXPECT_EQ(files::StripEnd(sheet, Whole(80, true), 1), 1);
  EXPECT_EQ(files::StripEnd(sheet, Whole(132, false), 3), 12);
}

TEST(ReportPages, AFullPageHasNoFormFeed) {
  const std::string text = files::StripPages(61, false, "", [](std::size_t i) {
    return "row " + std::to_string(i + 1);
  });
  EXPECT_EQ(text, Golden("report_full_page.txt"));
}

// Lines on each page, counted up to the form feeds.
std::vector<int> PageLines(const std::string& text, std::vector<bool>& feeds) {
  std::vector<int> pages{0};
  feeds.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      // A page without a form feed is full; the next starts here.
      if (pages.back() == 66) {
        feeds.push_back(false);
        pages.push_back(0);
      }
      ++pages.back();
    }
    if (text[i] == '\f') {
      feeds.push_back(true);
      pages.push_back(0);
    }
  }
  if (pages.back() == 0) pages.pop_back();
  if (feeds.size() < pages.size()) feeds.push_back(false);
  return pages;
}

struct PagingCase {
  std::size_t rows;
  bool frame;
  std::vector<int> lines;
  std::vector<bool> feeds;
};

class ReportPaging : public ::testing::TestWithParam<PagingCase> {};

// Framed: 5 empty lines, the column line and 60 rows fill the first page;
// the next hold 65 rows and end with a form feed. Unframed: 61, then 66.
TEST_P(ReportPaging, PagesHoldTheirRows) {
  const PagingCase& c = GetParam();
  std::size_t next = 0;
  const std::string text = files::StripPages(c.rows, c.frame, "cols", [&](std::size_t i) {
    EXPECT_EQ(i, next++);
    return "r";
  });
  EXPECT_EQ(next, c.rows);
  std::vector<bool> feeds;
  EXPECT_EQ(PageLines(text, feeds), c.lines);
  EXPECT_EQ(feeds, c.feeds);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReportPaging,
    ::testing::Values(PagingCase{1, false, {6}, {true}}, PagingCase{1, true, {7}, {true}},
                      PagingCase{61, false, {66}, {false}}, PagingCase{60, true, {66}, {false}},
                      PagingCase{61, true, {66, 1}, {false, true}},
                      PagingCase{200, false, {66, 66, 66, 7}, {false, false, false, true}},
                      PagingCase{200, true, {66, 65, 65, 10}, {false, true, true, true}}));

TEST_F(ReportTest, SpillExtendsTheBlock) {
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 1, 1, "abcdefghijklmnopqrstuvwxyz0123"));
  sheet::SpillText(sheet, 1, 1, {});
  const sheet::CellBlock block = files::ExtendOverSpill(sheet, {{1, 1}, {1, 1}});
  EXPECT_EQ(block.last.col, 3);
  EXPECT_EQ(files::ReportText(sheet, {80, false, block}), Golden("report_spill.txt"));
  // A spill in a row outside the block does not widen it.
  EXPECT_EQ(files::ExtendOverSpill(sheet, {{1, 2}, {1, 3}}).last.col, 1);
}

TEST_F(ReportTest, FormDisplayPrintsFormulaTexts) {
  SmallTable();
  sheet.formDisplay = true;
  const std::string text = files::ReportText(sheet, Whole(80, false));
  EXPECT_NE(text.find("        B1*2"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The command

TEST_F(ReportTest, EnterPrintsToThePrinterAfterACarriageReturn) {
  SmallTable();
  SetPrinter(Path("printer"));
  Keys({key::kEnter});
  Print("NNY");
  EXPECT_EQ(Slurp(Path("printer")), "\r" + Golden("report_frame_off.txt"));
  EXPECT_TRUE(SawPrompt(MessageUtf8(Msg::kReportFileOrPrinter)));
  EXPECT_TRUE(SawPrompt(MessageUtf8(Msg::kReportWide)));
  EXPECT_TRUE(SawPrompt(MessageUtf8(Msg::kReportFrame)));
  EXPECT_TRUE(SawPrompt(MessageUtf8(Msg::kReportWholeTable)));
  EXPECT_EQ(console.Pending(), 0u);
}

TEST_F(ReportTest, TheDeviceNameInLowerCaseSkipsThePrinterTest) {
  SmallTable();
  SetPrinter(Path("printer"));
  Type("prn");
  Keys({key::kEnter});
  Print("NYY");
  EXPECT_EQ(Slurp(Path("printer")), Golden("report_frame_on.txt"));
}

TEST_F(ReportTest, APrinterThatRefusesTheCarriageReturnIsNotReady) {
  SmallTable();
  SetPrinter("/dev/full");
  Keys({key::kEnter, key::kF9});
  Print("");
  EXPECT_TRUE(SawMessage(MessageUtf8(Msg::kReportPrinterNotReady)));
  EXPECT_FALSE(SawPrompt(MessageUtf8(Msg::kReportWide)));
}

// Without a printer attached the report goes nowhere: the system's device
// is never made up as a file (which, to root, /dev would allow).
TEST_F(ReportTest, ASystemPrinterThatIsNotThereCannotBeOpened) {
  struct stat st {};
  if (::stat("/dev/usb/lp0", &st) == 0 || ::stat("/dev/lp0", &st) == 0)
    GTEST_SKIP() << "this machine has a printer device";
  SmallTable();
  Keys({key::kEnter, key::kF9});
  Print("");
  const bool made = ::stat("/dev/lp0", &st) == 0;
  if (made && S_ISREG(st.st_mode)) ::unlink("/dev/lp0");  // only what the report made up
  EXPECT_FALSE(made);
  EXPECT_TRUE(SawMessage(MessageUtf8(Msg::kCannotOpenFile)));
  EXPECT_FALSE(SawPrompt(MessageUtf8(Msg::kReportWide)));
}

TEST_F(ReportTest, ABlockToAFile) {
  SmallTable();
  Type(platform::ToUtf8(CpPath("out.txt")));
  Keys({key::kEnter});
  Type("NNN");
  Type("A1:B2");
  Keys({key::kEnter});
  files::PrintCommand(ui);
  const std::string text = Slurp(Path("out.txt"));
  EXPECT_NE(text.find("       Name       1.500\r\n"), std::string::npos);
  EXPECT_EQ(text.find("2.25"), std::string::npos);
  EXPECT_TRUE(SawPrompt(MessageUtf8(Msg::kReportBlock)));
}

TEST_F(ReportTest, AnExistingFileIsReplacedOnlyAfterAYes) {
  SmallTable();
  Spit(Path("table.kmr"), "precious");
  const std::string name = platform::ToUtf8(CpPath("table.kmr"));
  Type(name);
  Keys({key::kEnter, 'N'});
  files::PrintCommand(ui);
  EXPECT_EQ(Slurp(Path("table.kmr")), "precious");
  EXPECT_TRUE(SawPrompt(MessageUtf8(Msg::kOverwriteFile)));

  Type(name);
  Keys({key::kEnter, key::kEsc});
  files::PrintCommand(ui);
  EXPECT_EQ(Slurp(Path("table.kmr")), "precious");

  Type(name);
  Keys({key::kEnter, 'Y'});
  Type("NNY");
  files::PrintCommand(ui);
  EXPECT_EQ(Slurp(Path("table.kmr")), Golden("report_frame_off.txt"));
}

TEST_F(ReportTest, AWriteErrorIsReported) {
  SmallTable();
  Type("/dev/full");
  Keys({key::kEnter});
  Type("NNY");
  Keys({key::kF9});
  files::PrintCommand(ui);
  EXPECT_TRUE(SawMessage(MessageUtf8(Msg::kCannotWriteFile)));
  EXPECT_FALSE(SawPrompt("Файл существует."));  // a device is not asked about
  EXPECT_EQ(sheet.usedCols, 3);
  EXPECT_EQ(sheet.usedRows, 3);
}

TEST_F(ReportTest, ADirectoryCannotBeOpened) {
  Type(platform::ToUtf8(state.startDirectory));
  Keys({key::kEnter, key::kF9});
  files::PrintCommand(ui);
  EXPECT_TRUE(SawMessage(MessageUtf8(Msg::kCannotOpenFile)));
}

class ReportEsc : public ReportTest, public ::testing::WithParamInterface<int> {};

// Esc at the name or at a later question creates no file and leaves no
// temporary one. The sheet and its used extent stay as they were.
TEST_P(ReportEsc, EndsTheCommand) {
  SmallTable();
  sheet::CreateTextCell(sheet, 5, 1, std::string(40, 'x'));  // spills past the used columns
  sheet::SpillText(sheet, 5, 1, {});
  const int at = GetParam();
  if (at > 0) {
    Type(platform::ToUtf8(CpPath("esc.txt")));
    Keys({key::kEnter});
  }
  const std::string answers = "NNN";
  for (int i = 1; i < at; ++i) Type(answers.substr(i - 1, 1));
  Keys({key::kEsc});
  files::PrintCommand(ui);
  EXPECT_FALSE(std::filesystem::exists(Path("esc.txt")));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  EXPECT_EQ(sheet.usedCols, 5);
  EXPECT_EQ(sheet.usedRows, 3);
  EXPECT_EQ(console.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Questions, ReportEsc, ::testing::Values(0, 1, 2, 3, 4));

// The name prompt holds a whole path, longer than the 79 columns of row 3.
TEST_F(ReportTest, ALongFileNameIsTakenWhole) {
  SmallTable();
  const std::string deep = dir + std::string(60, 'd') + "/";
  std::filesystem::create_directory(deep);
  const std::string path = deep + std::string(40, 'r') + ".txt";
  Type(path);
  Keys({key::kEnter});
  Print("NNY");
  EXPECT_EQ(Slurp(path), Golden("report_frame_off.txt"));
}

class ReportEscOverAFile : public ReportTest, public ::testing::WithParamInterface<int> {};

// After the yes to replacing a file, Esc at any later question leaves the
// old file exactly as it was, and no temporary file beside it.
TEST_P(ReportEscOverAFile, LeavesTheOldFile) {
  SmallTable();
  Spit(Path("old.txt"), "the old report");
  Type(platform::ToUtf8(CpPath("old.txt")));
  Keys({key::kEnter, 'Y'});
  const std::string answers = "NNN";
  for (int i = 0; i < GetParam(); ++i) Type(answers.substr(static_cast<std::size_t>(i), 1));
  Keys({key::kEsc});
  files::PrintCommand(ui);
  EXPECT_EQ(Slurp(Path("old.txt")), "the old report");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_EQ(console.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Questions, ReportEscOverAFile, ::testing::Values(0, 1, 2, 3));

// A disk that fills while the report is written (a small file-size limit,
// SIGXFSZ ignored): the old file stays whole, nothing is left beside it, and
// the user is told.
TEST_F(ReportTest, AFullDiskLeavesTheOldFileAndSaysSo) {
  SmallTable();
  Spit(Path("old.txt"), "the old report");
  Type(platform::ToUtf8(CpPath("old.txt")));
  Keys({key::kEnter, 'Y'});
  Type("NNY");
  Keys({key::kF9});
  {
    const kaldimo_test::FileSizeLimit full(64);
    files::PrintCommand(ui);
  }
  ASSERT_GT(Golden("report_frame_off.txt").size(), 64u);
  EXPECT_EQ(Slurp(Path("old.txt")), "the old report");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_TRUE(SawMessage("Не могу записать файл."));
  EXPECT_EQ(console.Pending(), 0u);
}

// A report to a file keeps the file's permissions, as a saved table does.
TEST_F(ReportTest, AReplacedReportKeepsItsPermissions) {
  SmallTable();
  Spit(Path("old.txt"), "the old report");
  ASSERT_EQ(::chmod(Path("old.txt").c_str(), 0640), 0);
  Type(platform::ToUtf8(CpPath("old.txt")));
  Keys({key::kEnter, 'Y'});
  Print("NNY");
  EXPECT_EQ(Slurp(Path("old.txt")), Golden("report_frame_off.txt"));
  struct stat st {};
  ASSERT_EQ(::stat(Path("old.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
