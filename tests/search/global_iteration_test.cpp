// Whole iterations of the global method: one that meets a remembered
// minimum ends at the check after the window search, the simplex
// combinations or the extrapolation, with no report and no change of the
// schedule; one that improves nothing searches along the arguments only at
// G = 8 in phase 2, and smooths from the second iteration on while G <= 8.
#include <gtest/gtest.h>

#include "search/global_search.h"
#include "search/grid.h"
#include "search_fixture.h"

namespace {

using search::Real;
using search::SearchState;
using search_test::Fixture;

// The first iteration of a descent on a 7-bit grid, window length 2, from
// the grid point below (-0.3125, -0.96875): each of the first three steps
// improves on the one before.
struct FirstIteration : Fixture {
  FirstIteration() {
    Problem({-2, -2}, {-0.3125L, -0.96875L}, {2, 2}, {7, 7});
    host.function = search_test::Rosenbrock;
    GridReady();
    state.globality = 2;
    state.iterCount = 1;
    search::SnapToGrid(*work, state.n);
    work->bestPoint = work->iterStartPoint = work->trialPoint;
    state.bestValue = state.iterStartValue = state.objectiveValue =
        search::Real{search_test::Rosenbrock(work->trialPoint.data(), 2)};
  }
  search::SearchContext ctx = Context();
};

struct Checkpoint {
  Real best;
  std::int64_t evals;
};

// The best value and evaluation count after each of the first three steps,
// with nothing remembered.
std::vector<Checkpoint> Checkpoints() {
  FirstIteration f;
  std::vector<Checkpoint> at;
  search::WindowSearch(f.ctx, f.state.globality);
  at.push_back({f.state.bestValue, f.state.evalCount});
  search::SimplexCombinations(f.ctx, f.work->pointStore.count);
  at.push_back({f.state.bestValue, f.state.evalCount});
  search::Extrapolate(f.ctx);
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
    search::GlobalIteration(f.ctx);
    EXPECT_EQ(f.state.searchState, SearchState::kKnownMinimum) << "step " << step + 1;
    EXPECT_EQ(f.state.evalCount, at[step].evals) << "step " << step + 1;
    EXPECT_EQ(f.state.bestValue, at[step].best) << "step " << step + 1;
    EXPECT_TRUE(f.host.reports.empty()) << "step " << step + 1;
    EXPECT_EQ(f.state.globality, g) << "step " << step + 1;
    EXPECT_EQ(f.state.phase, 1) << "step " << step + 1;
  }
}

// A flat function on 20 bits (two 10-bit arguments of whole steps), from
// (100, 200): nothing improves, so the extrapolation only jumps and the
// iteration's own moves show in what follows the window search and the
// combinations.
struct FlatIteration : Fixture {
  FlatIteration(int g, int phase, int iterCount) {
    Problem({0, 0}, {100, 200}, {1023, 1023}, {10, 10});
    host.function = [](const Real*, int) { return Real{1}; };
    host.keepPoints = true;
    GridReady();
    state.globality = g;
    state.phase = phase;
    state.iterCount = iterCount;
    work->trialPoint = work->bestPoint = work->iterStartPoint = work->startPoint;
    state.bestValue = state.iterStartValue = state.objectiveValue = 1;
  }
  search::SearchContext ctx = Context();
};

TEST(GlobalIteration, WithoutImprovementTheArgumentSearchRunsAtEightInPhaseTwoOnly) {
  const struct {
    int g, phase, iterCount;
    bool along, smooth;
  } cases[] = {{8, 2, 2, true, true},
               {8, 1, 2, false, true},
               {4, 2, 2, false, true},
               {16, 2, 2, false, false},
               {8, 2, 1, true, false}};
  using Points = std::vector<std::vector<Real>>;
  for (const auto& c : cases) {
    FlatIteration moves(c.g, c.phase, c.iterCount);
    search::WindowSearch(moves.ctx, c.g);
    search::SimplexCombinations(moves.ctx, moves.work->pointStore.count);
    const std::size_t before = moves.host.points.size();

    FlatIteration f(c.g, c.phase, c.iterCount);
    search::GlobalIteration(f.ctx);
    const Points& p = f.host.points;
    ASSERT_GE(p.size(), before) << c.g;
    Points after(p.begin() + static_cast<std::ptrdiff_t>(before), p.end());
    Points expected;
    if (c.along)  // steps of 3 then 1 grid units along each argument
      expected = {{103, 200}, {97, 200},  {101, 200}, {99, 200},
                  {100, 203}, {100, 197}, {100, 201}, {100, 199}};
    if (c.smooth) expected.push_back({100, 200});
    expected.push_back({100, 200});  // the report's uncounted evaluation
    EXPECT_EQ(after, expected) << "G " << c.g << ", phase " << c.phase << ", iteration "
                               << c.iterCount;
    EXPECT_EQ(f.state.searchState, SearchState::kRunning);
  }
}

}  // namespace
