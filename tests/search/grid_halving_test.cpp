// The grid values are the sums of the halvings of d = b + h - a, that sum
// formed left to right as written. In exact arithmetic d is 2^k h; in
// floating point the two can differ in the last bit, and then so do grid
// values, snaps and codes. Cases where they differ in the reference build.
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "platform/variant.h"
#include "search/global_search.h"
#include "search/grid.h"
#include "search_fixture.h"

namespace {

using search::Real;

struct HalvingCase {
  Real a, b;
  int k;
  int m;  // a grid index
};

// Grid value of index m by the halvings of `span`.
Real Halved(Real a, Real span, int k, int m) {
  Real c = a;
  Real d = span;
  for (int r = k - 1; r >= 0; --r) {
    d = d * 0.5L;
    if ((m >> r) & 1) c = c + d;
  }
  return c;
}

Real PowerOfTwo(int k) { return static_cast<Real>(1L << k); }

TEST(GridHalving, GridValuesAreHalvingsOfBPlusHMinusASummedLeftToRight) {
  const Real third = Real(1) / 3;
  const HalvingCase cases[] = {{third, 2 * third, 1, 1},
                               {Real(7) / 10, Real(9) / 10, 3, 4},
                               {Real(7) / 10, Real(9) / 10, 4, 8},
                               {-Real(33) / 10, Real(1) / 1000, 7, 64}};
  constexpr bool kReference = !std::is_same_v<platform::Variant, platform::SixByteTraits>;
  for (const HalvingCase& c : cases) {
    auto w = std::make_unique<search::SearchWork>();
    w->lowerBound[0] = w->lowerBound[1] = c.a;
    w->upperBound[0] = w->upperBound[1] = c.b;
    w->bitCount[0] = w->bitCount[1] = static_cast<std::int16_t>(c.k);
    search::ComputeGridSteps(*w, 2);
    const Real h = w->gridStep[0];
    const Real want = Halved(c.a, c.b + h - c.a, c.k, c.m);
    if (kReference) {  // the case tells the readings apart
      ASSERT_NE(want, Halved(c.a, PowerOfTwo(c.k) * h, c.k, c.m)) << c.k;
    }
    // Decoding the Gray code of m gives that value.
    const int gray = c.m ^ (c.m >> 1);
    for (int b = 0; b < c.k; ++b) w->bitString[1 + b] = (gray >> (c.k - 1 - b)) & 1;
    search::DecodeBits(*w, 1, 1, 1);
    EXPECT_EQ(w->trialPoint[0], want) << c.k << " " << c.m;
    // It snaps to itself, and encodes back to the same code.
    w->trialPoint[0] = want;
    w->trialPoint[1] = want;
    search::SnapOne(*w, 2);
    EXPECT_EQ(w->trialPoint[1], want) << c.k << " " << c.m;
    for (int b = 1; b <= c.k; ++b) w->bitString[b] = 0;
    search::EncodeBits(*w, 1);
    for (int b = 0; b < c.k; ++b)
      EXPECT_EQ(w->bitString[1 + b], (gray >> (c.k - 1 - b)) & 1)
          << c.k << " " << c.m << " bit " << b;
  }
}

struct TopCase {
  Real a, b;
  int k;
  bool above;  // in the reference build the top grid value lies above b
};

// An extrapolation from the top grid value leaves the box: it is clamped to
// b and snapped down, onto the top value when that lies at or below b, and
// one step lower when the halvings' rounding put the top value above b.
TEST(GridHalving, AMoveClampedToTheUpperBoundLandsOnTheHighestGridValueNotAboveIt) {
  const Real third = Real(1) / 3;
  const TopCase cases[] = {{Real(1) / 10, Real(7) / 10, 2, false},
                           {Real(7) / 10, Real(9) / 10, 3, false},
                           {third, 2 * third, 3, true},
                           {-Real(33) / 10, Real(1) / 1000, 4, true},
                           {0, Real(1) / 10, 2, true}};
  constexpr bool kReference = !std::is_same_v<platform::Variant, platform::SixByteTraits>;
  for (const TopCase& c : cases) {
    search_test::Fixture f;
    f.Problem({c.a, 0}, {c.a, 0}, {c.b, 1}, {c.k, 1});
    f.host.keepPoints = true;
    f.host.function = [](const Real*, int) { return Real{5}; };
    search::ComputeGridSteps(*f.work, 2);
    const Real h = f.work->gridStep[0];
    const int top = (1 << c.k) - 1;
    const Real highest = Halved(c.a, c.b + h - c.a, c.k, top);
    const Real below = Halved(c.a, c.b + h - c.a, c.k, top - 1);
    if (kReference) {
      ASSERT_EQ(highest > c.b, c.above) << c.k;
    }
    // The iteration went from the value below the top to the top.
    f.work->bestPoint[0] = highest;
    f.work->iterStartPoint[0] = below;
    f.state.bestValue = 1;
    f.state.iterStartValue = 2;
    f.state.globality = 4;
    auto ctx = f.Context();
    search::Extrapolate(ctx);
    ASSERT_EQ(f.host.points.size(), 1u) << c.k;
    EXPECT_EQ(f.host.points[0][0], highest > c.b ? below : highest) << c.k;
  }
}

}  // namespace
