// The main menu built from a caller's entries: what the rows say is what
// the bar, the pull-downs, the hot letters and the help topics do.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "ui/menu_tree.h"
#include "ui/ui_fixture.h"

namespace {

using kaldimo_test::UiTest;
namespace key = platform::key;

// A bar of two items; the first owns a pull-down of two, the second has its
// hot letter in second place.
constexpr ui::MenuEntry kEntries[] = {
    {0, ui::kOnBar, 1, "Alpha", 1, "Строка Alpha", 70, 1, 0},
    {31, 0, 1, "One", 1, "Строка One", 131},
    {32, 0, 2, "Two", 1, "Строка Two", 132},
    {5, ui::kOnBar, 9, "xBeta", 2, "Строка Beta", 105},
};

TEST_F(UiTest, MenuIsBuiltFromTheEntries) {
  std::string bar, list;
  console.onRead = [&](int k) {
    if (k != key::kPgDn) return;
    bar = Text(2, 1, 14);
    list = Text(4, 1, 7);
  };
  Keys({'A', key::kPgDn, key::kDown, key::kEnter});
  EXPECT_EQ(ui::OpenMenu(ui, kEntries), 32);
  EXPECT_EQ(bar, "Alpha   xBeta ");
  EXPECT_EQ(list, "│ One │");
  EXPECT_EQ(ui.helpContext, 132) << "the row's topic, not its code";
}

TEST_F(UiTest, TheHotLetterIsWhereTheRowSays) {
  Keys({'B'});
  EXPECT_EQ(ui::OpenMenu(ui, kEntries), 5);
  EXPECT_EQ(ui.helpContext, 105);
  Keys({'X', key::kEsc});  // x is no hot letter of xBeta
  EXPECT_EQ(ui::OpenMenu(ui, kEntries), ui::kNoCommand);
}

TEST_F(UiTest, F1ShowsTheTopicOfTheHighlightedRow) {
  std::string message;
  console.onRead = [&](int k) {
    if (k == 'x') message = Row(3);
  };
  // No help file is open: the missing-topic message names the topic.
  Keys({key::kF1, 'x', 'A', 'O'});
  EXPECT_EQ(ui::OpenMenu(ui, kEntries), 31);
  EXPECT_EQ(message.rfind("Отсутствует тема Help номер     70", 0), 0u) << message;
}

// The tree is kept between openings: each opening starts at the first bar
// item with nothing open, and one the keys ended inside (the session
// would end there) is not taken again with its stale screen.
TEST_F(UiTest, EveryOpeningStartsAfreshOverTheScreenOfTheMoment) {
  Keys({'A', key::kDown, key::kEnter});
  EXPECT_EQ(ui::OpenMenu(ui, kEntries), 32);
  Keys({key::kEnter, key::kEnter});
  EXPECT_EQ(ui::OpenMenu(ui, kEntries), 31) << "the highlight starts at the first item again";

  Keys({'A'});
  EXPECT_THROW(ui::OpenMenu(ui, kEntries), platform::ScriptEnded);
  screen.Write(10, 1, "under the menu", 0x07);
  const platform::TextScreen before = screen;
  Keys({key::kEsc, key::kEsc});
  EXPECT_EQ(ui::OpenMenu(ui, kEntries), ui::kNoCommand);
  EXPECT_EQ(screen, before);
}

}  // namespace
