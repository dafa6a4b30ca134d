#pragma once
// The checks a search makes of the problem's vectors when it starts, as a
// pure function over the values read from the bound blocks; the sheet side
// reads the cells and shows the message.
#include <cstdint>
#include <string>

#include "search/search_state.h"

namespace optimize {

using platform::Real;

enum class ProblemCheckResult {
  kOk,
  kBadBounds,    // some a_i > b_i
  kBadStart,     // some x0_i outside [a_i, b_i]
  kBadAccuracy,  // some k_i, rounded, outside 1..15
};

// An accuracy cell's value rounded to the nearest integer; a value halfway
// between two integers goes to the even one in this build (to the one
// away from zero in the 6-byte build). Not-a-number stays not-a-number.
Real RoundAccuracy(Real value);

// Checks in order: bounds, start point, accuracies; the first failure
// wins. On kOk `bits` holds the n rounded accuracies. Comparisons fail
// for a not-a-number, so such a value is refused like a wrong one.
ProblemCheckResult CheckProblem(int n, const Real* lower, const Real* start, const Real* upper,
                                const Real* accuracy, std::int16_t* bits);

// The message shown for a failed check (CP866); empty for kOk.
std::string ProblemCheckMessage(ProblemCheckResult check);

}  // namespace optimize
