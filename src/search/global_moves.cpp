// The moves of the global method, each step for step in its fixed order.
#include <cmath>

#include "search/global_search.h"
#include "search/grid.h"

namespace search {
namespace {

// Adds (value, trialPoint) to the store; when it is full the entry of
// greatest value (the first of equal ones) gives way to a lower one.
void StorePoint(SearchContext& ctx, Real value) {
  PointStore& ps = ctx.work.pointStore;
  int slot = ps.count;
  if (ps.count < kStoreCapacity) {
    ++ps.count;
  } else {
    slot = 0;
    for (int e = 1; e < ps.count; ++e)
      if (ps.value[e] > ps.value[slot]) slot = e;
    // A value equal to the greatest one held is not stored either.
    if (!(ps.value[slot] > value)) return;
  }
  ps.value[slot] = value;
  CopyPoint(ps.point[slot].data(), ctx.work.trialPoint.data(), ctx.state.n);
}

// Bits are numbered from 1 and both ends are included.
void CopyBits(std::array<std::uint8_t, kBitCapacity + 1>& to,
              const std::array<std::uint8_t, kBitCapacity + 1>& from, int first, int last) {
  for (int b = first; b <= last; ++b) to[b] = from[b];
}

// Selection sort by value, ascending; the first of equal values is taken.
// Only the n coordinates in use are exchanged.
void SortSimplex(SimplexTable& t, int n) {
  for (int i = 0; i < t.count - 1; ++i) {
    int least = i;
    for (int j = i + 1; j < t.count; ++j)
      if (t.value[j] < t.value[least]) least = j;
    if (least == i) continue;
    std::swap(t.value[i], t.value[least]);
    for (int c = 0; c < n; ++c) std::swap(t.point[i][c], t.point[least][c]);
  }
}

Real Clamp(Real x, Real a, Real b) {
  if (x < a) return a;
  if (x > b) return b;
  return x;
}

// x_i = v_m[i] + t (c_i - v_m[i]), clamped, snapped and evaluated.
void SimplexMove(SearchContext& ctx, const Point& centroid, Real t) {
  // t counts from the worst vertex: with worst 2 and centroid 5, t = 1 is the centroid, 2 gives 8,
  // 3 gives 11 and 0.75 gives 4.25. The table must be sorted, as the worst vertex is read from its
  // last slot.
  SearchWork& w = ctx.work;
  const Point& worst = w.simplexTable.point[w.simplexTable.count - 1];
  for (int i = 0; i < ctx.state.n; ++i)
    w.trialPoint[i] =
        Clamp(worst[i] + t * (centroid[i] - worst[i]), w.lowerBound[i], w.upperBound[i]);
  SnapToGrid(w, ctx.state.n);
  Evaluate(ctx);
}

// Overwrites the last slot without sorting again; the next SimplexStep restores the order.
void SetWorst(SimplexTable& t, const Point& p, Real value, int n) {
  CopyPoint(t.point[t.count - 1].data(), p.data(), n);
  t.value[t.count - 1] = value;
}

}  // namespace

// Slides a window over the bit string, tries 2c - 1 flip patterns in each position and keeps the
// best one's bits only if the window lowered bestValue. savedBits is the base every pattern starts
// from.
void WindowSearch(SearchContext& ctx, int windowLength) {
  SearchWork& w = ctx.work;
  RunState& st = ctx.state;
  const int n = st.n;
  const int total = st.totalBits;
  const int g = windowLength;
  EncodeBits(w, n);
  CopyBits(w.savedBits, w.bitString, 1, total);
  int pos = 1;
  w.pointStore.count = 0;
  int v = 0;      // last argument reached
  int s = 0;      // last bit of argument v
  int first = 1;  // first bit of argument v
  do {
    const Real fStart = st.bestValue;
    // The window is halved while the remaining bits fit in half of it: length 8 with 3 bits left
    // becomes 4. A shortened window still covers the rest, so it is the last one.
    int c = g;
    while (c > 2 && total - pos + 1 <= c / 2) c /= 2;
    // Moves on to the argument that holds bit pos. With bit counts 5 and 7, pos 9 gives v = 2,
    // first = 6, s = 12. The values carry over between windows because pos only grows.
    while (s < pos) {
      first = s + 1;
      ++v;
      s += w.bitCount[v - 1];
    }
    int last = s;
    int j = v;
    // A window may span several arguments; j and last extend to the one holding its final bit.
    while (j < n && pos + c - 1 > last) {
      ++j;
      last += w.bitCount[j - 1];
    }
    // The patterns change bits from pos on only.
    const DecodeHead head = DecodeHeadOf(w, v, first, pos);
    Real fw = 0;
    int dBest = 1;
    for (int d = 1; d <= 2 * c - 1; ++d) {
      FlipPattern(w, d, c, pos, total);
      DecodeBits(w, v, j, first, head);
      CopyBits(w.bitString, w.savedBits, first, last);
      Evaluate(ctx);
      if (!Running(ctx)) return;
      // The first pattern seeds fw, so its initial 0 is never compared.
      if (d == 1 || st.objectiveValue < fw) {
        fw = st.objectiveValue;
        dBest = d;
      }
    }
    // Builds the best pattern again, because the trial point still holds the last one tried and
    // StorePoint must pair fw with its own point.
    FlipPattern(w, dBest, c, pos, total);
    DecodeBits(w, v, j, first, head);
    if (st.bestValue < fStart)
      CopyBits(w.savedBits, w.bitString, first, last);
    else
      CopyBits(w.bitString, w.savedBits, first, last);
    StorePoint(ctx, fw);
    // The bits may just have been put back, so the trial point is decoded again to agree with
    // them.
    DecodeBits(w, v, j, first, head);
    pos += g;
  } while (pos <= total);
}

void SimplexCombinations(SearchContext& ctx, int storeCount) {
  SearchWork& w = ctx.work;
  const int subsets = (1 << storeCount) - 1;
  int next = 4;
  // j is a bit mask of stored points. Powers of two are skipped, so each subset has two points or
  // more: for three stored points the masks are 3, 5, 6 and 7.
  for (int j = 3; j <= subsets; ++j) {
    if (j == next) {
      next *= 2;
      continue;
    }
    SimplexTable& t = w.simplexTable;
    int m = 0;
    for (int e = 0; e < storeCount; ++e) {
      if (!(j & (1 << e))) continue;
      CopyPoint(t.point[m].data(), w.pointStore.point[e].data(), ctx.state.n);
      t.value[m] = w.pointStore.value[e];
      ++m;
    }
    // The iteration's start point is the extra vertex, which gives SimplexStep at least three.
    CopyPoint(t.point[m].data(), w.iterStartPoint.data(), ctx.state.n);
    t.value[m] = ctx.state.iterStartValue;
    t.count = m + 1;
    for (int step = 0; step < 5; ++step) {
      const bool improved = SimplexStep(ctx);
      if (!Running(ctx)) return;
      if (!improved) break;
    }
  }
}

// Replaces the worst vertex by a better trial where one is found. The result tells whether
// bestValue fell, not whether the simplex changed.
bool SimplexStep(SearchContext& ctx) {
  SearchWork& w = ctx.work;
  RunState& st = ctx.state;
  SimplexTable& t = w.simplexTable;
  const int n = st.n;
  const int m = t.count;
  const Real fEntry = st.bestValue;
  SortSimplex(t, n);
  Point centroid;
  for (int i = 0; i < n; ++i) {
    Real sum = 0;
    for (int v = 0; v < m - 1; ++v) sum += t.point[v][i];
    centroid[i] = sum / (m - 1);
  }
  SimplexMove(ctx, centroid, 2.0L);  // reflection of the worst vertex
  if (!Running(ctx)) return st.bestValue < fEntry;
  const Real fs = st.objectiveValue;
  // Later moves overwrite trialPoint, so the reflected point is kept here.
  CopyPoint(w.savedPoint.data(), w.trialPoint.data(), n);
  if (fs < t.value[0]) {
    SimplexMove(ctx, centroid, 3.0L);  // expansion
    if (!Running(ctx)) return st.bestValue < fEntry;
    if (st.objectiveValue < fs)
      SetWorst(t, w.trialPoint, st.objectiveValue, n);
    else
      SetWorst(t, w.savedPoint, fs, n);
  } else if (fs <= t.value[m - 2]) {
    SetWorst(t, w.savedPoint, fs, n);
  } else {
    // This changes where the next move starts: with worst 2, centroid 5 and reflection 8, the
    // trial is 3.5 if the reflection was taken and 6.5 if not.
    if (t.value[m - 1] >= fs) SetWorst(t, w.savedPoint, fs, n);
    SimplexMove(ctx, centroid, 1.5L);  // contraction from the worst vertex now held
    if (!Running(ctx)) return st.bestValue < fEntry;
    if (t.value[m - 1] > st.objectiveValue) {
      SetWorst(t, w.trialPoint, st.objectiveValue, n);
    } else {
      SimplexMove(ctx, centroid, 0.75L);
      if (!Running(ctx)) return st.bestValue < fEntry;
      if (t.value[m - 1] > st.objectiveValue) SetWorst(t, w.trialPoint, st.objectiveValue, n);
    }
  }
  return st.bestValue < fEntry;
}

void Extrapolate(SearchContext& ctx) {
  SearchWork& w = ctx.work;
  RunState& st = ctx.state;
  const int n = st.n;
  // After an improving iteration, steps on along the line from the old point through the best:
  // from 2 and 5 it tries 8, then 11 if 8 was better. It ends at the first trial that does not
  // lower bestValue.
  if (st.bestValue < st.iterStartValue) {
    CopyPoint(w.savedPoint.data(), w.iterStartPoint.data(), n);
    Real fs = 0;
    do {
      for (int i = 0; i < n; ++i) {
        w.trialPoint[i] =
            Clamp(2 * w.bestPoint[i] - w.savedPoint[i], w.lowerBound[i], w.upperBound[i]);
        w.savedPoint[i] = w.bestPoint[i];
      }
      fs = st.bestValue;
      SnapToGrid(w, n);
      Evaluate(ctx);
      if (!Running(ctx)) return;
    } while (st.bestValue < fs);
  } else {
    SimplexTable& t = w.simplexTable;
    // Without improvement, the lowest stored point becomes the trial point, unevaluated. Sorting
    // is done on a copy, so the store keeps its order.
    t.count = w.pointStore.count;
    for (int e = 0; e < t.count; ++e) {
      CopyPoint(t.point[e].data(), w.pointStore.point[e].data(), n);
      t.value[e] = w.pointStore.value[e];
    }
    SortSimplex(t, n);
    if (t.count > 0) CopyPoint(w.trialPoint.data(), t.point[0].data(), n);
  }
  if (st.globality == 2) CoordinateSearch(ctx, 4, false);
}

// True when no counted argument moved more than 16 grid steps: with step 0.5 a move of 8 passes,
// 8.5 does not. The step test also prevents a division by zero.
bool SmallMoveTest(const SearchContext& ctx) {
  const SearchWork& w = ctx.work;
  for (int i = 0; i < ctx.state.n; ++i) {
    if (w.bitCount[i] <= 4 || !(w.gridStep[i] > 0)) continue;
    if (platform::Abs(w.iterStartPoint[i] - w.bestPoint[i]) / w.gridStep[i] > 16) return false;
  }
  return true;
}

void CoordinateSearch(SearchContext& ctx, int leastBits, bool store) {
  SearchWork& w = ctx.work;
  RunState& st = ctx.state;
  const int n = st.n;
  w.pointStore.count = 0;
  for (int i = 1; i <= n; ++i) {
    if (w.bitCount[i - 1] < leastBits) continue;
    // A reference into trialPoint: assigning x moves the trial itself.
    Real& x = w.trialPoint[i - 1];
    const Real h = w.gridStep[i - 1];
    Real base = x;
    int rounds = 0;
    Real s = leastBits == 2 ? 6.0L : 16.0L;
    Real recF = 0;
    Real recX = x;
    do {
      ++rounds;
      const Real f0 = st.bestValue;
      s = s * 0.5L;
      // The step lengths are thus 3 and 1 for leastBits 2, and 8, 4 and 2 otherwise.
      if (s < 1.6L) s = 1.0L;
      for (int direction = 1; direction <= 2; ++direction) {
        if (direction == 2 && st.bestValue < f0) break;
        // Both directions carry the same extra 0.1 h upwards into SnapOne: from 10 h with s = 4
        // they give 14.1 h and 6.1 h.
        if (direction == 1)
          x = x + (s + 0.1L) * h;
        else
          x = x - (s - 0.1L) * h;
        SnapOne(w, i);
        Evaluate(ctx);
        if (!Running(ctx)) return;
        // Only a trial that lowers bestValue moves the base; otherwise x returns to it before the
        // next trial.
        if (st.bestValue < f0) base = x;
        if ((direction == 1 && rounds == 1) || st.objectiveValue < recF) {
          recF = st.objectiveValue;
          recX = x;
        }
        x = base;
      }
    } while (s >= 2.1L);
    if (!store) continue;
    if (w.pointStore.count < 3 || i >= n - 1) {
      StorePoint(ctx, recF);
      x = recX;
    }
    // If no argument is skipped, the groups are of three and the last takes two to four, so no
    // single point is left over when n > 1: n = 7 gives 3 + 4, n = 5 gives 3 + 2.
    if (i == n || (w.pointStore.count == 3 && i < n - 1)) {
      SimplexCombinations(ctx, w.pointStore.count);
      if (!Running(ctx)) return;
      w.pointStore.count = 0;
    }
  }
}

// Averages each inner coordinate with its neighbours, so 0, 3, 9 gives 4 in the middle, and keeps
// both ends. Reading only bestPoint keeps smoothed values out of later averages; the result is
// neither snapped nor evaluated here.
void Smooth(SearchContext& ctx) {
  SearchWork& w = ctx.work;
  const int n = ctx.state.n;
  w.trialPoint[0] = w.bestPoint[0];
  w.trialPoint[n - 1] = w.bestPoint[n - 1];
  for (int i = 1; i < n - 1; ++i)
    w.trialPoint[i] = (w.bestPoint[i - 1] + w.bestPoint[i] + w.bestPoint[i + 1]) / 3;
}

}  // namespace search
