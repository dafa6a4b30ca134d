#pragma once
// A search on plain C++ functions: the host records every evaluated point
// and every report, and can act at a chosen report as the run-time menu
// would.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/heap.h"
#include "search/grid.h"
#include "search/search_context.h"
#include "support/search_problem.h"

namespace search_test {

using search::Real;

struct Recorded {
  search::SearchEvent event;
  search::SearchCount evalCount, lastImproveCount, iterCount;
  int globality, startNumber;
  Real value;
  std::vector<Real> point;
};

class TestHost : public search::SearchHost {
 public:
  std::function<Real(const Real*, int)> function;
  // Called at every report after it is recorded (index from 0).
  std::function<void(std::size_t, const search::SearchReport&, search::RunState&)> onReport;
  bool keepPoints = false;
  std::vector<std::vector<Real>> points;
  std::vector<Recorded> reports;
  long calls = 0;

  Real Objective(const Real* p, int n) override {
    ++calls;
    if (keepPoints) points.emplace_back(p, p + n);
    return function(p, n);
  }
  void ShowReport(const search::SearchReport& r, search::RunState& state) override {
    reports.push_back({r.event, r.evalCount, r.lastImproveCount, r.iterCount, r.globality,
                       r.startNumber, r.objectiveValue,
                       std::vector<Real>(r.point, r.point + r.n)});
    if (onReport) onReport(reports.size() - 1, r, state);
  }
  std::vector<int> Events() const {
    std::vector<int> e;
    for (const Recorded& r : reports) e.push_back(static_cast<int>(r.event));
    return e;
  }
};

// One problem: bounds, start and bit counts per argument.
struct Fixture {
  explicit Fixture(std::size_t heapBudget = platform::Heap::kDefaultBudget)
      : heap(heapBudget), work(std::make_unique<search::SearchWork>()) {}

  void Problem(std::vector<Real> lower, std::vector<Real> start, std::vector<Real> upper,
               std::vector<int> bits) {
    kaldimo_test::SearchProblem{std::move(lower), std::move(start), std::move(upper),
                                std::move(bits)}
        .Load(*work, state);
  }
  // The grid steps, the bit count and the pattern span, as the driver sets
  // them before a descent, and the trial point at the start point.
  void GridReady() {
    search::ComputeGridSteps(*work, state.n);
    state.totalBits = search::TotalBitCount(*work, state.n);
    state.patternSpan = search::PatternSpanFor(state.totalBits);
    work->trialPoint = work->startPoint;
  }
  search::SearchContext Context(search::TraceWriter* trace = nullptr) {
    return search::SearchContext{*work, state, host, heap, trace};
  }

  platform::Heap heap;
  std::unique_ptr<search::SearchWork> work;  // value-initialised: zeros
  search::RunState state;
  TestHost host;
};

using kaldimo_test::Rosenbrock;

}  // namespace search_test
