// One evaluation of an objective the way a search makes it (write the trial
// point into the argument cells, replay the translation, read the function
// cell: Engine::ReplayRun after SetReplayBinding), against the same
// objective written by hand in C++ with long double and the same library
// functions. Three models laid out in cells as a user would lay them out.
// After the runs the ratios replay / hand-written are printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formula/engine.h"
#include "platform/heap.h"
#include "sheet/sheet.h"
#include "support/quiet_host.h"

namespace {

using formula::Real;

using kaldimo_test::QuietHost;

struct Model {
  platform::Heap heap{};
  sheet::Sheet sheet{heap};
  QuietHost host;
  formula::Engine engine{sheet, heap, host};
  std::vector<Real> x;  // the trial point
  bool ready = false;

  void Number(std::uint16_t col, std::uint16_t row, Real v) {
    sheet::CreateNumberCell(sheet, col, row, v);
  }
  void Formula(std::uint16_t col, std::uint16_t row, const std::string& text) {
    sheet::CreateFormulaCell(sheet, col, row, text, 0);
  }
  // Translates as a search's preparation does and binds the problem.
  void Prepare(const formula::ReplayBinding& b) {
    ready = engine.BeginTranslation() &&
            engine.Translate().result == formula::TranslationResult::kDone && engine.ReplayCheck();
    engine.SetReplayBinding(b);
    x.assign(static_cast<std::size_t>(b.ArgCount()), 0);
    for (int k = 0; k < b.ArgCount(); ++k) x[k] = 0.25L + 0.125L * k;
  }
};

// (a) The Rosenbrock function of two arguments in B1:B2.
struct Rosenbrock : Model {
  Rosenbrock() {
    Number(2, 1, -1.2L);
    Number(2, 2, 1);
    Formula(3, 1, "100*SQR(B2-SQR(B1))+SQR(1-B1)");
    Prepare({2, 1, 2, 2, 3, 1});
  }
  static Real Hand(const Real* v) {
    const Real a = v[1] - v[0] * v[0];
    const Real b = 1 - v[0];
    return 100 * (a * a) + b * b;
  }
};

// (b) The Rastrigin function of 24 arguments in A1:A24, one term per row
// in column B, their sum in C1.
struct Rastrigin : Model {
  Rastrigin() {
    for (std::uint16_t r = 1; r <= 24; ++r) {
      Number(1, r, 0.5L);
      // Built by appending: gcc 12 warns on "..." + std::string (its bug 105329).
      std::string a = "A";
      a += std::to_string(r);
      std::string term = "SQR(";
      term += a;
      term += ")-10*COS(6.28318530717958648*";
      term += a;
      term += ")+10";
      Formula(2, r, term);
    }
    Formula(3, 1, "SUM(B1:B24)");
    Prepare({1, 1, 1, 24, 3, 1});
  }
  static Real Hand(const Real* v) {
    Real sum = 0;
    for (int i = 0; i < 24; ++i)
      sum += v[i] * v[i] - 10 * platform::Cos(6.28318530717958648L * v[i]) + 10;
    return sum;
  }
};

// (c) A least-squares fit of y = p1 exp(-p2 x) + p3 to 20 points: x in
// A1:A20, y in B1:B20, the model per row in C, the parameters in D1:D3,
// the squared residuals in E, their sum in F1.
struct ExpFit : Model {
  static constexpr int kPoints = 20;
  Real xs[kPoints], ys[kPoints];

  ExpFit() {
    for (int i = 0; i < kPoints; ++i) {
      xs[i] = 0.25L * i;
      ys[i] = 2.5L * platform::Exp(-1.3L * xs[i]) + 0.5L + ((i % 3) - 1) * 0.01L;
      const auto r = static_cast<std::uint16_t>(i + 1);
      const std::string n = std::to_string(r);
      Number(1, r, xs[i]);
      Number(2, r, ys[i]);
      std::string model = "D1*EXP(-D2*A", residual = "SQR(B";
      model += n;
      model += ")+D3";
      residual += n;
      residual += "-C";
      residual += n;
      residual += ")";
      Formula(3, r, model);
      Formula(5, r, residual);
    }
    Number(4, 1, 1);
    Number(4, 2, 1);
    Number(4, 3, 0);
    Formula(6, 1, "SUM(E1:E20)");
    Prepare({4, 1, 4, 3, 6, 1});
  }
  Real Hand(const Real* p) const {
    Real sum = 0;
    for (int i = 0; i < kPoints; ++i) {
      const Real r = ys[i] - (p[0] * platform::Exp(-p[1] * xs[i]) + p[2]);
      sum += r * r;
    }
    return sum;
  }
};

// The trial point moves a little every evaluation, as in a search, so no
// value can be carried over from the previous one: one coordinate after
// the other, up and down (no division, which would cost more than the
// hand-written Rosenbrock function itself).
struct Stepper {
  std::size_t k = 0;
  bool up = true;
  void Step(std::vector<Real>& x) {
    x[k] += up ? 1E-7L : -1E-7L;
    if (++k == x.size()) {
      k = 0;
      up = !up;
    }
  }
};

template <class M>
void BM_Replay(benchmark::State& state) {
  M m;
  if (!m.ready) {
    state.SkipWithError("the model did not translate");
    return;
  }
  Stepper step;
  for (auto _ : state) {
    step.Step(m.x);
    benchmark::DoNotOptimize(m.engine.ReplayRun(m.x.data()));
  }
}

template <class M>
void BM_Hand(benchmark::State& state) {
  M m;
  Stepper step;
  for (auto _ : state) {
    step.Step(m.x);
    benchmark::DoNotOptimize(m.x.data());
    benchmark::DoNotOptimize(m.Hand(m.x.data()));
  }
}

BENCHMARK_TEMPLATE(BM_Replay, Rosenbrock)->Name("Rosenbrock/replay");
BENCHMARK_TEMPLATE(BM_Hand, Rosenbrock)->Name("Rosenbrock/hand");
BENCHMARK_TEMPLATE(BM_Replay, Rastrigin)->Name("Rastrigin24/replay");
BENCHMARK_TEMPLATE(BM_Hand, Rastrigin)->Name("Rastrigin24/hand");
BENCHMARK_TEMPLATE(BM_Replay, ExpFit)->Name("ExpFit20/replay");
BENCHMARK_TEMPLATE(BM_Hand, ExpFit)->Name("ExpFit20/hand");

// Paired timing, steadier than the separate runs on a busy machine: blocks
// of evaluations through the replay and by hand alternate, and the fastest
// block of each counts (what the machine can do when nothing else runs).
template <class M>
double BlockNanoseconds(M& m, bool replay, int evaluations) {
  Stepper step;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < evaluations; ++i) {
    step.Step(m.x);
    if (replay) {
      benchmark::DoNotOptimize(m.engine.ReplayRun(m.x.data()));
    } else {
      benchmark::DoNotOptimize(m.x.data());
      benchmark::DoNotOptimize(m.Hand(m.x.data()));
    }
  }
  const std::chrono::duration<double, std::nano> d = std::chrono::steady_clock::now() - start;
  return d.count() / evaluations;
}

// The plain column is the list replayed instruction by instruction (the
// compiled form released), as before the compiled form existed and as when
// the heap has no room for it.
template <class M>
void Paired(const char* name, int evaluations) {
  M m, plainModel;
  if (!m.ready || !plainModel.ready) return;
  plainModel.engine.ReleaseCompiledReplay();
  double replay = 1e300, plain = 1e300, hand = 1e300;
  for (int round = 0; round < 60; ++round) {
    replay = std::min(replay, BlockNanoseconds(m, true, evaluations));
    plain = std::min(plain, BlockNanoseconds(plainModel, true, evaluations));
    hand = std::min(hand, BlockNanoseconds(m, false, evaluations));
  }
  std::printf("%-12s %12.1f %12.1f %8.2f %12.1f %8.2f\n", name, replay, hand, replay / hand,
              plain, plain / hand);
}

// The console report, and the time per evaluation of each run kept for the
// ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        nanoseconds[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  std::map<std::string, double> nanoseconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-12s %12s %12s %8s\n", "model", "replay ns", "hand ns", "ratio");
  for (const char* model : {"Rosenbrock", "Rastrigin24", "ExpFit20"}) {
    const std::string name(model);
    const auto replay = reporter.nanoseconds.find(name + "/replay");
    const auto hand = reporter.nanoseconds.find(name + "/hand");
    if (replay == reporter.nanoseconds.end() || hand == reporter.nanoseconds.end()) continue;
    std::printf("%-12s %12.1f %12.1f %8.2f\n", model, replay->second, hand->second,
                replay->second / hand->second);
  }
  std::printf("\npaired, fastest block of each\n");
  std::printf("%-12s %12s %12s %8s %12s %8s\n", "model", "replay ns", "hand ns", "ratio",
              "plain ns", "ratio");
  Paired<Rosenbrock>("Rosenbrock", 20000);
  Paired<Rastrigin>("Rastrigin24", 100);
  Paired<ExpFit>("ExpFit20", 200);
  benchmark::Shutdown();
  return 0;
}
