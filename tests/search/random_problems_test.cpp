// Random problems, odd grids and ill-behaved objectives: every search ends,
// gives its storage back, and the global method evaluates grid points only.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "search/grid.h"
#include "search/search_driver.h"
#include "search_fixture.h"

namespace {

using search::Real;
using search_test::Fixture;

// A linear congruential generator seeded with a constant in each test, so a failing problem number
// names the same problem on every run. The low 17 bits are dropped because they repeat with short
// periods.
struct Random {
  std::uint64_t s;
  std::uint64_t Next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return s >> 17;
  }
  // Lies in [0, 1), as the remainder is at most 1000002.
  Real Unit() { return static_cast<Real>(Next() % 1000003) / 1000003; }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
};

// A bumpy function, with holes of not-a-number and infinity in some problems.
Real Bumpy(const Real* x, int n, int kind) {
  Real s = 0;
  for (int i = 0; i < n; ++i) s += platform::Sin(3 * x[i] + i) * (i + 1) + 0.01L * x[i] * x[i];
  // Comparisons with a not-a-number are false, so code that asks for a lower value never takes one
  // as the best.
  if (kind == 1 && s > 1) return std::numeric_limits<Real>::quiet_NaN();
  if (kind == 2 && s < -2) return -std::numeric_limits<Real>::infinity();
  return s;
}

TEST(RandomProblems, GlobalSearchesEvaluateGridPointsAndEnd) {
  Random r{2024};
  for (int problem = 0; problem < 40; ++problem) {
    Fixture f;
    const int n = 2 + r.Below(5);
    std::vector<Real> lo(n), start(n), up(n);
    std::vector<int> bits(n);
    for (int i = 0; i < n; ++i) {
      lo[i] = (r.Unit() - 0.5L) * 10;
      // About one argument in eight gets equal bounds, which makes its grid step zero and the
      // argument constant.
      up[i] = r.Below(8) == 0 ? lo[i] : lo[i] + r.Unit() * 7;
      start[i] = lo[i] + (up[i] - lo[i]) * r.Unit();
      bits[i] = 1 + r.Below(8);
    }
    f.Problem(lo, start, up, bits);
    const int kind = problem % 3;
    f.host.keepPoints = true;
    f.host.function = [kind](const Real* x, int m) { return Bumpy(x, m, kind); };
    f.state.globalSearch = true;
    // One to three starts, the first of them numbered 0 to 2.
    f.state.firstStart = r.Below(3);
    f.state.lastStart = f.state.firstStart + r.Below(3);
    auto ctx = f.Context();
    ASSERT_EQ(search::RunSearch(ctx), search::SearchResult::kDone) << problem;
    EXPECT_EQ(f.heap.Used(), 0u);
    EXPECT_EQ(f.host.reports.back().event, search::SearchEvent::kSearchEnd) << problem;
    // Every point the search asked for is a grid point: it snaps to itself.
    for (const auto& p : f.host.points) {
      for (int i = 0; i < n; ++i) {
        // The work area of the finished search serves as scratch space here. SnapOne takes
        // argument numbers from 1, hence i + 1.
        f.work->trialPoint[i] = p[i];
        search::SnapOne(*f.work, i + 1);
        ASSERT_EQ(f.work->trialPoint[i], p[i]) << problem << " argument " << i + 1;
        ASSERT_GE(p[i], lo[i]) << problem;
      }
    }
  }
}

TEST(RandomProblems, LocalSearchesEndWhenTheUserEndsThem) {
  Random r{77};
  for (int problem = 0; problem < 20; ++problem) {
    Fixture f;
    // Gives 2 to 24 arguments, against 2 to 6 in the global test.
    const int n = 2 + r.Below(23);
    std::vector<Real> lo(n, -3), start(n), up(n, 3);
    std::vector<int> bits(n);
    for (int i = 0; i < n; ++i) {
      start[i] = -3 + 6 * r.Unit();
      bits[i] = 1 + r.Below(15);
    }
    f.Problem(lo, start, up, bits);
    const int kind = problem % 3;
    f.host.function = [kind](const Real* x, int m) { return Bumpy(x, m, kind); };
    f.state.globalSearch = false;
    f.state.nmAccuracy = problem % 4 == 0 ? 0 : 0.5L;  // 0 never converges
    f.host.onReport = [](std::size_t, const search::SearchReport& rep, search::RunState& st) {
      // Ending is requested from inside a report, so it takes effect at the first report past 5000
      // evaluations, not at that count itself.
      if (rep.evalCount > 5000) st.searchState = search::SearchState::kEndRequested;
    };
    auto ctx = f.Context();
    ASSERT_EQ(search::RunSearch(ctx), search::SearchResult::kDone) << problem;
    EXPECT_EQ(f.heap.Used(), 0u);
  }
}

}  // namespace
