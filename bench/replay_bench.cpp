// Replay speed of a translated table against recalculating it from the
// formula texts: the search evaluates its objective by replay thousands of
// times, so the gap between the two is the point of the translation.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "formula/engine.h"
#include "platform/heap.h"
#include "sheet/address.h"
#include "sheet/sheet.h"
#include "support/quiet_host.h"

namespace {

using kaldimo_test::QuietHost;

// Arguments in A1:A10; columns B..K hold 24 rows of formulas each reading
// the column to their left, so a pass is 240 formulas deep.
struct Table {
  platform::Heap heap{4000000};
  sheet::Sheet sheet{heap};
  QuietHost host;
  formula::Engine engine{sheet, heap, host};
  bool ready = false;

  Table() {
    for (std::uint16_t r = 1; r <= 10; ++r) sheet::CreateNumberCell(sheet, 1, r, r);
    for (std::uint16_t c = 2; c <= 11; ++c)
      for (std::uint16_t r = 1; r <= sheet::kRows; ++r) {
        const std::string left = sheet::ColumnLetters(c - 1u);
        const std::string ref = left + std::to_string(r <= 10 ? r : r - 10);
        std::string text;
        switch (r % 4) {
          case 0: text = ref + "*1.0001+SIN(" + ref + ")"; break;
          case 1: text = "SUM(" + left + "1:" + left + "10)/10"; break;
          case 2: text = "IF(GT(" + ref + "),"  + ref + "," + left + "1)"; break;
          default: text = "SQRT(ABS(" + ref + ")+1)^1.5-" + ref + "/3"; break;
        }
        sheet::CreateFormulaCell(sheet, c, r, text, 0);
      }
    sheet::CreateFormulaCell(sheet, 12, 1, "SUM(K1:K24)", 0);
    ready = engine.BeginTranslation() &&
            engine.Translate().result == formula::TranslationResult::kDone && engine.ReplayCheck();
    engine.SetReplayBinding({1, 1, 1, 10, 12, 1});
  }
};

void BM_ReplayRun(benchmark::State& state) {
  Table t;
  if (!t.ready) {
    state.SkipWithError("the table did not translate");
    return;
  }
  formula::Real x[10];
  for (int i = 0; i < 10; ++i) x[i] = i * 0.5L;
  for (auto _ : state) {
    x[0] += 1E-6L;
    benchmark::DoNotOptimize(t.engine.ReplayRun(x));
  }
  state.counters["instructions"] =
      static_cast<double>(t.engine.CurrentTranslation().Instructions().size());
  state.counters["compiled_bytes"] = static_cast<double>(t.engine.CompiledReplayBytes());
}
BENCHMARK(BM_ReplayRun);

// The same list replayed instruction by instruction, as when the heap has
// no room for the compiled form.
void BM_ReplayRunPlain(benchmark::State& state) {
  Table t;
  if (!t.ready) {
    state.SkipWithError("the table did not translate");
    return;
  }
  t.engine.ReleaseCompiledReplay();
  formula::Real x[10];
  for (int i = 0; i < 10; ++i) x[i] = i * 0.5L;
  for (auto _ : state) {
    x[0] += 1E-6L;
    benchmark::DoNotOptimize(t.engine.ReplayRun(x));
  }
}
BENCHMARK(BM_ReplayRunPlain);

void BM_RecalculateTable(benchmark::State& state) {
  Table t;
  for (auto _ : state) {
    t.engine.RecalculateTable();
    benchmark::DoNotOptimize(sheet::RawValue(t.sheet, 12, 1));
  }
}
BENCHMARK(BM_RecalculateTable);

}  // namespace
