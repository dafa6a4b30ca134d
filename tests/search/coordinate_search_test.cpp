// The order questions of the coordinate search and of the extrapolation that
// leads into it: where each argument's search starts, what is stored for an
// argument, and when the stored points are combined. Every expected point is
// worked out by hand on grids of whole steps.
#include <gtest/gtest.h>

#include "search/global_search.h"
#include "search/grid.h"
#include "search_fixture.h"

namespace {

using search::Real;
using search_test::Fixture;

using Points = std::vector<std::vector<Real>>;

// The state an iteration leaves before the move: start point, best point
// and iteration start all at `start`, with the value `value`.
struct Moves : Fixture {
  Moves(std::vector<Real> lo, std::vector<Real> start, std::vector<Real> up, std::vector<int> k,
        Real value) {
    Problem(lo, start, up, k);
    host.keepPoints = true;
    GridReady();
    work->bestPoint = work->startPoint;
    work->iterStartPoint = work->startPoint;
    state.bestValue = state.iterStartValue = state.objectiveValue = value;
  }
  std::vector<Real> Trial() const {
    return {work->trialPoint.begin(), work->trialPoint.begin() + state.n};
  }
  std::vector<Real> Stored(int e) const {
    return {work->pointStore.point[e].begin(), work->pointStore.point[e].begin() + state.n};
  }
  search::SearchContext ctx = Context();
};

using platform::Abs;

// Every trial of arguments 1 and 2 is worse than the start, so neither base
// moves: the stored point keeps x_i at the base while its value is the best
// trial's, and the next argument is searched from that best trial. The last
// argument has too few bits; it is skipped, and with it the closing
// combination of the two stored points.
TEST(CoordinateSearch, StoresTheBaseWithTheBestTrialsValueAndASkippedLastArgumentCombinesNothing) {
  Moves m({0, 0, 0}, {100, 200, 2}, {1023, 1023, 7}, {10, 10, 3}, 0);
  m.host.function = [](const Real* x, int) { return Abs(x[0] - 100) + Abs(x[1] - 200); };
  search::CoordinateSearch(m.ctx, 4, true);
  EXPECT_EQ(m.host.points, (Points{{108, 200, 2},
                                   {92, 200, 2},
                                   {104, 200, 2},
                                   {96, 200, 2},
                                   {102, 200, 2},
                                   {98, 200, 2},
                                   // from the best trial of argument 1
                                   {102, 208, 2},
                                   {102, 192, 2},
                                   {102, 204, 2},
                                   {102, 196, 2},
                                   {102, 202, 2},
                                   {102, 198, 2}}));
  ASSERT_EQ(m.work->pointStore.count, 2);
  EXPECT_EQ(m.Stored(0), (std::vector<Real>{100, 200, 2}));
  EXPECT_EQ(m.work->pointStore.value[0], 2);  // the value at (102, 200, 2)
  EXPECT_EQ(m.Stored(1), (std::vector<Real>{102, 200, 2}));
  EXPECT_EQ(m.work->pointStore.value[1], 4);  // the value at (102, 202, 2)
  EXPECT_EQ(m.Trial(), (std::vector<Real>{102, 202, 2}));
}

// Without the store flag each argument goes back to its base and no point
// is kept.
TEST(CoordinateSearch, WithoutStoringEachArgumentReturnsToItsBase) {
  Moves m({0, 0, 0}, {100, 200, 2}, {1023, 1023, 7}, {10, 10, 3}, 0);
  m.host.function = [](const Real* x, int) { return Abs(x[0] - 100) + Abs(x[1] - 200); };
  search::CoordinateSearch(m.ctx, 4, false);
  ASSERT_EQ(m.host.points.size(), 12u);
  EXPECT_EQ(m.host.points[6], (std::vector<Real>{100, 208, 2}));
  EXPECT_EQ(m.work->pointStore.count, 0);
  EXPECT_EQ(m.Trial(), (std::vector<Real>{100, 200, 2}));
}

// Five arguments on a flat function: the third stored point (i = 3 < n - 1)
// combines the three at once, each subset costing one accepted reflection;
// argument 4 is then searched from the point the last reflection left, the
// store starts again, and i = n closes with the pair of arguments 4 and 5.
TEST(CoordinateSearch, AfterCombiningMidwayTheNextArgumentStartsWhereTheCombinationLeftTheTrial) {
  Moves m({0, 0, 0, 0, 0}, {100, 200, 300, 400, 500}, {1023, 1023, 1023, 1023, 1023},
          {10, 10, 10, 10, 10}, 1);
  m.host.function = [](const Real*, int) { return Real{1}; };
  search::CoordinateSearch(m.ctx, 4, true);
  const Points& p = m.host.points;
  ASSERT_EQ(p.size(), 5u * 6 + 4 + 1);
  // Stored: (100,200,300,...), (108,200,300,...), (108,208,300,...); each
  // subset reflects the iteration start through its centroid.
  EXPECT_EQ(p[18], (std::vector<Real>{108, 200, 300, 400, 500}));  // {1,2}
  EXPECT_EQ(p[19], (std::vector<Real>{108, 208, 300, 400, 500}));  // {1,3}
  EXPECT_EQ(p[20], (std::vector<Real>{116, 208, 300, 400, 500}));  // {2,3}
  EXPECT_EQ(p[21], (std::vector<Real>{110, 205, 300, 400, 500}));  // {1,2,3}, snapped down
  // Argument 4 from there, not from (108, 208, 308, 400, 500).
  EXPECT_EQ(p[22], (std::vector<Real>{110, 205, 300, 408, 500}));
  EXPECT_EQ(p[28], (std::vector<Real>{110, 205, 300, 408, 508}));
  // The closing pair: stored (110,205,300,400,500) and (110,205,300,408,500).
  EXPECT_EQ(p[34], (std::vector<Real>{120, 210, 300, 408, 500}));
  EXPECT_EQ(m.work->pointStore.count, 0);
}

// The improving extrapolation stops at its first failing step; with G = 2
// the coordinate search that follows starts from that failed point, not
// from the best one.
TEST(Extrapolate, WithGlobalityTwoTheCoordinateSearchStartsFromTheFailedStep) {
  Moves m({0, 0}, {3, 5}, {15, 15}, {4, 4}, 2);
  m.host.function = [](const Real* x, int) { return Abs(x[0] - 5); };
  m.state.globality = 2;
  m.work->iterStartPoint[0] = 2;  // the iteration moved from (2, 5) to (3, 5)
  m.state.iterStartValue = 3;
  search::Extrapolate(m.ctx);
  EXPECT_EQ(m.host.points, (Points{{4, 5},
                                   {5, 5},
                                   {6, 5},  // 6 is no better
                                   {14, 5},
                                   {0, 5},
                                   {10, 5},
                                   {2, 5},
                                   {8, 5},
                                   {4, 5},
                                   {6, 13},
                                   {6, 0},
                                   {6, 9},
                                   {6, 1},
                                   {6, 7},
                                   {6, 3}}));
  EXPECT_EQ(m.state.bestValue, 0);
  EXPECT_EQ(m.work->bestPoint[0], 5);
}

}  // namespace
