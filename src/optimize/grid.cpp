#include "optimize/grid.h"

namespace optimize {

void ComputeGridSteps(SearchWork& work, int n) {
  work.snapKnown.fill(0);
  for (int i = 0; i < n; ++i) {
    const int k = work.bitCount[i];
    if (k <= 0) {
      work.gridStep[i] = 0;
      continue;
    }
    const Real cells = static_cast<Real>((1L << k) - 1);
    work.gridStep[i] = (work.upperBound[i] - work.lowerBound[i]) / cells;
  }
}

int TotalBitCount(const SearchWork& work, int n) {
  int total = 0;
  for (int i = 0; i < n; ++i) total += work.bitCount[i];
  return total;
}

int PatternSpanFor(int totalBits) {
  int span = 1;
  while (span < totalBits) span *= 2;
  return span;
}

// A move of the global method often leaves a coordinate where it was (all
// vertices agree on it), so the last snap of each argument is remembered.
void SnapOne(SearchWork& work, int i) {
  const int k = work.bitCount[i - 1];
  if (k <= 0) return;
  Real& x = work.trialPoint[i - 1];
  if (work.snapKnown[i - 1] && x == work.snapIn[i - 1]) {
    x = work.snapOut[i - 1];
    return;
  }
  // A snapped value snaps to itself: the walk retraces its own path (every
  // sum it added is not above it, every sum it passed is above it).
  if (work.snapKnown[i - 1] && x == work.snapOut[i - 1]) return;
  work.snapKnown[i - 1] = 1;
  work.snapIn[i - 1] = x;
  const Real a = work.lowerBound[i - 1];
  // The halving walk: d := d / 2; when x >= c + d, c := c + d. Both sums the
  // next step may need are formed before this step's comparison is known,
  // so only comparison and choice are in the chain; the sums are the walk's own.
  Real c = a;
  Real d = (work.upperBound[i - 1] + work.gridStep[i - 1] - a) * 0.5L;
  Real up = c + d;
  for (int r = 1; r < k; ++r) {
    const Real half = d * 0.5L;
    const Real ifTaken = up + half;
    const Real ifNot = c + half;
    const bool take = x >= up;
    c = take ? up : c;
    up = take ? ifTaken : ifNot;
    d = half;
  }
  c = x >= up ? up : c;
  x = c;
  work.snapOut[i - 1] = c;
}

void SnapToGrid(SearchWork& work, int n) {
  for (int i = 1; i <= n; ++i) SnapOne(work, i);
}

void EncodeBits(SearchWork& work, int n) {
  int p = 0;
  for (int i = 0; i < n; ++i) {
    const int k = work.bitCount[i];
    if (k <= 0) continue;
    const Real a = work.lowerBound[i];
    const Real x = work.trialPoint[i];
    Real c = a;
    Real d = work.upperBound[i] + work.gridStep[i] - a;
    bool prev = false;
    for (int r = 0; r < k; ++r) {
      ++p;
      d = d * 0.5L;
      const bool digit = x >= c + d;
      if (digit) c = c + d;
      work.bitString[p] = digit != prev ? 1 : 0;
      prev = digit;
    }
  }
}

void DecodeBits(SearchWork& work, int i1, int i2, int p) {
  for (int i = i1 - 1; i < i2; ++i) {
    const int k = work.bitCount[i];
    if (k <= 0) continue;
    const Real a = work.lowerBound[i];
    Real c = a;
    Real d = work.upperBound[i] + work.gridStep[i] - a;
    std::uint8_t prev = 0;
    for (int r = 0; r < k; ++r) {
      d = d * 0.5L;
      if (work.bitString[p] == prev) {
        prev = 0;
      } else {
        prev = 1;
        c = c + d;
      }
      ++p;
    }
    work.trialPoint[i] = c;
  }
}

void FlipPattern(SearchWork& work, int d, int c, int p, int totalBits) {
  const int e = p + c - 1 < totalBits ? p + c - 1 : totalBits;
  int w = c;
  int f = 1;
  int g = 1;
  do {
    if (d >= w) {
      for (int q = p + f / 2; q <= e; q += f == 1 ? 2 * g - 1 : 2 * g) {
        const int runEnd = q + g - 1 < e ? q + g - 1 : e;
        for (int b = q; b <= runEnd; ++b) work.bitString[b] ^= 1;
      }
      d -= w;
    }
    w /= 2;
    if (f >= 2) g *= 2;
    f *= 2;
  } while (w != 0);
}

}  // namespace optimize
