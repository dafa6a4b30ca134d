#include "search/convergence.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "search/search_driver.h"
#include "search_fixture.h"

namespace {

using search::ConvergenceLine;
using search::ConvergencePoint;
using search::ConvergenceRecord;
using search::kConvergenceLines;
using search::kConvergencePoints;
using search::Real;
using search::RunState;
using search::SearchCount;
using search::SearchEvent;
using search::SearchReport;

// Feeds the record reports as a search would make them.
struct Feeder {
  ConvergenceRecord record;
  RunState state;

  void Report(SearchEvent event, SearchCount evals, Real value, int start) {
    const SearchReport r{event, 2, evals, 0, 0, 0, start, value, nullptr};
    record.Note(r, state);
  }
  // A descent from `start` whose progress reports carry `values` at
  // evaluation counts 0, 3, 6, ...; its end report repeats the lowest.
  void Descent(int start, const std::vector<Real>& values) {
    Report(SearchEvent::kDescentStart, 0, 0, start);
    SearchCount evals = 0;
    Real best = values.front();
    for (Real v : values) {
      Report(SearchEvent::kProgress, evals, v, start);
      if (v < best) best = v;
      evals += 3;
    }
    Report(SearchEvent::kNewMinimum, evals, best, start);
  }
};

std::vector<int> StartsOf(const ConvergenceRecord& r) {
  std::vector<int> starts;
  for (int i = 0; i < r.Descents(); ++i) starts.push_back(r.Descent(i).startNumber);
  return starts;
}

TEST(ConvergenceRecord, LongDescentsAreThinnedToEveryPowerOfTwoTh) {
  // improvements, the stride they end with
  const struct {
    int improvements;
    SearchCount stride;
  } cases[] = {
      {1, 1},
      {kConvergencePoints, 1},
      {kConvergencePoints + 1, 2},
      {2 * kConvergencePoints, 2},
      {2 * kConvergencePoints + 1, 4},
      {10 * kConvergencePoints, 16},
      {100000, 512},
  };
  for (const auto& c : cases) {
    Feeder f;
    std::vector<Real> values;
    for (int m = 0; m < c.improvements; ++m) values.push_back(1000000 - m);
    values.push_back(1000000 + 5);  // no improvement: it only moves the end on
    f.Descent(7, values);
    ASSERT_EQ(f.record.Descents(), 1) << c.improvements;
    const ConvergenceLine& d = f.record.Descent(0);
    EXPECT_EQ(d.stride, c.stride) << c.improvements;
    EXPECT_LE(d.count, kConvergencePoints) << c.improvements;
    // Every stride-th improvement from the first, and no other.
    const SearchCount expected = (c.improvements - 1) / c.stride + 1;
    ASSERT_EQ(d.count, expected) << c.improvements;
    for (int i = 0; i < d.count; ++i) {
      const SearchCount m = i * c.stride;
      EXPECT_EQ(d.points[static_cast<std::size_t>(i)].evalCount, 3 * m)
          << c.improvements << " point " << i;
      EXPECT_EQ(d.points[static_cast<std::size_t>(i)].best, 1000000 - m)
          << c.improvements << " point " << i;
    }
    // The line ends at the lowest value, at the end report's count.
    EXPECT_EQ(d.last.best, 1000000 - (c.improvements - 1)) << c.improvements;
    EXPECT_EQ(d.last.evalCount, 3 * (c.improvements + 1)) << c.improvements;
    EXPECT_TRUE(d.ended);
    EXPECT_EQ(d.startNumber, 7);
  }
}

TEST(ConvergenceRecord, KeepsTheLowestDescentsInStartOrder) {
  const Real inf = std::numeric_limits<Real>::infinity();  // the invalid value in 6 bytes
  const struct {
    const char* name;
    std::vector<Real> finals;  // descent s ends at finals[s]
    std::vector<int> kept;
  } cases[] = {
      {"fewer than the cap", {5, 4, 3}, {0, 1, 2}},
      {"a later, lower one replaces the highest",
       {9, 1, 2, 3, 4, 5, 6, 7, 0.5},
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {"a higher one is dropped", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"equal values keep the earlier", {1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"a descent without a finite value goes first",
       {inf, 1, 1, 1, 1, 1, 1, 1, 2},
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {"many descents",
       {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
       {12, 13, 14, 15, 16, 17, 18, 19}},
  };
  for (const auto& c : cases) {
    Feeder f;
    // Each falls to its final value from 100 above it (an infinite one never
    // has a finite value).
    for (std::size_t s = 0; s < c.finals.size(); ++s)
      f.Descent(static_cast<int>(s), {c.finals[s] + 100, c.finals[s]});
    EXPECT_EQ(StartsOf(f.record), c.kept) << c.name;
    EXPECT_EQ(f.record.DescentsSeen(), static_cast<int>(c.finals.size())) << c.name;
    EXPECT_LE(f.record.Descents(), kConvergenceLines) << c.name;
  }
}

TEST(ConvergenceRecord, FailedValuesAreNoPointsAndMethodsAreCollected) {
  Feeder f;
  const Real inf = std::numeric_limits<Real>::infinity();
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  // A failed evaluation: the largest real where there is no infinity.
  const Real failed = std::numeric_limits<Real>::has_infinity ? inf : std::numeric_limits<Real>::max();
  f.Report(SearchEvent::kDescentStart, 0, 0, 3);
  f.Report(SearchEvent::kProgress, 0, inf, 3);
  f.Report(SearchEvent::kProgress, 2, failed, 3);
  f.Report(SearchEvent::kProgress, 5, nan, 3);
  f.Report(SearchEvent::kProgress, 9, 40, 3);
  f.state.globalSearch = false;  // the run-time menu switched the method
  f.Report(SearchEvent::kProgress, 20, 50, 3);
  f.Report(SearchEvent::kProgress, 31, inf, 3);
  f.Report(SearchEvent::kProgress, 44, 12, 3);
  f.Report(SearchEvent::kNewMinimum, 60, 12, 3);
  f.Report(SearchEvent::kSearchEnd, 60, 12, 0);
  ASSERT_EQ(f.record.Descents(), 1);
  const ConvergenceLine& d = f.record.Descent(0);
  ASSERT_EQ(d.count, 2);
  EXPECT_EQ(d.points[0].evalCount, 9);
  EXPECT_EQ(d.points[0].best, 40);
  EXPECT_EQ(d.points[1].evalCount, 44);
  EXPECT_EQ(d.points[1].best, 12);
  EXPECT_EQ(d.last.evalCount, 60);
  EXPECT_EQ(d.methods, search::kConvergenceGlobal | search::kConvergenceLocal);

  f.record.Clear();
  EXPECT_TRUE(f.record.Empty());
  EXPECT_EQ(f.record.Descents(), 0);
}

// A whole search noted in the record: its lines follow the reports, and
// the search runs exactly as without the record.
TEST(ConvergenceRecord, FollowsAWholeSearchAndChangesNothing) {
  for (bool global : {true, false}) {
    std::vector<search_test::Recorded> plain;
    for (bool noted : {false, true}) {
      search_test::Fixture fx;
      fx.Problem({-2, -2}, {-1.5L, 1.5L}, {2, 2}, {10, 10});
      fx.host.function = search_test::Rosenbrock;
      fx.state.globalSearch = global;
      fx.state.nmAccuracy = 1e-6L;
      fx.state.firstStart = global ? 1 : 0;
      fx.state.lastStart = global ? 4 : 0;
      ConvergenceRecord record;
      search::SearchContext ctx = fx.Context();
      if (noted) ctx.course = &record;
      const std::size_t heapBefore = fx.heap.Used();
      ASSERT_EQ(search::RunSearch(ctx), search::SearchResult::kDone);
      EXPECT_EQ(fx.heap.Used(), heapBefore);
      if (!noted) {
        plain = fx.host.reports;
        continue;
      }
      ASSERT_EQ(fx.host.reports.size(), plain.size()) << global;
      for (std::size_t k = 0; k < plain.size(); ++k) {
        EXPECT_EQ(fx.host.reports[k].evalCount, plain[k].evalCount) << k;
        EXPECT_EQ(fx.host.reports[k].value, plain[k].value) << k;
      }
      // Per descent: its start number, its method, a falling line that ends
      // at the value and count of its end report.
      std::vector<const search_test::Recorded*> ends;
      for (const auto& r : fx.host.reports)
        if (r.event == SearchEvent::kNewMinimum || r.event == SearchEvent::kKnownMinimum)
          ends.push_back(&r);
      ASSERT_EQ(record.Descents(), static_cast<int>(ends.size())) << global;
      for (int i = 0; i < record.Descents(); ++i) {
        const ConvergenceLine& d = record.Descent(i);
        EXPECT_EQ(d.startNumber, ends[static_cast<std::size_t>(i)]->startNumber);
        EXPECT_EQ(d.methods, global ? search::kConvergenceGlobal : search::kConvergenceLocal);
        ASSERT_GE(d.count, 1);
        for (int k = 1; k < d.count; ++k) {
          EXPECT_LT(d.points[static_cast<std::size_t>(k)].best,
                    d.points[static_cast<std::size_t>(k - 1)].best);
          EXPECT_GE(d.points[static_cast<std::size_t>(k)].evalCount,
                    d.points[static_cast<std::size_t>(k - 1)].evalCount);
        }
        EXPECT_EQ(d.last.best, ends[static_cast<std::size_t>(i)]->value);
        EXPECT_EQ(d.last.evalCount, ends[static_cast<std::size_t>(i)]->evalCount);
        EXPECT_TRUE(d.ended);
      }
    }
  }
}

}  // namespace
