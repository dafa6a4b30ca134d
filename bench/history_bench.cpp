// The undo history's cost: one step takes two whole images of the sheet,
// taken and (on undo) put back. The counters give an image's size in bytes
// and how many steps the history's bound holds, for an empty sheet, a
// model of a few dozen cells and every cell a formula of the longest text.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/heap.h"
#include "sheet/history.h"
#include "sheet/sheet.h"

namespace {

enum Fill { kEmpty, kModel, kFull };

void FillSheet(sheet::Sheet& s, Fill fill) {
  if (fill == kEmpty) return;
  const std::uint16_t cols = fill == kFull ? sheet::kCols : 6;
  const std::uint16_t rows = fill == kFull ? sheet::kRows : 8;
  for (std::uint16_t c = 1; c <= cols; ++c)
    for (std::uint16_t r = 1; r <= rows; ++r) {
      if (fill == kFull)
        sheet::CreateFormulaCell(s, c, r, std::string(sheet::kMaxCellText, '1'), 1);
      else if (c == 6)
        sheet::CreateFormulaCell(s, c, r, "SQR(A1-3)+SQR(A2+1)", 1);
      else
        sheet::CreateNumberCell(s, c, r, c * 10 + r);
    }
}

void Counters(benchmark::State& state, const std::string& image) {
  const double step = 2.0 * static_cast<double>(image.size()) + sizeof(sheet::HistoryStep);
  state.counters["image_bytes"] = static_cast<double>(image.size());
  state.counters["steps_in_bound"] = static_cast<double>(sheet::History::kDefaultBound) / step;
}

void BM_SaveImage(benchmark::State& state) {
  platform::Heap heap(1 << 24);
  sheet::Sheet s(heap);
  FillSheet(s, static_cast<Fill>(state.range(0)));
  std::string image;
  for (auto _ : state) {
    image = sheet::SaveImage(s);
    benchmark::DoNotOptimize(image.data());
  }
  Counters(state, image);
}

void BM_RestoreImage(benchmark::State& state) {
  platform::Heap heap(1 << 24);
  sheet::Sheet s(heap);
  FillSheet(s, static_cast<Fill>(state.range(0)));
  const std::string image = sheet::SaveImage(s);
  for (auto _ : state) benchmark::DoNotOptimize(sheet::RestoreImage(s, image));
  Counters(state, image);
}

BENCHMARK(BM_SaveImage)->Arg(kEmpty)->Arg(kModel)->Arg(kFull);
BENCHMARK(BM_RestoreImage)->Arg(kEmpty)->Arg(kModel)->Arg(kFull);

}  // namespace
