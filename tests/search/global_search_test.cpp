#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <type_traits>

#include "platform/variant.h"
#include "search/global_search.h"
#include "search/grid.h"
#include "search/search_driver.h"
#include "search_fixture.h"

namespace {

using search::Real;
using search::RunState;
using search::SearchEvent;
using search::SearchState;
using search_test::Fixture;

using Points = std::vector<std::vector<Real>>;

// A problem set up as the driver leaves it before an iteration.
struct GlobalRun : Fixture {
  GlobalRun(std::vector<Real> lo, std::vector<Real> start, std::vector<Real> up, std::vector<int> k) {
    Problem(lo, start, up, k);
    host.keepPoints = true;
    GridReady();
    work->bestPoint = work->startPoint;
    work->iterStartPoint = work->startPoint;
  }
  void Values(Real best) {
    state.bestValue = state.iterStartValue = state.objectiveValue = best;
  }
  search::SearchContext ctx = Context();
};

// Two 1-bit arguments, f = 3 - x - 2y, traced by hand through every step.
TEST(GlobalSearch, HandTracedDescentOfTwoOneBitArguments) {
  Fixture f;
  f.Problem({0, 0}, {0, 0}, {1, 1}, {1, 1});
  f.host.keepPoints = true;
  f.host.function = [](const Real* x, int) { return 3 - x[0] - 2 * x[1]; };
  f.state.globalSearch = true;
  auto ctx = f.Context();
  ASSERT_EQ(search::RunSearch(ctx), search::SearchResult::kDone);
  EXPECT_EQ(f.host.points, (Points{
                               {0, 0},                          // start, uncounted
                               {1, 0}, {1, 1},                  // windows of one bit
                               {1, 1},                          // simplex {1,2} reflection
                               {1, 1},                          // extrapolation, clamped
                               {1, 1},                          // report of iteration 1
                               {1, 0}, {0, 0}, {0, 1},          // window of 2 bits, 3 patterns
                               {1, 1},                          // smoothing
                               {1, 1}, {1, 1},                  // result and end reports
                           }));
  EXPECT_EQ(f.host.Events(), (std::vector<int>{1, 2, 2, 3, 5}));
  const auto& result = f.host.reports[3];
  EXPECT_EQ(result.evalCount, 8);
  EXPECT_EQ(result.lastImproveCount, 2);
  EXPECT_EQ(result.iterCount, 2);
  EXPECT_EQ(result.globality, 2);
  EXPECT_EQ(result.value, 0);
  EXPECT_EQ(f.host.reports[2].globality, 1);  // G starts at L2 div 2
}

struct ScheduleCase {
  const char* name;
  int phase, improved, g, prev, totalBits;
  int newG, newPhase, newPrev;
};

TEST(GlobalSearch, ScheduleTable) {
  const ScheduleCase cases[] = {
      {"2 no: double", 2, 0, 4, 2, 20, 8, 2, 2},
      {"2 no: skip the previous", 2, 0, 4, 8, 20, 16, 2, 8},
      {"2 no: from 2", 2, 0, 2, 0, 20, 4, 2, 0},
      {"2 yes at 2", 2, 1, 2, 8, 20, 4, 1, 2},
      {"2 yes above 2", 2, 1, 8, 4, 20, 2, 2, 8},
      {"1 no at 4", 1, 0, 4, 2, 20, 2, 2, 4},
      {"1 no at 16", 1, 0, 16, 0, 20, 2, 2, 16},
      {"1 yes: widen", 1, 1, 4, 2, 20, 8, 1, 4},
      {"1 yes: widened to L", 1, 1, 16, 8, 20, 2, 2, 16},
      {"1 yes: 1 bit windows", 1, 1, 1, 0, 2, 2, 2, 1},
  };
  for (const ScheduleCase& c : cases) {
    RunState st;
    st.phase = c.phase;
    st.globality = c.g;
    st.prevGlobality = c.prev;
    st.totalBits = c.totalBits;
    search::ApplySchedule(st, c.phase, c.improved != 0, c.g);
    EXPECT_EQ(st.globality, c.newG) << c.name;
    EXPECT_EQ(st.phase, c.newPhase) << c.name;
    EXPECT_EQ(st.prevGlobality, c.newPrev) << c.name;
  }
}

TEST(GlobalSearch, WindowSearchOfTwentyBitsShortensTheLastWindow) {
  GlobalRun r({0, 0}, {3, 7}, {1023, 1023}, {10, 10});
  r.host.function = [](const Real*, int) { return Real{1}; };
  r.Values(1);
  search::WindowSearch(r.ctx, 16);
  EXPECT_EQ(r.state.evalCount, 31 + 7);
  EXPECT_EQ(r.work->pointStore.count, 2);
  // The last seven patterns invert only bits 17 to 20, the four lowest of
  // argument 2 (7 = binary 0000000111): each gives another value below 16.
  std::set<Real> low;
  for (std::size_t e = 31; e < r.host.points.size(); ++e) {
    EXPECT_EQ(r.host.points[e][0], 3) << e;
    EXPECT_LT(r.host.points[e][1], 16) << e;
    low.insert(r.host.points[e][1]);
  }
  EXPECT_EQ(low.size(), 7u);
  EXPECT_EQ(low.count(7), 0u);
}

TEST(GlobalSearch, WindowSearchOfOneBitWindowsTriesOnePatternEach) {
  GlobalRun r({0, 0}, {0, 1}, {1, 1}, {1, 1});
  r.host.function = [](const Real* x, int) { return x[0] + x[1]; };
  r.Values(1);
  search::WindowSearch(r.ctx, 1);
  EXPECT_EQ(r.host.points, (Points{{1, 1}, {0, 0}}));
  EXPECT_EQ(r.state.bestValue, 0);
}

// The best pattern of a window that improved stays in the string: the
// second window flips from there.
TEST(GlobalSearch, WindowSearchKeepsTheImprovingPattern) {
  GlobalRun r({0, 0}, {0, 0}, {3, 3}, {2, 2});
  r.host.function = [](const Real* x, int) { return (x[0] - 3) * (x[0] - 3) + (x[1] - 2) * (x[1] - 2); };
  r.Values(r.host.function(r.work->startPoint.data(), 2));
  search::WindowSearch(r.ctx, 2);
  // Window 1 (argument 1, Gray 00): d=1 flips bit 2 -> 01 = 1, d=2 bit 1 ->
  // 11 = 2, d=3 both -> 10 = 3. Window 2 from x = 3 likewise.
  EXPECT_EQ(r.host.points, (Points{{1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}));
  EXPECT_EQ(r.state.bestValue, 0);
  EXPECT_EQ(r.work->pointStore.count, 2);
  EXPECT_EQ(r.work->pointStore.value[0], 4);
  EXPECT_EQ(r.work->pointStore.value[1], 0);
}

// A constant objective: no step improves, each subset costs one
// reflection and two contractions; the reflections show the subsets.
TEST(GlobalSearch, SimplexCombinationsVisitEverySubsetOfTwoOrMore) {
  GlobalRun r({0, 0}, {1, 1}, {1023, 1023}, {10, 10});
  r.host.function = [](const Real*, int) { return Real{10}; };
  r.Values(10);
  r.state.iterStartValue = 4;
  auto& ps = r.work->pointStore;
  ps.count = 3;
  ps.point[0][0] = 10, ps.point[0][1] = 0, ps.value[0] = 1;
  ps.point[1][0] = 0, ps.point[1][1] = 10, ps.value[1] = 2;
  ps.point[2][0] = 20, ps.point[2][1] = 20, ps.value[2] = 3;
  search::SimplexCombinations(r.ctx, 3);
  ASSERT_EQ(r.host.points.size(), 12u);
  // 2 centroid - (1,1) for {1,2}, {1,3}, {2,3}, {1,2,3}.
  EXPECT_EQ(r.host.points[0], (std::vector<Real>{9, 9}));
  EXPECT_EQ(r.host.points[3], (std::vector<Real>{29, 19}));
  EXPECT_EQ(r.host.points[6], (std::vector<Real>{19, 29}));
  EXPECT_EQ(r.host.points[9], (std::vector<Real>{19, 19}));
  // Contractions of {1,2}: from (1,1) towards the centroid (5,5), snapped down.
  EXPECT_EQ(r.host.points[1], (std::vector<Real>{7, 7}));
  EXPECT_EQ(r.host.points[2], (std::vector<Real>{4, 4}));
}

// A reflection worse than the second-worst vertex: when it is no worse than
// the worst (ties included) it takes the worst's place and both contractions
// start from it; otherwise they start from the worst vertex itself.
TEST(GlobalSearch, SimplexStepContractsFromTheVertexNowWorst) {
  const struct {
    Real worstValue;
    Points expected;
  } cases[] = {{10, {{9, 9}, {3, 3}, {6, 6}}},  // 9 + 1.5 (5 - 9), 9 + 0.75 (5 - 9)
               {5, {{9, 9}, {3, 3}, {6, 6}}},   // equal to the reflection's value
               {4, {{9, 9}, {7, 7}, {4, 4}}}};  // 1 + 1.5 (5 - 1), 1 + 0.75 (5 - 1)
  for (const auto& c : cases) {
    GlobalRun r({0, 0}, {1, 1}, {1023, 1023}, {10, 10});
    r.host.function = [](const Real*, int) { return Real{5}; };
    r.Values(5);
    auto& t = r.work->simplexTable;
    t.count = 3;
    t.point[0][0] = 10, t.point[0][1] = 0, t.value[0] = 1;
    t.point[1][0] = 0, t.point[1][1] = 10, t.value[1] = 2;
    t.point[2][0] = 1, t.point[2][1] = 1, t.value[2] = c.worstValue;
    EXPECT_FALSE(search::SimplexStep(r.ctx));
    EXPECT_EQ(r.host.points, c.expected) << platform::Wide(c.worstValue);
  }
}

// The centroid of the vertices but the worst sums them in their order after
// the sort by value, then divides. Here 2 (0.1 + 0.3 + 2.6) / 3 is exactly 2
// so, and a hair below 2 in the table's own order (2.6 first) or with each
// vertex divided first: the reflection of the worst, at 0, snaps to 2 or 1.
TEST(GlobalSearch, SimplexStepCentroidSumsTheSortedVerticesThenDivides) {
  GlobalRun r({0, 0}, {0, 0}, {1023, 1023}, {10, 10});
  r.host.function = [](const Real*, int) { return Real{5}; };
  r.Values(5);
  const Real p = Real(1) / 10, q = Real(3) / 10, s = Real(26) / 10;
  auto& t = r.work->simplexTable;
  t.count = 4;
  const Real coordinate[] = {0, s, p, q}, value[] = {10, 3, 1, 2};
  for (int v = 0; v < 4; ++v) {
    t.point[v][0] = coordinate[v];
    t.point[v][1] = 0;
    t.value[v] = value[v];
  }
  search::SimplexStep(r.ctx);
  ASSERT_FALSE(r.host.points.empty());
  const auto whole = [](Real x) { return Real(std::floor(platform::Wide(x))); };
  const Real want = whole(2 * (((p + q) + s) / 3));
  if constexpr (!std::is_same_v<platform::Variant, platform::SixByteTraits>) {
    EXPECT_EQ(want, 2);
    EXPECT_EQ(whole(2 * (((s + p) + q) / 3)), 1);
    EXPECT_EQ(whole(2 * (p / 3 + q / 3 + s / 3)), 1);
  }
  EXPECT_EQ(r.host.points.front(), (std::vector<Real>{want, 0}));
}

TEST(GlobalSearch, SimplexCombinationsOfOneOrTwoPoints) {
  GlobalRun r({0, 0}, {1, 1}, {1023, 1023}, {10, 10});
  r.host.function = [](const Real*, int) { return Real{10}; };
  r.Values(10);
  r.work->pointStore.count = 2;
  search::SimplexCombinations(r.ctx, 1);
  EXPECT_EQ(r.state.evalCount, 0);
  search::SimplexCombinations(r.ctx, 2);
  EXPECT_EQ(r.state.evalCount, 3);
}

TEST(GlobalSearch, ExtrapolationRepeatsTheImprovingStepUntilItFails) {
  GlobalRun r({0, 0}, {3, 0}, {15, 15}, {4, 4});
  r.host.function = [](const Real* x, int) { return -x[0]; };
  r.state.globality = 4;
  r.Values(-3);
  r.state.iterStartValue = -2;
  r.work->iterStartPoint[0] = 2;  // the iteration moved from 2 to 3
  search::Extrapolate(r.ctx);
  // 4, 5, ... 15, then 15 again (clamped) brings nothing.
  ASSERT_EQ(r.host.points.size(), 13u);
  EXPECT_EQ(r.host.points.front(), (std::vector<Real>{4, 0}));
  EXPECT_EQ(r.host.points.back(), (std::vector<Real>{15, 0}));
  EXPECT_EQ(r.state.bestValue, -15);
}

TEST(GlobalSearch, WithoutImprovementExtrapolationJumpsToTheBestStoredPoint) {
  GlobalRun r({0, 0}, {3, 3}, {15, 15}, {4, 4});
  r.host.function = [](const Real*, int) { return Real{1}; };
  r.state.globality = 4;
  r.Values(1);
  auto& ps = r.work->pointStore;
  ps.count = 3;
  ps.point[0][0] = 1, ps.value[0] = 5;
  ps.point[1][0] = 2, ps.value[1] = 4;
  ps.point[2][0] = 3, ps.value[2] = 4;
  search::Extrapolate(r.ctx);
  EXPECT_EQ(r.state.evalCount, 0);
  EXPECT_EQ(r.work->trialPoint[0], 2);  // the first of the two lowest
}

TEST(GlobalSearch, WithGlobalityTwoTheJumpIsFollowedByACoordinateSearch) {
  GlobalRun r({0, 0}, {3, 3}, {15, 15}, {4, 4});
  r.host.function = [](const Real*, int) { return Real{1}; };
  r.state.globality = 2;
  r.Values(1);
  auto& ps = r.work->pointStore;
  ps.count = 1;
  ps.point[0][0] = 9, ps.point[0][1] = 10, ps.value[0] = 1;
  search::Extrapolate(r.ctx);
  ASSERT_FALSE(r.host.points.empty());
  EXPECT_EQ(r.host.points.front(), (std::vector<Real>{15, 10}));  // 9 + 8, clamped by the snap
}

TEST(GlobalSearch, CoordinateSearchStepsThreeThenOneOrEightFourTwoUnits) {
  for (int least : {2, 4}) {
    GlobalRun r({0, 0}, {100, 200}, {1023, 1023}, {10, 10});
    r.host.function = [](const Real*, int) { return Real{1}; };
    r.Values(1);
    search::CoordinateSearch(r.ctx, least, false);
    const Points expected =
        least == 2 ? Points{{103, 200}, {97, 200}, {101, 200}, {99, 200},
                            {100, 203}, {100, 197}, {100, 201}, {100, 199}}
                   : Points{{108, 200}, {92, 200}, {104, 200}, {96, 200}, {102, 200}, {98, 200},
                            {100, 208}, {100, 192}, {100, 204}, {100, 196}, {100, 202}, {100, 198}};
    EXPECT_EQ(r.host.points, expected) << least;
  }
}

TEST(GlobalSearch, CoordinateSearchSkipsArgumentsWithFewBitsAndMovesOnAnImprovement) {
  GlobalRun r({0, 0}, {100, 2}, {1023, 7}, {10, 3});
  r.host.function = [](const Real* x, int) { return -x[0]; };
  r.Values(-100);
  search::CoordinateSearch(r.ctx, 4, false);
  // Up 8 improves (no way down), then up 4 and up 2 from the new base.
  EXPECT_EQ(r.host.points, (Points{{108, 2}, {112, 2}, {114, 2}}));
  EXPECT_EQ(r.work->trialPoint[0], 114);
}

TEST(GlobalSearch, SmallMoveTestLooksAtArgumentsOfMoreThanFourBits) {
  GlobalRun r({0, 0}, {0, 0}, {1023, 15}, {10, 4});
  r.work->iterStartPoint[0] = 100;
  r.work->bestPoint[0] = 116;
  r.work->bestPoint[1] = 15;  // 4 bits: not tested
  EXPECT_TRUE(search::SmallMoveTest(r.ctx));
  r.work->bestPoint[0] = 117;
  EXPECT_FALSE(search::SmallMoveTest(r.ctx));
}

TEST(GlobalSearch, SmoothAveragesInnerNeighbours) {
  GlobalRun r({0, 0, 0, 0}, {0, 0, 0, 0}, {9, 9, 9, 9}, {4, 4, 4, 4});
  r.work->bestPoint = {3, 6, 0, 9};
  search::Smooth(r.ctx);
  EXPECT_EQ(r.work->trialPoint[0], 3);
  EXPECT_EQ(r.work->trialPoint[1], 3);
  EXPECT_EQ(r.work->trialPoint[2], 5);
  EXPECT_EQ(r.work->trialPoint[3], 9);
}

}  // namespace
