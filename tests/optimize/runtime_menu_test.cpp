/*
 * Scripts key presses into a headless console and checks what the menu shown during a search, and
 * the commands behind it, do with them. Keys are queued before the call under test, because that
 * call reads them itself and returns when it meets a key that ends it. Hooks on console reads
 * sample the screen and the cell cursor while the call is waiting, since the menu and its messages
 * are gone afterwards. Checks on pending keys and bells then show whether the script was used up
 * and whether a key was refused.
 */
#include "optimize/runtime_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "optimize_fixture.h"
#include "platform/messages.h"
#include "toolkit/menu.h"
#include "ui/sheet_view.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

namespace key = platform::key;
using kaldimo_test::OptimizeRig;
using kaldimo_test::OptimizeTest;
using optimize::ProblemBinding;
using search::RunState;
using search::SearchState;

// Binds arguments to the cells row1 to row2 of one column, both ends included, so rows 3 to 5 give
// an argCount of 3. Pass row1 no greater than row2: the difference is cast to 16 bits, and a
// negative one would become a huge count. The other fields of the binding keep their defaults.
ProblemBinding ArgumentsAt(std::uint16_t col, std::uint16_t row1, std::uint16_t row2) {
  ProblemBinding p;
  p.argBlock = {{col, row1}, {col, row2}};
  p.argCount = static_cast<std::uint16_t>(row2 - row1 + 1);
  return p;
}

TEST_F(OptimizeTest, MenuIsAFramedListOfSixItemsAtColumn26Row6) {
  std::string top, line1, line6, bottom, help;
  std::uint8_t selected = 0;
  // The menu is drawn only while RuntimeMenu runs, so its text must be sampled as the key is read.
  // Row 7 is the first item, and column 27 lies just inside the left border.
  console.onRead = [&](int) {
    selected = Attr(7, 27);
    top = Text(6, 26, 28);
    line1 = Text(7, 26, 28);
    line6 = Text(12, 26, 28);
    bottom = Text(13, 26, 28);
    help = Row(1);
  };
  Keys({key::kEnter});
  EXPECT_EQ(optimize::RuntimeMenu(ui), optimize::kMoveCursorItem);
  // The expected top border is two corners with 26 double lines between them, which makes the 28
  // columns that Text was asked for.
  EXPECT_EQ(top, "╒" + std::string() + [] {
    std::string s;
    for (int i = 0; i < 26; ++i) s += "═";
    return s;
  }() + "╕");
  EXPECT_EQ(line1, Pad("│ Move spreadsheet cursor", 27) + "│");
  EXPECT_EQ(line6, Pad("│ End of search", 27) + "│");
  // A box-drawing character takes three bytes in UTF-8, so these three bytes are the one corner.
  EXPECT_EQ(bottom.substr(0, 3), "╘");
  EXPECT_EQ(help, Pad("Перемещение табличного курсора, просмотр другого участка таблицы", 80));
  EXPECT_EQ(ui.helpContext, 33);
  EXPECT_EQ(selected, ui.colours.menu[toolkit::kMenuSelected]);
}

// One item of the menu. The code is both the value returned for the item and its position in the
// list, from 1; the test derives the number of Down keys and the help context from it.
struct HotCase {
  char letter;
  int code;
  const char* help;
};

class HotLetter : public ::testing::TestWithParam<HotCase> {};

// Walks the highlight to the item with code - 1 Down keys and then presses its letter. For 'E',
// code 6, that is five Downs, a result of 6 and help context 38.
TEST_P(HotLetter, ChoosesItsItemAndSetsTheHelpContext) {
  OptimizeRig rig;
  // Row 9 lies inside the menu's frame (rows 6 to 13), so comparing it before and after shows that
  // the covered text is put back.
  const std::string before = rig.screen.RowText(9);
  // The help line follows the highlight.
  std::string help;
  rig.console.onRead = [&](int k) {
    // Down keys are skipped because the highlight is still on its way when they are read; at the
    // letter it has reached the item whose help is wanted.
    if (k != key::kDown) help = rig.Row(1);
  };
  for (int i = 1; i < GetParam().code; ++i) rig.Keys({key::kDown});
  rig.Keys({GetParam().letter});
  EXPECT_EQ(optimize::RuntimeMenu(rig.ui), GetParam().code);
  EXPECT_EQ(rig.ui.helpContext, GetParam().code + 32);
  EXPECT_EQ(help, OptimizeRig::Pad(GetParam().help, 80));
  EXPECT_EQ(rig.screen.RowText(9), before);  // removed from the screen
}

// The letters come in both cases on purpose of matching: 'm' and 'g' here choose the same items as
// 'M' and 'G' in the MenuLeaves cases.
INSTANTIATE_TEST_SUITE_P(
    Items, HotLetter,
    ::testing::Values(
        HotCase{'m', 1, "Перемещение табличного курсора, просмотр другого участка таблицы"},
        HotCase{'V', 2, "Просмотр заказанного ранее графика"},
        HotCase{'g', 3, "Продолжение поиска методом RRR"},
        HotCase{'L', 4, "Продолжение поиска методом Нелдера-Мида"},
        HotCase{'n', 5, "Ввод новых значений в клетки с переменными поиска (подсказка) с клавиатуры"},
        HotCase{'E', 6, "Досрочное завершение поиска по требованию пользователя"}));

TEST_F(OptimizeTest, F1ShowsTheHighlightedItemsTopicAndChoosesAgain) {
  // No help file is open here, so the topic's number is in the message.
  std::string message;
  // F9 serves as the key that dismisses the message, so the message row is captured when F9 is
  // read. Two Downs highlight item 3, whose topic is 3 + 32 = 35, and the final Enter shows that
  // the highlight survived the help.
  CaptureRowAt(key::kF9, 3, message);
  Keys({key::kDown, key::kDown, key::kF1, key::kF9, key::kEnter});
  EXPECT_EQ(optimize::RuntimeMenu(ui), optimize::kGlobalSearchItem);
  // The 34 characters compared end with the topic number; what follows it on the row is not
  // checked.
  EXPECT_EQ(message.substr(0, 34), Cp("Отсутствует тема Help номер     35"));
}

// Item codes run from 1 to 6, so 0 is free to mean that nothing was chosen, even with the
// highlight on the second item.
TEST_F(OptimizeTest, EscLeavesTheMenuWithNoItem) {
  Keys({key::kDown, key::kEsc});
  EXPECT_EQ(optimize::RuntimeMenu(ui), 0);
}

// A key script together with the search state and method flag before and after it. Both are set
// before the run, so a case can also prove that a path leaves them alone.
struct LeaveCase {
  const char* name;
  std::vector<int> keys;
  SearchState stateBefore;
  bool globalBefore;
  SearchState stateAfter;
  bool globalAfter;
};

class MenuLeaves : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(MenuLeaves, WithTheStateTheItemSets) {
  const LeaveCase& c = GetParam();
  OptimizeRig rig;
  for (int k : c.keys) rig.Keys({k});
  RunState state;
  state.searchState = c.stateBefore;
  state.globalSearch = c.globalBefore;
  // The last argument is the chart to show; the empty one means that none has been prepared.
  optimize::RunRuntimeMenu(rig.ui, ArgumentsAt(1, 1, 2), state, {});
  EXPECT_EQ(state.searchState, c.stateAfter);
  EXPECT_EQ(state.globalSearch, c.globalAfter);
  // No key may be left over: a menu that closed too early would leave part of the script unread.
  EXPECT_EQ(rig.console.Pending(), 0u);
}

// MoveThenLocal shows the nesting: 'M' starts cursor movement, Down moves, '/' returns to the
// menu, and 'L' picks the local method and leaves. In EndAnsweredNoThenEsc the first Esc answers
// the second question, and the last one leaves the menu.
INSTANTIATE_TEST_SUITE_P(
    Paths, MenuLeaves,
    ::testing::Values(
        LeaveCase{"LocalFromGlobal", {'L'}, SearchState::kRunning, true, SearchState::kRunning, false},
        LeaveCase{"GlobalFromLocal", {'G'}, SearchState::kRunning, false, SearchState::kRunning, true},
        // At a result report after End of search, a method choice withdraws it.
        LeaveCase{"GlobalWithdrawsTheEnd", {'G'}, SearchState::kEndRequested, true,
                  SearchState::kRunning, true},
        LeaveCase{"EndAnsweredYes", {'E', 'y'}, SearchState::kRunning, true,
                  SearchState::kEndRequested, true},
        // N and Esc to the question come back to the menu.
        LeaveCase{"EndAnsweredNoThenEsc", {'E', 'N', 'E', key::kEsc, key::kEsc},
                  SearchState::kRunning, false, SearchState::kRunning, false},
        LeaveCase{"EscChangesNothing", {key::kEsc}, SearchState::kConverged, false,
                  SearchState::kConverged, false},
        LeaveCase{"MoveThenLocal", {'M', key::kDown, '/', 'L'}, SearchState::kRunning, true,
                  SearchState::kRunning, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(OptimizeTest, EndOfSearchAsksItsQuestion) {
  std::string question;
  // The question stands on row 2 while its answer is awaited, so it is captured at the moment 'N'
  // is read.
  CaptureRowAt('N', 2, question);
  Keys({'E', 'N', key::kEsc});
  RunState state;
  optimize::RunRuntimeMenu(ui, ArgumentsAt(1, 1, 2), state, {});
  EXPECT_EQ(question, Cp(Pad("Завершить поиск ? ", 80)));
}

TEST_F(OptimizeTest, ViewGraphicWithoutAChartSaysSoAndComesBack) {
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  // F9 acknowledges the message, after which Esc must find the menu again and leave it.
  Keys({'V', key::kF9, key::kEsc});
  RunState state;
  optimize::RunRuntimeMenu(ui, ArgumentsAt(1, 1, 2), state, {});
  EXPECT_EQ(message, Cp(Pad("Нет данных для графика.   Нажмите любую клавишу.", 80)));
}

TEST_F(OptimizeTest, ViewGraphicRunsThePreparedChart) {
  int shown = 0;
  // No key is queued to acknowledge a message, because a chart that returns true is expected to
  // bring the menu straight back.
  Keys({'V', key::kEsc});
  RunState state;
  optimize::RunRuntimeMenu(ui, ArgumentsAt(1, 1, 2), state, [&](ui::Ui&) {
    ++shown;
    return true;
  });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(console.Bells(), 0);
}

TEST_F(OptimizeTest, MoveSpreadsheetCursorMovesUntilSlashOrF10) {
  std::string message;
  CaptureRowAt(key::kF9, 3, message);
  // Down and Right lead from A1 to B2, F1 and F9 show and dismiss the help, and 'x' has no effect.
  // Ctrl+Right then goes to column 7 in the same row, and F10 ends the movement.
  Keys({key::kDown, key::kRight, key::kF1, key::kF9, 'x', key::kCtrlRight, key::kF10});
  // The function is called without the menu here, so the context that choosing item 1 would have
  // set is supplied by hand.
  ui.helpContext = 33;
  optimize::MoveSpreadsheetCursor(ui);
  EXPECT_EQ(ui.view.curCol, 7);  // Ctrl+Right from B shows G-L
  EXPECT_EQ(ui.view.curRow, 2);
  EXPECT_EQ(message.substr(0, 34), Cp("Отсутствует тема Help номер     33"));
  EXPECT_EQ(Attr(ui::ScreenRow(ui, 2), ui::ScreenCol(ui, 7)), Colour(12));  // the cell cursor
}

// The cell cursor is drawn at `address` (highlight colour 12).
bool CursorAt(const OptimizeRig& rig, std::uint16_t col, std::uint16_t row) {
  // The order matters: the view is tested first, so screen coordinates are computed only for a
  // cell that is on view.
  return ui::OnView(rig.ui, col, row) &&
         rig.Attr(ui::ScreenRow(rig.ui, row), ui::ScreenCol(rig.ui, col)) == rig.Colour(12);
}

TEST_F(OptimizeTest, NewValuesStartOnTheFirstArgumentAndStayInTheBlock) {
  Put("B3", "1");
  Put("B4", "2");
  Put("B5", "3");
  std::vector<std::pair<int, int>> seen;
  // The hook runs before the key takes effect, so each recorded position is the result of the keys
  // before it, and twelve keys give twelve positions.
  console.onRead = [&](int) { seen.emplace_back(ui.view.curCol, ui.view.curRow); };
  Keys({key::kUp, key::kRight, key::kDown, key::kDown, key::kDown, key::kDown, key::kLeft,
        key::kHome, key::kEnd, key::kPgDn, key::kCtrlRight, key::kSlash});
  optimize::NewValuesOfVariables(ui, ArgumentsAt(2, 3, 5));
  // From B3, Up and Right change nothing. Four Downs go to rows 4 and 5 and then stay at 5, and
  // Left is ignored. Home goes to row 3 and End to row 5, where PgDn and Ctrl+Right leave the
  // cursor.
  const std::vector<std::pair<int, int>> want = {{2, 3}, {2, 3}, {2, 3}, {2, 4}, {2, 5}, {2, 5},
                                                 {2, 5}, {2, 5}, {2, 3}, {2, 5}, {2, 5}, {2, 5}};
  EXPECT_EQ(seen, want);
  EXPECT_TRUE(CursorAt(*this, 2, 5));
}

TEST_F(OptimizeTest, NewValuesBringTheArgumentIntoView) {
  Put("K22", "1");
  Put("K23", "2");
  Keys({key::kUp, key::kSlash});
  bool shownFirst = false;
  // Up is the first key read, so this samples the screen before any movement: the view must
  // already have been scrolled to K22.
  console.onRead = [&](int k) {
    if (k == key::kUp) shownFirst = CursorAt(*this, 11, 22);
  };
  optimize::NewValuesOfVariables(ui, ArgumentsAt(11, 22, 23));
  EXPECT_TRUE(shownFirst);
  // PgUp moved the view to the top; the clamped cell is brought back.
  Keys({key::kDown, key::kPgUp, key::kSlash});
  optimize::NewValuesOfVariables(ui, ArgumentsAt(11, 22, 23));
  EXPECT_EQ(ui.view.curRow, 22);
  EXPECT_TRUE(CursorAt(*this, 11, 22));
}

TEST_F(OptimizeTest, NewValuesTakeNumbers) {
  Put("A1", "1");
  Put("A2", "2");
  Put("C1", "A1*10");
  // Digits start an entry directly, and so does the leading space of the second one, whose
  // surrounding blanks are dropped. 2.5e1 is stored as 25, which makes C1 = 25 * 10 = 250.
  Type("2.5e1");
  Keys({key::kEnter, key::kDown});
  Type(" -6 ");
  Keys({key::kEnter, '/'});
  optimize::NewValuesOfVariables(ui, ArgumentsAt(1, 1, 2));
  EXPECT_EQ(Value("A1"), 25);
  EXPECT_EQ(Value("A2"), -6);
  EXPECT_EQ(Value("C1"), 250);  // AutoCalc recalculated with the entry
  EXPECT_EQ(console.Bells(), 0);
  EXPECT_TRUE(CursorAt(*this, 1, 2));
}

// A new value is a change to be saved; the value a cell already holds,
// typed again, or a line that is refused, is none.
TEST(NewValues, ModifyTheTableOnlyWhenACellChanged) {
  const struct {
    const char* line;
    bool modified;
  } cases[] = {{"25", true}, {"1.5", false}, {"15E-1", false}, {"1+", false}, {"-1.5", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    kaldimo_test::OptimizeRig rig;
    rig.Put("A1", "1.5");
    rig.Put("A2", "2");
    // The flag is cleared after the cells are filled, so that only the new entry can set it.
    rig.sheet.modified = false;
    rig.Type(c.line);
    // For the refused line F9 dismisses the message; for the others it is a key without effect.
    // One script therefore fits every case.
    rig.Keys({key::kEnter, key::kF9, '/'});
    optimize::NewValuesOfVariables(rig.ui, ArgumentsAt(1, 1, 2));
    EXPECT_EQ(rig.sheet.modified, c.modified);
    EXPECT_EQ(rig.console.Pending(), 0u);
  }
}

class NewValueRefused : public ::testing::TestWithParam<const char*> {};

// Anything but a number would turn the argument cell into what the search
// cannot write into: the cell keeps its value.
TEST_P(NewValueRefused, KeepsTheCell) {
  OptimizeRig rig;
  rig.Put("A1", "1.5");
  rig.Put("A2", "2");
  // The flag starts out set, to show that a refusal does not clear a change made earlier.
  rig.sheet.modified = true;
  rig.Type(GetParam());
  rig.Keys({key::kEnter, key::kF9, '/'});
  rig.RecordMessages();
  optimize::NewValuesOfVariables(rig.ui, ArgumentsAt(1, 1, 2));
  EXPECT_TRUE(rig.Showed(MessageUtf8(Msg::kNotAReal)));
  // The kind of the cell is checked as well as its value, since a formula could yield a number
  // too.
  ASSERT_TRUE(rig.Cell("A1")->IsNumber());
  EXPECT_EQ(rig.Value("A1"), 1.5L);
  EXPECT_TRUE(rig.sheet.modified);
  EXPECT_EQ(rig.console.Pending(), 0u);
}

// E starts an entry too: E5 is a reference, so a formula.
INSTANTIATE_TEST_SUITE_P(Lines, NewValueRefused,
                         ::testing::Values("1+", "E5", "-A2", " x", "1/0", "2*3", "1e", "--1"));

// Looking at a refused line must not run it: a whole-formula function
// would write its result cells.
TEST_F(OptimizeTest, RefusedNewValueWritesNoOtherCell) {
  Put("A1", "1");
  Put("A2", "2");
  Put("B1", "5");
  Put("B2", "6");
  // The leading space opens the entry, which a letter such as 'x' or 'A' would not do. H1 and I1
  // start out empty, so a null cell afterwards proves that nothing was written there.
  Type(" TRANSM(B1:B2,H1:I1)");
  Keys({key::kEnter, key::kF9, '/'});
  RecordMessages();
  optimize::NewValuesOfVariables(ui, ArgumentsAt(1, 1, 2));
  EXPECT_TRUE(Showed(MessageUtf8(Msg::kNotAReal)));
  EXPECT_EQ(Cell("H1"), nullptr);
  EXPECT_EQ(Cell("I1"), nullptr);
  EXPECT_EQ(Value("A1"), 1);
}

TEST_F(OptimizeTest, NewValuesIgnoreKeysThatStartNoNumber) {
  Put("A1", "1");
  Put("A2", "2");
  // None of the first five keys may open an entry, or F10 would go to that entry instead of ending
  // the command. Enter without an entry leaves the cell as it is.
  Keys({'x', 'A', key::kDel, key::kF2, key::kEnter, key::kF10});
  optimize::NewValuesOfVariables(ui, ArgumentsAt(1, 1, 2));
  EXPECT_EQ(Value("A1"), 1);
  EXPECT_EQ(console.Bells(), 0);
  EXPECT_EQ(console.Pending(), 0u);
}

}  // namespace
