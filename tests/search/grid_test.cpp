#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "platform/variant.h"
#include "search/grid.h"

namespace {

using search::Real;
using search::SearchWork;

struct Grid {
  Grid(std::vector<Real> a, std::vector<Real> b, std::vector<int> k) : w(std::make_unique<SearchWork>()) {
    n = static_cast<int>(a.size());
    for (int i = 0; i < n; ++i) {
      w->lowerBound[i] = a[i];
      w->upperBound[i] = b[i];
      w->bitCount[i] = static_cast<std::int16_t>(k[i]);
      total += k[i];
    }
    search::ComputeGridSteps(*w, n);
  }
  std::vector<int> Bits() const { return {w->bitString.begin() + 1, w->bitString.begin() + 1 + total}; }
  void SetBits(const std::vector<int>& bits) {
    for (std::size_t i = 0; i < bits.size(); ++i) w->bitString[i + 1] = static_cast<std::uint8_t>(bits[i]);
  }
  std::unique_ptr<SearchWork> w;
  int n = 0;
  int total = 0;
};

TEST(Grid, StepsSpanTheBoundsAndEqualBoundsGiveZero) {
  Grid g({0, 1, 5}, {7, 2, 5}, {3, 2, 4});
  EXPECT_EQ(g.w->gridStep[0], 1);
  EXPECT_EQ(g.w->gridStep[1], 1.0L / 3);
  EXPECT_EQ(g.w->gridStep[2], 0);
  EXPECT_EQ(search::TotalBitCount(*g.w, 3), 9);
}

TEST(Grid, PatternSpanIsTheLeastPowerOfTwoNotBelowL) {
  const int cases[][2] = {{2, 2}, {3, 4}, {4, 4}, {5, 8}, {20, 32}, {32, 32}, {360, 512}};
  for (const auto& c : cases) EXPECT_EQ(search::PatternSpanFor(c[0]), c[1]) << c[0];
}

TEST(Grid, SnapGoesDownOntoTheGridAndIntoTheBounds) {
  Grid g({0, 0}, {7, 7}, {3, 3});
  const Real cases[][2] = {{6.99L, 6}, {-3, 0}, {9, 7}, {7, 7}, {0, 0}, {3, 3}, {3.5L, 3}, {0.999L, 0}};
  for (const auto& c : cases) {
    g.w->trialPoint[0] = c[0];
    search::SnapOne(*g.w, 1);
    EXPECT_EQ(g.w->trialPoint[0], c[1]) << static_cast<double>(platform::Wide(c[0]));
  }
}

TEST(Grid, SnapToGridLeavesAnArgumentWithoutBitsAlone) {
  Grid g({0, 0}, {7, 7}, {3, 0});
  g.w->trialPoint[0] = 2.5L;
  g.w->trialPoint[1] = 2.5L;
  search::SnapToGrid(*g.w, 2);
  EXPECT_EQ(g.w->trialPoint[0], 2);
  EXPECT_EQ(g.w->trialPoint[1], 2.5L);
}

TEST(Grid, FiveIsCodedAsItsGrayCodeAndDecodesBack) {
  Grid g({0, 0}, {7, 7}, {3, 3});
  g.w->trialPoint[0] = 5;
  g.w->trialPoint[1] = 2;  // binary 010, Gray 011
  search::EncodeBits(*g.w, 2);
  EXPECT_EQ(g.Bits(), (std::vector<int>{1, 1, 1, 0, 1, 1}));
  g.w->trialPoint[0] = g.w->trialPoint[1] = -1;
  search::DecodeBits(*g.w, 1, 2, 1);
  EXPECT_EQ(g.w->trialPoint[0], 5);
  EXPECT_EQ(g.w->trialPoint[1], 2);
}

TEST(Grid, EncodeCodesAnOffGridValueAsItsSnappedValue) {
  Grid g({0, 0}, {7, 7}, {3, 3});
  g.w->trialPoint[0] = 5.7L;
  g.w->trialPoint[1] = 99;
  search::EncodeBits(*g.w, 2);
  EXPECT_EQ(g.Bits(), (std::vector<int>{1, 1, 1, 1, 0, 0}));  // 5 and 7
}

TEST(Grid, DecodeOfOneArgumentStartsAtItsFirstBit) {
  Grid g({0, 0, 0}, {7, 3, 1}, {3, 2, 1});
  g.SetBits({0, 0, 0, 1, 0, 1});  // arguments 2 and 3: Gray 10 = 3, Gray 1 = 1
  g.w->trialPoint[0] = 42;
  search::DecodeBits(*g.w, 2, 3, 4);
  EXPECT_EQ(g.w->trialPoint[0], 42);
  EXPECT_EQ(g.w->trialPoint[1], 3);
  EXPECT_EQ(g.w->trialPoint[2], 1);
}

// Every grid value of awkward bounds survives decode, snap and encode
// unchanged, and neighbouring indices differ in one bit.
TEST(Grid, GridValuesRoundTripAndNeighboursDifferInOneBit) {
  Grid g({0.1L, -3.3L}, {0.7L, 1e-3L}, {5, 4});
  g.w->trialPoint[0] = g.w->lowerBound[0];
  g.w->trialPoint[1] = g.w->lowerBound[1];
  for (int arg = 0; arg < 2; ++arg) {
    const int k = g.w->bitCount[arg];
    const int first = arg == 0 ? 1 : 6;
    std::vector<int> previousBits;
    std::set<Real> values;
    for (int m = 0; m < (1 << k); ++m) {
      const int gray = m ^ (m >> 1);
      for (int b = 0; b < k; ++b) g.w->bitString[first + b] = (gray >> (k - 1 - b)) & 1;
      search::DecodeBits(*g.w, arg + 1, arg + 1, first);
      const Real value = g.w->trialPoint[arg];
      values.insert(value);
      search::SnapOne(*g.w, arg + 1);
      EXPECT_EQ(g.w->trialPoint[arg], value) << arg << " " << m;
      const std::vector<int> bits = g.Bits();
      search::EncodeBits(*g.w, 2);
      EXPECT_EQ(g.Bits(), bits) << arg << " " << m;
    }
    EXPECT_EQ(values.size(), static_cast<std::size_t>(1 << k));
    // The top value is b up to the rounding of the halvings: a few units
    // of the real's last place over the span.
    const long double span = platform::Wide(g.w->upperBound[arg] - g.w->lowerBound[arg]);
    const long double eps = platform::Wide(std::numeric_limits<Real>::epsilon());
    EXPECT_NEAR(static_cast<double>(platform::Wide(*values.rbegin())),
                static_cast<double>(platform::Wide(g.w->upperBound[arg])),
                static_cast<double>(std::max(1e-15L, 4 * eps * span)));
    EXPECT_EQ(*values.begin(), g.w->lowerBound[arg]);
  }
}

struct PatternCase {
  int d;
  std::vector<int> offsets;
};

// The c = 4 table, placed at bit 3 of a 10-bit string.
TEST(FlipPattern, WindowOfFourInvertsTheLevelsOfD) {
  const PatternCase cases[] = {{1, {2, 3}}, {2, {1, 3}}, {3, {1, 2}}, {4, {0, 1, 2, 3}},
                               {5, {0, 1}}, {6, {0, 2}}, {7, {0, 3}}};
  for (const PatternCase& c : cases) {
    Grid g({0, 0}, {1, 1}, {5, 5});
    search::FlipPattern(*g.w, c.d, 4, 3, 10);
    std::vector<int> expected(10, 0);
    for (int o : c.offsets) expected[2 + o] = 1;
    EXPECT_EQ(g.Bits(), expected) << "d = " << c.d;
  }
}

TEST(FlipPattern, WindowCutAtTheEndOfTheString) {
  Grid g({0}, {7}, {3});
  search::FlipPattern(*g.w, 7, 4, 1, 3);
  EXPECT_EQ(g.Bits(), (std::vector<int>{1, 0, 0}));
}

TEST(FlipPattern, WindowOfEightLevels) {
  // d = 1 selects level 4: bits at offsets 4 to 7; d = 2 level 3: offsets
  // 2, 3, 6, 7; d = 8 the whole window.
  const PatternCase cases[] = {{1, {4, 5, 6, 7}}, {2, {2, 3, 6, 7}}, {4, {1, 3, 5, 7}},
                               {8, {0, 1, 2, 3, 4, 5, 6, 7}}, {15, {0, 3, 5, 6}}};
  for (const PatternCase& c : cases) {
    Grid g({0, 0}, {1, 1}, {4, 4});
    search::FlipPattern(*g.w, c.d, 8, 1, 8);
    std::vector<int> expected(8, 0);
    for (int o : c.offsets) expected[o] = 1;
    EXPECT_EQ(g.Bits(), expected) << "d = " << c.d;
  }
}

TEST(FlipPattern, EveryPatternOfAWindowIsDistinctAndItsOwnInverse) {
  Grid g({0, 0}, {1, 1}, {8, 8});
  std::set<std::vector<int>> seen;
  for (int d = 1; d <= 31; ++d) {
    search::FlipPattern(*g.w, d, 16, 1, 16);
    seen.insert(g.Bits());
    search::FlipPattern(*g.w, d, 16, 1, 16);
    EXPECT_EQ(g.Bits(), std::vector<int>(16, 0)) << d;
  }
  EXPECT_EQ(seen.size(), 31u);
}

TEST(FlipPattern, WindowOfOneBit) {
  Grid g({0, 0}, {1, 1}, {1, 1});
  search::FlipPattern(*g.w, 1, 1, 2, 2);
  EXPECT_EQ(g.Bits(), (std::vector<int>{0, 1}));
}

}  // namespace

namespace {

// The halving walk as written, with nothing remembered.
Real LiteralSnap(Real x, Real a, Real b, Real h, int k) {
  Real c = a;
  Real d = b + h - a;
  for (int r = 0; r < k; ++r) {
    d = d * 0.5L;
    if (x >= c + d) c = c + d;
  }
  return c;
}

// SnapOne remembers its last input and result; whatever it is asked, in any
// order, the answer is the literal walk's, on ordinary and on degenerate
// grids (steps near the rounding unit of the bounds).
TEST(Grid, RememberedSnapsAgreeWithTheLiteralWalk) {
  const Real grids[][3] = {{0, 7, 3},        {0.1L, 0.7L, 5},      {-3.3L, 1e-3L, 15},
                           {1e6L, 1e6L + 1e-12L, 15}, {-1, -1, 4}, {1e-4930L, 3e-4930L, 12}};
  std::uint64_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<Real>(seed >> 11) / static_cast<Real>(1ULL << 53);
  };
  for (const auto& g : grids) {
    Grid grid({g[0], g[0]}, {g[1], g[1]}, {static_cast<int>(platform::Wide(g[2])), 1});
    const Real a = g[0], b = g[1], h = grid.w->gridStep[0];
    const int k = static_cast<int>(platform::Wide(g[2]));
    Real last = a;
    for (int t = 0; t < 3000; ++t) {
      const Real u = next();
      Real x = a + (b - a) * (1.2L * u - 0.1L);
      if (t % 3 == 1) x = last;  // the previous result again
      if (t % 7 == 2) x = a + (b - a) * static_cast<Real>(t % 11) / 10;
      grid.w->trialPoint[0] = x;
      search::SnapOne(*grid.w, 1);
      const Real want = LiteralSnap(x, a, b, h, k);
      ASSERT_EQ(grid.w->trialPoint[0], want) << static_cast<double>(platform::Wide(a)) << " t=" << t;
      ASSERT_EQ(LiteralSnap(want, a, b, h, k), want) << "a result snaps to itself";
      last = want;
    }
  }
}

// A zero of either sign compares equal to the other, but the walk gives
// the sign of its own sums: from a = -0 it ends at -0 for every input below
// the first sum, and a sum that reaches 0 from below is +0. A remembered
// result must not hand back the input's zero for the walk's.
TEST(Grid, RememberedSnapKeepsTheWalksZero) {
  struct Case {
    Real a, b;
    int k;
    std::vector<Real> inputs;
  };
  const Real z = 0, nz = -z;
  const std::vector<Case> cases = {
      {nz, 7, 3, {0.5L, z, nz, z}},     // the result -0, asked +0 after
      {-4, 3, 3, {z, nz, 0.5L, nz}},    // the sum -4 + 4 is +0, asked -0 after
      {nz, nz, 2, {z, 1, z, nz, -1}},   // equal bounds of -0
  };
  for (const Case& c : cases) {
    Grid grid({c.a}, {c.b}, {c.k});
    const Real h = grid.w->gridStep[0];
    for (std::size_t t = 0; t < c.inputs.size(); ++t) {
      grid.w->trialPoint[0] = c.inputs[t];
      search::SnapOne(*grid.w, 1);
      const Real want = LiteralSnap(c.inputs[t], c.a, c.b, h, c.k);
      EXPECT_EQ(std::memcmp(&grid.w->trialPoint[0], &want, platform::Variant::kValueSize), 0)
          << "a=" << static_cast<double>(platform::Wide(c.a)) << " input " << t;
    }
  }
}

}  // namespace

namespace {

// The patterns as their levels define them: level 1 the whole window,
// level 2 every second bit from offset 1, level j >= 3 runs of 2^(j-2)
// bits from offset 2^(j-2) every 2^(j-1); the digits of d from the one of
// weight c down select the levels; the window ends at bit `total`.
std::vector<int> LevelPattern(int d, int c, int p, int total) {
  std::vector<int> bits(static_cast<std::size_t>(total), 0);
  int level = 1;
  for (int weight = c; weight >= 1; weight /= 2, ++level) {
    if (((d / weight) & 1) == 0) continue;
    for (int o = 0; o < c && p + o <= total; ++o) {
      const bool inverted = level == 1 ? true : level == 2 ? o % 2 == 1 : (o >> (level - 2)) & 1;
      if (inverted) bits[static_cast<std::size_t>(p + o - 1)] ^= 1;
    }
  }
  return bits;
}

// Windows of every length a bit string can have, at aligned and unaligned
// starts, whole and cut by the string's end.
TEST(FlipPattern, EveryWindowInvertsTheBitsItsLevelsSelect) {
  std::uint64_t seed = 77;
  for (int c = 1; c <= 2048; c *= 2) {
    for (const int p : {1, 2, 7, 9, 700}) {
      for (const int cut : {0, 1, 5, c / 2}) {
        const int total = p + c - 1 - cut > 1500 ? 1500 : p + c - 1 - cut;
        if (total < p) continue;
        for (int t = 0; t < 24; ++t) {
          seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
          const int d = t < 2 ? (t == 0 ? 1 : 2 * c - 1) : 1 + static_cast<int>((seed >> 33) % (2 * c - 1));
          Grid g({0, 0}, {1, 1}, {1, 1});
          g.total = total;
          search::FlipPattern(*g.w, d, c, p, total);
          ASSERT_EQ(g.Bits(), LevelPattern(d, c, p, total)) << "c=" << c << " d=" << d << " p=" << p;
        }
      }
    }
  }
}

}  // namespace
