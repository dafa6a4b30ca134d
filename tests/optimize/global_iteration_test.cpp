// An iteration of the global method that meets a remembered minimum: the
// check after each of the window search, the simplex combinations and the
// extrapolation ends the iteration there, with no report and no change of
// the schedule.
#include <gtest/gtest.h>

#include "optimize/global_search.h"
#include "optimize/grid.h"
#include "search_fixture.h"

namespace {

using optimize::Real;
using optimize::SearchState;
using optimize_test::Fixture;

// The first iteration of a descent on a 7-bit grid, window length 2, from
// the grid point below (-0.3125, -0.96875): each of the first three steps
// improves on the one before.
struct FirstIteration : Fixture {
  FirstIteration() {
    Problem({-2, -2}, {-0.3125L, -0.96875L}, {2, 2}, {7, 7});
    host.function = optimize_test::Rosenbrock;
    optimize::ComputeGridSteps(*work, state.n);
    state.totalBits = optimize::TotalBitCount(*work, state.n);
    state.patternSpan = optimize::PatternSpanFor(state.totalBits);
    state.globality = 2;
    state.iterCount = 1;
    work->trialPoint = work->startPoint;
    optimize::SnapToGrid(*work, state.n);
    work->bestPoint = work->iterStartPoint = work->trialPoint;
    state.bestValue = state.iterStartValue = state.objectiveValue =
        optimize::Real{optimize_test::Rosenbrock(work->trialPoint.data(), 2)};
  }
  optimize::SearchContext ctx = Context();
};

struct Checkpoint {
  Real best;
  std::int32_t evals;
};

// The best value and evaluation count after each of the first three steps,
// with nothing remembered.
std::vector<Checkpoint> Checkpoints() {
  FirstIteration f;
  std::vector<Checkpoint> at;
  optimize::WindowSearch(f.ctx, f.state.globality);
  at.push_back({f.state.bestValue, f.state.evalCount});
  optimize::SimplexCombinations(f.ctx, f.work->pointStore.count);
  at.push_back({f.state.bestValue, f.state.evalCount});
  optimize::Extrapolate(f.ctx);
  at.push_back({f.state.bestValue, f.state.evalCount});
  return at;
}

TEST(GlobalIteration, ARememberedValueEndsTheIterationAtTheNextCheck) {
  const std::vector<Checkpoint> at = Checkpoints();
  // Each check meets its own step's value first.
  ASSERT_LT(at[1].best, at[0].best);
  ASSERT_LT(at[2].best, at[1].best);
  for (std::size_t step = 0; step < at.size(); ++step) {
    FirstIteration f;
    f.work->knownMinima[0] = at[step].best;
    f.state.knownCount = 1;
    const int g = f.state.globality;
    optimize::GlobalIteration(f.ctx);
    EXPECT_EQ(f.state.searchState, SearchState::kKnownMinimum) << "step " << step + 1;
    EXPECT_EQ(f.state.evalCount, at[step].evals) << "step " << step + 1;
    EXPECT_EQ(f.state.bestValue, at[step].best) << "step " << step + 1;
    EXPECT_TRUE(f.host.reports.empty()) << "step " << step + 1;
    EXPECT_EQ(f.state.globality, g) << "step " << step + 1;
    EXPECT_EQ(f.state.phase, 1) << "step " << step + 1;
  }
}

}  // namespace
