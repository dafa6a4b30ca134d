/*
 * Checks what one evaluation changes in the counters, the current value and the best point, and
 * when a best value counts as a known minimum. Bookkeeping sets up a state whose best value 5
 * matches its point (2, 3) under the sum objective. The tests then change the trial point or the
 * list of known minima and compare the fields afterwards.
 */
#include <gtest/gtest.h>

#include "search/search_context.h"
#include "search_fixture.h"

namespace {

using search::Real;
using search::SearchState;
using search_test::Fixture;

struct Bookkeeping : Fixture {
  Bookkeeping() {
    Problem({0, 0}, {0, 0}, {9, 9}, {3, 3});
    host.function = [](const Real* x, int) { return x[0] + x[1]; };
    state.bestValue = 5;
    work->bestPoint[0] = 2;
    work->bestPoint[1] = 3;
  }
  void At(Real a, Real b) {
    work->trialPoint[0] = a;
    work->trialPoint[1] = b;
    auto ctx = Context();
    search::Evaluate(ctx);
  }
};

TEST(Evaluate, OnlyAStrictlyLowerValueMovesTheBest) {
  Bookkeeping f;
  f.At(4, 1);  // equal: the earlier best point stays
  EXPECT_EQ(f.state.evalCount, 1);
  EXPECT_EQ(f.state.lastImproveCount, 0);
  EXPECT_EQ(f.work->bestPoint[0], 2);
  EXPECT_EQ(f.state.objectiveValue, 5);
  f.At(6, 6);  // worse
  EXPECT_EQ(f.state.evalCount, 2);
  EXPECT_EQ(f.state.bestValue, 5);
  EXPECT_EQ(f.state.objectiveValue, 12);
  f.At(1, 0.5L);  // better
  EXPECT_EQ(f.state.evalCount, 3);
  EXPECT_EQ(f.state.lastImproveCount, 3);
  EXPECT_EQ(f.state.bestValue, 1.5L);
  EXPECT_EQ(f.work->bestPoint[0], 1);
  EXPECT_EQ(f.work->bestPoint[1], 0.5L);
}

TEST(Evaluate, ComputeObjectiveIsNotCounted) {
  Bookkeeping f;
  f.work->trialPoint[0] = 0;
  auto ctx = f.Context();
  search::ComputeObjective(ctx);
  EXPECT_EQ(f.state.objectiveValue, 0);
  EXPECT_EQ(f.state.evalCount, 0);
  EXPECT_EQ(f.state.bestValue, 5);
}

TEST(CheckKnownMinimum, OnlyAnExactlyEqualEntryAmongThoseCounted) {
  Bookkeeping f;
  // The exact match 5 sits third, so a count of 2 must leave the search running and a count of 3
  // must stop it; the second entry is close but unequal.
  f.work->knownMinima = {7, 5.0000000001L, 5, 0, 0, 0, 0, 0, 0, 0};
  auto ctx = f.Context();
  f.state.knownCount = 2;
  search::CheckKnownMinimum(ctx);
  EXPECT_EQ(f.state.searchState, SearchState::kRunning);
  f.state.knownCount = 3;
  search::CheckKnownMinimum(ctx);
  EXPECT_EQ(f.state.searchState, SearchState::kKnownMinimum);
}

}  // namespace
