#pragma once
// What the search methods work with, passed by reference to every step.
#include "platform/heap.h"
#include "search/search_state.h"

namespace search {

class ConvergenceRecord;
class SearchRecord;
class TraceWriter;

// `heap` gives the local method its simplex storage for the length of one
// call (n + 1 vertices of n coordinates). `trace` is null when no trace is
// written; `record`, when given, is told every report (search_record.h),
// and so is `course`, for the convergence chart (convergence.h).
struct SearchContext {
  SearchWork& work;
  RunState& state;
  SearchHost& host;
  platform::Heap& heap;
  TraceWriter* trace = nullptr;
  SearchRecord* record = nullptr;
  ConvergenceRecord* course = nullptr;
};

// Uncounted evaluation at trialPoint: sets objectiveValue.
void ComputeObjective(SearchContext& ctx);
// Counted evaluation at trialPoint; a strictly lower value becomes the
// descent's best (an equal one leaves the earlier best point).
void Evaluate(SearchContext& ctx);
// searchState := kKnownMinimum when bestValue equals a remembered minimum.
void CheckKnownMinimum(SearchContext& ctx);

// One report: the trace record (when ctx.trace), then the host's screen
// side and run-time menu. The search-end report carries start number 0
// and globality 0.
void ReportEvent(SearchContext& ctx, SearchEvent event);
// The screen side alone (no trace record) of a progress report showing the
// best value and point: the user's way into the run-time menu when a descent
// goes on without reports.
void ReportIdle(SearchContext& ctx);

inline bool Running(const SearchContext& ctx) {
  return ctx.state.searchState == SearchState::kRunning;
}

}  // namespace search
