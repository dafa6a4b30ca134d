// The main menu as the command table builds it: its tree, its codes, its
// help lines and F1.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "platform/keys.h"
#include "ui/help.h"
#include "ui/menu_tree.h"
#include "ui/ui_fixture.h"

namespace {

using kaldimo_test::UiRig;
using kaldimo_test::UiTest;
namespace key = platform::key;

// One path through the menu: the keys are queued in order and code is what OpenMenu must return.
// The name becomes part of the test's name, so it must be unique and hold no spaces or dashes.
struct ChoiceCase {
  const char* name;
  std::vector<int> keys;
  int code;
};

// The arrow cases count on each list opening at its first item: Enter opens Sheet at code 15 and
// four Downs reach the fifth item, 19. Right from an open list opens the neighbour's list, so Down
// and Enter there give Width, 32. Goto has no list, so Right from Format's list lands on the bar
// and Enter chooses it at once.
const ChoiceCase kChoiceCases[] = {
    {"SheetLoad", {'S', 'L'}, 15},
    {"SheetLoadInLowerCase", {'s', 'l'}, 15},
    {"GotoAtOnce", {'G'}, 3},
    {"BlankAtOnce", {'b'}, 4},
    {"EditAtOnce", {'E'}, 5},
    {"QuitAtOnce", {'Q'}, 11},
    {"SheetExport", {'S', 'E'}, 25},
    {"SheetNoFormDisplay", {'S', 'N'}, 23},
    {"SheetRecalcByArrows", {key::kEnter, key::kDown, key::kDown, key::kDown, key::kDown,
                             key::kEnter}, 19},
    {"FormatCell", {'F', 'C'}, 31},
    {"FormatWidth", {'F', 'W'}, 32},
    {"CopyNoAsk", {'C', 'N'}, 41},
    {"CopyAsk", {'C', 'A'}, 42},
    {"CopyRank", {'C', 'R'}, 43},
    {"CopyTransform", {'C', 'T'}, 44},
    {"DeleteColumn", {'D', 'C'}, 51},
    {"DeleteRow", {'D', 'R'}, 52},
    {"InsertColumn", {'I', 'C'}, 61},
    {"InsertRow", {'I', 'R'}, 62},
    {"OptimizationData", {'O', 'D'}, 71},
    {"OptimizationGlobal", {'O', 'G'}, 72},
    {"OptimizationLocal", {'O', 'L'}, 73},
    {"ViewBar", {'V', 'B'}, 81},
    {"ViewPie", {'V', 'P'}, 82},
    {"ViewXY", {'V', 'X'}, 83},
    {"ViewShow", {'V', 'S'}, 84},
    {"EndOfTheBarIsQuit", {key::kEnd, key::kEnter}, 11},
    {"LeftFromSheetWrapsToQuit", {key::kLeft, key::kEnter}, 11},
    {"RightFromSheetsListOpensFormats", {'S', key::kRight, key::kDown, key::kEnter}, 32},
    {"RightFromFormatsListToGoto", {'F', key::kRight, key::kEnter}, 3},
    {"EscClosesAListOnly", {'S', key::kEsc, 'G'}, 3},
    {"EscAtTheBarLeavesWithoutACommand", {key::kRight, key::kRight, key::kEsc}, ui::kNoCommand},
    {"EscInAListThenAtTheBar", {'C', key::kEsc, key::kEsc}, ui::kNoCommand},
};

class OpenMenuCases : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(OpenMenuCases, ReturnsTheCommandCode) {
  const ChoiceCase& c = GetParam();
  UiRig rig;
  for (int k : c.keys) rig.console.Push(k);
  // A full copy of the screen, compared after the menu has closed.
  const platform::TextScreen before = rig.screen;
  EXPECT_EQ(ui::OpenMenu(rig.ui, app::MenuEntries()), c.code);
  // Shows that every queued key was read; a menu that returned too early would leave some behind.
  EXPECT_EQ(rig.console.Pending(), 0u);
  EXPECT_EQ(rig.screen, before) << "the screen under the menu is put back";
}

INSTANTIATE_TEST_SUITE_P(MenuTree, OpenMenuCases, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Every command of the table is reached by its hot letters, from the bar
// (and its bar item's pull-down), chooses its own code and leaves its help
// topic as the context; within one list no two items share a hot letter.
TEST(MenuTree, EveryRowIsReachedByItsHotLetters) {
  // The hot position counts from 1, the string index from 0.
  const auto hot = [](const ui::MenuEntry& m) { return m.name[m.hot - 1]; };
  std::map<int, std::set<char>> letters;  // list (parent code) -> hot letters
  for (const app::CommandEntry& c : app::CommandTable()) {
    const ui::MenuEntry& m = c.menu;
    // Stands before the skip below so that bar items owning a list are checked for clashes too.
    EXPECT_TRUE(letters[m.parent].insert(hot(m)).second) << m.name << ": hot letter taken";
    if (m.parent == ui::kOnBar && m.listCol != 0) continue;  // opens a list
    UiRig rig;
    // An item in a pull-down needs its bar item's letter first: for No_Ask the keys are C, then N.
    if (m.parent != ui::kOnBar) rig.console.Push(hot(app::FindCommand(m.parent)->menu));
    rig.console.Push(hot(m));
    EXPECT_EQ(ui::OpenMenu(rig.ui, app::MenuEntries()), m.code) << m.name;
    EXPECT_EQ(rig.ui.helpContext, m.helpTopic) << m.name;
    EXPECT_EQ(rig.console.Pending(), 0u) << m.name;
  }
}

// Two choices on the same ui: the second must replace the topic the first one left.
TEST_F(UiTest, ChoosingSetsTheHelpContextToTheCommandsTopic) {
  Keys({'C', 'N'});
  ASSERT_EQ(ui::OpenMenu(ui, app::MenuEntries()), 41);
  EXPECT_EQ(ui.helpContext, 41);
  Keys({'G'});
  ASSERT_EQ(ui::OpenMenu(ui, app::MenuEntries()), 3);
  EXPECT_EQ(ui.helpContext, 3);
}

TEST_F(UiTest, EscAtTheBarKeepsTheHelpContext) {
  // Neither the initial context, 1, nor the topic of Goto, 3, where the two Rights lead. Finding 2
  // afterwards shows that moving along the bar does not touch the context.
  ui.helpContext = 2;
  Keys({key::kRight, key::kRight, key::kEsc});
  ASSERT_EQ(ui::OpenMenu(ui, app::MenuEntries()), ui::kNoCommand);
  EXPECT_EQ(ui.helpContext, 2);
}

TEST_F(UiTest, BarOnRow2WithSheetHighlighted) {
  std::string bar;
  std::vector<std::uint8_t> attrs;
  // The bar has to be captured while the menu waits for a key, since it is gone once OpenMenu
  // returns. One key is queued, so 80 attributes also mean a single read.
  console.onRead = [&](int) {
    bar = Row(2);
    for (int col = 1; col <= 80; ++col) attrs.push_back(Attr(2, col));
  };
  Keys({'G'});
  ui::OpenMenu(ui, app::MenuEntries());
  EXPECT_EQ(bar,
            "Sheet  Format  Goto  Blank  Edit  Copy  Delete  Insert  Optimization  View  Quit");
  ASSERT_EQ(attrs.size(), 80u);
  const auto& menu = ui.colours.menu;
  // The highlight covers the whole name, its hot letter included.
  for (int col = 1; col <= 5; ++col) EXPECT_EQ(attrs[col - 1], menu[3]) << col;
  // The first letters of the other ten items, all of them hot letters.
  for (int col : {8, 16, 22, 29, 35, 41, 49, 57, 71, 77}) EXPECT_EQ(attrs[col - 1], menu[4]) << col;
  // Gaps between items, and letters that are not hot: column 9 is the second letter of Format,
  // column 68 the last of Optimization.
  for (int col : {6, 9, 20, 68, 80}) EXPECT_EQ(attrs[col - 1], menu[2]) << col;
}

// Each list opens under its bar item's first letter, except View's: the item stands at column 71,
// but a list 12 wide has to start at 69 to end on column 80.
TEST_F(UiTest, PullDownsOpenOnRow3AtTheirColumnsWithTheirWidths) {
  struct Expect {
    int bar;
    int col;
    std::vector<std::string> rows;  // from row 3
  };
  const std::vector<Expect> lists = {
      {'D', 41, {"╒═══Delete═══╕", "│ Column     │", "│ Row        │", "╘════════════╛"}},
      {'C', 35, {"╒═══Copy════╕", "│ No_Ask    │", "│ Ask       │", "│ Rank      │",
                 "│ Transform │", "╘═══════════╛"}},
      {'V', 69, {"╒═══View═══╕", "│ Bar      │", "│ Pie      │", "│ X - Y    │", "│ Show     │",
                 "╘══════════╛"}},
      {'F', 8, {"╒════Format════╕", "│ Cell (F4)    │", "│ Width        │",
                "╘══════════════╛"}},
  };
  for (const Expect& e : lists) {
    UiRig rig;
    std::vector<std::string> rows;
    rig.console.onRead = [&](int k) {
      // Two Escs are queued. The first is read while the list is open, the second at the bar, so
      // only the first may take the picture.
      if (k != key::kEsc || !rows.empty()) return;
      for (int r = 3; r <= 25; ++r) rows.push_back(rig.Row(r));
    };
    rig.console.Push({e.bar, key::kEsc, key::kEsc});
    ui::OpenMenu(rig.ui, app::MenuEntries());
    ASSERT_EQ(rows.size(), 23u);
    // All 23 rows down to the bottom are compared; those below the list must be blank, which
    // catches a list that is too long.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::string expected = std::string(80, ' ');
      if (i < e.rows.size()) {
        // Padding to 80 is done before the conversion to UTF-8, because resize counts bytes and a
        // frame character takes three of them in UTF-8.
        const std::string cp = rig.Cp(e.rows[i]);
        expected = std::string(static_cast<std::size_t>(e.col - 1), ' ') + cp;
        expected.resize(80, ' ');
        expected = platform::ToUtf8(expected);
      }
      EXPECT_EQ(rows[i], expected) << "list " << static_cast<char>(e.bar) << ", row " << i + 3;
    }
  }
}

// Thirteen rows are two frame lines and eleven items. Twenty columns are read so that the blank at
// the end proves the width of 19. Row 0 is the title, so rows[5] is the fifth item.
TEST_F(UiTest, SheetsListHasWidth19AndElevenItems) {
  std::vector<std::string> rows;
  console.onRead = [&](int k) {
    if (k != key::kEsc || !rows.empty()) return;
    for (int r = 3; r <= 15; ++r) rows.push_back(Text(r, 1, 20));
  };
  Keys({'S', key::kEsc, key::kEsc});
  ui::OpenMenu(ui, app::MenuEntries());
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[0], "╒══════Sheet══════╕ ");
  EXPECT_EQ(rows[5], "│ Recalc (F7)     │ ");
  EXPECT_EQ(rows[9], "│ NoFormDisplay   │ ");
  EXPECT_EQ(rows[11], "│ Export          │ ");
  EXPECT_EQ(rows[12], "╘═════════════════╛ ");
}

struct HelpLineCase {
  std::vector<int> keys;  // to reach the item
  const char* help;
};

TEST_F(UiTest, HelpLineOfTheHighlightedItemOnRow1) {
  // The keys only move the highlight and choose nothing. In the fourth case End goes to the last
  // of Sheet's eleven items and four Ups lead to the seventh, AutoCalc.
  const std::vector<HelpLineCase> cases = {
      {{}, "Работа с файлами таблиц, печать таблиц, настройки программы"},
      {{key::kRight, key::kRight}, "Переход на клетку с желаемыми координатами"},
      {{'S'}, "Чтение файла таблицы с диска"},
      {{'S', key::kEnd, key::kUp, key::kUp, key::kUp, key::kUp},
       "Авоматический перерасчет таблицы при изменениях формул и чисел"},
      {{'C'}, "При копир. блока клеток настоить адреса ссылок в формулах на новые места клеток"},
      {{'O', key::kEsc}, "Сопряжение методов оптимизации с данными из таблиц и запуск методов оптимизации"},
      {{'I', key::kDown}, "Вставить в таблицу строку пустых клеток на место строки с курсором"},
      {{'V', key::kEnd}, "Отобразить предшествующий график"},
  };
  for (const HelpLineCase& c : cases) {
    // A fresh rig for each case, so the highlight starts from Sheet again.
    UiRig rig;
    std::string row1;
    std::vector<std::uint8_t> attrs;
    rig.console.onRead = [&](int k) {
      if (k != key::kPgDn) return;
      row1 = rig.Row(1);
      for (int col = 1; col <= 80; ++col) attrs.push_back(rig.Attr(1, col));
    };
    // The keys may end in a list or at the bar, so two Escs follow them. At the bar the first one
    // already leaves the menu and the second stays queued, which is why pending keys are not
    // checked here.
    for (int k : c.keys) rig.console.Push(k);
    rig.console.Push({key::kPgDn, key::kEsc, key::kEsc});  // PgDn: ignored, marks the moment
    EXPECT_EQ(ui::OpenMenu(rig.ui, app::MenuEntries()), ui::kNoCommand);
    EXPECT_EQ(row1, UiRig::Pad(c.help, 80));
    ASSERT_EQ(attrs.size(), 80u);
    for (std::uint8_t a : attrs) ASSERT_EQ(a, rig.ui.colours.menu[5]);
  }
}

// Esc closes the list with Copy still highlighted and F1 asks for its topic, 6, as for every bar
// item that owns a list. The x is read while the message stands, PgDn once the bar is back; Enter
// and N then choose No_Ask to show that the menu still works.
TEST_F(UiTest, F1OnCopyShowsTopic6AndCopyStaysHighlighted) {
  std::string message;
  std::string helpAfter;
  std::uint8_t copyAttr = 0;
  console.onRead = [&](int k) {
    if (k == 'x') message = Row(3);
    if (k == key::kPgDn) {
      helpAfter = Row(1);
      copyAttr = Attr(2, 35);
    }
  };
  // No help file is open: the missing-topic message names the topic.
  Keys({'C', key::kEsc, key::kF1, 'x', key::kPgDn, key::kEnter, 'N'});
  EXPECT_EQ(ui::OpenMenu(ui, app::MenuEntries()), 41);
  // A result of 0 means the row begins with this text; the blanks that fill the rest of the row do
  // not matter.
  EXPECT_EQ(message.rfind("Отсутствует тема Help номер      6", 0), 0u) << message;
  EXPECT_EQ(helpAfter, Pad("Копирование клеток, числовые последовательности, преобразование формул", 80));
  EXPECT_EQ(copyAttr, ui.colours.menu[3]);
}

TEST_F(UiTest, F1OnNoAskShowsTopic41AndTheListStaysOpen) {
  std::string message;
  std::string row4;
  console.onRead = [&](int k) {
    if (k == 'x') message = Row(3);
    // Enter is read after the message has gone, so row 4 shows whether the list is still there. It
    // also chooses No_Ask without the list being opened again.
    if (k == key::kEnter) row4 = Text(4, 35, 13);
  };
  Keys({'C', key::kF1, 'x', key::kEnter});
  EXPECT_EQ(ui::OpenMenu(ui, app::MenuEntries()), 41);
  EXPECT_EQ(message.rfind("Отсутствует тема Help номер     41", 0), 0u) << message;
  EXPECT_EQ(row4, "│ No_Ask    │");
}

// With the real help file open, F1 must show a window rather than the message, and closing it must
// restore the menu exactly.
TEST_F(UiTest, F1WithTheHelpFileShowsTheWindowAndComesBackToTheSameMenu) {
  ASSERT_EQ(ui::InitHelpFrom(ui, "KALDIMO", {KALDIMO_SOURCE_DIR "/data"}),
            toolkit::HelpFileResult::kOk);
  platform::TextScreen atF1, inHelp, afterHelp;
  console.onRead = [&](int k) {
    if (k == key::kF1) atF1 = screen;
    // Esc is read twice: first to close Copy's list, then in the help window. The later picture
    // overwrites the earlier one, so inHelp ends up holding the window.
    if (k == key::kEsc) inHelp = screen;
    if (k == key::kPgDn) afterHelp = screen;
  };
  Keys({'C', key::kEsc, key::kF1, key::kEsc, key::kPgDn, key::kEnter, 'A'});
  EXPECT_EQ(ui::OpenMenu(ui, app::MenuEntries()), 42);
  EXPECT_EQ(console.Bells(), 0) << "topic 6 is in the help file";
  // Comparing one row is enough to show that something was drawn over the menu screen.
  EXPECT_NE(inHelp.RowText(7), atF1.RowText(7)) << "the help window covers the screen";
  EXPECT_EQ(afterHelp, atF1) << "back on Copy, exactly as before";
  // The choice of Ask sets this, replacing the topic F1 showed.
  EXPECT_EQ(ui.helpContext, 42);
}

}  // namespace
