/*
 * Binds each menu code, and for a few commands a key, to a handler that works on the Session. The
 * handlers are thin: they pick the session parts a command needs, call the module that does the
 * work and report whether cells changed. One constexpr array holds the rows, and the menu's own
 * array is copied from it at compile time, so the two cannot drift apart. The lookups scan the
 * rows by code or by key and return a pointer into the array. Data, the searches and Results also
 * share state through the Session: the problem, whether data is bound, the last search and its
 * course.
 */
#include "app/command_table.h"

#include <array>
#include <cstddef>
#include <string>

#include "app/session_state.h"
#include "charts/show_chart.h"
#include "commands/blank.h"
#include "commands/chart_commands.h"
#include "commands/copy.h"
#include "commands/cursor.h"
#include "commands/delete_insert.h"
#include "commands/entry.h"
#include "commands/format_width.h"
#include "commands/rank_transform.h"
#include "files/report.h"
#include "files/table_commands.h"
#include "optimize/data_command.h"
#include "optimize/results_window.h"
#include "optimize/search_command.h"
#include "platform/keys.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace app {
namespace {

namespace key = platform::key;

// ---- Handlers, in the order of their rows ----

using commands::ChangeResult;
// Returned by handlers that have no cell change of their own to report. Load, Clear, the mode
// switches and the searches return it although their rows carry flags, so look at the row and the
// handler together before changing either.
constexpr ChangeResult kNone = ChangeResult::kUnchanged;

ChangeResult Recalculate(Session& s) {
  s.engine.RecalculateTable();
  return kNone;
}

ChangeResult Goto(Session& s) {
  commands::GotoCell(s.ui);
  return kNone;
}

ChangeResult Blank(Session& s) { return commands::BlankBlock(s.ui); }
ChangeResult Edit(Session& s) { return commands::EditCell(s.ui); }

// A yes to saving keeps the program running; the user saves with Save.
ChangeResult Quit(Session& s) {
  // Quitting only raises a flag in the session; the handler still returns normally to its caller.
  if (!files::QuitCommand(s.ui)) s.quit = true;
  return kNone;
}

// Whether the last search's results go with the table is the dispatcher's
// (RunCommand): they do when the table's contents changed.
ChangeResult Load(Session& s) {
  files::LoadCommand(s.ui, s.files);
  return kNone;
}

// Saving is no step: the history stays, and the state saved is the one
// that is unmodified when undo or redo come back to it (the dispatcher
// tells the history).
ChangeResult Save(Session& s) {
  files::SaveCommand(s.ui, s.files);
  return kNone;
}

ChangeResult Clear(Session& s) {
  files::ClearCommand(s.ui, s.files);
  return kNone;
}

ChangeResult Print(Session& s) {
  files::PrintCommand(s.ui);
  return kNone;
}

ChangeResult ManualCalc(Session& s) {
  ui::ShowAutoCalc(s.ui, false);
  return kNone;
}

ChangeResult AutoCalc(Session& s) {
  ui::ShowAutoCalc(s.ui, true);
  return kNone;
}

ChangeResult FormDisplay(Session& s) {
  ui::ShowFormDisplay(s.ui, true);
  // The redraw follows the mode call so that the cells are drawn in the new mode. NoFormDisplay
  // keeps the same order.
  ui::RedrawSheet(s.ui, true);
  return kNone;
}

ChangeResult NoFormDisplay(Session& s) {
  ui::ShowFormDisplay(s.ui, false);
  ui::RedrawSheet(s.ui, true);
  return kNone;
}

ChangeResult Import(Session& s) { return files::ImportCommand(s.ui, s.files); }

ChangeResult Export(Session& s) {
  files::ExportCommand(s.ui, s.files);
  return kNone;
}

ChangeResult CellFormat(Session& s) { return commands::SetCellFormat(s.ui); }
// The cursor's column is read when the command runs, not when the table is built. The delete and
// insert handlers below take their column or row from the cursor in the same way.
ChangeResult Width(Session& s) { return commands::SetColumnWidth(s.ui, s.ui.view.curCol); }
ChangeResult CopyNoAsk(Session& s) { return commands::CopyCells(s.ui, false); }
ChangeResult CopyAsk(Session& s) { return commands::CopyCells(s.ui, true); }
ChangeResult Rank(Session& s) { return commands::FillSeries(s.ui); }
ChangeResult Transform(Session& s) { return commands::FormulasToValues(s.ui); }
ChangeResult DeleteColumn(Session& s) { return commands::DeleteColumn(s.ui, s.ui.view.curCol); }
ChangeResult DeleteRow(Session& s) { return commands::DeleteRow(s.ui, s.ui.view.curRow); }
ChangeResult InsertColumn(Session& s) { return commands::InsertColumn(s.ui, s.ui.view.curCol); }
ChangeResult InsertRow(Session& s) { return commands::InsertRow(s.ui, s.ui.view.curRow); }

ChangeResult Data(Session& s) {
  // The old results belong to the problem as it was before this command, and Results would use
  // them together with the new one. They are dropped before DataCommand runs, so they are gone
  // whatever it returns.
  s.lastSearch.Clear();
  // The outcome is kept because RunSearch passes it on to SearchCommand; a later Data command
  // overwrites it.
  s.dataBound = optimize::DataCommand(s.ui, s.problem);
  return kNone;
}

// View graphic in the search's menu draws the chart of the run.
ChangeResult RunSearch(Session& s, bool global) {
  // The setting lives only for this call, but the last two members point into the session, so what
  // is stored through them is still there when Results is chosen later. The lambda holds the
  // session by reference and must not be kept beyond the call.
  optimize::SearchSetting setting{s.ui,
                                  s.engine,
                                  s.heap,
                                  s.files,
                                  s.problem,
                                  [&s](ui::Ui& u) { return commands::ShowPreparedChart(u, s.charts); },
                                  &s.lastSearch,
                                  &s.course};
  optimize::SearchCommand(setting, s.dataBound, global);
  return kNone;
}

// Putting a point is one change of the argument cells: its row makes it one
// step of the undo history. G in the window draws the convergence chart of
// the same search.
ChangeResult Results(Session& s) {
  // The record handed in is ignored: the chart is drawn from the session's course.
  const auto chart = [&s](ui::Ui& u, const search::SearchRecord&) {
    commands::ShowConvergence(u, s.charts, s.course);
    // Tells the window whether a chart was really drawn: false for an empty course, and false when
    // the chart state holds an error after the call.
    return !s.course.Empty() && s.charts.lastError == charts::ChartResult::kOk;
  };
  return optimize::ResultsCommand(s.ui, s.problem, s.lastSearch, chart) ? ChangeResult::kChanged
                                                                        : kNone;
}

// A handler takes nothing but the Session, so the choice between global and local needs a function
// for each row.
ChangeResult GlobalSearch(Session& s) { return RunSearch(s, true); }
ChangeResult LocalSearch(Session& s) { return RunSearch(s, false); }

// A chart command keeps what it defines in the chart state, not in cells.
template <void (*Command)(ui::Ui&, charts::ChartState&)>
ChangeResult Chart(Session& s) {
  // Command is a template argument, not a captured value, so each instance is a plain function
  // whose address fits CommandHandler and can stand in the constexpr table.
  Command(s.ui, s.charts);
  return kNone;
}

// Short names that keep the rows below readable; a flag used by a single row, such as
// kEmptiesCells for Blank, is written out there.
constexpr commands::CommandFlags kEdits = commands::kEditsBlock;
constexpr commands::CommandFlags kCopies = commands::kCopiesBlock;
constexpr commands::CommandFlags kSets = commands::kSetsCells;
constexpr commands::CommandFlags kWhole = commands::kReplacesWholeTable;
// The modes and a search change the table without the modified flag's
// after-work (a search sets it itself).
constexpr commands::CommandFlags kStep = commands::kRecordsStep;

// ---- The table ----

// Bar items that own a pull-down: the parent column of their items. They
// carry no command of their own and share the help topic of the menu.
constexpr int kSheet = 0, kFormat = 2, kCopy = 6, kDelete = 7, kInsert = 8, kOptimization = 9,
              kView = 10;
// Rows with a handler use their own code as the help topic. Topic 6 does not clash with them,
// because code 6 is Copy, a bar item without a handler that uses this topic too.
constexpr int kMenuTopic = 6;
constexpr int kBar = ui::kOnBar;

// {code, parent, place, name, hot, help line, help topic[, pull-down column, width]}, handler[,
// key, after-work flags]
constexpr CommandEntry kCommands[] = {
    {{kSheet, kBar, 1, "Sheet", 1, "Работа с файлами таблиц, печать таблиц, настройки программы",
      kMenuTopic, 1, 19}, nullptr},
    {{15, kSheet, 1, "Load", 1, "Чтение файла таблицы с диска", 15}, Load, 0, kWhole},
    {{16, kSheet, 2, "Save", 1, "Запись файла таблицы на диск", 16}, Save},
    {{17, kSheet, 3, "Clear", 1, "Очистка содержимого таблицы для решения новой задачи", 17},
     Clear, 0, kWhole},
    {{18, kSheet, 4, "Print", 1,
      "Вывод содержимого таблицы (отчета) на принтер или в текстовый файл", 18}, Print},
    {{19, kSheet, 5, "Recalc (F7)", 1, "Перерасчет значений таблицы в режиме ManualCalc", 19},
     Recalculate, key::kF7},
    {{20, kSheet, 6, "ManualCalc", 1,
      "Отмена автоматического перерасчета таблицы при ее изменениях", 20}, ManualCalc, 0,
     kStep},
    {{21, kSheet, 7, "AutoCalc", 1,
      "Авоматический перерасчет таблицы при изменениях формул и чисел", 21}, AutoCalc, 0,
     kStep},
    {{22, kSheet, 8, "FormDisplay", 1, "Отображение формул в клетках таблицы на экране", 22},
     FormDisplay, 0, kStep},
    {{23, kSheet, 9, "NoFormDisplay", 1, "Отображение чисел на месте формул клеток таблицы", 23},
     NoFormDisplay, 0, kStep},
    {{24, kSheet, 10, "Import", 1, "Импорт информации из других таблиц и систем в формате CSV",
      24}, Import, 0, kEdits},
    {{25, kSheet, 11, "Export", 1, "Экспорт информации в файл стандарта CSV", 25}, Export},

    {{kFormat, kBar, 8, "Format", 1, "Изменение ширины колонок клеток и форматов чисел в клетках",
      kMenuTopic, 8, 16}, nullptr},
    {{31, kFormat, 1, "Cell (F4)", 1,
      "Задание формы представления цифровой информации блока клеток", 31}, CellFormat, key::kF4,
     kSets},
    {{32, kFormat, 2, "Width", 1, "Изменение ширины колонки таблицы в которой находится курсор",
      32}, Width, 0, kSets},

    {{3, kBar, 16, "Goto", 1, "Переход на клетку с желаемыми координатами", 3}, Goto},
    {{4, kBar, 22, "Blank", 1, "Очистка содержимого блока клеток", 4}, Blank, 0,
     commands::kEmptiesCells},
    {{5, kBar, 29, "Edit", 1, "Редактирование содержимого клетки", 5}, Edit, key::kF2, kSets},

    {{kCopy, kBar, 35, "Copy", 1,
      "Копирование клеток, числовые последовательности, преобразование формул", kMenuTopic, 35},
     nullptr},
    {{41, kCopy, 1, "No_Ask", 1,
      "При копир. блока клеток настоить адреса ссылок в формулах на новые места клеток", 41},
     CopyNoAsk, 0, kCopies},
    {{42, kCopy, 2, "Ask", 1,
      "При копир. одной клетки с формулой запросить настройку адресов ссылок на клетки", 42},
     CopyAsk, 0, kCopies},
    {{43, kCopy, 3, "Rank", 1, "Заполнение блока клеток числовой последовательностью", 43}, Rank, 0,
     kEdits},
    {{44, kCopy, 4, "Transform", 1,
      "Преобразование формул в численные значения для ускорения оптимизации", 44}, Transform, 0,
     kEdits},

    {{kDelete, kBar, 41, "Delete", 1, "Вычеркивание колонок и строк таблицы", kMenuTopic, 41, 14},
     nullptr},
    {{51, kDelete, 1, "Column", 1, "Вычеркнуть в таблице колонку клеток с курсором", 51},
     DeleteColumn, 0, kEdits},
    {{52, kDelete, 2, "Row", 1, "Вычеркнуть в таблице строку клеток с курсором", 52}, DeleteRow, 0,
     kEdits},

    {{kInsert, kBar, 49, "Insert", 1, "Вставка колонок и строк таблицы", kMenuTopic, 49, 15},
     nullptr},
    {{61, kInsert, 1, "Column", 1,
      "Вставить в таблицу колонку пустых клеток на место колонки с курсором", 61},
     InsertColumn, 0, kEdits},
    {{62, kInsert, 2, "Row", 1,
      "Вставить в таблицу строку пустых клеток на место строки с курсором", 62},
     InsertRow, 0, kEdits},

    {{kOptimization, kBar, 57, "Optimization", 1,
      "Сопряжение методов оптимизации с данными из таблиц и запуск методов оптимизации",
      kMenuTopic, 57, 18}, nullptr},
    {{71, kOptimization, 1, "Data", 1, "Сопряжение алгоритма оптимизации по данным с таблицей",
      71}, Data},
    {{72, kOptimization, 2, "Global Search", 1, "Решение задачи оптимизации методом RRR", 72},
     GlobalSearch, 0, kStep},
    {{73, kOptimization, 3, "Local Search", 1, "Решение задачи оптимизации методом Нелдера-Мида",
      73}, LocalSearch, 0,
     kStep},
    {{74, kOptimization, 4, "Results", 1,
      "Результаты последнего поиска: минимумы, их точки, возврат точки в клетки", 74}, Results,
     0, kSets},

    {{kView, kBar, 71, "View", 1, "Отображение информации из таблицы деловой графикой",
      kMenuTopic, 69, 12}, nullptr},
    {{81, kView, 1, "Bar", 1, "Диаграмма из колонок одного аргумента", 81},
     Chart<commands::BarCommand>},
    {{82, kView, 2, "Pie", 1, "Круговая диаграмма от одного аргумента", 82},
     Chart<commands::PieCommand>},
    {{83, kView, 3, "X - Y", 1, "Линейчатый график зависимости функции от аргумента", 83},
     Chart<commands::XYCommand>},
    {{84, kView, 4, "Show", 1, "Отобразить предшествующий график", 84},
     Chart<commands::ShowCommand>},

    {{11, kBar, 77, "Quit", 1, "Выход из программы", 11}, Quit},
};

// Sized from kCommands and filled in the same order, so index i is the same command in both
// arrays. A new row needs no change here.
constexpr auto kMenu = [] {
  std::array<ui::MenuEntry, std::size(kCommands)> menu{};
  for (std::size_t i = 0; i < menu.size(); ++i) menu[i] = kCommands[i].menu;
  return menu;
}();

}  // namespace

// Both spans view arrays with static storage, so callers may keep them, and the pointers from the
// lookups below, for the whole run.
std::span<const CommandEntry> CommandTable() { return kCommands; }

std::span<const ui::MenuEntry> MenuEntries() { return kMenu; }

// Bar items that own a pull-down are found too, with a null handler, so a caller must check the
// handler as well as the returned pointer. Code 0 is a real row, Sheet, and cannot stand for "no
// command". Codes have to stay unique, since the first match wins.
const CommandEntry* FindCommand(int code) {
  for (const CommandEntry& c : kCommands)
    if (c.menu.code == code) return &c;
  return nullptr;
}

// Worked example: "Recalc (F7)" is cut to "Recalc", its parent code 0 finds Sheet, and the result
// is "Sheet Recalc". The bar name is needed because "Column" and "Row" stand under both Delete and
// Insert.
std::string CommandName(const CommandEntry& command) {
  std::string name = command.menu.name;
  // "Cell (F4)": the key is no part of the name.
  if (const std::size_t key = name.find(" ("); key != std::string::npos) name.resize(key);
  // Bar items stop here, as their parent is the bar marker and not the code of a row.
  if (command.menu.parent == ui::kOnBar) return name;
  const CommandEntry* parent = FindCommand(command.menu.parent);
  // If the parent code has no row, the item's own name is used alone.
  return parent == nullptr ? name : std::string(parent->menu.name) + " " + name;
}

const CommandEntry* FindCommandKey(int key) {
  // Rows without a key hold 0, so without this test key 0 would match the first of them, Sheet,
  // whose handler is null.
  if (key == 0) return nullptr;
  for (const CommandEntry& c : kCommands)
    if (c.key == key) return &c;
  return nullptr;
}

}  // namespace app
