#pragma once
// The global method (RRR) on the bit grid: one iteration applies, in a
// fixed order, a pattern search on windows of the Gray-coded bit string,
// simplex steps on the promising points it found, an extrapolation (or a
// jump to the best promising point), on some iterations a search along
// each argument, and a smoothing; a schedule then widens or resets the
// window length G. Every move evaluates through Evaluate and returns at
// once when searchState is no longer kRunning after an evaluation.
#include "search/search_context.h"

namespace search {

// One iteration. The driver has counted it and set iterStartValue,
// iterStartPoint, objectiveValue and trialPoint from the best point.
// Ends with a progress report and the schedule step, or with searchState
// kConverged / kKnownMinimum (then without report or schedule change).
void GlobalIteration(SearchContext& ctx);

// The moves, exposed for tests.
void WindowSearch(SearchContext& ctx, int windowLength);
void SimplexCombinations(SearchContext& ctx, int storeCount);
bool SimplexStep(SearchContext& ctx);  // improved
void Extrapolate(SearchContext& ctx);
bool SmallMoveTest(const SearchContext& ctx);
void CoordinateSearch(SearchContext& ctx, int leastBits, bool store);
void Smooth(SearchContext& ctx);

// The schedule's step for the case (phase, improved, G) remembered before
// the report: updates globality, phase and prevGlobality.
void ApplySchedule(RunState& state, int phase, bool improved, int globality);

}  // namespace search
