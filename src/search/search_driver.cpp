/*
 * Runs one descent per start number and carries the table of known minima from one to the next.
 * RunSearch checks the problem, derives the grid and pattern sizes, then calls Descent until the
 * last start number or a requested end. Descent builds the start point, seeds the best value and
 * repeats the chosen method while searchState is kRunning, so a method ends a descent by changing
 * that state.
 */
#include "search/search_driver.h"

#include "search/global_search.h"
#include "search/grid.h"
#include "search/local_search.h"

namespace search {
namespace {

// The start number written in base 2 L2 - 1; every non-zero digit, lowest
// first, inverts one whole-string pattern.
void ApplyStartNumber(SearchContext& ctx, int startNumber) {
  const int span = ctx.state.patternSpan;
  const int base = 2 * span - 1;
  // With a span of 8 the base is 15, and start number 17 = 1 * 15 + 2 flips pattern 2, then
  // pattern 1; start number 0 flips none. Searchable ensures at least two bits in all, so the base
  // is at least 3 and t shrinks to 0.
  for (int t = startNumber; t > 0; t /= base) {
    const int d = t % base;
    if (d != 0) FlipPattern(ctx.work, d, span, 1, ctx.state.totalBits);
  }
}

// One descent from the current start number; false when the local
// method's storage could not be had.
bool Descent(SearchContext& ctx) {
  SearchWork& w = ctx.work;
  RunState& st = ctx.state;
  const int n = st.n;
  bool memory = true;
  w.trialPoint = w.startPoint;
  EncodeBits(w, n);
  ApplyStartNumber(ctx, st.startNumber);
  st.globality = 0;
  // A local descent from start number 0 skips the decoding and so begins at the given point
  // itself, not at a grid point.
  if (st.startNumber != 0 || st.globalSearch) DecodeBits(w, 1, n, 1);
  st.evalCount = 0;
  st.lastImproveCount = 0;
  st.iterCount = 0;
  st.objectiveValue = 0;
  ReportEvent(ctx, SearchEvent::kDescentStart);
  // Not Evaluate: bestValue does not belong to this descent yet and must not be compared with.
  // This evaluation therefore stays uncounted.
  ComputeObjective(ctx);
  ReportEvent(ctx, SearchEvent::kProgress);
  st.bestValue = st.objectiveValue;
  w.bestPoint = w.trialPoint;
  st.globality = st.patternSpan / 2;
  st.phase = 1;
  st.prevGlobality = 0;
  while (Running(ctx)) {
    ++st.iterCount;
    st.iterStartValue = st.bestValue;
    w.iterStartPoint = w.bestPoint;
    st.objectiveValue = st.bestValue;
    w.trialPoint = w.bestPoint;
    // Read again in every pass, since the host may switch the method at a report.
    if (st.globalSearch)
      GlobalIteration(ctx);
    else if (!LocalSearch(ctx))
      memory = false;
  }
  // The last trial need not be the best one, so the best point is put back and evaluated again,
  // uncounted, which leaves it in the model.
  st.objectiveValue = st.bestValue;
  w.trialPoint = w.bestPoint;
  // Done before the report, where the host may change searchState. A known minimum is in the table
  // already, and a descent ended by request is not recorded.
  if (st.searchState == SearchState::kConverged) RememberMinimum(w, st);
  ComputeObjective(ctx);
  ReportEvent(ctx, st.searchState == SearchState::kKnownMinimum ? SearchEvent::kKnownMinimum
                                                                 : SearchEvent::kNewMinimum);
  // searchState is read after the report above, so an end requested there still closes the search.
  if (st.searchState == SearchState::kEndRequested || st.startNumber == st.lastStart) {
    ComputeObjective(ctx);
    ReportEvent(ctx, SearchEvent::kSearchEnd);
  }
  return memory;
}

}  // namespace

void RememberMinimum(SearchWork& w, RunState& st) {
  if (st.knownCount < kKnownCapacity) {
    w.knownMinima[st.knownCount++] = st.bestValue;
    return;
  }
  // The table is unsorted, so the greatest entry is looked up: if that is 9 and bestValue is 7,
  // the 7 takes its place; a 9 or more changes nothing.
  int greatest = 0;
  for (int e = 1; e < st.knownCount; ++e)
    if (w.knownMinima[e] > w.knownMinima[greatest]) greatest = e;
  if (w.knownMinima[greatest] > st.bestValue) w.knownMinima[greatest] = st.bestValue;
}

// The arrays hold kMaxArgs arguments of at most 15 bits; anything else
// would index past them.
bool Searchable(const SearchWork& w, const RunState& st) {
  // Tested first because the loop below indexes bitCount up to n.
  if (st.n < 2 || st.n > kMaxArgs) return false;
  if (st.firstStart < 0 || st.lastStart < st.firstStart) return false;
  for (int i = 0; i < st.n; ++i)
    if (w.bitCount[i] < 1 || w.bitCount[i] > kMaxBitsPerArg) return false;
  return true;
}

SearchResult RunSearch(SearchContext& ctx) {
  SearchWork& w = ctx.work;
  RunState& st = ctx.state;
  if (!Searchable(w, st)) return SearchResult::kRefused;
  st.totalBits = TotalBitCount(w, st.n);
  ComputeGridSteps(w, st.n);
  st.patternSpan = PatternSpanFor(st.totalBits);
  st.knownCount = 0;
  st.searchState = SearchState::kRunning;
  SearchResult result = SearchResult::kDone;
  for (st.startNumber = st.firstStart;; ++st.startNumber) {
    if (!Descent(ctx)) result = SearchResult::kNoMemory;
    // Without this reset the next descent would skip its loop. kEndRequested is kept, as it must
    // stop the search.
    if (st.searchState == SearchState::kConverged || st.searchState == SearchState::kKnownMinimum)
      st.searchState = SearchState::kRunning;
    // Tested before the increment, so startNumber never passes lastStart, even at the largest int.
    if (st.searchState == SearchState::kEndRequested || st.startNumber >= st.lastStart) break;
  }
  return result;
}

}  // namespace search
