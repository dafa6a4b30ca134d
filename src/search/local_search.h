#pragma once
// The local method: Nelder-Mead in the continuous space around bestPoint,
// neither snapped to the grid nor held within the bounds. The grid steps
// size the first simplex and, times nmAccuracy, the stopping test.
#include "search/search_context.h"

namespace search {

// Reflection 1, expansion 2, contraction 0.5 on the reflected side, shrink
// 0.5 towards the best vertex.
inline const Real kReflect = 1;
inline const Real kExpand = 2;
inline const Real kContract = 0.5L;
inline const Real kShrink = 0.5L;
// A progress report comes at most this often, and only after an improvement.
constexpr SearchCount kLocalReportEvery = 30;
// A descent whose running best has not improved for this many evaluations
// has converged as far as the arithmetic allows: near a minimum the
// simplex can reach sizes where the function's values no longer differ, and
// then it only reflects and shrinks for ever without meeting the accuracy.
// A descent that converges by the test itself goes at most a few hundred
// evaluations without improving, and one that the user ends at an idle
// report has had 10 of them first.
constexpr SearchCount kLocalStallLimit = 10000;

// Bytes of the simplex storage for n arguments: n + 1 vertices of n
// coordinates and n + 1 values.
std::size_t LocalStorageSize(int n);

// One call runs to convergence (searchState kConverged: the test of the
// simplex's size, or kLocalStallLimit evaluations without a better running
// best), to a known minimum
// (kKnownMinimum) or until the user ends the search at a report
// (kEndRequested). The driver has set trialPoint := bestPoint and
// objectiveValue := bestValue. The simplex storage is taken from ctx.heap
// and released before returning; when it cannot be had nothing is
// evaluated, searchState becomes kEndRequested and the result is false.
// A descent that goes kIdleReportEvery evaluations without a report gives
// the host an idle report (ReportIdle), so the user can always end it.
bool LocalSearch(SearchContext& ctx);

}  // namespace search
