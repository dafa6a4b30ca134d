// The search methods' own cost: whole searches on objectives that cost
// next to nothing, so the time per evaluation is what the core adds to
// every evaluation of a real model (bookkeeping, grid coding, patterns,
// simplex arithmetic). Compare with the replay benchmarks.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/heap.h"
#include "search/search_driver.h"
#include "support/search_problem.h"

namespace {

using search::Real;

using kaldimo_test::Rosenbrock;
using kaldimo_test::SearchProblem;

class Host : public search::SearchHost {
 public:
  long evaluations = 0;
  Real Objective(const Real* p, int n) override {
    ++evaluations;
    return Rosenbrock(p, n);
  }
  void ShowReport(const search::SearchReport&, search::RunState&) override {}
};

// With `varied`, every search starts from another point (101 in turn): the
// same search over and over lets the processor learn its branches, which a
// search run once does not have.
void Search(benchmark::State& bench, bool global, int n, int bits, bool varied = false) {
  long evaluations = 0;
  int round = 0;
  SearchProblem problem = SearchProblem::Uniform(n, -2, 0, 2, bits);
  for (auto _ : bench) {
    ++round;
    platform::Heap heap;
    auto work = std::make_unique<search::SearchWork>();
    search::RunState state;
    state.globalSearch = global;
    state.nmAccuracy = 0.01L;
    if (varied) problem.start.assign(n, static_cast<Real>(round % 101) * 0.0173L - 0.87L);
    problem.Load(*work, state);
    Host host;
    search::SearchContext ctx{*work, state, host, heap, nullptr};
    search::RunSearch(ctx);
    evaluations += host.evaluations;
  }
  bench.counters["evaluations"] = benchmark::Counter(static_cast<double>(evaluations),
                                                     benchmark::Counter::kIsRate |
                                                         benchmark::Counter::kInvert);
}

void BM_GlobalRosenbrock2(benchmark::State& s) { Search(s, true, 2, 10); }
void BM_GlobalRosenbrock5(benchmark::State& s) { Search(s, true, 5, 14); }
void BM_GlobalRosenbrock24(benchmark::State& s) { Search(s, true, 24, 10); }
void BM_LocalRosenbrock5(benchmark::State& s) { Search(s, false, 5, 14); }
void BM_GlobalRosenbrock2Varied(benchmark::State& s) { Search(s, true, 2, 10, true); }
void BM_GlobalRosenbrock5Varied(benchmark::State& s) { Search(s, true, 5, 14, true); }
void BM_GlobalRosenbrock24Varied(benchmark::State& s) { Search(s, true, 24, 10, true); }

BENCHMARK(BM_GlobalRosenbrock2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobalRosenbrock5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobalRosenbrock24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalRosenbrock5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobalRosenbrock2Varied)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobalRosenbrock5Varied)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobalRosenbrock24Varied)->Unit(benchmark::kMillisecond);

}  // namespace
