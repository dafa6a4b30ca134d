#pragma once
// The halving walk of one argument's grid, in two forms with the same
// results. The walk: c := a; d := b + h - a; k times: d := d / 2, and
// c := c + d when x >= c + d. Every sum it compares x with is the sum it
// ends at for some index: taking digit r of an index adds the r-th halving
// to the c of the digits before it, so the 2^k sums V[m] (m's digits,
// highest first) are all the walk ever forms, and the walk is a binary
// search of them: its comparisons are "x >= V[j]" for the j of its path.
//
// The literal form is the walk itself, a branch on every comparison. The
// indexed form guesses m from (x - a) / h and forms only V[m], by the
// walk's own additions in the walk's order (the halvings are exact, so the
// r-th is d * 2^-r). Where the V never decrease, "x >= V[j]" is true up to
// the walk's index and false after it, so m is the walk's index when
// x >= V[m] and not x >= V[m + 1]; where moreover the V lie close to the
// exact a + m * last, a guess well inside its cell needs neither
// comparison. WalkOf says which grids qualify; the others take the literal
// form.
//
// Internal to the search layer: only its own sources and tests include it
// (the build defines KALDIMO_LAYER_SEARCH for them alone).
#ifndef KALDIMO_LAYER_SEARCH
#error "search/internal/ is for the search layer's own sources and tests"
#endif

#include <limits>

#include "search/search_state.h"

namespace search {

struct HalvingWalk {
  Real a;
  Real span;  // b + h - a, the d the walk starts from
  Real step;  // h
  Real last;  // span / 2^k, the last halving
  int k;
  bool ordered;  // exact halvings, sums in index order: the indexed form serves
  bool close;    // ordered, and a guess within its cell's middle is the index
};

// The bits of SearchWork::gridFlags: a remembered snap, and the form.
constexpr std::uint8_t kSnapRemembered = 1;
constexpr std::uint8_t kFormBits = 6;
constexpr std::uint8_t kLiteralForm = 0;
constexpr std::uint8_t kOrderedForm = 2;  // ordered, not close
constexpr std::uint8_t kCloseForm = 4;

struct WalkEnd {
  unsigned index;  // m: the walk's digits, highest first
  Real value;      // V[m], the c it ends with (when asked for)
};

namespace walk_detail {

// by[2j + 1] = 2^j and by[2j] = 0: the term digit j of an index adds is
// last * by[2j + digit], formed without a branch on the digit. inverse[j]
// = 2^-j. All exact in either real.
struct Powers {
  Real by[2 * kMaxBitsPerArg];
  Real inverse[kMaxBitsPerArg + 1];
};

inline Powers MakePowers() {
  Powers t{};
  Real p = 1;
  for (int j = 0; j < kMaxBitsPerArg; ++j) {
    t.by[2 * j] = 0;
    t.by[2 * j + 1] = p;
    p = p * 2;
  }
  Real q = 1;
  for (int j = 0; j <= kMaxBitsPerArg; ++j) {
    t.inverse[j] = q;
    q = q * 0.5L;
  }
  return t;
}

// 2^e, exact, for |e| within the real's exponent range.
inline Real TwoTo(int e) {
  Real p = 1;
  const Real factor = e < 0 ? Real(0.5L) : Real(2);
  for (int i = 0; i < (e < 0 ? -e : e); ++i) p = p * factor;
  return p;
}

inline const Powers kPowers = MakePowers();
// The bounds of WalkOf's two conditions.
inline const Real kLeastLast = std::numeric_limits<Real>::min() * TwoTo(20);
inline const Real kLargestMagnitude = std::numeric_limits<Real>::max() * 0.25L;
inline const Real kOrderedMargin = TwoTo(6 - std::numeric_limits<Real>::digits);
inline const Real kCloseMargin = TwoTo(12 - std::numeric_limits<Real>::digits);

// The walk's sum for index m > 0 through the exact halvings last * 2^j,
// every digit's term added, highest first. A zero term leaves the sum
// alone except -0, which becomes +0; a sum is -0 only before the first
// digit 1 (a = -0), and -0 + d = +0 + d, so only V[0] would differ and it
// is never asked here.
// Digits `top` down to `bottom` of m, onto the sum c of the digits above.
inline Real IndexedSumFrom(const HalvingWalk& g, unsigned m, Real c, int top, int bottom = 0) {
  for (int j = top; j >= bottom; --j) c = c + g.last * kPowers.by[2 * j + ((m >> j) & 1)];
  return c;
}

inline Real IndexedSum(const HalvingWalk& g, unsigned m) { return IndexedSumFrom(g, m, g.a, g.k - 1); }

// V[m] and V[m + 1] (m + 1 < 2^k) side by side: two independent chains.
inline void IndexedPair(const HalvingWalk& g, unsigned m, Real& low, Real& high) {
  const unsigned n = m + 1;
  Real c = g.a;
  Real e = g.a;
  for (int j = g.k - 1; j >= 0; --j) {
    c = c + g.last * kPowers.by[2 * j + ((m >> j) & 1)];
    e = e + g.last * kPowers.by[2 * j + ((n >> j) & 1)];
  }
  low = m == 0 ? g.a : c;
  high = e;
}

// The walk as written. Both sums the next step may need are formed before
// this step's comparison is known, so only comparison and choice are in
// the chain; the sums are the walk's own.
inline WalkEnd LiteralWalk(const HalvingWalk& g, Real x) {
  Real c = g.a;
  Real d = g.span * 0.5L;
  Real up = c + d;
  unsigned m = 0;
  for (int r = 1; r < g.k; ++r) {
    const Real half = d * 0.5L;
    const Real ifTaken = up + half;
    const Real ifNot = c + half;
    const bool take = x >= up;
    m = (m << 1) | (take ? 1u : 0u);
    c = take ? up : c;
    up = take ? ifTaken : ifNot;
    d = half;
  }
  const bool take = x >= up;
  return {(m << 1) | (take ? 1u : 0u), take ? up : c};
}

inline Real LiteralSum(const HalvingWalk& g, unsigned m) {
  Real c = g.a;
  Real d = g.span;
  for (int j = g.k - 1; j >= 0; --j) {
    d = d * 0.5L;
    if ((m >> j) & 1) c = c + d;
  }
  return c;
}

// From the guess m on, moving by one while a comparison says the walk's
// index lies beside it; a guess that is still wrong after three moves is
// left to the walk.
inline WalkEnd CheckedIndex(const HalvingWalk& g, Real x, unsigned m, unsigned top) {
  for (int tries = 0; tries < 3; ++tries) {
    if (m == top) {
      const Real v = IndexedSum(g, m);
      if (x >= v) return {m, v};
      --m;
      continue;
    }
    Real low = 0;
    Real high = 0;
    IndexedPair(g, m, low, high);
    if (m > 0 && !(x >= low)) {
      --m;
      continue;
    }
    if (x >= high) {
      ++m;
      continue;
    }
    return {m, low};
  }
  return LiteralWalk(g, x);
}

}  // namespace walk_detail

// The form of argument `arg`'s grid (from 0) by the two conditions of the
// indexed form. Let p be the real's significand digits, u = 2^-p and
// A = |a| + span: every partial sum of the walk lies within A (the
// halvings add up to less than span), so each addition rounds by at most
// 2u A and V[m], at most 15 additions, lies within 30 u A of a + m * last.
// - ordered: the last halving a normal number far above the least (so
//   every halving is exact), and last >= 64 u A, so that V[m + 1] - V[m]
//   >= last - 60 u A >= 0. A sum below the least normal number is exact
//   in the extended real and flushed to 0 in the 6-byte one, an error
//   under 2^-128 that the first bound leaves far below last.
// - close: last >= 4096 u A, so V[m] lies within 30 / 4096 < 0.008 of a
//   cell (last) from a + m * last. The guess (x - a) / h is within 0.002
//   cells of (x - a) / last: h and last differ by the roundings of b - a,
//   b + h and the division, under u h + 4 u A / 2^k, which is under 2^-10
//   of a cell over the 2^k cells; x - a and the quotient add 2u each. So a
//   guess whose fraction is in [1/16, 15/16) is the walk's index.
inline std::uint8_t GridFormOf(const SearchWork& w, int arg) {
  using namespace walk_detail;
  const int k = w.bitCount[arg];
  if (k < 1 || k > kMaxBitsPerArg) return kLiteralForm;
  const Real a = w.lowerBound[arg];
  const Real span = w.upperBound[arg] + w.gridStep[arg] - a;
  const Real last = span * kPowers.inverse[k];
  const Real magnitude = platform::Abs(a) + span;
  if (!(last >= kLeastLast && magnitude < kLargestMagnitude && last >= magnitude * kOrderedMargin))
    return kLiteralForm;
  return last >= magnitude * kCloseMargin ? kCloseForm : kOrderedForm;
}

// Argument `arg` (from 0) of the work's grid, in the form ComputeGridSteps
// chose for it.
inline HalvingWalk WalkOf(const SearchWork& w, int arg) {
  using namespace walk_detail;
  HalvingWalk g;
  g.a = w.lowerBound[arg];
  g.step = w.gridStep[arg];
  g.span = w.upperBound[arg] + g.step - g.a;
  g.k = w.bitCount[arg];
  const std::uint8_t form = w.gridFlags[arg] & kFormBits;
  g.ordered = form != kLiteralForm;
  g.close = form == kCloseForm;
  g.last = g.ordered ? g.span * kPowers.inverse[g.k] : Real(0);
  return g;
}

// Where the walk ends for x (a NaN takes no step: index 0, value a). With
// `value` false, the value may be left out.
template <bool value = true>
inline WalkEnd WalkTo(const HalvingWalk& g, Real x) {
  using namespace walk_detail;
  if (!g.ordered) return LiteralWalk(g, x);
  const unsigned top = (1u << g.k) - 1;
  // a is V[0], the least sum.
  if (!(x >= g.a)) return {0, g.a};
  // A quotient too large for the real (+inf in the extended real, the
  // invalid value in the 6-byte one) is not inside either.
  const Real t = (x - g.a) / g.step;
  const bool inside = t < static_cast<Real>(top);
  if (!g.close) {
    const unsigned guess = inside ? static_cast<unsigned>(platform::Wide(t)) : top;
    return CheckedIndex(g, x, guess, top);
  }
  // A close grid: the guess is within 0.002 cells, the sums within 0.008
  // of theirs, so a guess in a cell's middle is the index, and one near a
  // cell's edge needs the comparison with the sum at that edge only.
  unsigned m = top;
  unsigned sixteenth = 0;
  if (inside) {
    // Sixteenths of a cell; a double holds the quotient closely enough.
    const auto q = static_cast<unsigned>(static_cast<double>(platform::Wide(t)) * 16);
    m = q >> 4;
    sixteenth = q & 15;
  }
  if (sixteenth == 15) ++m;  // near the sum above
  if (m > 0 && (sixteenth == 0 || sixteenth == 15)) {
    const Real edge = IndexedSum(g, m);
    if (x >= edge) return {m, edge};
    --m;
  }
  if constexpr (!value) return {m, 0};
  return {m, m == 0 ? g.a : IndexedSum(g, m)};
}

// V[m], 0 <= m < 2^k.
inline Real WalkSum(const HalvingWalk& g, unsigned m) {
  using namespace walk_detail;
  if (m == 0) return g.a;
  return g.ordered ? IndexedSum(g, m) : LiteralSum(g, m);
}

}  // namespace search
