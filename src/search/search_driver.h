#pragma once
// The descents of one search: grid steps, L and L2, the start-point rule,
// one descent per start number with the selected method, the table of
// known minima and the events 1 to 5. The sheet side runs it after
// LoadProblem, AskTrace and the start prompts.
#include "search/search_context.h"

namespace search {

enum class SearchResult {
  kDone,      // the last start number was searched, or the user ended it
  kNoMemory,  // the local method's storage could not be had: the search was
              // ended there; the caller says "Мало памяти."
  kRefused,   // n outside 2..kMaxArgs, a bit count outside 1..15 or the start
              // numbers out of order: nothing ran (CheckProblem and the start
              // prompts never let such a problem through)
};

// Needs in the work: startPoint, lowerBound, upperBound, bitCount (checked);
// in the state: n, nmAccuracy, globalSearch, firstStart <= lastStart.
// Afterwards the model holds the best point of the last descent.
SearchResult RunSearch(SearchContext& ctx);

// Records a converged descent's bestValue in knownMinima: appended while
// there is room, else it replaces the greatest entry (the first of equal
// ones) when it is lower, so the table keeps the ten lowest values.
void RememberMinimum(SearchWork& work, RunState& state);

}  // namespace search
