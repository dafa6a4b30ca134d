/*
 * Evaluates the objective at trialPoint, keeps the running best of a descent and passes reports to
 * whoever listens. A search method sets trialPoint, calls Evaluate and reads objectiveValue;
 * bestValue, bestPoint and lastImproveCount change together there. Evaluate compares with
 * bestValue, so the driver must first seed it through ComputeObjective.
 */
#include "search/search_context.h"
#include "search/convergence.h"
#include "search/search_record.h"
#include "search/trace.h"

namespace search {

void ComputeObjective(SearchContext& ctx) {
  ctx.state.objectiveValue = ctx.host.Objective(ctx.work.trialPoint.data(), ctx.state.n);
}

void Evaluate(SearchContext& ctx) {
  RunState& st = ctx.state;
  // Counted before the comparison, so lastImproveCount names the improving evaluation itself: a
  // descent whose first counted evaluation improves has both at 1.
  ++st.evalCount;
  ComputeObjective(ctx);
  if (st.objectiveValue < st.bestValue) {
    st.lastImproveCount = st.evalCount;
    st.bestValue = st.objectiveValue;
    CopyPoint(ctx.work.bestPoint.data(), ctx.work.trialPoint.data(), st.n);
  }
}

void CheckKnownMinimum(SearchContext& ctx) {
  RunState& st = ctx.state;
  // The comparison is exact: a value that differs in its last bit is not a known one. Without a
  // match searchState stays as it was.
  for (int i = 0; i < st.knownCount; ++i)
    if (ctx.work.knownMinima[i] == st.bestValue) st.searchState = SearchState::kKnownMinimum;
}

void ReportEvent(SearchContext& ctx, SearchEvent event) {
  const RunState& st = ctx.state;
  // Only the report shows the zeros; state keeps its startNumber, which the driver still reads
  // after this report.
  const bool end = event == SearchEvent::kSearchEnd;
  const SearchReport report{event,
                            st.n,
                            st.evalCount,
                            st.lastImproveCount,
                            st.iterCount,
                            end ? 0 : st.globality,
                            end ? 0 : st.startNumber,
                            st.objectiveValue,
                            ctx.work.trialPoint.data()};
  if (ctx.trace) ctx.trace->Record(report, ctx.work, st);
  if (ctx.record) ctx.record->Note(report, st);
  if (ctx.course) ctx.course->Note(report, st);
  // The host comes last because its menu may change searchState and globalSearch; the trace and
  // the records see the state from before that.
  ctx.host.ShowReport(report, ctx.state);
}

void ReportIdle(SearchContext& ctx) {
  const RunState& st = ctx.state;
  const SearchReport report{SearchEvent::kProgress, st.n, st.evalCount, st.lastImproveCount,
                            st.iterCount, st.globality, st.startNumber, st.bestValue,
                            ctx.work.bestPoint.data()};
  // ctx.record is passed over without loss, as its Note ignores progress reports.
  if (ctx.course) ctx.course->Note(report, st);
  ctx.host.ShowIdleReport(report, ctx.state);
}

}  // namespace search
