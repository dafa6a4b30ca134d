/*
 * Turns a search command into a prepared sheet, a short dialogue, one run of descents and a check
 * of what changed. SearchCommand gets the work storage from PrepareSearch, passes it to
 * SearchDriver and compares the sheet before and after. SearchDriver gathers the answers in a
 * RunState, then ties it to the host, trace, record and course in one context for RunSearch.
 */
#include "optimize/search_command.h"

#include <optional>
#include <string>

#include "optimize/ask_trace.h"
#include "optimize/prepare_search.h"
#include "optimize/results_window.h"
#include "optimize/sheet_search_host.h"
#include "platform/messages.h"
#include "search/search_driver.h"
#include "search/trace.h"
#include "sheet/sheet.h"
#include "ui/prompts.h"
#include "ui/status_area.h"

namespace optimize {

using platform::Message;
using platform::Msg;
namespace {

// 1000 below kHighestStart, so even the highest first number, 31767, leaves the last number a
// range of 31767 to 32767.
constexpr std::uint16_t kHighestBase = 31767;
constexpr std::uint16_t kHighestStart = 32767;

// The first and last start numbers; false on Esc.
bool AskStartNumbers(ui::Ui& ui, search::RunState& state) {
  char answer = 0;
  if (!ui::AskYesNo(ui, Message(Msg::kSearchFromStart), answer)) return false;
  std::uint16_t first = 0;
  if (answer == 'N') {
    ui::ShowPrompt(ui, Message(Msg::kSearchSeed));
    if (!ui::AskNumber(ui, 0, kHighestBase, first)) return false;
  }
  ui::ShowPrompt(ui, Message(Msg::kSearchStarts));
  std::uint16_t last = 0;
  // The first number is the lower bound here, which keeps firstStart <= lastStart; equal numbers
  // are accepted. The state is filled only after both answers, so Esc leaves it untouched.
  if (!ui::AskNumber(ui, first, kHighestStart, last)) return false;
  state.firstStart = first;
  state.lastStart = last;
  return true;
}

}  // namespace

bool SearchDriver(SearchSetting& setting, search::SearchWork& work, bool global) {
  ui::Ui& ui = setting.ui;
  if (!LoadProblem(ui, setting.problem, work)) return false;
  search::TraceMode mode = search::TraceMode::kNone;
  std::string traceName;
  bool created = false;
  if (!AskTrace(ui, setting.files, mode, traceName, created)) return false;
  search::RunState state;
  if (!AskStartNumbers(ui, state)) {
    // The trace file may already have been created by AskTrace; without this, Esc here would leave
    // an empty one behind.
    if (created) search::ForgetEmptyTraceFile(traceName);
    return false;
  }
  state.n = setting.problem.argCount;
  state.nmAccuracy = setting.problem.nmAccuracy;
  state.globalSearch = global;

  std::optional<search::TraceWriter> trace;
  if (mode != search::TraceMode::kNone) trace.emplace(mode, traceName);
  if (setting.record != nullptr) {
    // The starting values must be read before RunSearch, whose trial points overwrite the argument
    // cells. BlockCell counts from 1, the array from 0.
    search::Point before{};
    for (int i = 1; i <= state.n; ++i)
      before[i - 1] = sheet::CellValue(ui.sheet, BlockCell(setting.problem.argBlock, i));
    setting.record->Begin(state.n, before.data(), global, state.firstStart, state.lastStart);
  }
  SheetSearchHost host(ui, setting.engine, setting.problem, setting.chart);
  search::SearchContext ctx{work, state, host, setting.heap, trace ? &*trace : nullptr,
                            setting.record, setting.course};
  // Cleared only after the last question, so a dialogue left with Esc keeps the previous course.
  if (setting.course) setting.course->Clear();
  const search::SearchResult result = search::RunSearch(ctx);
  if (result == search::SearchResult::kNoMemory) ui::ShowError(ui, Message(Msg::kNoMemory));
  if (trace && trace->WriteFailed()) ui::ShowError(ui, Message(Msg::kCannotWriteFile));
  if (created && !(trace && trace->Written())) search::ForgetEmptyTraceFile(traceName);
  return true;
}

void SearchCommand(SearchSetting& setting, bool dataBound, bool global) {
  ui::Ui& ui = setting.ui;
  if (!dataBound) {
    ui::ShowError(ui, Message(Msg::kSearchNoData));
    return;
  }
  search::SearchWork* work = nullptr;
  const bool prepared = PrepareSearch(ui, setting.engine, setting.problem, work);
  bool searched = false;
  ui::ShowFreeMemory(ui);
  if (prepared) {
    // The result is left in the argument cells (and in New Values, the
    // user's own numbers): a table that holds it is one to be saved.
    const std::string before = sheet::ContentsSnapshot(ui.sheet);
    searched = SearchDriver(setting, *work, global);
    // The flag is only ever set, so changes that were unsaved before the search stay marked.
    if (sheet::ContentsSnapshot(ui.sheet) != before) ui.sheet.modified = true;
  }
  // Reached after a failed preparation or an Esc as well.
  setting.engine.ReleaseTranslation();
  ui::ShowFreeMemory(ui);
  if (searched && setting.record != nullptr) ShowSearchSummary(ui, *setting.record);
}

}  // namespace optimize
