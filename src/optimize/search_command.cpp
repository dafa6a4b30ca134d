#include "optimize/search_command.h"

#include <optional>
#include <string>

#include "optimize/ask_trace.h"
#include "optimize/prepare_search.h"
#include "optimize/sheet_search_host.h"
#include "platform/cp866.h"
#include "search/search_driver.h"
#include "search/trace.h"
#include "ui/display.h"
#include "ui/prompts.h"

namespace optimize {
namespace {

constexpr std::uint16_t kHighestBase = 31767;
constexpr std::uint16_t kHighestStart = 32767;

std::string Cp(const char* utf8) { return platform::FromUtf8(utf8); }

// The first and last start numbers; false on Esc.
bool AskStartNumbers(ui::Ui& ui, search::RunState& state) {
  char answer = 0;
  if (!ui::AskYesNo(ui, Cp("Начать поиск из заданной начальной точки ?"), answer)) return false;
  std::uint16_t first = 0;
  if (answer == 'N') {
    ui::ShowPrompt(ui, Cp("Введите целое значение базы датчика случайных чисел."));
    if (!ui::AskNumber(ui, 0, kHighestBase, first)) return false;
  }
  ui::ShowPrompt(ui, Cp("Введите целое значение числа решений из разных случайных начальных точек."));
  std::uint16_t last = 0;
  if (!ui::AskNumber(ui, first, kHighestStart, last)) return false;
  state.firstStart = first;
  state.lastStart = last;
  return true;
}

}  // namespace

void SearchDriver(SearchSetting& setting, search::SearchWork& work, bool global) {
  ui::Ui& ui = setting.ui;
  if (!LoadProblem(ui, setting.problem, work)) return;
  search::TraceMode mode = search::TraceMode::kNone;
  std::string traceName;
  if (!AskTrace(ui, setting.files, mode, traceName)) return;
  search::RunState state;
  if (!AskStartNumbers(ui, state)) return;
  state.n = setting.problem.argCount;
  state.nmAccuracy = setting.problem.nmAccuracy;
  state.globalSearch = global;

  std::optional<search::TraceWriter> trace;
  if (mode != search::TraceMode::kNone) trace.emplace(mode, traceName);
  SheetSearchHost host(ui, setting.engine, setting.problem, setting.chart);
  search::SearchContext ctx{work, state, host, setting.heap, trace ? &*trace : nullptr};
  const search::SearchResult result = search::RunSearch(ctx);
  if (result == search::SearchResult::kNoMemory) ui::ShowError(ui, Cp("Мало памяти."));
  if (trace && trace->WriteFailed()) ui::ShowError(ui, Cp("Не могу записать файл."));
}

void SearchCommand(SearchSetting& setting, bool dataBound, bool global) {
  ui::Ui& ui = setting.ui;
  if (!dataBound) {
    ui::ShowError(ui, Cp("Не указаны данные для оптимизации."));
    return;
  }
  search::SearchWork* work = nullptr;
  const bool prepared = PrepareSearch(ui, setting.engine, setting.problem, work);
  ui::ShowFreeMemory(ui);
  if (prepared) SearchDriver(setting, *work, global);
  setting.engine.ReleaseTranslation();
  ui::ShowFreeMemory(ui);
}

}  // namespace optimize
