// Whole searches as the program runs them headless: the models of
// objective_bench.cpp laid out in a sheet with their problem blocks,
// prepared and loaded by the search command's own steps, searched through
// the sheet's search host (the replay, the screen reports of a headless
// console) with the trace written, locally and globally. Each case reports
// the share of the search's wall time that goes to evaluations.
//
// How the share is measured, without a clock read per evaluation (at 30 ns
// an evaluation the clock would cost as much as what it times): a first run
// records every trial point and its value. Then three passes alternate, and
// the fastest of each counts:
//   search  the search itself, every evaluation through the sheet's host;
//   core    the same search with the recorded values handed back instead of
//           evaluated (the same points in the same order, so the same moves,
//           reports and trace): all but the evaluations;
//   evals   the recorded points evaluated one after the other through the
//           sheet's host, nothing in between.
// The share in evaluations is 1 - core / search; evals / search says the
// same from the other side (it leaves out what the search and the
// evaluations cost each other in caches and branch predictors). The time
// column is the search pass's; the CPU column covers all three.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/engine.h"
#include "optimize/prepare_search.h"
#include "optimize/sheet_search_host.h"
#include "platform/headless_console.h"
#include "platform/heap.h"
#include "platform/text_screen.h"
#include "search/convergence.h"
#include "search/search_driver.h"
#include "search/trace.h"
#include "sheet/sheet.h"
#include "support/quiet_host.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"
#include "ui/ui.h"

namespace {

using platform::Real;
using Clock = std::chrono::steady_clock;

using kaldimo_test::QuietHost;

std::string Cell(char col, int row) { return col + std::to_string(row); }

// A session's sheet, screen and engine on a headless console, and the
// problem bound as Data binds it: arguments in column `argCol` from row 1,
// lower bounds, start values, upper bounds and bit counts in the four
// columns from `blockCol`.
struct Session {
  platform::Heap heap;
  sheet::Sheet sheet{heap};
  platform::TextScreen screen;
  platform::HeadlessConsole console;
  QuietHost quiet;
  formula::Engine engine{sheet, heap, quiet};
  ui::Ui ui{screen, console, sheet, engine};
  optimize::ProblemBinding problem;
  search::SearchWork* work = nullptr;

  Session() {
    ui::InitScreenState(ui);
    ui::ChooseVideoMode(ui);
  }
  ~Session() { engine.ReleaseTranslation(); }

  void Number(std::uint16_t col, std::uint16_t row, Real v) {
    sheet::CreateNumberCell(sheet, col, row, v);
  }
  void Formula(std::uint16_t col, std::uint16_t row, const std::string& text) {
    sheet::CreateFormulaCell(sheet, col, row, text, 0);
  }
  void Bind(std::uint16_t argCol, int n, std::uint16_t blockCol, sheet::CellPos function,
            Real lower, const std::vector<Real>& start, Real upper, int bits) {
    const auto last = static_cast<std::uint16_t>(n);
    const auto column = [&](std::uint16_t col) {
      return sheet::CellBlock{{col, 1}, {col, last}};
    };
    for (std::uint16_t r = 1; r <= last; ++r) {
      Number(blockCol, r, lower);
      Number(blockCol + 1, r, start[r - 1]);
      Number(blockCol + 2, r, upper);
      Number(blockCol + 3, r, bits);
    }
    problem.functionCell = function;
    problem.argBlock = column(argCol);
    problem.lowerBlock = column(blockCol);
    problem.startBlock = column(blockCol + 1);
    problem.upperBlock = column(blockCol + 2);
    problem.accuracyBlock = column(blockCol + 3);
    problem.argCount = last;
    problem.nmAccuracy = 0.01L;
  }
  // The search command's preparation: translation, check, work storage.
  bool Prepare() {
    ui::DrawScreen(ui);
    return optimize::PrepareSearch(ui, engine, problem, work);
  }
};

// (a) Rosenbrock in B1:B2 from (-1.2, 1) on [-2, 3]^2, 8 bits an argument.
void Rosenbrock(Session& s) {
  s.Number(2, 1, -1.2L);
  s.Number(2, 2, 1);
  s.Formula(3, 1, "100*SQR(B2-SQR(B1))+SQR(1-B1)");
  s.Bind(2, 2, 4, {3, 1}, -2, {-1.2L, 1}, 3, 8);
}

// (b) Rastrigin of 24 arguments in A1:A24 from 1.5 everywhere on
// [-5.12, 5.12], 10 bits an argument.
void Rastrigin(Session& s) {
  for (std::uint16_t r = 1; r <= 24; ++r) {
    const std::string a = Cell('A', r);
    s.Number(1, r, 1.5L);
    std::string term = "SQR(";  // appended: gcc 12 warns on "..." + std::string
    term += a;
    term += ")-10*COS(6.28318530717958648*";
    term += a;
    term += ")+10";
    s.Formula(2, r, term);
  }
  s.Formula(3, 1, "SUM(B1:B24)");
  s.Bind(1, 24, 4, {3, 1}, -5.12L, std::vector<Real>(24, 1.5L), 5.12L, 10);
}

// (c) y = p1 exp(-p2 x) + p3 fitted to 20 points: x in A, y in B, the
// model in C, the parameters in D1:D3 from (1, 1, 0) on [-1, 5], 10 bits,
// the squared residuals in E, their sum in F1.
void ExpFit(Session& s) {
  for (int i = 0; i < 20; ++i) {
    const auto r = static_cast<std::uint16_t>(i + 1);
    const Real x = 0.25L * i;
    s.Number(1, r, x);
    s.Number(2, r, 2.5L * platform::Exp(-1.3L * x) + 0.5L + ((i % 3) - 1) * 0.01L);
    std::string model = "D1*EXP(-D2*", residual = "SQR(";
    model += Cell('A', r);
    model += ")+D3";
    residual += Cell('B', r);
    residual += "-";
    residual += Cell('C', r);
    residual += ")";
    s.Formula(3, r, model);
    s.Formula(5, r, residual);
  }
  s.Number(4, 1, 1);
  s.Number(4, 2, 1);
  s.Number(4, 3, 0);
  s.Formula(6, 1, "SUM(E1:E20)");
  s.Bind(4, 3, 7, {6, 1}, -1, {1, 1, 0}, 5, 10);
}

// The sheet's host with every evaluation recorded, or with the recorded
// values handed back in order instead of evaluating.
class ProbeHost : public search::SearchHost {
 public:
  enum class Mode { kRecord, kCanned, kCannedChecked };
  ProbeHost(optimize::SheetSearchHost& sheet, Mode mode, std::vector<Real>& points,
            std::vector<Real>& values)
      : sheet_(sheet), mode_(mode), points_(points), values_(values) {}

  Real Objective(const Real* p, int n) override {
    if (mode_ == Mode::kRecord) {
      points_.insert(points_.end(), p, p + n);
      values_.push_back(sheet_.Objective(p, n));
      return values_.back();
    }
    if (next_ >= values_.size()) {
      same_ = false;
      return 0;
    }
    if (mode_ == Mode::kCannedChecked)
      for (int i = 0; i < n; ++i)
        if (!(p[i] == points_[next_ * static_cast<std::size_t>(n) + i])) same_ = false;
    return values_[next_++];
  }
  void ShowReport(const search::SearchReport& r, search::RunState& st) override {
    sheet_.ShowReport(r, st);
  }
  void ShowIdleReport(const search::SearchReport& r, search::RunState& st) override {
    sheet_.ShowIdleReport(r, st);
  }
  // Whether a canned run asked for exactly the recorded points.
  bool Same() const { return same_ && next_ == values_.size(); }

 private:
  optimize::SheetSearchHost& sheet_;
  Mode mode_;
  std::vector<Real>& points_;
  std::vector<Real>& values_;
  std::size_t next_ = 0;
  bool same_ = true;
};

// A scratch directory for the trace, removed with it.
class ScratchTrace {
 public:
  ScratchTrace() {
    char dir[] = "/tmp/kaldimo-bench-XXXXXX";
    if (mkdtemp(dir) != nullptr) dir_ = dir;
    path_ = dir_ + "/SEARCH.TRS";
  }
  ~ScratchTrace() {
    std::remove(path_.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
  }
  // An empty trace file, as the trace question leaves it.
  const std::string& Fresh() {
    std::remove(path_.c_str());
    search::PrepareTraceFile(path_);
    return path_;
  }

 private:
  std::string dir_;
  std::string path_;
};

// One search as the search command runs it after its questions: the
// problem loaded, a trace with a step record at every progress report.
// The seconds of RunSearch alone.
double RunOnce(Session& s, search::SearchHost& host, bool global, ScratchTrace& trace, bool& ok) {
  ok = optimize::LoadProblem(s.ui, s.problem, *s.work);
  search::RunState state;
  state.n = s.problem.argCount;
  state.nmAccuracy = s.problem.nmAccuracy;
  state.globalSearch = global;
  state.firstStart = global ? 1 : 0;
  state.lastStart = global ? 3 : 0;
  search::TraceWriter writer(search::TraceMode::kSteps, trace.Fresh());
  // Noted for the convergence chart, as the search command does.
  static search::ConvergenceRecord course;
  course.Clear();
  search::SearchContext ctx{*s.work, state, host, s.heap, &writer, nullptr, &course};
  const auto start = Clock::now();
  ok = ok && search::RunSearch(ctx) == search::SearchResult::kDone;
  const std::chrono::duration<double> d = Clock::now() - start;
  ok = ok && !writer.WriteFailed();
  return d.count();
}

void WholeSearch(benchmark::State& bench, void (*model)(Session&), bool global) {
  Session s;
  model(s);
  if (!s.Prepare()) {
    bench.SkipWithError("the model did not translate");
    return;
  }
  ScratchTrace trace;
  optimize::SheetSearchHost sheetHost(s.ui, s.engine, s.problem, {});
  std::vector<Real> points, values;
  bool ok = false;
  ProbeHost recorder(sheetHost, ProbeHost::Mode::kRecord, points, values);
  RunOnce(s, recorder, global, trace, ok);
  ProbeHost checked(sheetHost, ProbeHost::Mode::kCannedChecked, points, values);
  bool checkedOk = false;
  RunOnce(s, checked, global, trace, checkedOk);
  if (!ok || !checkedOk || !checked.Same()) {
    bench.SkipWithError("the canned search did not follow the recorded one");
    return;
  }
  const int n = s.problem.argCount;
  double search = 1e300, core = 1e300, evals = 1e300;
  for (auto _ : bench) {
    bool searchOk = false, coreOk = false;
    const double t = RunOnce(s, sheetHost, global, trace, searchOk);
    bench.SetIterationTime(t);
    search = std::min(search, t);
    ProbeHost canned(sheetHost, ProbeHost::Mode::kCanned, points, values);
    core = std::min(core, RunOnce(s, canned, global, trace, coreOk));
    ok = ok && searchOk && coreOk;
    const auto start = Clock::now();
    for (std::size_t k = 0; k < values.size(); ++k)
      benchmark::DoNotOptimize(sheetHost.Objective(points.data() + k * n, n));
    const std::chrono::duration<double> d = Clock::now() - start;
    evals = std::min(evals, d.count());
  }
  if (!ok) bench.SkipWithError("a search failed");
  bench.counters["evaluations"] = static_cast<double>(values.size());
  bench.counters["search_ms"] = search * 1e3;
  bench.counters["core_ms"] = core * 1e3;
  bench.counters["evals_ms"] = evals * 1e3;
  bench.counters["in_evals_%"] = 100 * (1 - core / search);
  bench.counters["evals/search_%"] = 100 * evals / search;
}

void BM_RosenbrockLocal(benchmark::State& b) { WholeSearch(b, Rosenbrock, false); }
void BM_RosenbrockGlobal(benchmark::State& b) { WholeSearch(b, Rosenbrock, true); }
void BM_Rastrigin24Local(benchmark::State& b) { WholeSearch(b, Rastrigin, false); }
void BM_Rastrigin24Global(benchmark::State& b) { WholeSearch(b, Rastrigin, true); }
void BM_ExpFit20Local(benchmark::State& b) { WholeSearch(b, ExpFit, false); }
void BM_ExpFit20Global(benchmark::State& b) { WholeSearch(b, ExpFit, true); }

// Long enough for a few dozen rounds of the slowest: the fastest round of
// each pass is the figure.
constexpr double kSeconds = 3;
BENCHMARK(BM_RosenbrockLocal)->UseManualTime()->MinTime(kSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RosenbrockGlobal)->UseManualTime()->MinTime(kSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rastrigin24Local)->UseManualTime()->MinTime(kSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rastrigin24Global)->UseManualTime()->MinTime(kSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpFit20Local)->UseManualTime()->MinTime(kSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpFit20Global)->UseManualTime()->MinTime(kSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
