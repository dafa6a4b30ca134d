/*
 * Runs one iteration of the global method as a chain of moves sharing the best point in the
 * context, the later ones only while the run goes on. Whether the best value fell during the
 * iteration steers refinement, convergence and the next window length. An iteration that ends the
 * run skips report and schedule.
 */
#include "search/global_search.h"

#include "search/grid.h"

namespace search {
namespace {

bool Improved(const RunState& st) { return st.bestValue < st.iterStartValue; }

void TrialFromBest(SearchContext& ctx) {
  ctx.state.objectiveValue = ctx.state.bestValue;
  CopyPoint(ctx.work.trialPoint.data(), ctx.work.bestPoint.data(), ctx.state.n);
}

}  // namespace

void ApplySchedule(RunState& st, int phase, bool improved, int g) {
  if (phase == 2) {
    if (!improved) {
      // Skips the length held in prevGlobality: after an improvement at 8, failures take G through
      // 2, 4, 16.
      do g *= 2;
      while (g == st.prevGlobality);
    } else if (g == 2) {
      g = 4;
      st.phase = 1;
      st.prevGlobality = 2;
    } else {
      st.prevGlobality = g;
      g = 2;
    }
  } else if (!improved) {
    st.prevGlobality = g;  // 4 when G was 4: the same as its own row
    g = 2;
    st.phase = 2;
  } else {
    st.prevGlobality = g;
    g *= 2;
    // With 10 bits, 8 doubles to 16, so phase 2 starts at 2 with 8 remembered.
    if (g >= st.totalBits) {
      g = 2;
      st.phase = 2;
    }
  }
  st.globality = g;
}

void GlobalIteration(SearchContext& ctx) {
  RunState& st = ctx.state;
  WindowSearch(ctx, st.globality);
  CheckKnownMinimum(ctx);
  if (Running(ctx)) {
    SimplexCombinations(ctx, ctx.work.pointStore.count);
    CheckKnownMinimum(ctx);
  }
  Real f3 = st.bestValue;
  if (Running(ctx)) {
    Extrapolate(ctx);
    CheckKnownMinimum(ctx);
    f3 = st.bestValue;
  }
  bool refine = false;
  if (Improved(st) && Running(ctx)) refine = SmallMoveTest(ctx);
  if (st.globality == 8 && !Improved(st) && st.phase == 2 && Running(ctx)) refine = true;
  if (refine) {
    TrialFromBest(ctx);
    CoordinateSearch(ctx, 2, false);
    // Runs only if the first search got below f3, the best value before it.
    if (Running(ctx) && st.bestValue < f3) CoordinateSearch(ctx, 4, true);
  }
  if (st.iterCount > 1 && st.globality <= 8 && Running(ctx)) {
    Smooth(ctx);
    SnapToGrid(ctx.work, st.n);
    Evaluate(ctx);
  }
  // Phase 1 cannot converge; phase 2 does once a window spanning all bits brings no improvement.
  if (Running(ctx) && st.phase == 2 && st.globality >= st.totalBits && !Improved(st))
    st.searchState = SearchState::kConverged;
  if (!Running(ctx)) return;

  const int phase = st.phase;
  const bool improved = Improved(st);
  const int g = st.globality;
  TrialFromBest(ctx);
  ComputeObjective(ctx);
  ReportEvent(ctx, SearchEvent::kProgress);
  ApplySchedule(st, phase, improved, g);
}

}  // namespace search
