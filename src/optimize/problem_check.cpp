#include "optimize/problem_check.h"

#include <cmath>

#include "platform/messages.h"

namespace optimize {

using platform::Message;
using platform::Msg;

Real RoundAccuracy(Real value) {
  // Exact in extended precision, and the whole number found is a value of
  // either real type again: every real of 2^39 or more is whole already.
  const long double wide = platform::Wide(value);
  if constexpr (platform::Variant::kRoundHalfEven) {
    // The default rounding mode rounds halves to even.
    return platform::Narrow(std::nearbyint(wide));
  } else {
    return platform::Narrow(std::round(wide));
  }
}

ProblemCheckResult CheckProblem(int n, const Real* lower, const Real* start, const Real* upper,
                                const Real* accuracy, std::int16_t* bits) {
  for (int i = 0; i < n; ++i)
    if (!(lower[i] <= upper[i])) return ProblemCheckResult::kBadBounds;
  for (int i = 0; i < n; ++i)
    if (!(lower[i] <= start[i] && start[i] <= upper[i])) return ProblemCheckResult::kBadStart;
  for (int i = 0; i < n; ++i) {
    const Real k = RoundAccuracy(accuracy[i]);
    if (!(k >= 1 && k <= search::kMaxBitsPerArg)) return ProblemCheckResult::kBadAccuracy;
    bits[i] = static_cast<std::int16_t>(platform::Wide(k));
  }
  return ProblemCheckResult::kOk;
}

std::string ProblemCheckMessage(ProblemCheckResult check) {
  switch (check) {
    case ProblemCheckResult::kOk: return {};
    case ProblemCheckResult::kBadBounds: return Message(Msg::kSearchBadBounds);
    case ProblemCheckResult::kBadStart: return Message(Msg::kSearchBadStart);
    case ProblemCheckResult::kBadAccuracy: return Message(Msg::kSearchBadAccuracy);
  }
  return {};
}

}  // namespace optimize
