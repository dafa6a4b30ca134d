#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/recovery.h"
#include "platform/messages.h"
#include "platform/variant.h"
#include "session_fixture.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

namespace key = platform::key;
using kaldimo_test::SessionTest;

// Works on CP866 bytes, one per screen column, because UTF-8 lengths would miscount Cyrillic. An
// odd remainder goes to the right: a 49-character line gets 12 blanks before it and 13 after. The
// text must not exceed 74 characters, since the subtraction is unsigned.
std::string Centred74(std::string_view utf8) {
  const std::string cp = platform::FromUtf8(utf8);
  const std::size_t before = (74 - cp.size()) / 2;
  std::string line(before, ' ');
  line += cp;
  line.resize(74, ' ');
  return platform::ToUtf8(line);
}

// Frame, one blank, the 74-column field, three blanks and frame make 80 columns, so the field
// covers screen columns 3 to 76.
std::string TitleRow(std::string_view utf8) {
  return "│ " + Centred74(utf8) + "   │";
}

TEST_F(SessionTest, TitleScreen) {
  EXPECT_EQ(Run(), 0);  // no keys: the run ends while the title waits
  const std::string inside = "│" + std::string(78, ' ') + "│";
  EXPECT_EQ(Row(1), std::string(80, ' '));
  EXPECT_EQ(Row(2), "╒" + Repeat("═", 78) + "╕");
  EXPECT_EQ(Row(3), inside);
  EXPECT_EQ(Row(4), TitleRow(MessageUtf8(Msg::kTitleProduct)));
  EXPECT_EQ(Row(5), inside);
  EXPECT_EQ(Row(6), TitleRow(MessageUtf8(Msg::kTitleDescription)));
  EXPECT_EQ(Row(16), inside);
  EXPECT_EQ(Row(17), TitleRow(MessageUtf8(Msg::kTitleVersion)));
  EXPECT_EQ(Row(22), TitleRow(MessageUtf8(Msg::kPressAnyKey)));
  EXPECT_EQ(Row(24), "╘" + Repeat("═", 78) + "╛");
  EXPECT_EQ(Row(25), std::string(80, ' '));

  EXPECT_EQ(Attr(4, 3), Colour(17));
  EXPECT_EQ(Attr(4, 76), Colour(17));
  EXPECT_EQ(Attr(6, 3), Colour(18));
  EXPECT_EQ(Attr(17, 40), Colour(17));
  EXPECT_EQ(Attr(22, 40), Colour(18));
  EXPECT_EQ(Attr(2, 1), Colour(18));
  EXPECT_EQ(Attr(13, 80), Colour(18));
  // Light grey on the background of entry 25 (blue).
  EXPECT_EQ(Attr(1, 1), 0x17);
  EXPECT_EQ(Attr(4, 2), 0x17);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorCol(), 80);
}

// Needs its own console, because the colour capability is fixed when the console is constructed.
// Attribute 0x07 is light grey on black, against 0x17 on the colour screen.
TEST_F(SessionTest, MonochromeTitleClearsOnBlack) {
  platform::HeadlessConsole mono(false);
  platform::TextScreen monoScreen;
  app::RunSession(options, monoScreen, mono);
  EXPECT_EQ(monoScreen.At(1, 1).attr, 0x07);
  EXPECT_EQ(monoScreen.At(4, 3).attr, 0x07);
}

TEST_F(SessionTest, SheetScreenAfterStart) {
  Keys({'x'});  // any key leaves the title screen
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Row(1), Pad("A1 Пусто", 25) + MessageUtf8(Msg::kScreenMemoryLabel) + "  400000" +
                        std::string(21, ' ') + "АвтоРасчет ");
  EXPECT_EQ(Row(2), std::string(80, ' '));
  EXPECT_EQ(Row(3), std::string(80, ' '));
  std::string headers = "   ";
  for (const char* letter : {"A", "B", "C", "D", "E", "F"})
    headers += std::string(5, ' ') + letter + std::string(6, ' ');
  EXPECT_EQ(Row(4), headers + std::string(5, ' '));
  EXPECT_EQ(Row(5), "1  " + std::string(77, ' '));
  EXPECT_EQ(Row(24), "20 " + std::string(77, ' '));
  // 77 characters centred: (80 - 77) div 2 puts them at column 1.
  EXPECT_EQ(Row(25), Pad(MessageUtf8(Msg::kScreenKeyLine), 80));
  // The cell cursor on A1 with its column header and row number.
  EXPECT_EQ(Attr(5, 4), Colour(12));
  EXPECT_EQ(Attr(5, 15), Colour(12));
  EXPECT_EQ(Attr(5, 16), Colour(10));
  EXPECT_EQ(Attr(4, 4), Colour(12));
  EXPECT_EQ(Attr(4, 16), Colour(11));
  EXPECT_EQ(Attr(5, 1), Colour(12));
  EXPECT_EQ(Attr(6, 1), Colour(11));
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorCol(), 1);
}

// A single PgDn from row 1 cannot scroll a full 20 rows, so the view stops where its last line is
// the last row. With 25 rows, for example, the top would be row 6. The cell cursor stays on the
// top line of the view.
TEST_F(SessionTest, PageDownTwiceAndBackUp) {
  Keys({'x', key::kPgDn});
  Run();
  // The view's 20 rows end at the last row.
  const std::string top = std::to_string(platform::Variant::kRows - 19);
  EXPECT_EQ(Row(1).substr(0, 3), "A" + top + " ");
  EXPECT_EQ(Text(5, 1, 3), top + "  ");
  EXPECT_EQ(Text(24, 1, 3), std::to_string(platform::Variant::kRows) + " ");
  EXPECT_EQ(Attr(5, 4), Colour(12));
}

// The view already ends at the last row after the first PgDn, so the second moves the cursor
// alone, from screen row 5 to 24.
TEST_F(SessionTest, PageDownTwicePutsCursorOnLastRow) {
  Keys({'x', key::kPgDn, key::kPgDn});
  Run();
  EXPECT_EQ(Text(1, 1, 4), "A" + std::to_string(platform::Variant::kRows) + " ");
  EXPECT_EQ(Attr(24, 4), Colour(12));
  EXPECT_EQ(Attr(5, 4), Colour(10));
}

// The view returns to row 1 while the cursor keeps screen row 24, which is now sheet row 20.
TEST_F(SessionTest, PageUpFromLastRowKeepsScreenRow) {
  Keys({'x', key::kPgDn, key::kPgDn, key::kPgUp});
  Run();
  EXPECT_EQ(Text(1, 1, 4), "A20 ");
  EXPECT_EQ(Text(5, 1, 3), "1  ");
  EXPECT_EQ(Attr(24, 4), Colour(12));
}

// Six columns of default width fit the screen, so the view advances by six and the cursor lands on
// the first of them.
TEST_F(SessionTest, CtrlRightShowsGtoL) {
  Keys({'x', key::kCtrlRight});
  Run();
  std::string headers = "   ";
  for (const char* letter : {"G", "H", "I", "J", "K", "L"})
    headers += std::string(5, ' ') + letter + std::string(6, ' ');
  EXPECT_EQ(Row(4), headers + std::string(5, ' '));
  EXPECT_EQ(Text(1, 1, 3), "G1 ");
  EXPECT_EQ(Attr(5, 4), Colour(12));
}

// L is the last column. The view stays at G to L, which puts L at 4 + 5 * 12 = 64.
TEST_F(SessionTest, RightAtLAndUpAtRow1ChangeNothing) {
  Keys({'x', key::kCtrlRight, key::kCtrlRight, key::kRight, key::kUp});
  Run();
  EXPECT_EQ(Text(1, 1, 3), "L1 ");
  EXPECT_EQ(Attr(5, 64), Colour(12));  // L starts at screen column 64
  EXPECT_EQ(Text(5, 1, 3), "1  ");
}

// Home comes first so that End has to find J22, the one filled cell, by itself. The view is moved
// just far enough to show it: 20 rows ending at 22 start at 3, and six columns ending at J start
// at E.
TEST_F(SessionTest, EndAndHome) {
  Keys({'x', key::kF5});
  Type("J22");
  Keys({key::kEnter});
  Type("7");
  Keys({key::kEnter, key::kHome, key::kEnd});
  Run();
  EXPECT_EQ(Text(1, 1, 4), "J22 ");
  EXPECT_EQ(Text(5, 1, 3), "3  ");  // the view ends at row 22
  EXPECT_EQ(Text(4, 4, 12), "     E      ");  // and at column J
}

TEST_F(SessionTest, HomeReturnsToA1) {
  Keys({'x', key::kPgDn, key::kCtrlRight, key::kHome});
  Run();
  EXPECT_EQ(Text(1, 1, 3), "A1 ");
  EXPECT_EQ(Text(4, 9, 1), "A");
  EXPECT_EQ(Text(5, 1, 3), "1  ");
}

TEST_F(SessionTest, GotoFromTheMenu) {
  Keys({'x', '/', 'G'});
  Type("b7");
  Keys({key::kEnter});
  Run();
  EXPECT_EQ(Text(1, 1, 3), "B7 ");
  EXPECT_EQ(Text(4, 9, 1), "B");  // B is the first column on view
  // pulled back so the view is full
  EXPECT_EQ(Text(5, 1, 3), std::to_string(platform::Variant::kRows - 19) + "  ");
}

// M lies just past the last column. The F9 is the key that the message waits for, so the hook sees
// row 3 while the message still stands.
TEST_F(SessionTest, GotoRefusesM1) {
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  Keys({'x', key::kF5});
  Type("m1");
  Keys({key::kEnter, key::kF9, key::kEsc});
  Run();
  EXPECT_EQ(message, Pad("Это не корректная клетка.  Нажмите любую клавишу.", 80));
  EXPECT_EQ(Text(1, 1, 3), "A1 ");
}

// An expression without cell references is stored as its result: the cell is reported as a value,
// the contents line holds 6.00000000, and the memory used is that of a number record.
TEST_F(SessionTest, EnteringANumber) {
  Keys({'x'});
  Type("2*3");
  Keys({key::kEnter});
  Run();
  EXPECT_EQ(Text(5, 4, 12), "       6.000");
  EXPECT_EQ(Attr(5, 4), Colour(12));
  EXPECT_EQ(Text(1, 1, 15), Pad("A1 Значение", 15));
  EXPECT_EQ(Row(2), Pad("6.00000000", 80));
  EXPECT_EQ(Text(1, 43, 6), std::to_string(400000 - platform::Variant::kNumberRecord));
}

TEST_F(SessionTest, FormulaShowsTextOnContentsLineAndValueInSheet) {
  Keys({'x'});
  Type("4");
  Keys({key::kEnter, key::kRight});
  Type("a1*3");
  Keys({key::kEnter});
  Run();
  EXPECT_EQ(Text(5, 4, 12), "       4.000");
  EXPECT_EQ(Text(5, 16, 12), "      12.000");
  EXPECT_EQ(Text(1, 1, 15), Pad("B1 Формула", 15));
  EXPECT_EQ(Row(2), Pad("A1*3", 80));
}

TEST_F(SessionTest, FormDisplayShowsFormulasInTheSheet) {
  Keys({'x'});
  Type("A1*3");
  Keys({key::kEnter, '/', 'S', 'F'});
  Run();
  EXPECT_EQ(Text(5, 4, 12), "        A1*3");  // in the cell's own alignment
  EXPECT_EQ(Text(1, 56, 7), MessageUtf8(Msg::kScreenFormulas));
  EXPECT_EQ(Row(2), Pad("0.00000000", 80));
}

TEST_F(SessionTest, CyrillicWordStaysText) {
  Keys({'x'});
  Type("Слово");
  Keys({key::kEnter});
  Run();
  EXPECT_EQ(Text(5, 4, 12), "       Слово");  // the start format aligns right
  EXPECT_EQ(Text(1, 1, 15), Pad("A1 Текст", 15));
}

// End stays on A1, the only filled cell, so the abandoned 99 would have replaced the 12.
TEST_F(SessionTest, EscLeavesTheCell) {
  Keys({'x'});
  Type("12");
  Keys({key::kEnter, key::kEnd});
  Type("99");
  Keys({key::kEsc});
  Run();
  EXPECT_EQ(Text(5, 4, 12), "      12.000");
}

// In an entry begun with F3 the letter w yields a box-drawing character, whereas Ins begins an
// ordinary entry.
TEST_F(SessionTest, InsAndF3StartEntries) {
  Keys({'x', key::kIns, '5', key::kEnter, key::kDown, key::kF3, 'w', key::kEnter});
  Run();
  EXPECT_EQ(Text(5, 4, 12), "       5.000");
  EXPECT_EQ(Text(6, 4, 12), "           ┬");
}

// F2 offers the number with all eight decimals, 2.50000000. Backspace takes the last 0 and the 1
// replaces it, which gives 2.50000001.
TEST_F(SessionTest, F2EditsTheCurrentCell) {
  Keys({'x'});
  Type("2.5");
  Keys({key::kEnter, key::kF2, key::kBackspace, '1', key::kEnter});
  Run();
  EXPECT_EQ(Row(2), Pad("2.50000001", 80));
}

TEST_F(SessionTest, DelRemovesTheCellAndGivesTheMemoryBack) {
  Keys({'x'});
  Type("5");
  Keys({key::kEnter, key::kDel});
  Run();
  EXPECT_EQ(Text(5, 4, 12), "            ");
  EXPECT_EQ(Text(1, 43, 6), "400000");
  EXPECT_EQ(Text(1, 1, 15), Pad("A1 Пусто", 15));
}

// Compares two complete screens, one run with the extra key and one without. Other tests rely on
// this when they queue F9 merely as a marker for the hook.
TEST_F(SessionTest, F9DoesNothing) {
  Keys({'x'});
  Run();
  const platform::TextScreen before = screen;
  platform::TextScreen after;
  platform::HeadlessConsole second;
  second.Push({'x', key::kF9});
  app::RunSession(options, after, second);
  EXPECT_TRUE(before == after);
}

TEST_F(SessionTest, SlashNeverStartsAnEntry) {
  Keys({'x', '/', key::kEsc});
  Run();
  EXPECT_EQ(Text(1, 1, 15), Pad("A1 Пусто", 15));
  EXPECT_EQ(Text(1, 43, 6), "400000");
}

TEST_F(SessionTest, QuitUnmodifiedEndsAtOnce) {
  // Set before the run, so that the shape found afterwards shows whether the session put back what
  // it met.
  screen.SetCursorShape(0x0607);
  Keys({'x', '/', 'Q', 'z'});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(console.Pending(), 1u);  // nothing asked: the z is left over
  EXPECT_EQ(screen.CursorShape(), 0x0607);  // the shape from before the start
}

// The entered 5 makes the table modified, which is what brings up the question that an untouched
// table does not get.
TEST_F(SessionTest, QuitModifiedYesReturnsToTheSheet) {
  std::string question;
  CaptureRowAt('Y', 2, question);
  Keys({'x', '5', key::kEnter, '/', 'Q', 'Y', key::kDown});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(question, Pad("Сохранить данную таблицу? ", 80));
  // Still in the sheet: the Down moved the cursor.
  EXPECT_EQ(Text(1, 1, 3), "A2 ");
}

// Both answers end the run, so each needs a console of its own. The z still pending proves that
// nothing was read after the answer.
TEST_F(SessionTest, QuitModifiedNoOrEscEnds) {
  for (int answer : {int{'N'}, key::kEsc}) {
    platform::TextScreen s;
    platform::HeadlessConsole c;
    c.Push({'x', '5', key::kEnter, '/', 'Q', answer, 'z'});
    EXPECT_EQ(app::RunSession(options, s, c), 0);
    EXPECT_EQ(c.Pending(), 1u) << answer;
  }
}

// The refusal rings the bell once and waits for a key, here the F9 at which the message is
// captured.
TEST_F(SessionTest, GlobalSearchWithoutDataIsRefused) {
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  Keys({'x', '/', 'O', 'G', key::kF9});
  Run();
  EXPECT_EQ(message, Pad("Не указаны данные для оптимизации.  Нажмите любую клавишу.", 80));
  EXPECT_EQ(console.Bells(), 1);
}

TEST_F(SessionTest, LocalSearchWithoutDataIsRefused) {
  Keys({'x', '/', 'O', 'L', key::kF9});
  Run();
  EXPECT_EQ(console.Bells(), 1);
}

// B1 is computed as 0 when entered, because A1 is still empty, and must stay 0 after A1 becomes 3.
// The blank at column 70 is where the automatic mode would be named.
TEST_F(SessionTest, ManualCalcLeavesFormulasAndRecalcUpdatesThem) {
  Keys({'x', '/', 'S', 'M', key::kRight});
  Type("A1*2");
  Keys({key::kEnter, key::kLeft});
  Type("3");
  Keys({key::kEnter});
  Run();
  EXPECT_EQ(Text(1, 70, 10), std::string(10, ' '));
  EXPECT_EQ(Text(5, 16, 12), "       0.000");

  // The first session is over, so the same steps are queued again for a new one, with F7 added to
  // recalculate: 3 * 2 = 6.
  platform::TextScreen s2;
  platform::HeadlessConsole c2;
  c2.Push({'x', '/', 'S', 'M', key::kRight});
  for (char ch : std::string("A1*2")) c2.Push(ch);
  c2.Push({key::kEnter, key::kLeft, '3', key::kEnter, key::kF7});
  app::RunSession(options, s2, c2);
  EXPECT_EQ(platform::ToUtf8(s2.Text(5, 16, 12)), "       6.000");
}

TEST_F(SessionTest, CommandLineTableThatCannotBeOpenedIsReportedAndTheRunGoesOn) {
  options.table = "/nonexistent-dir/missing.kmr";
  std::string message, saveName;
  // Two moments are needed, and CaptureRowAt holds a single marker because every call replaces the
  // hook. Row 3 carries the message at F9 and the file name prompt at Esc.
  console.onRead = [&](int k) {
    if (k == key::kF9) message = Row(3);
    if (k == key::kEsc) saveName = Row(3);
  };
  Keys({'x', key::kF9, '/', 'S', 'S', key::kEsc});
  Run();
  EXPECT_EQ(message, Pad("Не могу открыть файл.  Нажмите любую клавишу.", 80));
  // The name was not kept: Save offers the start-directory mask.
  EXPECT_NE(saveName.find("*.KMR"), std::string::npos) << saveName;
  EXPECT_EQ(saveName.find("missing"), std::string::npos) << saveName;
}

// Item: a table named on the command line that fails to load shows its
// message over the whole screen, row 1 already with its free-memory figure.
TEST_F(SessionTest, CommandLineTableMessageStandsOverTheWholeScreen) {
  options.table = "/nonexistent-dir/missing.kmr";
  std::string row1, row4;
  // Both rows are taken while the message still waits for its key, so they show what was drawn
  // before it was answered.
  console.onRead = [&](int k) {
    if (k == key::kF9) {
      row1 = Row(1);
      row4 = Row(4);
    }
  };
  Keys({'x', key::kF9});
  Run();
  EXPECT_NE(row1.find("Остаток памяти:  400000"), std::string::npos) << row1;
  EXPECT_NE(row4.find("A"), std::string::npos) << row4;
}

// The terminal hangs up with unsaved work: the table is kept in a recovery
// file; the next start tells of it once, after the title screen, and its
// Load offers it.
class RecoverySessionTest : public SessionTest {
 protected:
  RecoverySessionTest() {
    char pattern[] = "/tmp/kaldimo-state-XXXXXX";
    root = mkdtemp(pattern);
    options.stateDir = root + "/kaldimo/";
    options.tempDir = root + "/tmp/";
    std::filesystem::create_directory(options.tempDir);
  }
  ~RecoverySessionTest() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::vector<std::string> Kept() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(options.stateDir, ec))
      if (e.path().extension() == ".KMR") names.push_back(e.path().string());
    return names;
  }
  std::string root;
};

TEST_F(RecoverySessionTest, AHangUpKeepsTheUnsavedTableAndTheNextStartTellsOfItOnce) {
  Keys({'x', '4', '2', key::kEnter, platform::HeadlessConsole::kHangup});
  EXPECT_EQ(Run(), 0);
  const std::vector<std::string> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(kept[0].find("-NONAME.KMR"), std::string::npos) << kept[0];

  // The next start: the title screen, then the words on row 2 and the path
  // on row 3, its file name whole within the 80 columns; Save offers the
  // table's own name (none yet: the mask), Load the kept file.
  platform::TextScreen s2;
  platform::HeadlessConsole c2;
  std::vector<std::pair<std::string, std::string>> rows;
  c2.onRead = [&](int) {
    rows.push_back({platform::ToUtf8(s2.RowText(2)), platform::ToUtf8(s2.RowText(3))});
  };
  c2.Push({'x', ' ', '/', 'S', 'S', key::kEsc, '/', 'S', 'L', key::kEnter});
  app::RunSession(options, s2, c2);
  ASSERT_EQ(rows.size(), 10u);
  const std::string fileName = std::filesystem::path(kept[0]).filename().string();
  const char* home = std::getenv("HOME");
  const std::string shown = platform::ToUtf8(files::NoticePath(
      platform::FromUtf8(kept[0]), platform::FromUtf8(home != nullptr ? home : ""), 56));
  EXPECT_EQ(rows[1].first, Pad(MessageUtf8(Msg::kRecoveryWritten), 80));
  EXPECT_EQ(rows[1].second, Pad(shown + "  " + MessageUtf8(Msg::kPressAnyKey), 80));
  EXPECT_NE(shown.find("/" + fileName), std::string::npos) << shown;
  EXPECT_NE(rows[2].first, rows[1].first);  // the prompt line is the contents line again
  EXPECT_EQ(rows[5].second.find(fileName), std::string::npos) << rows[5].second;  // Save
  EXPECT_NE(rows[5].second.find("*.KMR"), std::string::npos) << rows[5].second;
  EXPECT_EQ(rows[9].second.rfind(kept[0], 0), 0u) << rows[9].second;  // Load
  EXPECT_EQ(platform::ToUtf8(s2.Text(5, 4, 12)), "      42.000");  // loaded

  // And only once.
  platform::TextScreen s3;
  platform::HeadlessConsole c3;
  std::string after;
  c3.onRead = [&](int k) {
    if (k == key::kF9) after = platform::ToUtf8(s3.RowText(3));
  };
  c3.Push({'x', key::kF9});
  app::RunSession(options, s3, c3);
  EXPECT_EQ(after, std::string(80, ' '));
}

// The state directory cannot take the table (a file stands where it should
// be made): it goes to the next place, standard error says where or that it
// could not be written, the exit status is not 0, and the next start, the
// state directory usable again, tells of it.
TEST_F(RecoverySessionTest, AHangUpThatCannotUseTheStateDirectorySaysWhereTheTableWent) {
  const struct {
    const char* what;
    bool tempThere;
  } cases[] = {{"to the temporary directory", true}, {"nowhere", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(options.tempDir);
    if (c.tempThere) std::filesystem::create_directory(options.tempDir);
    std::filesystem::remove_all(root + "/kaldimo");
    std::ofstream(root + "/kaldimo") << "in the way";
    platform::TextScreen s1;
    platform::HeadlessConsole c1;
    c1.Push({'x', '4', '2', key::kEnter, platform::HeadlessConsole::kHangup});
    ::testing::internal::CaptureStderr();
    const int code = app::RunSession(options, s1, c1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    std::filesystem::remove(root + "/kaldimo");

    std::string kept;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(options.tempDir, ec)) kept = e.path().string();
    const std::string program = platform::Variant::kProgramName;
    if (!c.tempThere) {
      EXPECT_EQ(said, program + ": " + MessageUtf8(Msg::kRecoveryNotWritten) + "\n");
      continue;
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(std::filesystem::path(kept).filename().string().rfind(program + "-", 0), 0u) << kept;
    EXPECT_EQ(said, program + ": " + MessageUtf8(Msg::kRecoveryWritten) + kept + "\n");

    platform::TextScreen s2;
    platform::HeadlessConsole c2;
    c2.Push({'x', ' ', '/', 'S', 'L', key::kEnter});
    app::RunSession(options, s2, c2);
    EXPECT_EQ(platform::ToUtf8(s2.Text(5, 4, 12)), "      42.000");  // offered by Load, loaded
  }
}

// A disk that is really full: a tmpfs of one page for the state directory,
// mounted in a mount namespace of a child process so that nothing of it
// outlives the test (skipped where the system allows no mounting). With
// the page taken the table goes to the temporary directory; with the page
// free the table fits but the list of notices does not. Either way the
// next start tells of it.
TEST_F(RecoverySessionTest, OnAFullDiskTheTableIsKeptAndToldAllTheSame) {
  constexpr int kCannotMount = 99;
  const struct {
    const char* what;
    bool full;
  } cases[] = {{"no room at all", true}, {"room for the table, not for the list", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string disk = root + "/disk-" + (c.full ? "full" : "page");
    std::filesystem::create_directory(disk);
    std::filesystem::remove_all(options.tempDir);
    std::filesystem::create_directory(options.tempDir);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4k") != 0)
        ::_exit(kCannotMount);
      std::freopen("/dev/null", "w", stderr);
      if (c.full) {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string page(4096, 'f');
        filler << page << page;  // more than the disk holds
      }
      app::Options o = options;
      o.stateDir = disk + "/kaldimo/";
      platform::TextScreen s1;
      platform::HeadlessConsole c1;
      c1.Push({'x', '4', '2', key::kEnter, platform::HeadlessConsole::kHangup});
      if (app::RunSession(o, s1, c1) != (c.full ? 1 : 0)) ::_exit(1);
      std::string kept;
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(c.full ? options.tempDir : o.stateDir, ec))
        if (e.path().extension() == ".KMR") kept = e.path().filename().string();
      if (kept.empty()) ::_exit(2);
      if (std::filesystem::exists(o.stateDir + "pending")) ::_exit(3);  // the list was not written
      platform::TextScreen s2;
      platform::HeadlessConsole c2;
      std::string notice;
      c2.onRead = [&](int k) {
        if (k == ' ') notice = platform::ToUtf8(s2.RowText(3));
      };
      c2.Push({'x', ' ', key::kF9});
      app::RunSession(o, s2, c2);
      ::_exit(notice.find(kept) != std::string::npos ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0);  // 1 exit status, 2 no file, 3 a list, 4 not told
  }
}

// Two separate conditions: a hang-up with nothing entered, and unsaved work when the keys simply
// run out. The second counts as a normal end, so 42 is lost without a recovery file.
TEST_F(RecoverySessionTest, NothingIsKeptWhenNothingChangedOrTheScriptRanOut) {
  Keys({'x', platform::HeadlessConsole::kHangup});
  Run();
  platform::TextScreen s2;
  platform::HeadlessConsole c2;
  c2.Push({'x', '4', '2', key::kEnter});  // runs dry: the user's own end
  app::RunSession(options, s2, c2);
  EXPECT_TRUE(Kept().empty());
}

}  // namespace

namespace kaldimo_test {
namespace {

// A bar chart is defined and the table cleared: Show still knows the
// chart, and finds its cells empty.
TEST_F(SessionTest, ChartDefinitionOutlivesClear) {
  // The message about cells that are not numbers can come only if the range A1:A2 is still known.
  // Without a definition Show gives the other message, checked in the next test.
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  Keys({'x'});
  Type("1");
  Keys({key::kEnter, key::kDown});
  Type("2");
  Keys({key::kEnter, key::kUp});
  Type("/VBa1:a2");
  Keys({key::kEnter, 'x'});  // the chart, then the key that ends it
  Type("/SCN");              // clear, without saving
  Type("/VS");
  Keys({key::kF9});
  Run();
  EXPECT_EQ(message, Pad("Не число или формула в блоке.   Нажмите любую клавишу.", 80));
}

TEST_F(SessionTest, ShowWithoutAChart) {
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  Keys({'x'});
  Type("/VS");
  Keys({key::kF9});
  Run();
  EXPECT_EQ(message, Pad("Нет данных для графика.   Нажмите любую клавишу.", 80));
}

}  // namespace
}  // namespace kaldimo_test
