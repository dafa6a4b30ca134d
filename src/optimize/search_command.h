#pragma once
// The Global Search and Local Search commands: preparation of the sheet,
// the search driver's dialogue (problem, trace, start numbers), the
// descents, and the release of the translation and work storage whatever
// happened.
#include "files/table_commands.h"
#include "formula/engine.h"
#include "optimize/problem_binding.h"
#include "optimize/runtime_menu.h"
#include "platform/heap.h"
#include "search/convergence.h"
#include "search/search_record.h"
#include "search/search_state.h"
#include "ui/ui.h"

namespace optimize {

// What a search takes from the session.
struct SearchSetting {
  ui::Ui& ui;
  formula::Engine& engine;
  platform::Heap& heap;
  const files::FileState& files;  // start directory and table name: the trace's default name
  const ProblemBinding& problem;
  ChartView chart;  // View graphic in the run-time menu; empty until charts exist
  // Where the search's results are kept for the Results window, and told
  // in one line at its end; none: neither.
  search::SearchRecord* record = nullptr;
  // The course of the search for its convergence chart: cleared when the
  // descents begin and filled from their reports; none when null.
  search::ConvergenceRecord* course = nullptr;
};

// Codes 72 (global) and 73 (local). Without a bound problem it only says
// "Не указаны данные для оптимизации.". A search that ran ends with its
// summary on the message line when the setting has a record.
void SearchCommand(SearchSetting& setting, bool dataBound, bool global);

// After a successful PrepareSearch: LoadProblem, AskTrace, the start
// numbers, then the descents. Esc in any question ends it without a
// search. Ends with "Мало памяти." when the search ran out of memory and
// with "Не могу записать файл." when the trace lost a record.
// False when no search ran (a refused problem, Esc in a question). With a
// record, the search is kept there (SearchRecord::Begin, every report).
bool SearchDriver(SearchSetting& setting, search::SearchWork& work, bool global);

}  // namespace optimize
