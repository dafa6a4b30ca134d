// The main menu's tree, built afresh for every call, and its run: F1 shows
// the help of the highlighted item and goes back to the same place.
#include "ui/menu_tree.h"

#include <array>
#include <string>

#include "platform/cp866.h"
#include "platform/keys.h"
#include "toolkit/menu.h"
#include "ui/help.h"

namespace ui {
namespace {

struct PullDownItem {
  int line;
  int code;
  const char* name;
  const char* help;  // UTF-8
};

struct BarItem {
  const char* name;
  int position;
  int code;
  int listCol;    // 0: no pull-down
  int listWidth;  // 0: wide enough for its items
  const char* help;  // UTF-8
  std::array<PullDownItem, 11> items;  // ends at the first item of line 0
};

// Items with a pull-down (codes 0, 2, 6..10) carry no command of their own.
const std::array<BarItem, 11> kBar{{
    {"Sheet", 1, 0, 1, 19, "Работа с файлами таблиц, печать таблиц, настройки программы",
     {{{1, 15, "Load", "Чтение файла таблицы с диска"},
       {2, 16, "Save", "Запись файла таблицы на диск"},
       {3, 17, "Clear", "Очистка содержимого таблицы для решения новой задачи"},
       {4, 18, "Print", "Вывод содержимого таблицы (отчета) на принтер или в текстовый файл"},
       {5, 19, "Recalc (F7)", "Перерасчет значений таблицы в режиме ManualCalc"},
       {6, 20, "ManualCalc", "Отмена автоматического перерасчета таблицы при ее изменениях"},
       {7, 21, "AutoCalc", "Авоматический перерасчет таблицы при изменениях формул и чисел"},
       {8, 22, "FormDisplay", "Отображение формул в клетках таблицы на экране"},
       {9, 23, "NoFormDisplay", "Отображение чисел на месте формул клеток таблицы"},
       {10, 24, "Import", "Импорт информации из других таблиц и систем в формате CSV"},
       {11, 25, "Export", "Экспорт информации в файл стандарта CSV"}}}},
    {"Format", 8, 2, 8, 16, "Изменение ширины колонок клеток и форматов чисел в клетках",
     {{{1, 31, "Cell (F4)", "Задание формы представления цифровой информации блока клеток"},
       {2, 32, "Width", "Изменение ширины колонки таблицы в которой находится курсор"}}}},
    {"Goto", 16, 3, 0, 0, "Переход на клетку с желаемыми координатами", {}},
    {"Blank", 22, 4, 0, 0, "Очистка содержимого блока клеток", {}},
    {"Edit", 29, 5, 0, 0, "Редактирование содержимого клетки", {}},
    {"Copy", 35, 6, 35, 0,
     "Копирование клеток, числовые последовательности, преобразование формул",
     {{{1, 41, "No_Ask",
        "При копир. блока клеток настоить адреса ссылок в формулах на новые места клеток"},
       {2, 42, "Ask",
        "При копир. одной клетки с формулой запросить настройку адресов ссылок на клетки"},
       {3, 43, "Rank", "Заполнение блока клеток числовой последовательностью"},
       {4, 44, "Transform",
        "Преобразование формул в численные значения для ускорения оптимизации"}}}},
    {"Delete", 41, 7, 41, 14, "Вычеркивание колонок и строк таблицы",
     {{{1, 51, "Column", "Вычеркнуть в таблице колонку клеток с курсором"},
       {2, 52, "Row", "Вычеркнуть в таблице строку клеток с курсором"}}}},
    {"Insert", 49, 8, 49, 15, "Вставка колонок и строк таблицы",
     {{{1, 61, "Column", "Вставить в таблицу колонку пустых клеток на место колонки с курсором"},
       {2, 62, "Row", "Вставить в таблицу строку пустых клеток на место строки с курсором"}}}},
    {"Optimization", 57, 9, 57, 18,
     "Сопряжение методов оптимизации с данными из таблиц и запуск методов оптимизации",
     {{{1, 71, "Data", "Сопряжение алгоритма оптимизации по данным с таблицей"},
       {2, 72, "Global Search", "Решение задачи оптимизации методом RRR"},
       {3, 73, "Local Search", "Решение задачи оптимизации методом Нелдера-Мида"}}}},
    {"View", 71, 10, 69, 12, "Отображение информации из таблицы деловой графикой",
     {{{1, 81, "Bar", "Диаграмма из колонок одного аргумента"},
       {2, 82, "Pie", "Круговая диаграмма от одного аргумента"},
       {3, 83, "X - Y", "Линейчатый график зависимости функции от аргумента"},
       {4, 84, "Show", "Отобразить предшествующий график"}}}},
    {"Quit", 77, 11, 0, 0, "Выход из программы", {}},
}};

constexpr int kBarRow = 2;
constexpr int kPullDownRow = 3;
// The bar's frame is six blanks (code 255): it has no visible frame.
constexpr toolkit::MenuFrame kBlankFrame{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

void BuildTree(toolkit::Menu& menu) {
  menu.AddList(1, kBarRow, toolkit::MenuOrientation::kHorizontal, kBlankFrame, "");
  for (const BarItem& bar : kBar) {
    menu.AddItem(bar.name, bar.position, 1, bar.code, platform::FromUtf8(bar.help));
    if (bar.listCol == 0) continue;
    menu.AddList(bar.listCol, kPullDownRow, toolkit::MenuOrientation::kVertical,
                 toolkit::kPullDownFrame, bar.name);
    if (bar.listWidth > 0) menu.SetWidth(bar.listWidth);
    for (const PullDownItem& item : bar.items) {
      if (item.line == 0) break;
      menu.AddItem(item.name, item.line, 1, item.code, platform::FromUtf8(item.help));
    }
    menu.CloseList();
  }
  menu.CloseList();
}

}  // namespace

int HelpTopicOf(int code) {
  switch (code) {
    case 0: case 2: case 6: case 7: case 8: case 9: case 10:
      return 6;
    default:
      return code;
  }
}

int OpenMenu(Ui& ui) {
  toolkit::Menu menu(ui.screen, ui.console, ui.colours.menu, {platform::key::kF1});
  BuildTree(menu);
  menu.Reset();
  int code = kNoCommand;
  for (;;) {
    const toolkit::MenuStep step = menu.Choose();
    // The toolkit hands back Esc only from the bar itself: leave the menu
    // without running anything, rather than running the highlighted item.
    if (step.key == platform::key::kEsc) break;
    ui.helpContext = HelpTopicOf(step.code);
    if (step.key == platform::key::kF1) {
      ShowHelpTopic(ui, ui.helpContext);
      continue;
    }
    code = step.code;
    break;
  }
  menu.Erase();
  return code;
}

}  // namespace ui
