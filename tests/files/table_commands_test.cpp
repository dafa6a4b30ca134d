// Load, Save, Clear, Quit and the file-name prompt, driven by key queues.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "codecs/table_file.h"
#include "files_fixture.h"
#include "platform/messages.h"
#include "platform/variant.h"
#include "sheet/sheet.h"

namespace {

using platform::Message;
using platform::MessageUtf8;
using platform::Msg;

using kaldimo_test::FilesTest;
namespace key = platform::key;

// Stands for the press that dismisses a failure message. Loads and saves that fail wait for one
// key after their text, so each such test queues exactly this one.
constexpr int kAnyKey = ' ';

// Two starting tables of very different size share this fixture. Both set modified by hand, so a
// test can tell whether a command reset the flag or left it alone.
class TableCommandsTest : public FilesTest {
 protected:
  // B1 gets its result 10 together with its formula text, so the table is consistent without a
  // calculation: A1 is 5 and 5*2 is 10.
  void SmallTable() {
    ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, 5));
    ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 2, 1, "A1*2", 10));
    ASSERT_TRUE(sheet::CreateTextCell(sheet, 1, 2, Cp("Итого")));
    sheet.modified = true;
  }
  // Fills A1 to L24, 12 by 24 = 288 cells, each holding column times row, so L24 is 288. Its file
  // is far longer than the one SmallTable gives, which the overwrite test relies on.
  void LargeTable() {
    for (std::uint16_t c = 1; c <= 12; ++c)
      for (std::uint16_t r = 1; r <= 24; ++r) ASSERT_TRUE(sheet::CreateNumberCell(sheet, c, r, c * r));
    sheet.modified = true;
  }
};

// One name and what it must split into. The last field is the mask that PickMask builds from those
// parts, not a part itself.
struct SplitCase {
  const char* name;
  const char* directory;
  const char* file;
  const char* extension;
  const char* base;
  const char* mask;
};

TEST(FileNameSplit, SplitsAtTheLastSlashAndDot) {
  const SplitCase cases[] = {
      {"/home/u/*.KMR", "/home/u", "*.KMR", "KMR", "*", "/home/u/*.KMR"},
      {"*.KMR", "", "*.KMR", "KMR", "*", "/*.KMR"},
      {"/*.KMR", "", "*.KMR", "KMR", "*", "/*.KMR"},
      {"data/plan.*", "data", "plan.*", "*", "plan", "data/plan.*"},
      {"a.b/name", "a.b", "name", "", "name", "a.b/name"},
      {"/x/archive.tar.gz", "/x", "archive.tar.gz", "gz", "archive.tar", "/x/archive.tar.gz"},
      {"/x/", "/x", "", "", "", "/x/"},
      {"*", "", "*", "", "*", "/*"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const files::NameParts p = files::SplitFileName(c.name);
    EXPECT_EQ(p.directory, c.directory);
    EXPECT_EQ(p.file, c.file);
    EXPECT_EQ(p.extension, c.extension);
    EXPECT_EQ(p.base, c.base);
    EXPECT_EQ(files::PickMask(p), c.mask);
  }
}

// The first Enter accepts the offered mask. Since that is no existing file but has a star, the
// prompt goes on to the pick list, where Esc leaves the name empty.
TEST_F(TableCommandsTest, AnEmptyNameOffersTheStartDirectoryMaskAndEnterOpensThePickList) {
  Spit(Path("plan.kmr"), "x");
  std::string name;
  std::string listRow;
  Keys({key::kEnter});
  // This hook replaces the one in place, so it must fill reads itself. Row 12 is taken at the
  // second read, the moment the list is on screen waiting for its key.
  console.onRead = [&](int k) {
    reads.push_back({k, kaldimo_test::Trimmed(Row(2)), kaldimo_test::Trimmed(Row(3))});
    if (reads.size() == 2) listRow = Row(12);
  };
  Keys({key::kEsc});
  files::AskFileName(ui, state, Message(Msg::kTableLoadTitle), "KMR", name);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].row2, "Чтение таблицы. Введите имя файла:");
  // The start directory ends with a slash of its own, so the mask is appended without another one.
  EXPECT_EQ(reads[0].row3, dir + "*.KMR");
  EXPECT_EQ(reads[1].row2, "Чтение таблицы. Выбирайте имя файла");
  EXPECT_NE(listRow.find("plan.kmr"), std::string::npos);
  EXPECT_EQ(name, "");  // Esc in the list
}

// The directory takes 1 + 75 + 1 = 77 characters and "*.KMR" five more, which is over the 79
// columns of the edit line. The mask offered instead is relative to the current directory, which
// is why the test moves into dir, and the picked name keeps the "./" prefix.
TEST_F(TableCommandsTest, AStartDirectoryTooLongForTheLineIsOfferedRelatively) {
  state.startDirectory = "/" + std::string(75, 'd') + "/";  // 82 with "*.KMR"
  Spit(Path("plan.kmr"), "x");
  // The current directory belongs to the whole process. It is put back before the first ASSERT,
  // because a failing ASSERT returns at once and would leave later tests running in this
  // directory.
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::string name;
  Keys({key::kEnter, key::kRight, key::kEnter});
  files::AskFileName(ui, state, Message(Msg::kTableLoadTitle), "KMR", name);
  std::filesystem::current_path(was);
  ASSERT_FALSE(reads.empty());
  EXPECT_EQ(reads[0].row3, "./*.KMR");
  EXPECT_EQ(name, "./plan.kmr");
}

// The name offered is dropped, not handed back, so a cancelled prompt cannot be mistaken for an
// accepted old name.
TEST_F(TableCommandsTest, EscAtTheNameEmptiesIt) {
  std::string name = CpPath("old.kmr");
  Keys({key::kEsc});
  files::AskFileName(ui, state, Message(Msg::kTableSaveTitle), "KMR", name);
  EXPECT_EQ(name, "");
}

// Typed characters go after the offered text, so "new" becomes "new.kmr" without moving the
// cursor. The file need not exist for the name to be accepted.
TEST_F(TableCommandsTest, ANewNameEndsThePromptAtOnce) {
  std::string name = CpPath("new");
  Keys({'.', 'k', 'm', 'r', key::kEnter});
  files::AskFileName(ui, state, Message(Msg::kTableSaveTitle), "KMR", name);
  EXPECT_EQ(name, CpPath("new.kmr"));
  EXPECT_EQ(console.Pending(), 0u);
}

// Existence is checked before the star is taken as a mask. If the order were reversed, the Enter
// would open the pick list and this file could not be named.
TEST_F(TableCommandsTest, AnExistingFileWithAStarInItsNameIsTakenAsItIs) {
  Spit(Path("*.KMR"), "x");
  std::string name = CpPath("*.KMR");
  Keys({key::kEnter});
  files::AskFileName(ui, state, Message(Msg::kTableLoadTitle), "KMR", name);
  EXPECT_EQ(name, CpPath("*.KMR"));
  EXPECT_EQ(console.Pending(), 0u);
}

// Picking starts on "..", so two steps right reach b.kmr. The result is joined to the directory of
// the mask and can be opened as it stands.
TEST_F(TableCommandsTest, ThePickListReturnsTheChosenNameWithItsDirectory) {
  Spit(Path("a.kmr"), "x");
  Spit(Path("b.kmr"), "x");
  std::string name;
  // The list: "..", then a.kmr, b.kmr.
  Keys({key::kEnter, key::kRight, key::kRight, key::kEnter});
  files::AskFileName(ui, state, Message(Msg::kTableLoadTitle), "KMR", name);
  EXPECT_EQ(name, CpPath("b.kmr"));
}

// The mask is passed in as the offered name, so Enter goes straight to the list. End then jumps to
// the last entry, which is the one file in this directory.
TEST_F(TableCommandsTest, ATrailingDotOfThePickedNameIsRemoved) {
  Spit(Path("noext."), "x");
  std::string name = CpPath("*.*");
  Keys({key::kEnter, key::kEnd, key::kEnter});
  files::AskFileName(ui, state, Message(Msg::kTableLoadTitle), "KMR", name);
  EXPECT_EQ(name, CpPath("noext"));
}

// The file must hold the same bytes that WriteTable gives for the sheet, with nothing added by the
// save.
TEST_F(TableCommandsTest, SaveWritesTheFileAndResetsModified) {
  SmallTable();
  ASSERT_TRUE(files::SaveTable(ui, CpPath("t.kmr")));
  EXPECT_EQ(Slurp(Path("t.kmr")), codecs::WriteTable(sheet));
  EXPECT_FALSE(sheet.modified);
  // Row 3 carries the edit line and the messages. After a successful save it must be blank over
  // all 80 columns and back in its usual colour, not just empty of text.
  EXPECT_EQ(Row(3), Pad("", 80));
  for (int col = 1; col <= 80; ++col) ASSERT_EQ(Attr(3, col), Colour(24)) << col;
  EXPECT_TRUE(reads.empty());  // a new file: no question
}

// The same file goes through three answers in turn: n and Esc keep the old bytes, y replaces them.
// A refusal returns false and leaves modified set, which is how a calling command knows that the
// table is still unsaved.
TEST_F(TableCommandsTest, AnExistingFileIsReplacedOnlyAfterYes) {
  Spit(Path("t.kmr"), "old contents");
  SmallTable();
  Keys({'n'});
  EXPECT_FALSE(files::SaveTable(ui, CpPath("t.kmr")));
  EXPECT_EQ(Slurp(Path("t.kmr")), "old contents");
  EXPECT_TRUE(sheet.modified);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].row2, MessageUtf8(Msg::kOverwriteFile));

  Keys({key::kEsc});
  EXPECT_FALSE(files::SaveTable(ui, CpPath("t.kmr")));
  EXPECT_EQ(Slurp(Path("t.kmr")), "old contents");

  Keys({'y'});
  EXPECT_TRUE(files::SaveTable(ui, CpPath("t.kmr")));
  EXPECT_EQ(Slurp(Path("t.kmr")), codecs::WriteTable(sheet));
}

// Writing the short table over the long file without cutting it would leave entries of the large
// table at the end. L24 is checked because it is the last cell such a tail could bring back.
TEST_F(TableCommandsTest, ASmallTableSavedOverALargeOneReloadsAsTheSmallOne) {
  LargeTable();
  ASSERT_TRUE(files::SaveTable(ui, CpPath("t.kmr")));
  // Without this the small table would overwrite just three cells of the large one, and the second
  // file would not be small.
  files::ClearTable(ui);
  SmallTable();
  const std::string small = codecs::WriteTable(sheet);
  Keys({'Y'});
  ASSERT_TRUE(files::SaveTable(ui, CpPath("t.kmr")));
  ASSERT_TRUE(files::LoadTable(ui, CpPath("t.kmr")));
  EXPECT_EQ(codecs::WriteTable(sheet), small);
  EXPECT_EQ(sheet.cells[12][24], nullptr);
}

// The directory has a file inside, so a save that removed or replaced it would be noticed. The
// table must also stay marked as modified, since nothing was written.
TEST_F(TableCommandsTest, SavingOntoADirectoryCannotOpenAndLeavesItAlone) {
  ASSERT_EQ(mkdir(Path("t.kmr").c_str(), 0755), 0);
  Spit(Path("t.kmr/inside"), "keep");
  SmallTable();
  Keys({kAnyKey});
  EXPECT_FALSE(files::SaveTable(ui, CpPath("t.kmr")));
  EXPECT_TRUE(SawMessage("Не могу открыть файл.  Нажмите любую клавишу."));
  EXPECT_EQ(Slurp(Path("t.kmr/inside")), "keep");
  EXPECT_TRUE(sheet.modified);
  // No temporary file is left behind.
  int entries = 0;
  // The comparison is made first and its result added as 0 or 1, so this counts the entries beside
  // t.kmr, where a leftover temporary file would be.
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.path().filename() != "t.kmr";
  EXPECT_EQ(entries, 0);
}

// Saving does not create the directories of the path. It fails with the same message as any file
// that cannot be opened.
TEST_F(TableCommandsTest, SavingIntoAMissingDirectoryCannotOpen) {
  SmallTable();
  Keys({kAnyKey});
  EXPECT_FALSE(files::SaveTable(ui, CpPath("no/such/t.kmr")));
  EXPECT_TRUE(SawMessage(MessageUtf8(Msg::kCannotOpenFile)));
  EXPECT_TRUE(sheet.modified);
}

// Format and width are changed before the save so that they have to come from the file. Afterwards
// the sheet, the modes and the cursor are all set to something else, so each check fails if the
// load leaves that part alone.
TEST_F(TableCommandsTest, LoadBringsTheTableBackInItsStartModes) {
  SmallTable();
  sheet.format[2][1] = 0x25;
  sheet.width[2] = 20;
  ASSERT_TRUE(files::SaveTable(ui, CpPath("t.kmr")));
  const std::string saved = codecs::WriteTable(sheet);
  files::ClearTable(ui);
  // G7 is not in the file. A load that merged into the sheet instead of replacing it would keep
  // this cell, and the bytes compared below would differ.
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 7, 7, 1));
  ui::ShowAutoCalc(ui, false);
  ui::ShowFormDisplay(ui, true);
  ui.view.curCol = 5;
  ui.view.curRow = 9;
  sheet.modified = true;

  ASSERT_TRUE(files::LoadTable(ui, CpPath("t.kmr")));
  EXPECT_EQ(codecs::WriteTable(sheet), saved);
  EXPECT_TRUE(sheet.autoCalc);
  EXPECT_FALSE(sheet.formDisplay);
  EXPECT_FALSE(sheet.modified);
  EXPECT_EQ(ui.view.curCol, 1);
  EXPECT_EQ(ui.view.curRow, 1);
  EXPECT_EQ(Text(1, 56, 7), "       ");        // no "Формулы"
  EXPECT_EQ(Text(1, 70, 10), MessageUtf8(Msg::kScreenAutoCalc));
  // Screen row 5 is sheet row 1. The row numbers take columns 1 to 3 and A the next 12, so B
  // starts at 4 + 12 = 16. The number takes 12 characters and blanks fill the other 8 of the width
  // of 20.
  EXPECT_EQ(Text(5, 4 + 12, 20), "+1.00000e+01        ");  // B1: its format, in its width of 20
  // The sheet was modified, yet nothing was asked: LoadTable discards without a question, and the
  // offer to save belongs to LoadCommand.
  EXPECT_TRUE(reads.empty());
}

// A1*2 is 10, but the file stores 999 for B1. Getting 999 back shows that the stored result is
// used as it is.
TEST_F(TableCommandsTest, LoadDoesNotRecalculate) {
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, 5));
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 2, 1, "A1*2", 999));  // stale on purpose
  ASSERT_TRUE(files::SaveTable(ui, CpPath("t.kmr")));
  files::ClearTable(ui);
  ASSERT_TRUE(files::LoadTable(ui, CpPath("t.kmr")));
  EXPECT_EQ(sheet.cells[2][1]->Value(), 999);
}

// The bytes are a std::string because they contain zeros. The last field tells whether the old
// table is gone after the refusal: signature, real size and header are checked before the sheet is
// emptied, while a bad entry is found only after that.
struct LoadRefusal {
  const char* name;
  std::string bytes;  // empty: no file at all
  const char* message;
  bool cleared;
};

TEST_F(TableCommandsTest, RefusedLoadsShowTheirMessage) {
  // The build's own real size opens the header; the other build's is refused.
  const char own = static_cast<char>(platform::Variant::kRealSize);
  // The file must claim the real size this build does not use, so the test holds in both builds: 6
  // where own is 10, and 10 otherwise.
  const char other = own == 10 ? '\x06' : '\x0A';
  const std::string header = std::string(codecs::kSignature) + '\x1A' + own;
  // After the real size come used columns, used rows and the width count, two bytes each with the
  // low byte first, then the widths. The out-of-range header has 13 used columns against 12
  // widths. The literals with zeros are given their length, since otherwise each would end at its
  // first zero.
  const LoadRefusal cases[] = {
      {"missing file", "", MessageUtf8(Msg::kCannotOpenFile), false},
      {"not a table", "Just some text, long enough for a signature.",
       MessageUtf8(Msg::kTableNotATable), false},
      {"the other build's reals", std::string(codecs::kSignature) + '\x1A' + other,
       MessageUtf8(Msg::kTableOtherReal), false},
      {"header out of range",
       header + std::string("\x0D\x00\x01\x00\x0C\x00", 6) + std::string(12, '\x0C'),
       MessageUtf8(Msg::kTableNotATable), false},
      {"damaged entry",
       header + std::string("\x01\x00\x01\x00\x0C\x00", 6) + std::string(12, '\x0C') +
           std::string("\x01\x00\x01\x00\x43\x03\x00\x00\x07\x00", 10),
       MessageUtf8(Msg::kTableDamaged), true},
  };
  for (const LoadRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    files::ClearTable(ui);
    // C3 marks the old table: it is still there after a refusal in the header, and gone after the
    // damaged entry.
    ASSERT_TRUE(sheet::CreateNumberCell(sheet, 3, 3, 1));
    sheet.modified = true;
    reads.clear();
    // Each case starts without the file of the case before, so that empty bytes really mean a
    // missing file.
    std::remove(Path("t.kmr").c_str());
    if (!c.bytes.empty()) Spit(Path("t.kmr"), c.bytes);
    Keys({kAnyKey});
    files::LoadTable(ui, CpPath("t.kmr"));
    EXPECT_TRUE(SawMessage(std::string(c.message) + "  Нажмите любую клавишу."));
    EXPECT_EQ(sheet.cells[3][3] == nullptr, c.cleared);
    // The flag goes with the old table: it stays set while the unsaved cells are still there and
    // is reset once they have been dropped.
    EXPECT_EQ(sheet.modified, !c.cleared);
    EXPECT_EQ(console.Pending(), 0u);
  }
}

// A table cut short is loaded as far as it reads: the message waits over
// it, the cursor on its A1, not over the table it replaced.
TEST_F(TableCommandsTest, APartlyReadTableIsToldOverWhatWasRead) {
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, 5));
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 2, 1, "tail"));
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 3, 2, 7));
  ASSERT_TRUE(files::SaveTable(ui, CpPath("t.kmr")));
  const std::string whole = Slurp(Path("t.kmr"));
  Spit(Path("t.kmr"), whole.substr(0, whole.size() - 2));  // the last entry, C2's, cut
  files::ClearTable(ui);
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 3, 3, "old"));
  ui.view.curCol = ui.view.curRow = 3;
  // The old table is drawn first, with the cursor on C3. On a screen that had never shown it, the
  // later check that C3 is blank would prove nothing.
  ui::RedrawSheet(ui, false);
  ui::ShowCellInfo(ui);
  std::string status, cells;
  // The screen is copied while the message waits for its key, because the test is about what the
  // user sees at that moment. Screen row 7 is sheet row 3, and column 28 is 4 + 2*12, so the
  // second piece is C3.
  console.onRead = [&](int) {
    status = Text(1, 1, 15);
    cells = Text(5, 4, 12) + "|" + Text(7, 28, 12);
    reads.push_back({0, kaldimo_test::Trimmed(Row(2)), kaldimo_test::Trimmed(Row(3))});
  };
  Keys({kAnyKey});
  files::LoadTable(ui, CpPath("t.kmr"));
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].row3.find(MessageUtf8(Msg::kTableDamaged)), 0u) << reads[0].row3;
  EXPECT_EQ(status, "A1 Значение    ");
  EXPECT_EQ(reads[0].row2, "5.00000000");
  EXPECT_EQ(cells, "       5.000|" + std::string(12, ' '));  // A1 loaded, C3 gone
  // C2 lost its last two bytes, so it must not appear at all, not even with a partial value.
  EXPECT_EQ(sheet.cells[3][2], nullptr);
}

// On Linux a directory can often be opened for reading and fails only at the first read. The user
// must still get the message about opening, not the one about reading.
TEST_F(TableCommandsTest, LoadingADirectoryCannotOpen) {
  Keys({kAnyKey});
  EXPECT_FALSE(files::LoadTable(ui, platform::FromUtf8(dir)));
  EXPECT_TRUE(SawMessage(MessageUtf8(Msg::kCannotOpenFile)));
}

// The view is scrolled to D5 with the cursor in H, so a reset that forgot the scroll position
// would show up in the headings as well as in the fields. No key is queued: ClearTable does not
// ask, although the table is modified.
TEST_F(TableCommandsTest, ClearEmptiesTheSheetAndTheView) {
  LargeTable();
  ui::ShowFormDisplay(ui, true);
  ui.view.leftCol = 4;
  ui.view.topRow = 5;
  ui.view.curCol = 8;
  sheet.width[3] = 5;
  files::ClearTable(ui);
  for (std::uint16_t c = 1; c <= 12; ++c) {
    EXPECT_EQ(sheet.width[c], 12);
    for (std::uint16_t r = 1; r <= 24; ++r) ASSERT_EQ(sheet.cells[c][r], nullptr);
  }
  // Removing the cells must also give back their memory; a cell merely unlinked from the sheet
  // would still be counted here.
  EXPECT_EQ(heap.Used(), 0u);
  EXPECT_EQ(ui.view.leftCol, 1);
  EXPECT_EQ(ui.view.topRow, 1);
  EXPECT_EQ(ui.view.curCol, 1);
  EXPECT_FALSE(sheet.modified);
  EXPECT_FALSE(sheet.formDisplay);
  EXPECT_EQ(Text(4, 4, 12), "     A      ");
  EXPECT_EQ(Text(5, 1, 3), "1  ");
}

// The result is true for y or Y alone. Both n and Esc give false, the same as a table without
// changes, which is not asked about at all. The command itself saves nothing, so modified is still
// set at the end.
TEST_F(TableCommandsTest, QuitAsksOnlyWhenModified) {
  EXPECT_FALSE(files::QuitCommand(ui));
  EXPECT_TRUE(reads.empty());
  sheet.modified = true;
  struct {
    int key;
    bool stay;
  } answers[] = {{'y', true}, {'Y', true}, {'n', false}, {key::kEsc, false}};
  for (const auto& a : answers) {
    // Emptied for each answer, so that a count of 1 means one question for this call.
    reads.clear();
    Keys({a.key});
    EXPECT_EQ(files::QuitCommand(ui), a.stay) << a.key;
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].row2, MessageUtf8(Msg::kTableSaveQuestion));
  }
  EXPECT_TRUE(sheet.modified);  // nothing saved
}

TEST_F(TableCommandsTest, SaveCommandKeepsTheNameForTheNextPrompt) {
  SmallTable();
  // Names in state are in the program's code page, while the rows read from the screen are UTF-8.
  // That is why this line uses CpPath and the check of row 3 uses Path.
  state.tableName = CpPath("t.kmr");
  Keys({key::kEnter});
  files::SaveCommand(ui, state);
  EXPECT_EQ(Slurp(Path("t.kmr")), codecs::WriteTable(sheet));
  EXPECT_EQ(state.tableName, CpPath("t.kmr"));
  EXPECT_EQ(reads[0].row2, "Сохранение таблицы. Введите имя файла:");
  EXPECT_EQ(reads[0].row3, Path("t.kmr"));
}

// The save and read prompts share state.tableName, so the name just saved is offered for reading.
// Five backspaces remove "b.kmr" and leave the directory in front of it. F6 exists in b.kmr alone,
// so its absence at the end shows that a.kmr was read.
TEST_F(TableCommandsTest, LoadCommandOffersToSaveFirstThenReads) {
  SmallTable();
  ASSERT_TRUE(files::SaveTable(ui, CpPath("a.kmr")));
  const std::string a = codecs::WriteTable(sheet);
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 6, 6, 6));
  sheet.modified = true;
  state.tableName = CpPath("b.kmr");
  // Yes to saving, Enter on b.kmr (new, saved), then the read prompt
  // offers b.kmr: change it to a.kmr.
  Keys({'y', key::kEnter, key::kBackspace, key::kBackspace, key::kBackspace, key::kBackspace, key::kBackspace,
        'a', '.', 'k', 'm', 'r', key::kEnter});
  files::LoadCommand(ui, state);
  EXPECT_TRUE(SawPrompt(MessageUtf8(Msg::kTableSaveQuestion)));
  EXPECT_TRUE(SawPrompt("Сохранение таблицы. Введите имя файла:"));
  EXPECT_TRUE(SawPrompt("Чтение таблицы. Введите имя файла:"));
  ASSERT_TRUE(platform::FileExists(Path("b.kmr")));
  EXPECT_EQ(sheet.cells[6][6], nullptr);
  EXPECT_EQ(codecs::WriteTable(sheet), a);
  EXPECT_EQ(state.tableName, CpPath("a.kmr"));
  EXPECT_FALSE(sheet.modified);
}

// One n is enough: no name is asked for and no file is written. The name is emptied too, so the
// next save does not offer the file of the table that was dropped.
TEST_F(TableCommandsTest, ClearCommandWithNoDiscardsAndForgetsTheName) {
  SmallTable();
  state.tableName = CpPath("t.kmr");
  Keys({'n'});
  files::ClearCommand(ui, state);
  EXPECT_EQ(sheet.cells[1][1], nullptr);
  EXPECT_EQ(state.tableName, "");
  EXPECT_FALSE(platform::FileExists(Path("t.kmr")));
  EXPECT_EQ(console.Pending(), 0u);
}

struct UnsavedCase {
  const char* name;
  std::vector<int> keys;  // after Y to "Сохранить данную таблицу?"
};

// A save that was cancelled or failed must not be followed by the discard:
// the command ends with the table and its modified flag as they were.
TEST_F(TableCommandsTest, ClearAndLoadEndWhenTheSaveBeforeThemDidNotHappen) {
  Spit(Path("old.kmr"), "old contents");
  ASSERT_EQ(mkdir(Path("dir.kmr").c_str(), 0755), 0);
  const UnsavedCase cases[] = {
      {"Esc at the name", {key::kEsc}},
      {"N at the overwrite question", {key::kEnter, 'n'}},
      {"Esc at the overwrite question", {key::kEnter, key::kEsc}},
      {"cannot open", {key::kEnd, key::kBackspace, key::kBackspace, key::kBackspace, key::kBackspace,
                       key::kBackspace, key::kBackspace, key::kBackspace, 'd', 'i', 'r', '.', 'k', 'm', 'r',
                       key::kEnter, kAnyKey}},
  };
  for (bool load : {false, true}) {
    for (const UnsavedCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (load ? " (Load)" : " (Clear)"));
      files::ClearTable(ui);
      SmallTable();
      const std::string before = codecs::WriteTable(sheet);
      state.tableName = CpPath("old.kmr");
      reads.clear();
      Keys({'y'});
      for (int k : c.keys) Keys({k});
      if (load) {
        files::LoadCommand(ui, state);
      } else {
        files::ClearCommand(ui, state);
      }
      // All keys are used up, and below the read prompt must not have appeared, so the command
      // stopped at the failed save instead of going on.
      EXPECT_EQ(console.Pending(), 0u);
      EXPECT_EQ(codecs::WriteTable(sheet), before);
      EXPECT_TRUE(sheet.modified);
      EXPECT_FALSE(SawPrompt("Чтение таблицы."));
      EXPECT_EQ(Slurp(Path("old.kmr")), "old contents");
    }
  }
}

// A table loaded from a path longer than the edit line is saved back to
// that very file, not to a name cut to the line.
TEST_F(TableCommandsTest, ALongNameIsOfferedAndSavedWhole) {
  const std::string sub = std::string(60, 'd') + "/" + std::string(40, 'e');
  std::filesystem::create_directories(Path(sub));
  const std::string file = sub + "/table.kmr";
  SmallTable();
  ASSERT_TRUE(files::SaveTable(ui, CpPath(file)));
  // Guards the test itself: with a name that fits the line, nothing here would be tested.
  ASSERT_GT(CpPath(file).size(), 79u);
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 6, 6, 6));
  sheet.modified = true;
  state.tableName = CpPath(file);
  Keys({key::kEnter, 'y'});
  files::SaveCommand(ui, state);
  EXPECT_EQ(state.tableName, CpPath(file));
  EXPECT_EQ(Slurp(Path(file)), codecs::WriteTable(sheet));
  EXPECT_FALSE(sheet.modified);
  ASSERT_FALSE(reads.empty());
  // The line shows the last 78 characters, the end of the path with the file name; the beginning
  // is out of sight but still part of the name.
  EXPECT_EQ(reads[0].row3, Path(file).substr(Path(file).size() - 78));
}

// The argument is given in UTF-8, unlike the names passed to LoadTable. As the name stays empty,
// the next prompt offers the start directory's mask and not this file.
TEST_F(TableCommandsTest, ACommandLineTableIsLoadedButItsNameIsNotKept) {
  SmallTable();
  ASSERT_TRUE(files::SaveTable(ui, CpPath("t.kmr")));
  files::ClearTable(ui);
  files::LoadCommandLineTable(ui, state, Path("t.kmr"));
  EXPECT_NE(sheet.cells[1][1], nullptr);
  EXPECT_EQ(state.tableName, "");
}

// Two results share one text, so the message does not tell a wrong signature from a bad header.
// Success gives an empty text.
TEST(TableReadMessages, ResultsHaveTheirTexts) {
  EXPECT_EQ(platform::ToUtf8(files::TableReadMessage(codecs::TableReadResult::kNotATable)),
            MessageUtf8(Msg::kTableNotATable));
  EXPECT_EQ(platform::ToUtf8(files::TableReadMessage(codecs::TableReadResult::kOtherReal)),
            MessageUtf8(Msg::kTableOtherReal));
  // A header out of range is as much no table as a wrong signature.
  EXPECT_EQ(platform::ToUtf8(files::TableReadMessage(codecs::TableReadResult::kHeaderOutOfRange)),
            MessageUtf8(Msg::kTableNotATable));
  EXPECT_EQ(platform::ToUtf8(files::TableReadMessage(codecs::TableReadResult::kNoRoom)),
            MessageUtf8(Msg::kTableNoRoom));
  EXPECT_EQ(platform::ToUtf8(files::TableReadMessage(codecs::TableReadResult::kDamaged)),
            MessageUtf8(Msg::kTableDamaged));
  EXPECT_EQ(platform::ToUtf8(files::TableReadMessage(codecs::TableReadResult::kReadError)),
            MessageUtf8(Msg::kReadError));
  EXPECT_EQ(files::TableReadMessage(codecs::TableReadResult::kOk), "");
}

}  // namespace
