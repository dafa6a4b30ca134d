/*
 * Lets the user step in during a search: look around, see the chart, retype arguments, choose the
 * method to go on with, or end it. RunRuntimeMenu shows RuntimeMenu again after each action until
 * one of them decides how the search continues, and passes that decision on through the RunState.
 * New values go into the argument cells of the sheet, where NewValuesOfVariables keeps the cursor
 * inside the argument block and EnterArgument accepts plain numbers only.
 */
#include "optimize/runtime_menu.h"

#include <algorithm>
#include <array>
#include <string>

#include "commands/cursor.h"
#include "commands/entry.h"
#include "formula/engine.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "sheet/sheet.h"
#include "toolkit/menu.h"
#include "ui/help.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace optimize {

using platform::Message;
using platform::Msg;
namespace {

namespace key = platform::key;

constexpr int kMenuCol = 26;
constexpr int kMenuRow = 6;
constexpr int kMenuWidth = 28;
constexpr int kHelpRow = 1;
constexpr int kEntryMaximum = static_cast<int>(sheet::kMaxCellText);

struct Item {
  int code;
  const char* name;
  const char* help;  // UTF-8
};

const std::array<Item, 6> kItems{{
    {kMoveCursorItem, "Move spreadsheet cursor",
     "Перемещение табличного курсора, просмотр другого участка таблицы"},
    {kViewGraphicItem, "View graphic", "Просмотр заказанного ранее графика"},
    {kGlobalSearchItem, "Global search", "Продолжение поиска методом RRR"},
    {kLocalSearchItem, "Local search", "Продолжение поиска методом Нелдера-Мида"},
    {kNewValuesItem, "New Values of variables",
     "Ввод новых значений в клетки с переменными поиска (подсказка) с клавиатуры"},
    {kEndOfSearchItem, "End of search", "Досрочное завершение поиска по требованию пользователя"},
}};

bool LeavesCellMode(int k) { return k == key::kSlash || k == key::kF10; }

// The keys that start a number in an argument cell.
bool StartsNumber(int k) {
  return k == ' ' || k == '+' || k == '-' || k == '.' || k == 'E' || (k >= '0' && k <= '9');
}

// Scrolls the view just enough to show the current cell; true when the
// sheet had to be redrawn for it.
bool BringIntoView(ui::Ui& ui) {
  ui::View& v = ui.view;
  if (ui::OnView(ui, v.curCol, v.curRow)) return false;
  // The edge the cursor has passed moves to the cursor itself: with topRow 10 and curRow 7, topRow
  // becomes 7. Rows and columns are handled apart, as the cursor can be off view in both.
  if (v.curRow < v.topRow) {
    v.topRow = v.curRow;
    ui::RowsFromTop(ui);
  } else if (v.curRow > v.bottomRow) {
    v.bottomRow = v.curRow;
    ui::RowsFromBottom(ui);
  }
  if (v.curCol < v.leftCol) {
    v.leftCol = v.curCol;
    ui::LayoutFromLeft(ui);
  } else if (v.curCol > v.rightCol) {
    v.rightCol = v.curCol;
    ui::LayoutFromRight(ui);
    ui::LayoutFromLeft(ui);
  }
  ui::RedrawSheet(ui, false);
  return true;
}

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A blank text has to leave here, since npos is no valid start for substr.
  if (first == std::string_view::npos) return {};
  // For "  12 " the first digit is at 2 and the last at 3, so the length is 3 - 2 + 1 = 2.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether the line is a plain real number that the sheet stores as a
// number cell. Only then is it evaluated: a line such as " TRANSM(...)"
// would write other cells while being looked at.
bool IsPlainNumber(ui::Ui& ui, const std::string& line) {
  platform::Real value = 0;
  if (!ui::ParseReal(TrimSpaces(line), value)) return false;
  const formula::EvalResult r = ui.engine.Evaluate(ui.view.curCol, ui.view.curRow, line, false);
  return r.kind == formula::EvalKind::kNumber && !r.failed;
}

// An argument cell takes a number only: a text or a formula typed there
// would break the trial values the search writes into it.
void EnterArgument(ui::Ui& ui, int k) {
  // The key that opened the entry has already been read, so it becomes the first character of the
  // line.
  std::string line(1, static_cast<char>(k));
  // An abandoned or emptied entry leaves the cell as it was, without a message.
  if (!ui::EditCellLine(ui, line, "", kEntryMaximum) || line.empty()) return;
  if (!IsPlainNumber(ui, line)) {
    ui::ShowError(ui, Message(Msg::kNotAReal));
    return;
  }
  commands::StoreLine(ui, line);
}

// Column and row are clamped apart, so a cursor that left a one-column block sideways returns to
// the same row. std::clamp needs the block's first cell not to lie beyond its last.
void ClampIntoBlock(ui::View& v, const sheet::CellBlock& block) {
  v.curCol = std::clamp(v.curCol, block.first.col, block.last.col);
  v.curRow = std::clamp(v.curRow, block.first.row, block.last.row);
}

}  // namespace

int RuntimeMenu(ui::Ui& ui) {
  toolkit::Menu menu(ui.screen, ui.console, ui.colours.menu, {key::kF1}, kHelpRow);
  menu.AddList(kMenuCol, kMenuRow, toolkit::MenuOrientation::kVertical, toolkit::kPullDownFrame,
               "");
  menu.SetWidth(kMenuWidth);
  for (const Item& item : kItems)
    menu.AddItem(item.name, item.code, 1, item.code, platform::FromUtf8(item.help));
  menu.CloseList();
  menu.Reset();
  // 0 stands for "no item" and is what Esc returns, so no item may use it as its code.
  int code = 0;
  for (;;) {
    const toolkit::MenuStep step = menu.Choose();
    // Set before the F1 test, so that help opens on the item the menu has just reported.
    ui.helpContext = step.code + kRuntimeHelpOffset;
    // Esc leaves the menu and lets the search go on unchanged.
    if (step.key == key::kEsc) break;
    if (step.key == key::kF1) {
      ui::ShowHelpTopic(ui, ui.helpContext);
      continue;
    }
    if (step.code >= kMoveCursorItem && step.code <= kEndOfSearchItem) {
      code = step.code;
      break;
    }
  }
  menu.Erase();
  return code;
}

void MoveSpreadsheetCursor(ui::Ui& ui) {
  for (;;) {
    const int k = ui::GetKey(ui);
    if (LeavesCellMode(k)) return;
    if (commands::MoveCursor(ui, k)) ui::ShowCellCursor(ui);
  }
}

void ViewGraphic(ui::Ui& ui, const ChartView& chart) {
  // An empty chart function and one that returns false end in the same message.
  if (chart && chart(ui)) return;
  ui::ShowError(ui, Message(Msg::kNoChartData));
}

void NewValuesOfVariables(ui::Ui& ui, const ProblemBinding& problem) {
  ui::View& v = ui.view;
  v.curCol = problem.argBlock.first.col;
  v.curRow = problem.argBlock.first.row;
  BringIntoView(ui);
  ui::DrawScreen(ui);
  ui::ShowCellCursor(ui);
  for (;;) {
    const int k = ui::GetKey(ui);
    // Cursor keys are tried first; of the other keys, the two that leave the mode end the loop,
    // those that can start a number open an entry, and the rest are ignored.
    if (commands::MoveCursor(ui, k)) {
      // The mark is taken off at the position MoveCursor reached, before clamping changes it;
      // clamping first would lose that position and could leave its headers marked outside the
      // block.
      ui::MarkHeaders(ui, v.curCol, v.curRow, false);
      ClampIntoBlock(v, problem.argBlock);
      BringIntoView(ui);
      ui::MarkHeaders(ui, v.curCol, v.curRow, true);
      ui::ShowCellCursor(ui);
      continue;
    }
    if (LeavesCellMode(k)) return;
    if (!StartsNumber(k)) continue;
    // Retyping the value a cell holds is no change to be saved.
    const bool modified = ui.sheet.modified;
    // Taken before the entry, because the stored line replaces the old contents.
    const std::string before = sheet::ContentsSnapshot(ui.sheet);
    EnterArgument(ui, k);
    // Overrides whatever the entry did to the flag: a sheet already modified stays so, and an
    // unmodified one becomes modified only if its contents now differ.
    ui.sheet.modified = modified || sheet::ContentsSnapshot(ui.sheet) != before;
    ui::ShowCellCursor(ui);
  }
}

// Returning lets the search go on as `state` says. The two search items set it running with the
// method chosen, the end item requests the end, and Esc returns with the state untouched.
void RunRuntimeMenu(ui::Ui& ui, const ProblemBinding& problem, search::RunState& state,
                    const ChartView& chart) {
  for (;;) {
    switch (RuntimeMenu(ui)) {
      case 0: return;
      case kMoveCursorItem: MoveSpreadsheetCursor(ui); break;
      case kViewGraphicItem: ViewGraphic(ui, chart); break;
      case kGlobalSearchItem:
        state.searchState = search::SearchState::kRunning;
        state.globalSearch = true;
        return;
      case kLocalSearchItem:
        state.searchState = search::SearchState::kRunning;
        state.globalSearch = false;
        return;
      case kNewValuesItem: NewValuesOfVariables(ui, problem); break;
      case kEndOfSearchItem: {
        char answer = 0;
        // Ending takes an explicit Y; a question left without an answer, or another answer, leads
        // back to the menu.
        if (ui::AskYesNo(ui, Message(Msg::kSearchEndQuestion), answer) && answer == 'Y') {
          state.searchState = search::SearchState::kEndRequested;
          return;
        }
        break;
      }
      default: return;
    }
  }
}

}  // namespace optimize
