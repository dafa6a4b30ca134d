/*
 * Runs searches through search::RunSearch on plain C++ functions and checks both what the host saw
 * and what was left in the state. A test loads a problem, sets host.function and perhaps
 * host.onReport, and then calls Run, because the driver calls both while it runs. onReport changes
 * the run state in the middle of a search, and the recorded reports show when the driver took
 * notice. One test calls RememberMinimum directly, without a search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "search/grid.h"
#include "search/local_search.h"
#include "search/search_driver.h"
#include "search_fixture.h"

namespace {

using search::Real;
using search::SearchEvent;
using search::SearchResult;
using search::SearchState;
using search_test::Fixture;

// The number of progress reports (event 2) depends on the course of a descent; without them the
// order of starts, results and the end can be compared exactly.
std::vector<int> EventsWithoutProgress(const search_test::TestHost& h) {
  std::vector<int> e;
  for (int ev : h.Events())
    if (ev != 2) e.push_back(ev);
  return e;
}

struct Search : Fixture {
  explicit Search(bool global, std::size_t budget = platform::Heap::kDefaultBudget) : Fixture(budget) {
    state.globalSearch = global;
    state.nmAccuracy = 0.5L;
  }
  // Runs the single start 0 unless told otherwise. Problem must come first, as it loads the bounds
  // and the argument count.
  SearchResult Run(int first = 0, int last = 0) {
    state.firstStart = first;
    state.lastStart = last;
    auto ctx = Context();
    return search::RunSearch(ctx);
  }
  // The start point of every descent, from its event 1.
  std::vector<std::vector<Real>> Starts() const {
    std::vector<std::vector<Real>> s;
    for (const auto& r : host.reports)
      if (r.event == SearchEvent::kDescentStart) s.push_back(r.point);
    return s;
  }
};

// A weighted sum of squares with its lowest value 0 at x[i] = 1.3 - 0.4 i. For two arguments that
// is (1.3, 0.9), which is no grid point in these tests.
Real Bowl(const Real* x, int n) {
  Real s = 0;
  for (int i = 0; i < n; ++i) s += (i + 1) * (x[i] - 1.3L + 0.4L * i) * (x[i] - 1.3L + 0.4L * i);
  return s;
}

TEST(SearchDriver, EventsOfOneDescentAndTheirValues) {
  Search s(true);
  s.Problem({-5, -5}, {4, 4}, {5, 5}, {6, 6});
  s.host.function = Bowl;
  ASSERT_EQ(s.Run(), SearchResult::kDone);
  const auto& r = s.host.reports;
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r.front().event, SearchEvent::kDescentStart);
  // The start is reported before anything is evaluated, so count, value and globality are still 0.
  EXPECT_EQ(r[0].evalCount, 0);
  EXPECT_EQ(r[0].value, 0);
  EXPECT_EQ(r[0].globality, 0);
  EXPECT_EQ(r[1].event, SearchEvent::kProgress);  // after the uncounted first evaluation
  EXPECT_EQ(r[1].globality, 0);
  EXPECT_EQ(r[1].evalCount, 0);
  EXPECT_EQ(r[1].value, Bowl(r[0].point.data(), 2));
  // Two arguments of 6 bits make the 12; the value reported is half of L2, 16 / 2 = 8.
  EXPECT_EQ(r[2].globality, 8);  // L = 12, L2 = 16
  const auto& result = r[r.size() - 2];
  const auto& end = r.back();
  EXPECT_EQ(result.event, SearchEvent::kNewMinimum);
  EXPECT_EQ(end.event, SearchEvent::kSearchEnd);
  EXPECT_EQ(end.startNumber, 0);
  EXPECT_EQ(end.globality, 0);
  EXPECT_EQ(end.value, result.value);
  EXPECT_EQ(end.point, result.point);
  // Compared without a tolerance: the value must belong to exactly the point reported with it.
  EXPECT_EQ(result.value, Bowl(result.point.data(), 2));
  EXPECT_EQ(s.state.knownCount, 1);
  EXPECT_EQ(s.work->knownMinima[0], result.value);
}

// With 3 bits over 0 to 7 the grid step is 1, so a snapped start would have whole coordinates.
// Getting 2.3 and 4.7 back shows that start 0 of a local search is not snapped.
TEST(SearchDriver, StartNumberZeroOfALocalSearchIsTheExactStartPoint) {
  Search s(false);
  s.Problem({0, 0}, {2.3L, 4.7L}, {7, 7}, {3, 3});
  s.host.function = Bowl;
  s.Run();
  EXPECT_EQ(s.Starts(), (std::vector<std::vector<Real>>{{2.3L, 4.7L}}));
}

TEST(SearchDriver, OtherStartsLieOnTheGrid) {
  // Start (5, 2): Gray bits 111 011; L = 6, L2 = 8, digits in base 15.
  Search s(true);
  s.Problem({0, 0}, {5.5L, 2.2L}, {7, 7}, {3, 3});
  s.host.function = Bowl;
  s.Run(0, 1);
  Search t(false);
  t.Problem({0, 0}, {5.5L, 2.2L}, {7, 7}, {3, 3});
  t.host.function = Bowl;
  t.Run(4, 4);
  Search u(true);
  u.Problem({0, 0}, {5.5L, 2.2L}, {7, 7}, {3, 3});
  u.host.function = Bowl;
  u.Run(16, 16);
  // 0: the snapped start; 1 inverts bits 5 and 6 (level 4); 4 inverts
  // bits 2, 4 and 6 (level 2); 16 = digits 1, 1 inverts level 4 twice.
  EXPECT_EQ(s.Starts(), (std::vector<std::vector<Real>>{{5, 2}, {5, 0}}));
  // A local search too takes its later starts from the grid. Inverting bits 2, 4 and 6 turns 111
  // 011 into 101 110, which as Gray codes are 6 and 4.
  EXPECT_EQ(t.Starts(), (std::vector<std::vector<Real>>{{6, 4}}));
  EXPECT_EQ(u.Starts(), (std::vector<std::vector<Real>>{{5, 2}}));
}

TEST(SearchDriver, DescentsReachingAKnownValueEndWithEventFourAndAreNotRecorded) {
  Search s(true);
  s.Problem({-5, -5}, {4, 4}, {5, 5}, {6, 6});
  s.host.function = Bowl;
  s.Run(0, 3);
  // Start 0 finds the value (1, 3), starts 1 to 3 come to the same grid minimum (1, 4 each), and a
  // single 5 closes the search.
  EXPECT_EQ(EventsWithoutProgress(s.host), (std::vector<int>{1, 3, 1, 4, 1, 4, 1, 4, 5}));
  EXPECT_EQ(s.state.knownCount, 1);
  for (const auto& r : s.host.reports) {
    if (r.event != SearchEvent::kKnownMinimum) continue;
    EXPECT_EQ(r.value, s.work->knownMinima[0]);
  }
}

TEST(SearchDriver, ElevenDescentsKeepTheTenLowestValues) {
  Search s(true);
  s.Problem({-5, -5}, {4, 4}, {5, 5}, {6, 6});
  // Shared by both lambdas. The start report precedes the first evaluation, so one descent sees
  // one offset throughout: 19 in the first, 9 in the eleventh. The results therefore differ, and
  // none is taken for a known minimum.
  int descent = 0;
  s.host.onReport = [&descent](std::size_t, const search::SearchReport& r, search::RunState&) {
    if (r.event == SearchEvent::kDescentStart) ++descent;
  };
  // Every descent sees the bowl raised by another amount, the first most.
  s.host.function = [&descent](const Real* x, int n) { return Bowl(x, n) + 20 - descent; };
  s.Run(0, 10);
  std::vector<Real> results;
  for (const auto& r : s.host.reports)
    if (r.event == SearchEvent::kNewMinimum) results.push_back(r.value);
  ASSERT_EQ(results.size(), 11u);
  ASSERT_EQ(s.state.knownCount, 10);
  std::sort(results.begin(), results.end());
  // Ten values fit, so after sorting the last of the eleven is the one that must be missing.
  results.pop_back();
  std::vector<Real> known(s.work->knownMinima.begin(), s.work->knownMinima.end());
  std::sort(known.begin(), known.end());
  EXPECT_EQ(known, results);
  // The greatest entry, the first descent's, gave way to the last one's.
  EXPECT_LT(s.work->knownMinima[0], s.work->knownMinima[9]);
}

TEST(SearchDriver, RememberMinimumReplacesTheFirstGreatestOnlyByALowerValue) {
  Fixture f;
  f.state.knownCount = 10;
  // A full list in which the greatest value stands twice: 0, 1, 2, 50, 4, 5, 50, 7, 8, 9.
  for (int i = 0; i < 10; ++i) f.work->knownMinima[i] = i == 3 || i == 6 ? 50 : i;
  f.state.bestValue = 50;
  search::RememberMinimum(*f.work, f.state);
  EXPECT_EQ(f.work->knownMinima[3], 50);
  // 20 is below 50 and takes the first of the two equal slots, index 3; index 6 and the count stay
  // as they were.
  f.state.bestValue = 20;
  search::RememberMinimum(*f.work, f.state);
  EXPECT_EQ(f.work->knownMinima[3], 20);
  EXPECT_EQ(f.work->knownMinima[6], 50);
  EXPECT_EQ(f.state.knownCount, 10);
}

TEST(SearchDriver, SwitchingToLocalAtAProgressReportMakesTheNextIterationNelderMead) {
  Search s(true);
  s.Problem({-5, -5}, {4, 4}, {5, 5}, {10, 10});
  s.host.function = Bowl;
  s.host.onReport = [](std::size_t, const search::SearchReport& r, search::RunState& st) {
    if (r.event == SearchEvent::kProgress && r.iterCount == 1) st.globalSearch = false;
  };
  s.Run();
  const auto& result = s.host.reports[s.host.reports.size() - 2];
  EXPECT_EQ(result.event, SearchEvent::kNewMinimum);
  EXPECT_EQ(result.iterCount, 2);  // one global iteration, then one local run
  EXPECT_FALSE(s.state.globalSearch);
  // Off the grid now: Nelder-Mead points are not snapped.
  const Real steps = (result.point[0] + 5) / s.work->gridStep[0];
  // The bottom at 1.3 is 6.3 / (10 / 1023), about 644.5 steps above the lower bound, so a point
  // close to it gives no whole number of steps.
  EXPECT_GT(platform::Abs(steps - std::round(platform::Wide(steps))), 1e-6L);
  EXPECT_LT(result.value, 1e-4L);
}

TEST(SearchDriver, SwitchingToGlobalDuringALocalDescentChangesTheNextDescent) {
  Search s(false);
  s.Problem({-5, -5}, {4, 4}, {5, 5}, {10, 10});
  s.host.function = search_test::Rosenbrock;
  s.host.onReport = [](std::size_t, const search::SearchReport& r, search::RunState& st) {
    // The first evaluation is reported with evalCount 0; skipping it puts the switch inside the
    // local run.
    if (r.event == SearchEvent::kProgress && r.evalCount > 0) st.globalSearch = true;
  };
  s.Run(0, 1);
  std::vector<std::int64_t> iterations;
  // The second descent may end at a new or at a known value, and either report carries its
  // iteration count.
  for (const auto& r : s.host.reports)
    if (r.event == SearchEvent::kNewMinimum || r.event == SearchEvent::kKnownMinimum)
      iterations.push_back(r.iterCount);
  ASSERT_EQ(iterations.size(), 2u);
  EXPECT_EQ(iterations[0], 1);  // the local run went on to convergence
  EXPECT_GT(iterations[1], 1);  // the second descent is global
}

TEST(SearchDriver, EndOfSearchAtAReportEndsTheDescentAndTheSearch) {
  Search s(true);
  s.Problem({-5, -5}, {4, 4}, {5, 5}, {10, 10});
  s.host.function = Bowl;
  s.host.onReport = [](std::size_t, const search::SearchReport& r, search::RunState& st) {
    if (r.event == SearchEvent::kProgress && r.iterCount == 2) st.searchState = SearchState::kEndRequested;
  };
  s.Run(0, 5);
  // Six starts were asked for, but none follows the interrupted one. Its result is still reported
  // as event 3, although it is not recorded.
  EXPECT_EQ(EventsWithoutProgress(s.host), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(s.state.knownCount, 0);  // a descent ended by the user is not recorded
  EXPECT_EQ(s.host.reports[s.host.reports.size() - 2].iterCount, 2);
}

TEST(SearchDriver, ChoosingAMethodAtTheResultWithdrawsTheEndRequest) {
  Search s(true);
  s.Problem({-5, -5}, {4, 4}, {5, 5}, {6, 6});
  s.host.function = Bowl;
  s.host.onReport = [](std::size_t, const search::SearchReport& r, search::RunState& st) {
    if (r.event == SearchEvent::kProgress && r.iterCount == 1 && r.startNumber == 0)
      st.searchState = SearchState::kEndRequested;
    // The end request stops descent 0, yet its result is still reported. The driver heeds the
    // state as this report leaves it, so setting kRunning here lets start 1 go ahead.
    if (r.event == SearchEvent::kNewMinimum && r.startNumber == 0) {
      st.searchState = SearchState::kRunning;
      st.globalSearch = true;
    }
  };
  s.Run(0, 1);
  const auto events = EventsWithoutProgress(s.host);
  EXPECT_EQ(events.front(), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), 1), 2);  // the second descent ran
  EXPECT_EQ(std::count(events.begin(), events.end(), 5), 1);
}

TEST(SearchDriver, EndReportedAtTheLastStartOnly) {
  Search s(true);
  s.Problem({-5, -5}, {4, 4}, {5, 5}, {6, 6});
  s.host.function = Bowl;
  s.Run(3, 5);
  std::vector<int> starts;
  for (const auto& r : s.host.reports)
    if (r.event == SearchEvent::kDescentStart) starts.push_back(r.startNumber);
  EXPECT_EQ(starts, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(s.host.reports.back().event, SearchEvent::kSearchEnd);
}

TEST(SearchDriver, LocalStorageThatCannotBeHadEndsTheSearch) {
  // The heap is one byte short of what a local search of two arguments needs.
  Search s(false, search::LocalStorageSize(2) - 1);
  s.Problem({-5, -5}, {4, 4}, {5, 5}, {6, 6});
  s.host.function = Bowl;
  EXPECT_EQ(s.Run(0, 3), SearchResult::kNoMemory);
  // The first evaluation is still made and reported, then a result and the end; starts 1 to 3 are
  // not run.
  EXPECT_EQ(s.host.Events(), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(s.state.searchState, SearchState::kEndRequested);
  EXPECT_EQ(s.heap.Used(), 0u);
}

TEST(SearchDriver, AtTheEndTheModelHoldsTheBestPointOfTheLastDescent) {
  Search s(true);
  s.Problem({-5, -5}, {4, 4}, {5, 5}, {6, 6});
  s.host.keepPoints = true;
  s.host.function = Bowl;
  s.Run(0, 2);
  // points is in order of evaluation, so its last entry is the last call of the function. That
  // call must be at the best point, whatever was tried before it.
  EXPECT_EQ(s.host.points.back(), s.host.reports.back().point);
  EXPECT_EQ(s.host.points.back(), std::vector<Real>(s.work->bestPoint.begin(), s.work->bestPoint.begin() + 2));
}

TEST(SearchDriver, AProblemThatWasNotCheckedRunsNothing) {
  struct Bad {
    const char* name;
    int n, bits, first, last;
  } cases[] = {{"one argument", 1, 3, 0, 0},   {"too many", search::kMaxArgs + 1, 3, 0, 0},
               {"no bits", 2, 0, 0, 0},        {"16 bits", 2, 16, 0, 0},
               {"starts reversed", 2, 3, 5, 4}, {"negative start", 2, 3, -1, 0}};
  for (const Bad& b : cases) {
    Search s(true);
    // The vectors hold at most kMaxArgs elements; the bad count goes into state.n only after the
    // problem is loaded.
    const int n = b.n < 1 ? 1 : (b.n > search::kMaxArgs ? search::kMaxArgs : b.n);
    s.Problem(std::vector<Real>(n, 0), std::vector<Real>(n, 0), std::vector<Real>(n, 1),
              std::vector<int>(n, b.bits));
    s.state.n = b.n;
    s.host.function = Bowl;
    // Refusal comes before any work: no evaluation and no report, not even the end of the search.
    EXPECT_EQ(s.Run(b.first, b.last), SearchResult::kRefused) << b.name;
    EXPECT_EQ(s.host.calls, 0) << b.name;
    EXPECT_TRUE(s.host.reports.empty()) << b.name;
  }
}

}  // namespace
