// The record of a search, fed report by report as the search makes them:
// the ten lowest results in order with what belongs to each, the totals,
// how the search ended, and the bounded courses of the last descents.
#include "search/search_record.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using search::Real;
using search::RunState;
using search::SearchEvent;
using search::SearchRecord;
using search::SearchReport;

struct Feed {
  SearchRecord record;
  RunState state;
  Real point[2] = {0, 0};

  Feed() {
    const Real before[2] = {7, 8};
    state.n = 2;
    record.Begin(2, before, true, 0, 20);
  }
  void Report(SearchEvent e, search::SearchCount evals, Real value, int start,
              search::SearchCount iters = 0) {
    const SearchReport r{e, 2, evals, evals, iters, 4, start, value, point};
    record.Note(r, state);
  }
  // One descent from `start` with progress reports at `values`, ending at
  // the last of them.
  void Descent(int start, std::vector<Real> values, SearchEvent end = SearchEvent::kNewMinimum) {
    Report(SearchEvent::kDescentStart, 0, 0, start);
    std::int32_t evals = 1;
    for (Real v : values) Report(SearchEvent::kProgress, evals++, v, start);
    point[0] = values.back();
    point[1] = start;
    Report(end, evals, values.back(), start, 3);
  }
};

// A descent past 2^31 evaluations keeps its count whole, as the trace and
// the status line write it.
TEST(SearchRecord, AnEvaluationCountBeyondThirtyOneBitsIsKeptWhole) {
  Feed f;
  const search::SearchCount many = (search::SearchCount{1} << 33) + 5;
  f.Report(SearchEvent::kDescentStart, 0, 0, 1);
  f.Report(SearchEvent::kNewMinimum, many, 2, 1, 3);
  ASSERT_EQ(f.record.Count(), 1);
  EXPECT_EQ(f.record.Minimum(0).evalCount, many);
  EXPECT_EQ(f.record.TotalEvals(), many);
}

TEST(SearchRecord, KeepsTheTenLowestResultsInOrderWithTheirPointsAndStarts) {
  Feed f;
  const std::vector<Real> ends = {5, 3, 9, 1, 7, 3, 11, 0.5L, 6, 2, 8, 4};
  for (int start = 0; start < static_cast<int>(ends.size()); ++start) {
    f.state.globalSearch = start % 2 == 0;
    f.Descent(start, {20, ends[static_cast<std::size_t>(start)]});
  }
  ASSERT_EQ(f.record.Count(), 10);
  // 11 and 9 are the two greatest of twelve; of the equal 3s the earlier first.
  const std::vector<Real> want = {0.5L, 1, 2, 3, 3, 4, 5, 6, 7, 8};
  const std::vector<int> starts = {7, 3, 9, 1, 5, 11, 0, 8, 4, 10};
  for (int i = 0; i < 10; ++i) {
    const search::KeptMinimum& m = f.record.Minimum(i);
    EXPECT_EQ(m.value, want[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(m.startNumber, starts[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(m.point[0], m.value) << i;
    EXPECT_EQ(m.point[1], m.startNumber) << i;
    EXPECT_EQ(m.evalCount, 3) << i;
    EXPECT_EQ(m.global, m.startNumber % 2 == 0) << i;
  }
  EXPECT_EQ(f.record.Descents(), 12);
  EXPECT_EQ(f.record.TotalEvals(), 36);
  EXPECT_EQ(f.record.TotalIterations(), 36);
  EXPECT_EQ(f.record.Before()[0], 7);
  EXPECT_EQ(f.record.Before()[1], 8);
}

TEST(SearchRecord, AKnownMinimumIsCountedButNotKeptAgainAndTheEndIsTold) {
  struct Case {
    SearchEvent last;
    search::SearchState state;
    search::SearchEnd end;
  };
  const Case cases[] = {
      {SearchEvent::kNewMinimum, search::SearchState::kConverged, search::SearchEnd::kConverged},
      {SearchEvent::kKnownMinimum, search::SearchState::kKnownMinimum,
       search::SearchEnd::kKnownMinimum},
      {SearchEvent::kNewMinimum, search::SearchState::kEndRequested,
       search::SearchEnd::kEndedByUser},
  };
  for (const Case& c : cases) {
    Feed f;
    f.Descent(0, {4, 2});
    f.state.searchState = c.state;
    f.Descent(1, {3, 2}, c.last);
    f.Report(SearchEvent::kSearchEnd, 0, 2, 0);
    EXPECT_EQ(f.record.Count(), c.last == SearchEvent::kKnownMinimum ? 1 : 2);
    EXPECT_EQ(f.record.Descents(), 2);
    EXPECT_EQ(f.record.End(), c.end);
    EXPECT_TRUE(f.record.Ended());
  }
}

// A descent ended by the user where the function is undefined still holds
// the failed objective; that is no minimum, however the search went on.
TEST(SearchRecord, AFailedObjectiveIsNeverKept) {
  const Real failed = std::numeric_limits<Real>::has_infinity
                          ? std::numeric_limits<Real>::infinity()
                          : std::numeric_limits<Real>::max();
  struct Case {
    std::vector<Real> ends;  // each descent's last value, in start order
    std::vector<Real> kept;
  };
  const Case cases[] = {
      {{failed}, {}},
      {{failed, 3}, {3}},
      {{4, failed, 2}, {2, 4}},
  };
  for (const Case& c : cases) {
    Feed f;
    f.state.searchState = search::SearchState::kEndRequested;
    for (std::size_t i = 0; i < c.ends.size(); ++i)
      f.Descent(static_cast<int>(i), {failed, c.ends[i]});
    ASSERT_EQ(f.record.Count(), static_cast<int>(c.kept.size())) << c.ends.size();
    for (std::size_t i = 0; i < c.kept.size(); ++i)
      EXPECT_EQ(f.record.Minimum(static_cast<int>(i)).value, c.kept[i]);
    EXPECT_EQ(f.record.Descents(), static_cast<int>(c.ends.size()));
  }
}

TEST(SearchRecord, ClearForgetsAll) {
  Feed f;
  for (int start = 0; start < 12; ++start) f.Descent(start, {5, 4});
  ASSERT_TRUE(f.record.Present());
  f.record.Clear();
  EXPECT_FALSE(f.record.Present());
  EXPECT_EQ(f.record.Count(), 0);
  EXPECT_EQ(f.record.Descents(), 0);
}

}  // namespace

namespace {

// What a failed evaluation gives is no value; the largest real is one where
// the type has an infinity to fail with instead.
TEST(DefinedValue, OnlyTheFailedObjectiveIsUndefined) {
  using L = std::numeric_limits<Real>;
  EXPECT_TRUE(search::IsDefinedValue(0));
  EXPECT_TRUE(search::IsDefinedValue(-L::max()));
  EXPECT_FALSE(search::IsDefinedValue(L::infinity()));
  EXPECT_FALSE(search::IsDefinedValue(L::quiet_NaN()));
  EXPECT_EQ(search::IsDefinedValue(L::max()), L::has_infinity);
}

}  // namespace
