#pragma once
// The program's real in the tests of either build: shown and compared
// through the extended real (which holds every 6-byte real exactly), with
// tolerances of rounding written once, for the reference build's precision,
// and widened to the build's own.
#include <limits>
#include <ostream>

#include "platform/real.h"

namespace kaldimo_test {

// For EXPECT_NEAR and messages.
inline double AsDouble(platform::Real x) { return static_cast<double>(platform::Wide(x)); }

// The build's rounding unit over the extended real's: 1 in the reference
// build, 2^24 in the 6-byte build.
inline long double PrecisionRatio() {
  return platform::Wide(std::numeric_limits<platform::Real>::epsilon()) /
         std::numeric_limits<long double>::epsilon();
}

// A tolerance of rounding error stated for extended reals, in the build's
// precision.
inline long double Rounding(long double extendedTolerance) {
  return extendedTolerance * PrecisionRatio();
}

}  // namespace kaldimo_test

#ifdef KALDIMO_REAL48
namespace platform {
// GoogleTest shows a 6-byte real by its shortest text, not its bytes.
inline void PrintTo(Real48 x, std::ostream* os) { *os << x.ToString(); }
}  // namespace platform
#endif
