#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "search/grid.h"
#include "search/local_search.h"
#include "search_fixture.h"

namespace {

using search::Real;
using search::SearchState;
using search_test::Fixture;

using Points = std::vector<std::vector<Real>>;

// A descent's first local call as the driver makes it: the best point is
// the start point and its value is known.
struct LocalRun : Fixture {
  explicit LocalRun(std::size_t budget = platform::Heap::kDefaultBudget) : Fixture(budget) {
    host.keepPoints = true;
  }
  void Start(std::vector<Real> start, Real accuracy) {
    const int n = static_cast<int>(start.size());
    std::vector<Real> lo(n, -100), up(n, 100);
    std::vector<int> bits(n, 1);
    Problem(lo, start, up, bits);
    // Grid steps of 200 would make the first simplex huge; ask for steps of 1.
    for (int i = 0; i < n; ++i) {
      work->lowerBound[i] = 0;
      work->upperBound[i] = 1;
    }
    state.nmAccuracy = accuracy;
    for (int i = 0; i < n; ++i) work->trialPoint[i] = start[i];
    state.objectiveValue = host.function(work->trialPoint.data(), n);
    state.bestValue = state.objectiveValue;
    work->bestPoint = work->trialPoint;
  }
  bool Run() {
    auto ctx = Context();
    return search::LocalSearch(ctx);
  }
};

Real AbsAround(const Real* x, Real cx, Real cy) { return platform::Abs(x[0] - cx) + platform::Abs(x[1] - cy); }

TEST(LocalSearch, ContractionAcceptedThenConverged) {
  LocalRun r;
  r.host.function = [](const Real* x, int) { return x[0] * x[0] + x[1] * x[1]; };
  r.Start({0, 0}, 1);
  ASSERT_TRUE(r.Run());
  // First simplex (0,0), (1,0), (0,1); reflection of (1,0) through (0,0.5)
  // is worse than the worst, so the contraction on the reflected side.
  EXPECT_EQ(r.host.points, (Points{{0, 0}, {1, 0}, {0, 1}, {-1, 1}, {-0.5L, 0.75L}}));
  EXPECT_EQ(r.state.searchState, SearchState::kConverged);
  EXPECT_EQ(r.state.evalCount, 5);
}

TEST(LocalSearch, FailedContractionShrinksTowardsTheBestAndEvaluatesAllVertices) {
  LocalRun r;
  r.host.function = [](const Real* x, int) { return platform::Abs(x[0]) + platform::Abs(x[1]); };
  r.Start({0, 0}, 1);
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.host.points, (Points{{0, 0}, {1, 0}, {0, 1}, {-1, 1}, {-0.5L, 0.75L},
                                   {0, 0}, {0.5L, 0}, {0, 0.5L}}));
  EXPECT_EQ(r.state.evalCount, 8);
  EXPECT_EQ(r.state.searchState, SearchState::kConverged);
}

TEST(LocalSearch, FailedExpansionKeepsTheReflectedPoint) {
  LocalRun r;
  r.host.function = [](const Real* x, int) { return AbsAround(x, 1.2L, 1.2L); };
  r.Start({0, 0}, 1);
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.host.points, (Points{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1.5L, 1.5L}}));
  EXPECT_EQ(r.state.bestValue, AbsAround(r.host.points[3].data(), 1.2L, 1.2L));
  EXPECT_EQ(r.work->bestPoint[0], 1);
  EXPECT_EQ(r.work->bestPoint[1], 1);
  EXPECT_EQ(r.state.searchState, SearchState::kConverged);
}

TEST(LocalSearch, ReflectionEqualToTheWorstIsAcceptedNotContracted) {
  LocalRun r;
  r.host.function = [](const Real* x, int) { return x[0] * x[0]; };
  r.Start({0, 0}, 2);
  ASSERT_TRUE(r.Run());
  // (1,0) is the worst with 1; its reflection (-1,1) has 1 too: accepted,
  // and the simplex (0,0), (-1,1), (0,1) already passes the test.
  EXPECT_EQ(r.host.points, (Points{{0, 0}, {1, 0}, {0, 1}, {-1, 1}}));
}

TEST(LocalSearch, ConstantFunctionStopsAtTheFirstTestWithAccuracyOne) {
  LocalRun r;
  r.host.function = [](const Real*, int) { return Real{7}; };
  r.Start({0, 0}, 1);
  ASSERT_TRUE(r.Run());
  // low = high = the first vertex: its reflection through (0.5,0.5).
  EXPECT_EQ(r.host.points, (Points{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(r.state.searchState, SearchState::kConverged);
}

// Without improvements there are no progress reports; the idle report is
// the user's way to the run-time menu.
TEST(LocalSearch, ADescentThatNeverConvergesIsEndedAtAnIdleReport) {
  LocalRun r;
  r.host.keepPoints = false;
  r.host.function = [](const Real*, int) { return Real{7}; };
  r.host.onReport = [](std::size_t, const search::SearchReport&, search::RunState& st) {
    st.searchState = SearchState::kEndRequested;  // End of search, answered Y
  };
  r.Start({0, 0}, 0.5L);
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.state.searchState, SearchState::kEndRequested);
  ASSERT_EQ(r.host.reports.size(), 1u);
  EXPECT_EQ(r.host.reports[0].evalCount, search::kIdleReportEvery);
  EXPECT_EQ(r.host.reports[0].value, 7);
}

// A function without floor: the simplex runs off to infinity, its
// values overflow and turn into not-a-number, improvements stop, and the
// idle report is what is left to the user.
TEST(LocalSearch, ADivergingDescentEndsInIdleReports) {
  LocalRun r;
  r.host.keepPoints = false;
  r.host.function = [](const Real* x, int) { return -x[0] - x[1]; };
  std::int64_t previous = 0;
  bool idle = false;
  r.host.onReport = [&](std::size_t, const search::SearchReport& rep, search::RunState& st) {
    if (rep.evalCount - previous >= search::kIdleReportEvery) {
      idle = true;
      st.searchState = SearchState::kEndRequested;
    }
    previous = rep.evalCount;
  };
  r.Start({0, 0}, 0.5L);
  ASSERT_TRUE(r.Run());
  EXPECT_TRUE(idle);
  EXPECT_EQ(r.state.searchState, SearchState::kEndRequested);
  EXPECT_EQ(r.host.reports.back().value, r.state.bestValue);
}

Real Camel(const Real* x, int) {
  const Real a = x[0], b = x[1];
  return (4 - 2.1L * a * a + a * a * a * a / 3) * a * a + a * b + (-4 + 4 * b * b) * b * b;
}

// A simplex that cannot contract to the accuracy asked for: equal values
// everywhere, or a minimum so flat near its bottom that the values of
// points closer than the accuracy no longer differ. No user is there to end
// it (a guard ends it as the user would, far beyond the stall bound).
TEST(LocalSearch, ADescentWhoseBestStopsFallingEndsAsConverged) {
  struct Case {
    const char* name;
    std::function<Real(const Real*, int)> function;
    std::vector<Real> start;
    Real accuracy;
    Real value;  // the minimum it settles at, to 1e-9
  };
  const Case cases[] = {
      {"constant", [](const Real*, int) { return Real{7}; }, {0, 0}, 0.5L, 7},
      {"camel's flat bottom", Camel, {1.5L, 1}, 1e-12L, -1.0316284535L},
      {"camel, 24 arguments of which 22 idle", [](const Real* x, int) { return Camel(x, 2); },
       std::vector<Real>(24, 1), 1e-12L, -1.0316284535L},
  };
  for (const Case& c : cases) {
    LocalRun r;
    r.host.keepPoints = false;
    r.host.function = c.function;
    r.host.onReport = [](std::size_t, const search::SearchReport& rep, search::RunState& st) {
      if (rep.evalCount > 100000) st.searchState = SearchState::kEndRequested;
    };
    r.Start(c.start, c.accuracy);
    ASSERT_TRUE(r.Run()) << c.name;
    EXPECT_EQ(r.state.searchState, SearchState::kConverged) << c.name;
    EXPECT_NEAR(platform::Wide(r.state.bestValue), platform::Wide(c.value), 1e-9) << c.name;
    // The last strict improvement lies the bound back, give or take the
    // evaluations of the step that made it.
    const search::SearchCount since = r.state.evalCount - r.state.lastImproveCount;
    EXPECT_GE(since, search::kLocalStallLimit) << c.name;
    EXPECT_LE(since, search::kLocalStallLimit + r.state.n + 2) << c.name;
  }
}

// A descent past 2^31 evaluations keeps counting and reporting in order.
TEST(LocalSearch, CountsRunOnPastThirtyOneBits) {
  LocalRun r;
  r.host.keepPoints = false;
  r.host.function = search_test::Rosenbrock;
  r.Start({-1.2L, 1}, 1e-4L);
  const search::SearchCount before = (search::SearchCount{1} << 31) - 40;
  r.state.evalCount = before;
  r.state.lastImproveCount = before;
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.state.searchState, SearchState::kConverged);
  ASSERT_GE(r.host.reports.size(), 3u);
  search::SearchCount last = before - search::kLocalReportEvery;  // the first may come at once
  for (const auto& rep : r.host.reports) {
    EXPECT_GE(rep.evalCount, last + search::kLocalReportEvery);
    EXPECT_LE(rep.lastImproveCount, rep.evalCount);
    EXPECT_GE(rep.lastImproveCount, rep.evalCount - 3);  // within the step that reported
    last = rep.evalCount;
  }
  EXPECT_GT(r.state.evalCount, search::SearchCount{1} << 31);
  EXPECT_LT(r.state.bestValue, 1e-6L);
}

TEST(LocalSearch, KnownMinimumEndsTheDescentAtOnceWithoutReport) {
  LocalRun r;
  r.host.function = [](const Real* x, int) { return AbsAround(x, 2.5L, 2.5L); };
  r.Start({0, 0}, 1);
  r.work->knownMinima[0] = 2;  // the value of the first expansion (1.5,1.5)
  r.state.knownCount = 1;
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.state.searchState, SearchState::kKnownMinimum);
  EXPECT_EQ(r.state.evalCount, 5);
  EXPECT_TRUE(r.host.reports.empty());
}

TEST(LocalSearch, ReportsComeAfterImprovementsAtLeastThirtyEvaluationsApart) {
  LocalRun r;
  r.host.keepPoints = false;
  r.host.function = search_test::Rosenbrock;
  r.Start({-1.2L, 1}, 1e-4L);
  ASSERT_TRUE(r.Run());
  ASSERT_GE(r.host.reports.size(), 5u);
  std::int64_t last = 1;
  for (const auto& rep : r.host.reports) {
    EXPECT_EQ(rep.event, search::SearchEvent::kProgress);
    EXPECT_GE(rep.evalCount, last + search::kLocalReportEvery);
    // The report shows the best vertex, which is the descent's best.
    EXPECT_EQ(rep.value, search_test::Rosenbrock(rep.point.data(), 2));
    last = rep.evalCount;
  }
  EXPECT_EQ(r.state.searchState, SearchState::kConverged);
  EXPECT_LT(r.state.bestValue, 1e-6L);
}

TEST(LocalSearch, TwentyFourArgumentsFitTheSimplex) {
  LocalRun r;
  r.host.keepPoints = false;
  r.host.function = [](const Real* x, int n) {
    Real s = 0;
    for (int i = 0; i < n; ++i) s += (i + 1) * (x[i] - 0.5L * i) * (x[i] - 0.5L * i);
    return s;
  };
  r.Start(std::vector<Real>(24, 3), 1e-3L);
  const std::size_t before = r.heap.Used();
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.heap.Used(), before);  // the simplex storage went back
  EXPECT_EQ(r.state.searchState, SearchState::kConverged);
  EXPECT_LT(r.state.bestValue, r.host.function(std::vector<Real>(24, 3).data(), 24));
}

TEST(LocalSearch, WithoutStorageNothingIsEvaluatedAndTheSearchEnds) {
  LocalRun r(search::LocalStorageSize(2) - 1);
  r.host.function = search_test::Rosenbrock;
  r.Start({0, 0}, 1);
  EXPECT_FALSE(r.Run());
  EXPECT_EQ(r.state.searchState, SearchState::kEndRequested);
  EXPECT_TRUE(r.host.points.empty());
  EXPECT_EQ(r.heap.Used(), 0u);
}

}  // namespace
