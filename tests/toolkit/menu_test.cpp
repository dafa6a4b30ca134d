// The menu toolkit on its own: a small bar with two pull-downs, and a
// vertical root list like the one a search shows while it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "toolkit/menu.h"

namespace {

using toolkit::Menu;
using toolkit::MenuOrientation;
using toolkit::MenuStep;
namespace key = platform::key;

// As the tests below read them: 0 frame, 1 header, 2 plain text, 3 highlighted item, 4 hot letter,
// 5 help line. The values all differ from each other and from kUnder, so a mixed-up index shows.
const toolkit::MenuColours kColours{0x1F, 0x1E, 0x17, 0x7E, 0x1C, 0x1A, 0x19, 0x78};
constexpr std::uint8_t kUnder = 0x4E;  // what the screen holds under the menu

std::string Utf8(const platform::TextScreen& s, int row) { return platform::ToUtf8(s.RowText(row)); }

// The width is in screen columns, so the text is padded in CP866, where a character is one byte; a
// frame character takes three in UTF-8. Longer text would be cut.
std::string Pad(std::string_view utf8, std::size_t width) {
  std::string cp = platform::FromUtf8(utf8);
  cp.resize(width, ' ');
  return platform::ToUtf8(cp);
}

// Bar:  File (code 1, list: Open 11, Save 12), Run (code 2, no list),
//       Tools (code 3, list of unset width: Ruler 31, Grid 32, Zoom 33).
class MenuTest : public ::testing::Test {
 protected:
  // A list belongs to the item added just before it, and CloseList goes back to the list around
  // it, so the order of these calls builds the tree. An item's first number is its place along its
  // list: a column on the bar, a line in a pull-down. The snapshot is taken after the dots are
  // written and before the menu draws anything.
  MenuTest() : menu(screen, console, kColours, {key::kF1}) {
    for (int r = 1; r <= 25; ++r) screen.Write(r, 1, std::string(80, '.'), kUnder);
    before = screen;
    menu.AddList(1, 2, MenuOrientation::kHorizontal, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "");
    menu.AddItem("File", 1, 1, 1, "file help");
    menu.AddList(1, 3, MenuOrientation::kVertical, toolkit::kPullDownFrame, "File");
    // The width includes the frame: 12 columns leave 10 between the sides.
    menu.SetWidth(12);
    menu.AddItem("Open", 1, 1, 11, "open help");
    menu.AddItem("Save", 2, 1, 12, "save help");
    menu.CloseList();
    menu.AddItem("Run", 8, 1, 2, "run help");
    menu.AddItem("Tools", 14, 1, 3, "tools help");
    menu.AddList(14, 3, MenuOrientation::kVertical, toolkit::kPullDownFrame, "Tools");
    menu.AddItem("Ruler", 1, 1, 31, "ruler help");
    menu.AddItem("Grid", 2, 1, 32, "grid help");
    menu.AddItem("Zoom", 3, 1, 33, "zoom help");
    menu.CloseList();
    menu.CloseList();
    menu.Reset();
  }

  // Runs one step of the menu. The keys should finish with one that ends the step, since keys left
  // unread stay queued for the next call.
  MenuStep Run(std::initializer_list<int> keys) {
    console.Push(keys);
    return menu.Choose();
  }

  // The screen and the console are declared before the menu because its constructor is given both,
  // and members are built in this order.
  platform::TextScreen screen;
  platform::HeadlessConsole console;
  Menu menu;
  platform::TextScreen before;
};

// The keys of one step, and the code and last key it must answer with.
struct StepCase {
  const char* name;
  std::vector<int> keys;
  int code;
  int key;
};

// In the case where Left wraps from File's pull-down, f opens File, Left goes round to Tools and
// opens its list on Ruler, Down moves to Grid and Enter gives 32. Next to an item without a list,
// Left only moves the highlight, so Enter then gives Run's code 2. Letters count only in the
// innermost open list: r does nothing inside File's.
const StepCase kStepCases[] = {
    {"HotLetterOfABarItemWithoutList", {'R'}, 2, 'R'},
    {"HotLetterInLowerCase", {'r'}, 2, 'r'},
    {"LetterOpensThenLetterChooses", {'f', 's'}, 12, 's'},
    {"EnterOpensThenEnterChooses", {key::kEnter, key::kEnter}, 11, key::kEnter},
    {"DownOpensTheBarItemsList", {key::kDown, key::kDown, key::kEnter}, 12, key::kEnter},
    {"RightMovesAlongTheBar", {key::kRight, key::kEnter}, 2, key::kEnter},
    {"LeftWrapsToTheLastBarItem", {key::kLeft, key::kEnter, key::kEnter}, 31, key::kEnter},
    {"EndAndHomeOnTheBar", {key::kEnd, key::kHome, key::kRight, key::kEnter}, 2, key::kEnter},
    {"UpWrapsInAList", {'t', key::kUp, key::kEnter}, 33, key::kEnter},
    {"DownWrapsInAList", {'t', key::kDown, key::kDown, key::kDown, key::kEnter}, 31, key::kEnter},
    {"EndInAList", {'t', key::kEnd, key::kEnter}, 33, key::kEnter},
    {"ControlKeysMoveToo", {4, key::kEnter}, 2, key::kEnter},
    {"LeftInAPullDownWrapsAndOpensTheNeighbours", {'f', key::kLeft, key::kDown, key::kEnter}, 32,
     key::kEnter},
    {"LeftInAPullDownToAnItemWithoutList", {'t', key::kLeft, key::kEnter}, 2, key::kEnter},
    {"EscClosesThePullDownOnly", {'f', key::kEsc, key::kRight, key::kEnter}, 2, key::kEnter},
    {"EscAtTheBarEndsWithTheHighlightedCode", {key::kRight, key::kRight, key::kEsc}, 3, key::kEsc},
    {"F1EndsWithTheHighlightedBarItem", {key::kRight, key::kF1}, 2, key::kF1},
    {"F1EndsWithTheHighlightedListItem", {'f', key::kDown, key::kF1}, 12, key::kF1},
    {"OtherKeysAreIgnored", {'x', key::kPgDn, 0x90, '1', 'r'}, 2, 'r'},
    {"LettersOfTheBarDoNotWorkInAList", {'f', 'r', 'o'}, 11, 'o'},
};

// Each case gets a newly built menu from the fixture, so no highlight or open list carries over.
class MenuSteps : public MenuTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(MenuSteps, EndsWithCodeAndKey) {
  const StepCase& c = GetParam();
  for (int k : c.keys) console.Push(k);
  const MenuStep step = menu.Choose();
  EXPECT_EQ(step.code, c.code);
  EXPECT_EQ(step.key, c.key);
  // An empty queue shows that the step ended on the last key and not on an earlier one.
  EXPECT_EQ(console.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Toolkit, MenuSteps, ::testing::ValuesIn(kStepCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MenuTest, DrawsTheBarWithHighlightAndHotLetters) {
  std::string row2;
  std::vector<std::uint8_t> attrs;
  // The hook sees the screen as it stands before the key takes effect, which is how the tests look
  // at the menu in the middle of a step.
  console.onRead = [&](int) {
    row2 = Utf8(screen, 2);
    for (int col = 1; col <= 80; ++col) attrs.push_back(screen.At(2, col).attr);
  };
  Run({'r'});
  EXPECT_EQ(row2, Pad("File   Run   Tools", 80));
  ASSERT_EQ(attrs.size(), 80u);
  // The highlight covers the whole name, hot letter included: the F has the same colour as the
  // rest of File.
  for (int col = 1; col <= 4; ++col) EXPECT_EQ(attrs[col - 1], kColours[3]) << col;
  EXPECT_EQ(attrs[8 - 1], kColours[4]);   // R of Run
  EXPECT_EQ(attrs[9 - 1], kColours[2]);
  EXPECT_EQ(attrs[14 - 1], kColours[4]);  // T of Tools
  // The bar's colour runs on to the right edge, beyond the last item.
  EXPECT_EQ(attrs[80 - 1], kColours[2]);
}

TEST_F(MenuTest, DrawsAFramedPullDownOfTheGivenWidth) {
  std::vector<std::string> rows;
  console.onRead = [&](int k) {
    if (k != 'x') return;
    for (int r = 1; r <= 7; ++r) rows.push_back(Utf8(screen, r));
  };
  // The x does nothing in the menu and only marks when to take the picture. Of the two Esc keys,
  // the first closes the pull-down and the second ends the step.
  Run({'f', key::kDown, 'x', key::kEsc, key::kEsc});
  ASSERT_EQ(rows.size(), 7u);  // File's list open, Save selected
  const std::string dots(80 - 12, '.');
  EXPECT_EQ(rows[0], Pad("save help", 80));
  EXPECT_EQ(rows[2], "╒═══File═══╕" + dots);
  EXPECT_EQ(rows[3], "│ Open     │" + dots);
  EXPECT_EQ(rows[4], "│ Save     │" + dots);
  EXPECT_EQ(rows[5], "╘══════════╛" + dots);
  // Row 7 lies just below the frame and must still hold the dots.
  EXPECT_EQ(rows[6], std::string(80, '.'));
}

TEST_F(MenuTest, ColoursOfAPullDown) {
  std::vector<std::uint8_t> line1, line2, top;
  console.onRead = [&](int) {
    // Clearing at each key keeps only the last picture, taken before Enter, with File's list open
    // and Open highlighted.
    line1.clear(); line2.clear(); top.clear();
    for (int col = 1; col <= 12; ++col) {
      top.push_back(screen.At(3, col).attr);
      line1.push_back(screen.At(4, col).attr);
      line2.push_back(screen.At(5, col).attr);
    }
  };
  Run({'f', key::kEnter});
  EXPECT_EQ(top[0], kColours[0]);
  // Column 5, after the corner and three frame characters, is the F of the header.
  EXPECT_EQ(top[4], kColours[1]);  // the header
  EXPECT_EQ(line1[0], kColours[0]);
  // In a pull-down the highlight fills the line from side to side, blanks included, and not just
  // the name.
  for (int col = 2; col <= 11; ++col) EXPECT_EQ(line1[col - 1], kColours[3]) << col;
  EXPECT_EQ(line2[1], kColours[2]);
  EXPECT_EQ(line2[2], kColours[4]);  // S of Save
  EXPECT_EQ(line2[3], kColours[2]);
}

// The longest name, Ruler, has 5 letters; a blank and a frame column on each side make 9. The
// tenth column read must still be a dot.
TEST_F(MenuTest, WidthNotSetFitsTheLongestNameAndTheHeader) {
  std::vector<std::string> rows;
  console.onRead = [&](int k) {
    if (k != 'x') return;
    for (int r = 3; r <= 7; ++r) rows.push_back(platform::ToUtf8(screen.Text(r, 14, 10)));
  };
  Run({'t', 'x', key::kEsc, key::kEsc});
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], "╒═Tools═╕.");
  EXPECT_EQ(rows[1], "│ Ruler │.");
  EXPECT_EQ(rows[3], "│ Zoom  │.");
  EXPECT_EQ(rows[4], "╘═══════╛.");
}

TEST_F(MenuTest, HelpLineFollowsTheHighlight) {
  std::vector<std::string> help;
  std::vector<std::uint8_t> attr;
  console.onRead = [&](int) {
    help.push_back(Utf8(screen, 1));
    attr.push_back(screen.At(1, 80).attr);
  };
  // The four pictures are taken before each key: at the start on File, after Right on Run, after t
  // on Ruler in the opened list, and after Down on Grid.
  Run({key::kRight, 't', key::kDown, key::kEnter});
  ASSERT_EQ(help.size(), 4u);
  EXPECT_EQ(help[0], Pad("file help", 80));
  EXPECT_EQ(help[1], Pad("run help", 80));
  EXPECT_EQ(help[2], Pad("ruler help", 80));
  EXPECT_EQ(help[3], Pad("grid help", 80));
  for (std::uint8_t a : attr) EXPECT_EQ(a, kColours[5]);
}

TEST_F(MenuTest, ClosingAPullDownRestoresWhatWasUnderIt) {
  platform::TextScreen afterClose;
  console.onRead = [&](int k) {
    if (k == 'x') afterClose = screen;
  };
  Run({'f', key::kEsc, 'x', 'r'});
  // Rows 1 and 2 are left out, as the help line and the bar are still on view there.
  for (int r = 3; r <= 25; ++r) EXPECT_EQ(afterClose.RowText(r), before.RowText(r)) << r;
  // RowText compares characters only; this cell, where the O of Open stood, checks the colour as
  // well.
  EXPECT_EQ(afterClose.At(4, 3), before.At(4, 3));
}

TEST_F(MenuTest, EraseRestoresTheWholeScreen) {
  Run({'t', key::kDown, key::kEnter});
  // Choose leaves the menu on the screen when it returns; taking it off is a separate call to
  // Erase.
  EXPECT_NE(screen, before);
  menu.Erase();
  EXPECT_EQ(screen, before);
}

TEST_F(MenuTest, StateSurvivesFromStepToStep) {
  // F1 ends the step with the pull-down still open on Grid, so the single Enter of the next step
  // chooses Grid.
  EXPECT_EQ(Run({'t', key::kDown, key::kF1}).code, 32);
  screen.Write(10, 1, "help window drawn over the menu", 0x70);
  std::string row10;
  console.onRead = [&](int) { row10 = Utf8(screen, 10); };
  const MenuStep step = Run({key::kEnter});
  EXPECT_EQ(step.code, 32);
  EXPECT_EQ(row10, std::string(80, '.'));  // each step redraws over the saved screen
  // Erase brings back the screen from before the menu was drawn, so the text written between the
  // steps goes too.
  menu.Erase();
  EXPECT_EQ(screen, before);
}

TEST_F(MenuTest, ResetStartsAtTheFirstBarItemWithNothingOpen) {
  Run({'t', key::kDown, key::kF1});
  menu.Reset();
  // A depth of 0 means that no pull-down is open; the root list does not count.
  EXPECT_EQ(menu.OpenDepth(), 0);
  // The first Enter opens File and the second chooses Open. Had the highlight stayed on Tools, the
  // same keys would give 31.
  EXPECT_EQ(Run({key::kEnter, key::kEnter}).code, 11);
}

TEST(MenuToolkit, VerticalRootListAsARunTimeMenu) {
  platform::TextScreen screen;
  platform::HeadlessConsole console;
  Menu menu(screen, console, kColours, {key::kF1});
  menu.AddList(26, 6, MenuOrientation::kVertical, toolkit::kPullDownFrame, "");
  // The longest name has 23 letters, so a width of 28 leaves one blank before it and two after it
  // inside the frame.
  menu.SetWidth(28);
  menu.AddItem("Move spreadsheet cursor", 1, 1, 1, "move");
  menu.AddItem("View graphic", 2, 1, 2, "view");
  menu.AddItem("End of search", 3, 1, 6, "end");
  menu.CloseList();
  menu.Reset();

  std::string top, line1;
  console.onRead = [&](int) {
    top = platform::ToUtf8(screen.Text(6, 26, 28));
    line1 = platform::ToUtf8(screen.Text(7, 26, 28));
  };
  // With no list above this one, Esc ends the step and answers with the highlighted item, here the
  // second.
  console.Push({key::kDown, key::kEsc});
  const MenuStep esc = menu.Choose();
  EXPECT_EQ(esc.code, 2);
  EXPECT_EQ(esc.key, key::kEsc);
  EXPECT_EQ(top, "╒══════════════════════════╕");
  EXPECT_EQ(line1, "│ Move spreadsheet cursor  │");

  console.Push({'e'});
  EXPECT_EQ(menu.Choose().code, 6);
  console.Push({key::kLeft, key::kRight, key::kUp, key::kEnter});  // Left/Right do nothing here
  // The letter e left the highlight on the third item, so Up lands on the second. The highlight
  // thus carries over between steps here as well.
  EXPECT_EQ(menu.Choose().code, 2);
}

TEST(MenuToolkit, AnEmptyMenuEndsAtOnceWithoutReadingKeys) {
  platform::TextScreen screen;
  platform::HeadlessConsole console;
  Menu menu(screen, console, kColours, {key::kF1});
  const platform::TextScreen before = screen;
  const MenuStep step = menu.Choose();
  // The console has no keys queued, so the answer of Esc comes from the menu itself.
  EXPECT_EQ(step.key, key::kEsc);
  menu.Erase();
  EXPECT_EQ(screen, before);
}

TEST(MenuToolkit, AListWithoutAnOwnerIsDropped) {
  platform::TextScreen screen;
  platform::HeadlessConsole console;
  Menu menu(screen, console, kColours, {});
  menu.AddList(1, 2, MenuOrientation::kHorizontal, toolkit::kPullDownFrame, "");
  // No item has been added yet, so this list has nothing to belong to. It is dropped along with
  // its item, yet its CloseList still pairs with it, and Kept therefore lands on the bar.
  menu.AddList(1, 3, MenuOrientation::kVertical, toolkit::kPullDownFrame, "orphan");
  menu.AddItem("Lost", 1, 1, 99, "");
  menu.CloseList();
  menu.AddItem("Kept", 1, 1, 7, "");
  menu.CloseList();
  menu.Reset();
  console.Push({key::kEnter});
  // Kept is the first item on the bar and has no list, so one Enter chooses it.
  EXPECT_EQ(menu.Choose().code, 7);
}

}  // namespace
