#include "search/grid.h"

#include <array>
#include <bit>
#include <cstring>

#include "search/internal/grid_walk.h"

namespace search {

void ComputeGridSteps(SearchWork& work, int n) {
  work.gridFlags.fill(kLiteralForm);
  for (int i = 0; i < n; ++i) {
    const int k = work.bitCount[i];
    if (k <= 0) {
      work.gridStep[i] = 0;
      continue;
    }
    const Real cells = static_cast<Real>((1L << k) - 1);
    work.gridStep[i] = (work.upperBound[i] - work.lowerBound[i]) / cells;
    work.gridFlags[i] = GridFormOf(work, i);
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
  std::uint8_t& flags = work.gridFlags[i - 1];
  const bool known = (flags & kSnapRemembered) != 0;
  if (known && x == work.snapIn[i - 1]) {
    x = work.snapOut[i - 1];
    return;
  }
  // A snapped value snaps to itself: the walk retraces its own path (every
  // sum it added is not above it, every sum it passed is above it). Not a
  // zero: the other zero compares equal, and the walk gives its own sign.
  if (known && x != 0 && x == work.snapOut[i - 1]) return;
  flags |= kSnapRemembered;
  work.snapIn[i - 1] = x;
  x = WalkTo(WalkOf(work, i - 1), x).value;
  work.snapOut[i - 1] = x;
}

void SnapToGrid(SearchWork& work, int n) {
  for (int i = 1; i <= n; ++i) SnapOne(work, i);
}

namespace {

// The walk digit by digit, for grids the indexed form does not serve.
void EncodeLiteral(SearchWork& work, int i, int& p) {
  const Real a = work.lowerBound[i];
  const Real x = work.trialPoint[i];
  Real c = a;
  Real d = work.upperBound[i] + work.gridStep[i] - a;
  bool prev = false;
  for (int r = 0; r < work.bitCount[i]; ++r) {
    ++p;
    d = d * 0.5L;
    const bool digit = x >= c + d;
    if (digit) c = c + d;
    work.bitString[p] = digit != prev ? 1 : 0;
    prev = digit;
  }
}

Real DecodeLiteral(const SearchWork& work, int i, int p) {
  const Real a = work.lowerBound[i];
  Real c = a;
  Real d = work.upperBound[i] + work.gridStep[i] - a;
  std::uint8_t prev = 0;
  for (int r = 0; r < work.bitCount[i]; ++r) {
    d = d * 0.5L;
    if (work.bitString[p] == prev) {
      prev = 0;
    } else {
      prev = 1;
      c = c + d;
    }
    ++p;
  }
  return c;
}

}  // namespace

void EncodeBits(SearchWork& work, int n) {
  int p = 0;
  for (int i = 0; i < n; ++i) {
    const int k = work.bitCount[i];
    if (k <= 0) continue;
    const HalvingWalk g = WalkOf(work, i);
    if (!g.ordered) {
      EncodeLiteral(work, i, p);
      continue;
    }
    const unsigned m = WalkTo<false>(g, work.trialPoint[i]).index;
    const unsigned gray = m ^ (m >> 1);
    for (int j = k - 1; j >= 0; --j) work.bitString[++p] = static_cast<std::uint8_t>((gray >> j) & 1);
  }
}

namespace {

// Digit r is bit r of the Gray code when the digit before it is 0, its
// inverse when it is 1: the digits of bits p.. p + count - 1 appended to
// those of the bits before them, m.
unsigned GrayDigits(const SearchWork& work, int p, int count, unsigned m) {
  unsigned prev = m & 1;
  for (int r = 0; r < count; ++r) {
    prev = work.bitString[p + r] != prev ? 1u : 0u;
    m = (m << 1) | prev;
  }
  return m;
}

}  // namespace

DecodeHead DecodeHeadOf(const SearchWork& work, int i, int p, int from) {
  DecodeHead head;
  const int k = work.bitCount[i - 1];
  const int count = from - p;
  if (count <= 0 || count >= k) return head;
  const HalvingWalk g = WalkOf(work, i - 1);
  if (!g.ordered) return head;
  head.arg = i;
  head.count = count;
  head.digits = GrayDigits(work, p, count, 0);
  // The first `count` additions of IndexedSum, in its order.
  head.sum = walk_detail::IndexedSumFrom(g, head.digits << (k - count), g.a, k - 1, k - count);
  return head;
}

void DecodeBits(SearchWork& work, int i1, int i2, int p, const DecodeHead& head) {
  for (int i = i1 - 1; i < i2; ++i) {
    const int k = work.bitCount[i];
    if (k <= 0) continue;
    const HalvingWalk g = WalkOf(work, i);
    if (!g.ordered) {
      work.trialPoint[i] = DecodeLiteral(work, i, p);
      p += k;
      continue;
    }
    if (head.arg == i + 1) {
      const int rest = k - head.count;
      const unsigned m = GrayDigits(work, p + head.count, rest, head.digits);
      work.trialPoint[i] = m == 0 ? g.a : walk_detail::IndexedSumFrom(g, m, head.sum, rest - 1);
    } else {
      work.trialPoint[i] = WalkSum(g, GrayDigits(work, p, k, 0));
    }
    p += k;
  }
}

namespace {

// Level by level, as the patterns are defined.
void FlipLevels(SearchWork& work, int d, int c, int p, int totalBits) {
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

unsigned Parity(unsigned x) {
  x ^= x >> 16;
  x ^= x >> 8;
  x ^= x >> 4;
  x ^= x >> 2;
  x ^= x >> 1;
  return x & 1;
}

// Byte s of kLowPatterns[r] is the parity of s & r, for the offsets 0..7.
constexpr std::array<std::uint64_t, 8> MakeLowPatterns() {
  std::array<std::uint64_t, 8> table{};
  for (unsigned r = 0; r < 8; ++r)
    for (unsigned s = 0; s < 8; ++s)
      table[r] |= static_cast<std::uint64_t>(std::popcount(s & r) & 1) << (8 * s);
  return table;
}
constexpr std::array<std::uint64_t, 8> kLowPatterns = MakeLowPatterns();

}  // namespace

// For c = 2^t and 1 <= d < 2c the levels add up to one rule: offset o of
// the window is inverted when the digit of weight c differs from the
// parity of o's bits that the digits below it select (level j >= 2, the
// digit of weight c / 2^(j-1), inverts the offsets with bit j - 2 set). So
// a word of eight offsets is inverted by a fixed pattern of its low three
// bits and one parity of the rest.
void FlipPattern(SearchWork& work, int d, int c, int p, int totalBits) {
  if (c <= 0 || (c & (c - 1)) != 0 || d < 1 || d >= 2 * c) {
    FlipLevels(work, d, c, p, totalBits);
    return;
  }
  const int t = std::countr_zero(static_cast<unsigned>(c));
  const unsigned whole = (static_cast<unsigned>(d) >> t) & 1;
  // o's bits that the digits below weight c select: those digits reversed.
  unsigned select = static_cast<unsigned>(d) & 0xFFFF;
  select = ((select >> 1) & 0x5555) | ((select & 0x5555) << 1);
  select = ((select >> 2) & 0x3333) | ((select & 0x3333) << 2);
  select = ((select >> 4) & 0x0F0F) | ((select & 0x0F0F) << 4);
  select = ((select >> 8) & 0x00FF) | ((select & 0x00FF) << 8);
  select = (select >> (16 - t)) & (static_cast<unsigned>(c) - 1);
  const int e = p + c - 1 < totalBits ? p + c - 1 : totalBits;
  const int length = e - p + 1;
  std::uint8_t* bits = work.bitString.data() + p;
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  const std::uint64_t low = kLowPatterns[select & 7] ^ (whole != 0 ? kOnes : 0);
  int o = 0;
  for (; o + 8 <= length; o += 8) {
    std::uint64_t word;
    std::memcpy(&word, bits + o, 8);
    word ^= low ^ (Parity(static_cast<unsigned>(o) & select) != 0 ? kOnes : 0);
    std::memcpy(bits + o, &word, 8);
  }
  if (o == length) return;
  const std::uint64_t last = low ^ (Parity(static_cast<unsigned>(o) & select) != 0 ? kOnes : 0);
  for (int b = 0; o + b < length; ++b) bits[o + b] ^= static_cast<std::uint8_t>((last >> (8 * b)) & 1);
}

}  // namespace search
