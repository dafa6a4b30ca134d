#include "search/local_search.h"

#include <cmath>

#include "search/centroid.h"
#include "search/grid.h"

namespace search {
namespace {

// The simplex in heap storage: vertex j (0..n) at vertex + j * n. The
// centroid's kept sums lie beside it on the stack, outside the heap, so the
// descent needs as much of the sheet's memory as it always did.
struct Simplex {
  Simplex(int count, Real* block)
      : n(count), vertex(block), value(block + static_cast<std::size_t>(count + 1) * count) {}

  int n;
  Real* vertex;
  Real* value;
  int low = 0;
  int high = 0;
  CentroidSums sums;

  Real* V(int j) const { return vertex + static_cast<std::size_t>(j) * n; }
};

// Heap storage released on every way out.
class Storage {
 public:
  Storage(platform::Heap& heap, std::size_t size)
      : heap_(heap), size_(size), block_(heap.Allocate(size)) {}
  ~Storage() {
    if (block_) heap_.Release(block_, size_);
  }
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;
  void* Block() const { return block_; }

 private:
  platform::Heap& heap_;
  std::size_t size_;
  void* block_;
};

void SetTrial(SearchContext& ctx, const Real* p) {
  CopyPoint(ctx.work.trialPoint.data(), p, ctx.state.n);
}

// Evaluates every vertex in index order.
void EvaluateAll(SearchContext& ctx, Simplex& s) {
  for (int j = 0; j <= s.n; ++j) {
    SetTrial(ctx, s.V(j));
    Evaluate(ctx);
    s.value[j] = ctx.state.objectiveValue;
  }
}

// Strict comparisons: among equal values the first index wins. The lowest
// and highest values so far stay in registers.
void Rank(Simplex& s) {
  Real lowValue = s.value[0], highValue = s.value[0];
  s.low = 0;
  s.high = 0;
  for (int j = 1; j <= s.n; ++j) {
    const Real v = s.value[j];
    if (v < lowValue) {
      lowValue = v;
      s.low = j;
    }
    if (v > highValue) {
      highValue = v;
      s.high = j;
    }
  }
}

// trialPoint := c + t (c - v_high).
void Move(SearchContext& ctx, const Simplex& s, const Real* c, Real t) {
  const Real* h = s.V(s.high);
  for (int i = 0; i < s.n; ++i) ctx.work.trialPoint[i] = c[i] + t * (c[i] - h[i]);
}

Real EvaluateMove(SearchContext& ctx, const Simplex& s, const Real* c, Real t) {
  Move(ctx, s, c, t);
  Evaluate(ctx);
  return ctx.state.objectiveValue;
}

void ReplaceHigh(SearchContext& ctx, Simplex& s, Real value) {
  CopyPoint(s.V(s.high), ctx.work.trialPoint.data(), s.n);
  s.value[s.high] = value;
  s.sums.Changed(s.high);
}

void Shrink(SearchContext& ctx, Simplex& s) {
  const Real* low = s.V(s.low);
  for (int j = 0; j <= s.n; ++j) {
    if (j == s.low) continue;
    Real* v = s.V(j);
    for (int i = 0; i < s.n; ++i) v[i] = (low[i] + v[i]) * kShrink;
  }
  s.sums.ChangedAll();
  EvaluateAll(ctx, s);
}

// Reflection, then expansion or contraction (or shrink) by its class.
void Step(SearchContext& ctx, Simplex& s, Real* c) {
  s.sums.Centroid(s.vertex, s.n, s.high, c);
  const Real fr = EvaluateMove(ctx, s, c, kReflect);
  if (fr < s.value[s.low]) {
    const Real fe = EvaluateMove(ctx, s, c, kExpand);
    if (fe < fr) {
      ReplaceHigh(ctx, s, fe);
    } else {
      Move(ctx, s, c, kReflect);
      ReplaceHigh(ctx, s, fr);
    }
  } else if (fr > s.value[s.high]) {
    const Real fc = EvaluateMove(ctx, s, c, kContract);
    if (fc < s.value[s.high])
      ReplaceHigh(ctx, s, fc);
    else
      Shrink(ctx, s);
  } else {
    ReplaceHigh(ctx, s, fr);
  }
  Rank(s);
}

bool Converged(const SearchContext& ctx, const Simplex& s) {
  const Real* low = s.V(s.low);
  for (int i = 0; i < s.n; ++i) {
    const Real tolerance = ctx.work.gridStep[i] * ctx.state.nmAccuracy;
    for (int j = 0; j <= s.n; ++j) {
      if (j == s.low) continue;
      if (!(platform::Abs(low[i] - s.V(j)[i]) <= tolerance)) return false;
    }
  }
  return true;
}

}  // namespace

std::size_t LocalStorageSize(int n) {
  const std::size_t vertices = static_cast<std::size_t>(n) + 1;
  return (vertices * static_cast<std::size_t>(n) + vertices + static_cast<std::size_t>(n)) *
         sizeof(Real);
}

bool LocalSearch(SearchContext& ctx) {
  RunState& st = ctx.state;
  SearchWork& w = ctx.work;
  const int n = st.n;
  Storage storage(ctx.heap, LocalStorageSize(n));
  if (!storage.Block()) {
    st.searchState = SearchState::kEndRequested;
    return false;
  }
  Real* block = static_cast<Real*>(storage.Block());
  Simplex s(n, block);
  Real* centroid = s.value + (n + 1);

  Real runningBest = st.objectiveValue;
  SearchCount lastReport = 1;
  SearchCount lastLook = st.evalCount;    // evaluations at the last report of any kind
  SearchCount lastBetter = st.evalCount;  // evaluations at the running best's last fall
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i < n; ++i) s.V(j)[i] = w.trialPoint[i];
  ComputeGridSteps(w, n);
  for (int m = 0; m < n; ++m) s.V(m + 1)[m] = w.trialPoint[m] + w.gridStep[m];
  EvaluateAll(ctx, s);
  Rank(s);

  do {
    Step(ctx, s, centroid);
    if (s.value[s.low] < runningBest) {
      lastBetter = st.evalCount;
      runningBest = s.value[s.low];
      st.objectiveValue = s.value[s.low];
      SetTrial(ctx, s.V(s.low));
      CheckKnownMinimum(ctx);
      if (st.searchState != SearchState::kKnownMinimum &&
          st.evalCount >= lastReport + kLocalReportEvery) {
        lastReport = st.evalCount;
        lastLook = st.evalCount;
        ReportEvent(ctx, SearchEvent::kProgress);
      }
    }
    if (st.evalCount - lastBetter >= kLocalStallLimit) break;
    if (Running(ctx) && st.evalCount - lastLook >= kIdleReportEvery) {
      lastLook = st.evalCount;
      ReportIdle(ctx);
    }
  } while (Running(ctx) && !Converged(ctx, s));

  if (Running(ctx)) st.searchState = SearchState::kConverged;
  return true;
}

}  // namespace search
