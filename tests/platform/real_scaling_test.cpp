// Frexp and Ldexp of the program's real, in either build: a real splits
// exactly into a fraction in [0.5, 1) and a power of two, and scaling by a
// power of two is exact inside the range and a fault (or 0) beyond it.
#include <gtest/gtest.h>

#include <limits>

#include "platform/real.h"
#include "platform/variant.h"

namespace platform {
namespace {

TEST(RealScaling, SplitsAndScalesBackExactly) {
  const Real values[] = {1,
                         -3,
                         0.1L,
                         1e30L,
                         -1e-30L,
                         NextAfter(Real(1), Real(2)),
                         std::numeric_limits<Real>::max(),
                         std::numeric_limits<Real>::min()};
  for (const Real x : values) {
    const bool end =
        Abs(x) == std::numeric_limits<Real>::max() || Abs(x) == std::numeric_limits<Real>::min();
    int e = 0;
    const Real f = Frexp(x, &e);
    EXPECT_GE(Abs(f), Real(0.5L)) << Wide(x);
    EXPECT_LT(Abs(f), Real(1)) << Wide(x);
    EXPECT_EQ(Ldexp(f, e), x) << Wide(x);
    if (!end) {
      EXPECT_EQ(Ldexp(Ldexp(x, -7), 7), x) << Wide(x);
    }
  }
  int e = 5;
  EXPECT_EQ(Frexp(Real(0), &e), Real(0));
  EXPECT_EQ(e, 0);
}

TEST(RealScaling, BeyondTheRange) {
  EXPECT_FALSE(IsFinite(Ldexp(std::numeric_limits<Real>::max(), 1)));
  // Below the smallest normal real: the 6-byte real has no subnormals.
  const Real half = Ldexp(std::numeric_limits<Real>::min(), -1);
  EXPECT_EQ(half == 0, Variant::kRealSize == 6);
}

}  // namespace
}  // namespace platform
