// SnapOne, EncodeBits and DecodeBits against the halving walk written out
// (c := a; d := b + h - a; k times: d := d / 2, c := c + d when x >= c + d)
// on many grids, in the build's own real: the values must be the walk's to
// the last bit, whatever form of the walk serves the grid.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "search/grid.h"

namespace {

using search::Real;
using search::SearchWork;

struct Literal {
  Real a, b, h;
  int k;

  // Index (digits highest first) and value where the walk ends for x.
  std::pair<unsigned, Real> Walk(Real x) const {
    Real c = a;
    Real d = b + h - a;
    unsigned m = 0;
    for (int r = 0; r < k; ++r) {
      d = d * 0.5L;
      const bool digit = x >= c + d;
      if (digit) c = c + d;
      m = (m << 1) | (digit ? 1u : 0u);
    }
    return {m, c};
  }
  Real Sum(unsigned m) const {
    Real c = a;
    Real d = b + h - a;
    for (int r = k - 1; r >= 0; --r) {
      d = d * 0.5L;
      if ((m >> r) & 1) c = c + d;
    }
    return c;
  }
};

// The value's bytes as a cell holds them, and whether it is finite (the
// 6-byte real's invalid value has no bytes of its own): -0 and +0 differ.
std::pair<std::array<std::uint8_t, 10>, bool> Bytes(Real x) {
  std::array<std::uint8_t, 10> b{};
  const bool finite = platform::IsFinite(x);
  if (finite) platform::StoreReal(x, b.data());
  return {b, finite};
}

std::string Show(Real x) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", platform::Wide(x));
  return text;
}

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_ >> 11;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  long double Unit() { return static_cast<long double>(Next()) / 0x1p53L; }  // [0, 1)

 private:
  std::uint64_t state_;
};

Real Ulps(Real x, int count, Real toward) {
  for (int i = 0; i < count; ++i) x = platform::NextAfter(x, toward);
  return x;
}

const Real kBig = std::numeric_limits<Real>::max();

// Argument 1 is the grid under test; argument 2 a plain grid beside it, so
// that its bits follow those of argument 1 in the string.
struct TwoGrids {
  TwoGrids(Real a, Real b, int k) : w(std::make_unique<SearchWork>()) {
    w->lowerBound[0] = a;
    w->upperBound[0] = b;
    w->bitCount[0] = static_cast<std::int16_t>(k);
    w->lowerBound[1] = -1;
    w->upperBound[1] = 3;
    w->bitCount[1] = 5;
    search::ComputeGridSteps(*w, 2);
    walk = {a, b, w->gridStep[0], k};
  }

  // Every operation on x agrees with the literal walk.
  void Check(Real x) {
    const auto [index, value] = walk.Walk(x);
    search::ComputeGridSteps(*w, 2);  // forgets the last snap
    w->trialPoint[0] = x;
    search::SnapOne(*w, 1);
    ASSERT_EQ(Bytes(w->trialPoint[0]), Bytes(value)) << Context(x);

    w->trialPoint[0] = x;
    w->trialPoint[1] = 0.6L;
    search::EncodeBits(*w, 2);
    const unsigned gray = index ^ (index >> 1);
    for (int r = 0; r < walk.k; ++r)
      ASSERT_EQ(w->bitString[1 + r], (gray >> (walk.k - 1 - r)) & 1) << Context(x) << " bit " << r;

    w->trialPoint[0] = 12345;
    search::DecodeBits(*w, 1, 2, 1);
    ASSERT_EQ(Bytes(w->trialPoint[0]), Bytes(value)) << Context(x) << " decoded";
  }

  // x around the grid: below, at and beside its values, between them,
  // above it, and the values that are no numbers.
  void CheckAround(Random& random) {
    const unsigned top = (1u << walk.k) - 1;
    const Real a = walk.a;
    const Real b = walk.b;
    std::vector<Real> xs = {a, b, a - platform::Abs(a) - 1, b + (b - a), b + platform::Abs(b) + 1,
                            std::numeric_limits<Real>::quiet_NaN(),
                            std::numeric_limits<Real>::infinity(),
                            -std::numeric_limits<Real>::infinity(), Real(0), -kBig, kBig};
    for (int j = 1; j <= 2; ++j) {
      xs.push_back(Ulps(a, j, -kBig));
      xs.push_back(Ulps(b, j, kBig));
    }
    std::vector<unsigned> indices = {0, 1, top / 2, top - 1, top};
    for (int t = 0; t < 12; ++t) indices.push_back(static_cast<unsigned>(random.Next() % (top + 1)));
    // Steps of a few units of the last place reach past a sum's rounding
    // error on grids whose cells are a few dozen units wide.
    for (const unsigned m : indices) {
      const Real v = walk.Sum(m);
      xs.push_back(v);
      for (const int j : {1, 2, 3, 5, 9, 17, 33, 65}) {
        xs.push_back(Ulps(v, j, -kBig));
        xs.push_back(Ulps(v, j, kBig));
      }
      if (m < top) xs.push_back((v + walk.Sum(m + 1)) * 0.5L);
    }
    for (int t = 0; t < 12; ++t)
      xs.push_back(a + (b - a) * platform::Narrow(1.2L * random.Unit() - 0.1L));
    for (const Real x : xs) {
      Check(x);
      if (testing::Test::HasFatalFailure()) return;
    }
  }

  std::string Context(Real x) const {
    return "a=" + Show(walk.a) + " b=" + Show(walk.b) + " k=" + std::to_string(walk.k) +
           " x=" + Show(x);
  }

  std::unique_ptr<SearchWork> w;
  Literal walk;
};

// Between 2^e and 2^(e+1) units of x's last place.
Real UnitsOfLastPlace(Real x, int e, Random& random) {
  const Real unit = platform::NextAfter(x, kBig) - x;
  return unit * platform::Narrow(std::ldexp(1 + random.Unit(), e));
}

Real Decimal(Random& random, int leastExponent, int greatestExponent) {
  const int e = leastExponent + random.Below(greatestExponent - leastExponent + 1);
  const long double mantissa = 1 + 9 * random.Unit();
  return platform::Narrow((random.Below(2) ? -mantissa : mantissa) * std::pow(10.0L, e));
}

// Bounds of either sign from 1e-20 to 1e20, spans from a few units of the
// bounds' last place up to far beyond the bounds, every k.
TEST(GridWalk, RandomGridsSnapEncodeAndDecodeAsTheWalk) {
  Random random(20261225);
  for (int grid = 0; grid < 600; ++grid) {
    const int k = 1 + grid % search::kMaxBitsPerArg;
    const Real a = Decimal(random, -20, 20);
    Real b = 0;
    switch (random.Below(4)) {
      case 0:  // a span of some size of its own: b may have the other sign
        b = a + platform::Abs(Decimal(random, -20, 20));
        break;
      case 1:  // relative to the bounds, down to their rounding
        b = a + platform::Abs(a) * platform::Narrow(std::pow(10.0L, -random.Below(15)));
        break;
      case 2:  // cells of one to a few thousand units of the last place
        b = a + UnitsOfLastPlace(a, random.Below(k + 13), random);
        break;
      default:  // across zero
        b = platform::Abs(a) * platform::Narrow(random.Unit() * 3);
        break;
    }
    TwoGrids g(a, b, k);
    g.CheckAround(random);
    if (HasFatalFailure()) return;
  }
}

// Bounds on both sides of a power of two, where the roundings of the sums
// change with the binade: spans of one unit of the last place to a few
// thousand per cell. Some of these grids have sums that decrease.
TEST(GridWalk, GridsAcrossAPowerOfTwoSnapAsTheWalk) {
  Random random(7);
  for (int grid = 0; grid < 400; ++grid) {
    const int k = 1 + grid % search::kMaxBitsPerArg;
    const Real power = platform::Narrow(std::ldexp(1.0L, random.Below(12) - 6));
    const Real middle = random.Below(2) ? power : -power;
    const Real a = Ulps(middle, random.Below(40), -kBig);
    const Real b = middle + UnitsOfLastPlace(middle, random.Below(k + 13), random);
    TwoGrids g(a, b, k);
    g.CheckAround(random);
    if (HasFatalFailure()) return;
  }
}

// One ulp below -4 to two above it with k = 3: V[3] lies above V[4], so the
// sums are not in order and no index arithmetic may stand in for the walk.
// Every sum and its neighbours still snap, code and decode as the walk does.
TEST(GridWalk, GridWhoseSumsDecreaseIsWalkedAsWritten) {
  const Real a = Ulps(Real(-4), 1, -kBig);
  const Real b = Ulps(Real(-4), 2, kBig);
  TwoGrids g(a, b, 3);
  ASSERT_GT(g.walk.Sum(3), g.walk.Sum(4)) << "the fixture's sums are in order";
  for (unsigned m = 0; m < 8; ++m) {
    const Real v = g.walk.Sum(m);
    for (const Real x : {v, Ulps(v, 1, -kBig), Ulps(v, 1, kBig)}) {
      g.Check(x);
      if (HasFatalFailure()) return;
    }
  }
}

// Grids at the ends of the real's range, a lower bound of -0, a grid of one
// value, and bounds given in the wrong order.
TEST(GridWalk, DegenerateAndExtremeGridsSnapAsTheWalk) {
  const Real least = std::numeric_limits<Real>::min();
  const Real big = kBig * 0.125L;
  const struct {
    Real a, b;
  } grids[] = {{-0.0L, 1},       {-0.0L, 0.0L},       {5, 5},           {3, 1},
               {-big, big},      {big * 0.5L, big},   {-kBig, kBig},    {least, least * 4096},
               {0, least * 1e6L}, {-least * 3, least}, {1, Ulps(Real(1), 1, kBig)}};
  Random random(99);
  for (const auto& grid : grids) {
    for (const int k : {1, 2, 7, 15}) {
      TwoGrids g(grid.a, grid.b, k);
      g.CheckAround(random);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace

namespace {

// A decoding that starts from what the first bits of its first argument
// fixed gives the bytes of a decoding from scratch, for every cut within
// the argument, on grids of every form (-0 as lower bound among them).
TEST(GridWalk, DecodingFromAHeadIsDecodingFromScratch) {
  const struct {
    Real a, b;
  } grids[] = {{-2, 2}, {-0.0L, 3}, {0.1L, 0.7L}, {-4.5L, -4.5L + 1e-15L}};
  Random random(31);
  for (const auto& grid : grids) {
    for (const int k : {2, 7, 15}) {
      TwoGrids g(grid.a, grid.b, k);
      for (int t = 0; t < 60; ++t) {
        for (int b = 1; b <= k + 5; ++b)
          g.w->bitString[b] = static_cast<std::uint8_t>(t == 0 ? 0 : random.Below(2));
        search::DecodeBits(*g.w, 1, 2, 1);
        const auto whole = Bytes(g.w->trialPoint[0]);
        const auto second = Bytes(g.w->trialPoint[1]);
        for (int from = 2; from <= k; ++from) {
          const search::DecodeHead head = search::DecodeHeadOf(*g.w, 1, 1, from);
          g.w->trialPoint[0] = g.w->trialPoint[1] = 7;
          search::DecodeBits(*g.w, 1, 2, 1, head);
          ASSERT_EQ(Bytes(g.w->trialPoint[0]), whole) << g.Context(0) << " from " << from;
          ASSERT_EQ(Bytes(g.w->trialPoint[1]), second) << g.Context(0) << " from " << from;
        }
      }
    }
  }
}

}  // namespace
