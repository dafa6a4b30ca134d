// The command table walked row by row: the menu it describes hangs
// together, every command has its row and a help topic the shipped help
// file holds, and dispatch goes through the rows.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/options.h"
#include "app/session_state.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "sheet/sheet.h"
#include "toolkit/help_file.h"
#include "ui/status_area.h"

namespace app {
namespace {

std::set<int> ListOwners() {
  std::set<int> owners;
  for (const CommandEntry& c : CommandTable())
    if (c.menu.parent == ui::kOnBar && c.menu.listCol != 0) owners.insert(c.menu.code);
  return owners;
}

TEST(CommandTable, EveryCommandOfTheMenuHasItsRow) {
  std::set<int> commands;
  std::set<int> all;
  for (const CommandEntry& c : CommandTable()) {
    EXPECT_TRUE(all.insert(c.menu.code).second) << "code " << c.menu.code << " twice";
    if (!ListOwners().contains(c.menu.code)) commands.insert(c.menu.code);
  }
  std::set<int> expected = {3, 4, 5, 11, 31, 32, 41, 42, 43, 44, 51, 52, 61, 62, 71, 72, 73, 74,
                            81, 82, 83, 84};
  for (int code = 15; code <= 25; ++code) expected.insert(code);
  EXPECT_EQ(commands, expected);
  EXPECT_EQ(ListOwners(), (std::set<int>{0, 2, 6, 7, 8, 9, 10}));
  for (int code : all) {
    ASSERT_NE(FindCommand(code), nullptr) << code;
    EXPECT_EQ(FindCommand(code)->menu.code, code);
  }
  // Every command of the menu is built: a row without a handler would be
  // an item that silently does nothing.
  for (int code : commands) EXPECT_NE(FindCommand(code)->handler, nullptr) << code;
  for (int code : {-1, 1, 12, 26, 99}) EXPECT_EQ(FindCommand(code), nullptr) << code;
}

TEST(CommandTable, MenuEntriesAreTheRowsInTheirOrder) {
  ASSERT_EQ(MenuEntries().size(), CommandTable().size());
  for (std::size_t i = 0; i < MenuEntries().size(); ++i) {
    EXPECT_EQ(MenuEntries()[i].code, CommandTable()[i].menu.code);
    EXPECT_STREQ(MenuEntries()[i].name, CommandTable()[i].menu.name);
  }
}

// A pull-down belongs to a bar item that owns one and fills its lines 1, 2,
// 3... without a gap; bar items stand left to right; hot letters lie
// within their names; an item that owns a list carries no command.
TEST(CommandTable, TheMenuHangsTogether) {
  const std::set<int> owners = ListOwners();
  int lastBarCol = 0;
  std::map<int, int> lines;  // owner -> lines seen
  for (const CommandEntry& c : CommandTable()) {
    const ui::MenuEntry& m = c.menu;
    EXPECT_GE(m.hot, 1) << m.code;
    EXPECT_LE(m.hot, static_cast<int>(std::string(m.name).size())) << m.code;
    EXPECT_FALSE(std::string(m.help).empty()) << m.code;
    if (m.parent == ui::kOnBar) {
      EXPECT_GT(m.place, lastBarCol) << m.code;
      lastBarCol = m.place;
      continue;
    }
    EXPECT_TRUE(owners.contains(m.parent)) << m.code;
    EXPECT_EQ(m.place, ++lines[m.parent]) << m.code;
    EXPECT_EQ(m.listCol, 0) << m.code;
  }
  for (int owner : owners) {
    EXPECT_GT(lines[owner], 0) << "bar item " << owner << " owns an empty list";
    EXPECT_EQ(FindCommand(owner)->handler, nullptr) << owner;
    EXPECT_EQ(FindCommand(owner)->menu.helpTopic, 6) << owner;
  }
}

TEST(CommandTable, EveryHelpTopicIsInTheShippedHelpFile) {
  std::shared_ptr<toolkit::HelpFile> file;
  ASSERT_EQ(toolkit::OpenHelpFile("KALDIMO.HLP", {std::string(KALDIMO_SOURCE_DIR) + "/data"}, file),
            toolkit::HelpFileResult::kOk);
  for (const CommandEntry& c : CommandTable()) {
    const toolkit::HelpTopic* t = file->Find(c.menu.helpTopic);
    ASSERT_NE(t, nullptr) << "code " << c.menu.code << ", topic " << c.menu.helpTopic;
    EXPECT_FALSE(t->title.empty()) << c.menu.helpTopic;
    if (!ListOwners().contains(c.menu.code)) {
      EXPECT_EQ(c.menu.helpTopic, c.menu.code);
    }
  }
}

// Codes without a row or without a handler do nothing at all: they read no
// key (the console has none to give) and change neither screen nor sheet.
TEST(CommandTable, DispatchWithoutAHandlerDoesNothing) {
  std::vector<int> codes = {-1, 1, 12, 99};
  for (const CommandEntry& c : CommandTable())
    if (c.handler == nullptr) codes.push_back(c.menu.code);
  for (int code : codes) {
    platform::TextScreen screen;
    platform::HeadlessConsole console;
    Session s(Options{}, screen, console);
    ui::InitScreenState(s.ui);
    ui::ChooseVideoMode(s.ui);
    ui::DrawScreen(s.ui);
    const platform::TextScreen before = screen;
    Dispatch(s, code);
    EXPECT_EQ(screen, before) << code;
    EXPECT_FALSE(s.sheet.modified) << code;
    EXPECT_FALSE(s.quit) << code;
  }
}

// The keys that run a command without the menu are the ones its name
// shows (Recalc (F7), Cell (F4)) and F2 for Edit; no key runs two.
TEST(CommandTable, KeysOfTheKeyLoop) {
  EXPECT_EQ(FindCommandKey(platform::key::kF2)->menu.code, 5);
  EXPECT_EQ(FindCommandKey(platform::key::kF4)->menu.code, 31);
  EXPECT_EQ(FindCommandKey(platform::key::kF7)->menu.code, 19);
  EXPECT_EQ(FindCommandKey(0), nullptr);
  EXPECT_EQ(FindCommandKey(platform::key::kF10), nullptr);
  std::set<int> keys;
  for (const CommandEntry& c : CommandTable())
    if (c.key != 0) {
      EXPECT_TRUE(keys.insert(c.key).second) << c.key;
      EXPECT_NE(c.handler, nullptr) << c.menu.code;
    }
}

TEST(CommandTable, DispatchRunsTheRowsHandler) {
  platform::TextScreen screen;
  platform::HeadlessConsole console;
  Session s(Options{}, screen, console);
  ui::InitScreenState(s.ui);
  ui::ChooseVideoMode(s.ui);
  ui::DrawScreen(s.ui);
  s.sheet.autoCalc = true;
  Dispatch(s, 20);  // Sheet/ManualCalc
  EXPECT_FALSE(s.sheet.autoCalc);
  Dispatch(s, 21);  // Sheet/AutoCalc
  EXPECT_TRUE(s.sheet.autoCalc);
}

// A debug build stops at once, naming the fault, when a command leaves the
// sheet damaged; a release build leaves the check to the tests.
TEST(CheckAfterCommand, ADamagedSheetAbortsADebugBuild) {
  platform::TextScreen screen;
  platform::HeadlessConsole console;
  Session s(Options{}, screen, console);
  CheckAfterCommand(s);  // a sound sheet passes
  s.sheet.format[3][3] |= sheet::kSpillBit;
#ifndef NDEBUG
  EXPECT_DEATH(CheckAfterCommand(s), "integrity check failed after a command:\n  C3: stray spill mark");
#else
  CheckAfterCommand(s);
#endif
}

}  // namespace
}  // namespace app
