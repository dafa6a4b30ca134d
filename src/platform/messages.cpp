/*
 * Keeps message texts as UTF-8 literals in one compile-time table and hands them out by id in two
 * encodings. The position of a row equals the number of its id, which a static_assert proves
 * during the build, so both lookups are a plain array index with no search. MessageUtf8 returns
 * the literal itself, while Message goes through Converted, which runs FromUtf8 over the whole
 * table at the first request and keeps the strings for the rest of the run.
 */
#include "platform/messages.h"

#include <array>
#include <cstddef>

#include "platform/cp866.h"

namespace platform {
namespace {

// One message. The position in the table already gives the id, so the lookups never read the
// stored one; it is there for InOrder to compare with the position. A new message needs an
// enumerator in Msg before kCount and a row at the matching place in kRows, or the build stops.
struct Row {
  // Has to equal the row's index in kRows: kPressAnyKey stands in row 0 and so must be 0,
  // kNoMemory in row 1 and must be 1.
  Msg id;
  // A string literal, so it lives for the whole run and nobody frees it. Its length in bytes is
  // not its width on screen: "Пусто" is 5 letters but 10 bytes here, and "Замена " with its
  // trailing space is 7 characters, as many as "Вставка", but 13 bytes. So strlen on this text is
  // no measure for padding or centring.
  const char* utf8;
};

// In the order of Msg (checked below). Texts end with the spaces and stops
// they are shown with; Latin letters that look Cyrillic are noted.
constexpr Row kRows[] = {
    // ---- Shared ----
    {Msg::kPressAnyKey, "Нажмите любую клавишу."},
    {Msg::kNoMemory, "Мало памяти."},
    {Msg::kNoRoomForCell, "Нет памяти для размещения клетки."},
    {Msg::kCannotOpenFile, "Не могу открыть файл."},
    {Msg::kCannotWriteFile, "Не могу записать файл."},
    {Msg::kReadError, "Ошибка чтения файла."},
    {Msg::kOverwriteFile, "Файл существует.  Желаете ли Вы перезаписать его?"},
    {Msg::kEnterFileName, "Введите имя файла:"},
    {Msg::kNotAReal, "Введено не вещественное число."},
    {Msg::kNotACell, "Это не корректная клетка."},
    {Msg::kNotRowOrColumn, "Блок должен соответствовать одному столбцу или строке."},
    {Msg::kNumbersOrFormulas, "Блоки должны содержать числа или формулы."},
    {Msg::kNoChartData, "Нет данных для графика. "},

    // ---- Screen ----
    {Msg::kScreenMemoryLabel, "Остаток памяти:"},
    {Msg::kScreenFormulas, "Формулы"},
    {Msg::kScreenAutoCalc, "АвтоРасчет"},
    {Msg::kScreenPseudographic, "Псевдографика"},
    {Msg::kScreenInsert, "Вставка"},
    {Msg::kScreenReplace, "Замена "},
    {Msg::kScreenEmpty, "Пусто"},
    {Msg::kScreenText, "Текст"},
    {Msg::kScreenValue, "Значение"},
    {Msg::kScreenFormula, "Формула"},
    {Msg::kScreenKeyLine,
     "F1-помощь,  Клавиши: перемещения клеточного курсора, горячие,  / или F10-меню"},

    // ---- Title screen and start-up ----
    {Msg::kTitleProduct, "KALDIMORET - 2"},
    {Msg::kTitleDescription, "Электронная таблица для решения задач оптимизации"},
    {Msg::kTitleVersion, "Версия 2.0  1994"},
    {Msg::kRecoveryWritten, "Несохраненная таблица записана в файл "},
    {Msg::kRecoveryNotWritten, "Несохраненную таблицу записать не удалось."},

    // ---- Terminal ----
    {Msg::kTerminalTooSmall, "Увеличьте окно терминала до 80x25"},

    // ---- Cells ----
    {Msg::kCellError, "ОШИБКА"},

    // ---- Number prompts ----
    {Msg::kNumberRangeFrom, "Вы должны ввести число от "},
    {Msg::kNumberRangeTo, " to "},
    {Msg::kNumberRangeEnd, "."},

    // ---- Help ----
    {Msg::kHelpFile, "Файл "},
    {Msg::kHelpNotFound, " не найден"},
    {Msg::kHelpNoEnd, "Нет конца файла "},
    {Msg::kHelpBadFormat, " имеет не верный формат"},
    {Msg::kHelpNoMemory, "Не хватает памяти для помощи"},
    {Msg::kHelpInitFailed, "Ошибка инициализации помощи "},
    {Msg::kHelpNoTopic, "Отсутствует тема Help номер "},
    {Msg::kHelpSeeAlso, "См. также:"},
    {Msg::kHelpViewerKeys, "Esc-выход  F1-список тем  Tab-ссылка  Backspace-назад"},
    {Msg::kHelpTopicsTitle, "Темы помощи"},
    {Msg::kHelpTopicsKeys, "Enter-показать тему  Esc-назад"},

    // ---- Formula engine ----
    {Msg::kFormulaStackOverflow, "Стек интерпретатора переполнен."},
    {Msg::kFormulaTranslatorError, "Ошибка в трансляторе."},

    // ---- Table files ----
    {Msg::kTableNotATable, "Это не таблица KALDIMORET - 2."},
    {Msg::kTableOtherReal, "Вещественные числа были записаны в ином формате."},
    {Msg::kTableNoRoom, "Не хватает памяти для размещения таблицы."},
    {Msg::kTableDamaged, "Файл таблицы поврежден."},

    // ---- Load, Save, Clear, Quit ----
    {Msg::kTableSaveQuestion, "Сохранить данную таблицу?"},
    {Msg::kTableChooseName, "Выбирайте имя файла"},
    {Msg::kTableSaving, "Сохранение..."},
    {Msg::kTableLoading, "Загрузка..."},
    {Msg::kTableSaveTitle, "Сохранение таблицы. "},
    {Msg::kTableLoadTitle, "Чтение таблицы. "},

    // ---- Undo and redo ----
    {Msg::kUndone, "Отменено: "},
    {Msg::kRedone, "Повторено: "},
    {Msg::kUndoNothing, "Отменять нечего."},
    {Msg::kRedoNothing, "Повторять нечего."},
    {Msg::kUndoNoRoom, "Нет памяти, чтобы вернуть таблицу."},
    {Msg::kStepEntry, "ввод в клетку "},
    {Msg::kStepDelete, "удаление клетки "},

    // ---- Import and Export ----
    {Msg::kCsvImportTitle, "Импорт таблицы. "},
    {Msg::kCsvTooBig, "Файл слишком велик для импорта."},
    {Msg::kCsvImporting, "Импорт..."},
    {Msg::kCsvPartOutside, "Часть данных не поместилась в таблицу."},
    {Msg::kCsvExportTitle, "Экспорт таблицы. "},
    {Msg::kCsvExporting, "Экспорт..."},

    // ---- Print ----
    {Msg::kReportPrinterNotReady, "Принтер не готов."},
    {Msg::kReportWide, "Вы желаете печатать в 132 колонках?"},
    {Msg::kReportFrame, "Печатать рамку?"},
    {Msg::kReportWholeTable, "Выводить всю таблицу?"},
    {Msg::kReportBlock, "Блок вывода. "},
    {Msg::kReportFileOrPrinter,
     "Введите имя файла для вывода в файл или нажмите Enter для вывода на принтер."},

    // ---- Point prompts and Goto ----
    {Msg::kPointOrTypeCell, "Укажите или введите координату клетки"},
    {Msg::kPointTypeCell, "Вводите координату клетки"},
    {Msg::kPointFirstCell, "Введите координату первой клетки блока:"},
    {Msg::kPointSecondCell, "Введите координату второй клетки блока:"},
    {Msg::kPointTypeBlock, "Введите через двоеточие координаты клетки начала и конца блока:"},
    {Msg::kPointBadBlock, "Координаты клеток в блоке не допустимы"},
    {Msg::kGotoCell, "Введите координату клетки для прыжка:"},

    // ---- Blank, Copy, Rank, Transform ----
    {Msg::kBlankBlock, "Удаление блока. "},
    {Msg::kCopyFrom, "Откуда копировать. "},
    {Msg::kCopyAskNeedsFormula, "В режиме Ask блок откуда должен быть клеткой с формулой."},
    {Msg::kCopyModifyQuestion, "Модифицировать координаты этой клетки?"},
    {Msg::kCopyTooManyReferences, "Слишком много модифицируется координат клеток."},
    {Msg::kCopyTo, "Куда копировать. "},
    {Msg::kCopyOverlap, "Начальный и конечный блоки накладываются друг на друга."},
    {Msg::kCopyBadBlocks, "Заданы не допустимые блоки копирования."},
    {Msg::kCopyCellOutside, "Клетка не размещена в таблице."},
    {Msg::kRankBlock, "Ряды чисел в клетках. "},
    {Msg::kRankStart, "Введите начальное значение числовой последовательности."},
    {Msg::kRankStep, "Введите шаг изменения чисел последовательности для операции сложения."},
    {Msg::kTransformBlock, "Преобразование формул в их значения. "},
    {Msg::kTransformQuestion, "Действительно надо преобразовать формулы в их значения?"},

    // ---- Format ----
    {Msg::kFormatBlock, "Форматирование. "},
    {Msg::kFormatBar, "Вы желаете перед числом иметь символ линии?"},
    {Msg::kFormatRight, "Вы желаете клетки центрировать справа?"},
    {Msg::kFormatScientific, "Вы желаете числа в научном формате?"},
    {Msg::kFormatDecimals, "До скольки десятичных цифр округлять числа на выводе?"},
    {Msg::kFormatWidth, "Введите новую ширину колонки:"},

    // ---- View ----
    {Msg::kChartArgument, "Серия аргумента. "},
    {Msg::kChartFunction, "Серия функции. "},
    {Msg::kChartSmooth, "Сглаживать график ? "},
    {Msg::kChartAnother, "Еще один график ? "},
    {Msg::kChartGraphicsFailed, "Ошибка открытия графики. "},
    {Msg::kChartGraphicsReason, "Graphics error: "},
    {Msg::kChartTooFewData, "Мало данных для графика. "},
    {Msg::kChartNoSmoothing, "Для данных сглаживание не возможно. "},
    {Msg::kChartInvalidData, "Не доустимые данные для графика. "},
    {Msg::kConvergenceTitle, "Ход поиска: наименьшее значение функции в спусках"},
    {Msg::kConvergenceValueAxis, "Значение функции"},
    {Msg::kConvergenceLogScale, " (логарифмическая шкала)"},
    {Msg::kConvergenceEvalAxis, "Вычислений функции от начала спуска"},
    {Msg::kConvergenceStart, "Решение "},
    {Msg::kConvergenceEvals, "вычислений "},
    {Msg::kConvergenceShown, "Показаны спуски с наименьшими значениями: "},
    {Msg::kConvergenceOf, " из "},
    {Msg::kSeriesNotRowOrColumn, "Задана не строка или столбец. "},
    {Msg::kSeriesLengthsDiffer, "Разные длины блоков аргумента и функции. "},
    {Msg::kSeriesNotNumber, "Не число или формула в блоке. "},

    // ---- Data ----
    {Msg::kDataFunction, "Значение минимизируемой функции. "},
    {Msg::kDataArguments, "Аргументы минимизируемой функции. "},
    {Msg::kDataLower, "Нижняя граница аргум. минимизир. функции. "},
    {Msg::kDataStart, "Начальное приближение минимизир. функции. "},
    {Msg::kDataUpper, "Верхняя граница аргум. минимиз. функции. "},
    {Msg::kDataAccuracy, "Параметры точности аргументов. "},
    {Msg::kDataNmAccuracy,
     "Введите значение числа точности решения переменных алгоритма Нелдера-Мида."},
    {Msg::kDataTooShort, "Блок данных должен содержать не менее двух клеток."},
    {Msg::kDataLengthsDiffer, "Блоки должны иметь одинаковую длину."},
    {Msg::kDataOverlap, "Разные блоки данных не должны иметь общих клеток."},

    // ---- The search ----
    {Msg::kSearchNoData, "Не указаны данные для оптимизации."},
    {Msg::kSearchFromStart, "Начать поиск из заданной начальной точки ?"},
    {Msg::kSearchSeed, "Введите целое значение базы датчика случайных чисел."},
    {Msg::kSearchStarts,
     "Введите целое значение числа решений из разных случайных начальных точек."},
    {Msg::kSearchTranslating, "Ждите, осуществляется трансляция."},
    {Msg::kSearchBadBounds, "Ошибочны значения векторов границ области поиска."},
    {Msg::kSearchBadStart, "Ошибочно значение вектора начальной точки поиска."},
    {Msg::kSearchBadAccuracy, "Ошибочны значение вектора параметров дискретности."},
    {Msg::kSearchEndQuestion, "Завершить поиск ?"},
    {Msg::kTraceToFile, "Вам нужен вывод трассы счета в файл ?"},
    {Msg::kTraceSteps, "Вам нужен вывод трассы счета по шагам методов ?"},
    {Msg::kTraceAppend, "Дописать информацию в конец существующего файла ?"},

    // ---- Row 2 during a search ----
    {Msg::kStatusFunction, "Функция= "},
    {Msg::kStatusTotal, " Вычисл. функции всего= "},
    {Msg::kStatusImproved, " и до улучш.= "},

    // ---- The end of a search and Results ----
    {Msg::kSummaryFound, "Поиск окончен. Минимум= "},
    {Msg::kSummaryDescent, " решение "},
    {Msg::kSummaryEvals, ", вычисл. "},
    {Msg::kSummaryMore, ". Все - в Results"},
    {Msg::kSummaryNothing, "Поиск окончен."},
    {Msg::kResultsNone, "Поиска не было после последней Data, Load или Clear."},
    {Msg::kResultsTitle, " Результаты поиска "},
    {Msg::kResultsFunction, "Функция "},
    {Msg::kResultsAccuracy, "Точность метода Нелдера-Мида= "},
    {Msg::kResultsArgs, "Аргументы"},
    {Msg::kResultsLower, "Нижние границы"},
    {Msg::kResultsStart, "Начальная точка"},
    {Msg::kResultsUpper, "Верхние границы"},
    {Msg::kResultsBits, "Дискретность"},
    {Msg::kResultsHeader, " N    Значение   Реш.  Вычисл. Метод"},
    {Msg::kResultsBefore, "    Значения до поиска"},
    {Msg::kResultsKeys, " Enter-в клетки  Esc-выход  <- ->-аргументы  G-график "},
    {Msg::kResultsGlobal, "RRR"},
    {Msg::kResultsLocal, "Н-М"},
    {Msg::kResultConverged, "Поиск сошелся."},
    {Msg::kResultKnownMinimum, "Найден уже известный минимум."},
    {Msg::kResultEndedByUser, "Поиск завершен пользователем."},

    // ---- Trace records ----
    {Msg::kTraceGlobalTitle, "Поиск глобального экстремума"},
    {Msg::kTraceGlobalStart, "Начало спуска из конкретной начальной точки номер = "},
    {Msg::kTraceGlobalData, "при следующих данных:"},
    {Msg::kTraceArgCount, "Число переменных минимизируемой функции = "},
    {Msg::kTraceGlobalColumns1,
     "НОМЕР       НИЖНЯЯ           НАЧАЛЬНАЯ        ВЕРХНЯЯ      ДИСКРЕ-"},
    // The T's of "TНОСTЬ" are Latin letters.
    {Msg::kTraceGlobalColumns2, " П/П        ГРАНИЦА          ТОЧКА           ГРАНИЦА      TНОСTЬ"},
    {Msg::kTraceLocalTitle, "Поиск локального экстремума"},
    {Msg::kTraceLocalStart, "Начало спуска из начальной точки при следующих данных:"},
    {Msg::kTraceLocalColumns1, "НОМЕР       НАЧАЛЬНАЯ      АБСОЛЮТНАЯ"},
    // The T of "ПОГРЕШНОСTЬ" is a Latin letter.
    {Msg::kTraceLocalColumns2, " П/П        ТОЧКА          ПОГРЕШНОСTЬ"},
    {Msg::kTraceGlobalResult, "Глобальным поиском"},
    {Msg::kTraceLocalResult, "Локальным  поиском"},
    {Msg::kTraceNewMinimum, " найден новый минимум:"},
    {Msg::kTraceKnownMinimum, " найден уже известный минимум:"},
    {Msg::kTraceSearchEnd, "Поиск из заданных начальных точек завершен"},
    {Msg::kTraceGlobality, "Параметр глобальности шага поиска = "},
    {Msg::kTraceEvalTitle, "Количество расчетов минимизируемой функции:"},
    // The o of "oт" is a Latin letter.
    {Msg::kTraceEvalTotal, "oт начала спуска всего = "},
    {Msg::kTraceEvalLast, " и до последнего уменьшения = "},
    {Msg::kTraceLocalEvals, "Расчетов функции от начала спуска = "},
    {Msg::kTraceValue, "Значение минимизируемой функции = "},
    {Msg::kTraceVariables, " при переменных:"},
};

// The number of messages, taken from the enumerator of Msg and not from the table, so that the
// table can be checked against it. It is a true count only while the ids run from 0 without gaps,
// which InOrder confirms through the rows. It also sizes the array in Converted.
constexpr std::size_t kCount = static_cast<std::size_t>(Msg::kCount);

// Compares the position of each row with its id. If the rows of kPressAnyKey and kNoMemory were
// swapped, i = 0 would meet id 1 and the result would be false. A repeated id fails too, as it
// cannot equal two positions. Only the ids are looked at: a text put beside the wrong id goes
// unnoticed.
constexpr bool InOrder() {
  // Has to precede the loop. With too few rows kRows[i] could run past the end, which a constant
  // expression does not allow, and the build would stop with an error other than the assert's own
  // message. With extra rows at the end the loop would stop at kCount and miss them.
  if (std::size(kRows) != kCount) return false;
  for (std::size_t i = 0; i < kCount; ++i)
    if (static_cast<std::size_t>(kRows[i].id) != i) return false;
  return true;
}
// The lookups below index kRows by id and never compare the id they find, so a row out of place
// would quietly show another message's text. Checking here costs nothing at run time.
static_assert(InOrder(), "the rows of kRows follow Msg, one each");

// Returns the converted texts in the order of kRows. The array is a static inside the function, so
// it is ready even when the first request comes from the initialiser of another static object, and
// the language guarantees that simultaneous first calls build it once. The strings use the
// ordinary allocator, not platform::Heap, so they take nothing from its budget.
const std::array<std::string, kCount>& Converted() {
  // The lambda is called on the spot, which lets a loop fill the array and still leaves it const
  // afterwards. If a conversion throws, the static counts as not initialised and the next call
  // starts again from the first row.
  static const std::array<std::string, kCount> texts = [] {
    std::array<std::string, kCount> out;
    // Index i is the row and the number of the id at once: for i = 1 the text of kNoMemory goes to
    // out[1]. All rows are converted together, so later requests do no conversion and no string
    // changes once a reference to it has been handed out.
    for (std::size_t i = 0; i < kCount; ++i) out[i] = FromUtf8(kRows[i].utf8);
    return out;
  }();
  return texts;
}

}  // namespace

// The reference stays valid until static objects are destroyed at exit, so a caller may keep it
// without a copy. The id is not checked: it must name a message, and kCount, one past the last
// row, does not. The first call does the work for the whole table and may allocate.
const std::string& Message(Msg id) { return Converted()[static_cast<std::size_t>(id)]; }

// Gives the text as it is written in the table. It does not go through Converted, so it allocates
// nothing and needs no earlier call to Message; kRows is a compile-time constant and can be read
// even while other statics are being initialised. The id is under the same condition as in
// Message.
const char* MessageUtf8(Msg id) { return kRows[static_cast<std::size_t>(id)].utf8; }

}  // namespace platform
