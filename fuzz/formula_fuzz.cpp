// libFuzzer target for the formula translator (built with -DKALDIMO_FUZZ=ON,
// see docs/fuzzing.md).
//
// The input is a formula text (the first byte picks the heap and the cell
// that owns the formula). Over a sheet with numbers, a text, an
// error-marked cell and a formula, it is evaluated plainly and while
// recording; then it is stored as a formula cell and the whole table is
// translated, and where a translation exists its check replay must agree
// with the recorded values and a run replay must give a finite value.
// Throughout: a known result code, a finite value, and once the translation
// is released a sheet that passes the integrity check.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formula/engine.h"
#include "platform/heap.h"
#include "platform/real.h"
#include "platform/variant.h"
#include "sheet/integrity.h"
#include "sheet/sheet.h"
#include "sheet/text_utils.h"
#include "support/quiet_host.h"

namespace {

using platform::Abs;

void Check(bool ok) {
  if (!ok) std::abort();
}

using kaldimo_test::QuietHost;

void CheckResult(const formula::EvalResult& r) {
  Check(r.kind == formula::EvalKind::kText || r.kind == formula::EvalKind::kNumber ||
        r.kind == formula::EvalKind::kFormula);
  Check(!(r.failed && r.kind == formula::EvalKind::kText));
  Check(platform::IsFinite(r.value));
  if (r.kind == formula::EvalKind::kText || r.failed) Check(r.value == 0);
}

void CheckCells(const sheet::Sheet& s) {
  for (std::uint16_t c = 1; c <= sheet::kCols; ++c)
    for (std::uint16_t r = 1; r <= sheet::kRows; ++r) {
      const sheet::CellRecord* cell = sheet::CellAt(s, c, r);
      if (cell == nullptr) continue;
      Check(cell->Bytes()[1] <= 2);
      Check(c <= s.usedCols && r <= s.usedRows);
      if (!cell->IsText()) Check(platform::IsFinite(cell->Value()));
    }
}

// Every cell's value (0 for texts and empty cells): what one more
// evaluation must leave as it was for the table to be a fixed point.
std::vector<platform::Real> Values(const sheet::Sheet& s) {
  std::vector<platform::Real> v;
  for (std::uint16_t c = 1; c <= sheet::kCols; ++c)
    for (std::uint16_t r = 1; r <= sheet::kRows; ++r) {
      const sheet::CellRecord* cell = sheet::CellAt(s, c, r);
      v.push_back(cell != nullptr && !cell->IsText() ? cell->Value() : 0);
    }
  return v;
}

bool Near(const std::vector<platform::Real>& a, const std::vector<platform::Real>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(Abs(a[i] - b[i]) <= platform::Real(1e-6L) * (1 + Abs(a[i])))) return false;
  return true;
}

void Fill(sheet::Sheet& s) {
  // A tiny and a huge number near the ends of the build's range.
  constexpr bool six = platform::Variant::kRealSize == 6;
  const platform::Real tiny = six ? 1e-30L : 1e-300L;
  const platform::Real huge = six ? 1e30L : 1e300L;
  const platform::Real numbers[] = {2, 0, -1, 3.5, tiny, huge, 7, -4, 0.5};
  int i = 0;
  for (std::uint16_t c = 1; c <= 3; ++c)
    for (std::uint16_t r = 1; r <= 3; ++r) sheet::CreateNumberCell(s, c, r, numbers[i++]);
  sheet::CreateTextCell(s, 4, 1, "TEXT");
  sheet::CreateNumberCell(s, 4, 2, 9);
  sheet::CellAt(s, 4, 2)->SetErrorMark(true);
  sheet::CreateFormulaCell(s, 4, 3, "A1+A2*C3", 0);  // reads neither B2 nor the last cell
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.size() > 255) text = text.substr(0, 255);  // texts are at most 255 characters

  platform::Heap heap((mode & 1) != 0 ? 700 : platform::Heap::kDefaultBudget);
  sheet::Sheet s(heap);
  QuietHost host;
  formula::Engine engine(s, heap, host);
  Fill(s);
  const std::uint16_t col = (mode & 2) != 0 ? 2 : 12;  // B2 is one of the cells it may read
  const std::uint16_t row = (mode & 2) != 0 ? 2 : sheet::kRows;

  CheckResult(engine.Evaluate(col, row, text, false));
  CheckCells(s);
  if (engine.BeginTranslation()) {
    CheckResult(engine.Evaluate(col, row, text, true));
    CheckCells(s);
  }
  engine.ReleaseTranslation();
  Check(sheet::CheckIntegrity(s, heap).empty());

  // As a formula cell of the table, translated for a search.
  const std::string formula = sheet::UpperCase(text.substr(0, sheet::kMaxCellText));
  sheet::FreeCell(s, col, row);
  if (!formula.empty() && sheet::CreateFormulaCell(s, col, row, formula, 0)) {
    if (engine.BeginTranslation()) {
      const formula::Translated t = engine.Translate();
      CheckCells(s);
      if (t.result == formula::TranslationResult::kDone) {
        // A formula that reads itself, or writes over its own inputs (a
        // MULMAT whose result block overlaps its arguments), changes the
        // table when evaluated once more, or fails where it passed before
        // (its growing values leave the range of the real); the check
        // replay then rightly refuses the table, so only a fixed point must
        // replay as recorded.
        const sheet::CellRecord* own = sheet::CellAt(s, col, row);
        const platform::Real recorded = own != nullptr ? own->Value() : 0;
        const std::vector<platform::Real> before = Values(s);
        const formula::EvalResult again = engine.Evaluate(col, row, formula, false);
        own = sheet::CellAt(s, col, row);
        const bool stable = own != nullptr && own->IsFormula() &&
                            again.kind == formula::EvalKind::kFormula && !again.failed &&
                            Abs(again.value - recorded) <= platform::Real(1e-6L) &&
                            Near(before, Values(s));
        const int errorsBefore = host.errors;
        const bool agreed = engine.ReplayCheck();
        // Otherwise a replay that differs from the evaluation it recorded is
        // the translator's fault ("Ошибка в трансляторе.").
        if (stable) Check(agreed && host.errors == errorsBefore);
        engine.SetReplayBinding({1, 1, 1, 3, col, row});
        const platform::Real x[] = {1, -2, 3};
        // A point where the function fails gives the failed value, above
        // every finite one; nothing else that is not finite comes back.
        const platform::Real objective = engine.ReplayRun(x);
        Check(platform::IsFinite(objective) || objective == formula::kFailedObjective);
        CheckCells(s);
      }
    }
    engine.ReleaseTranslation();
  }
  Check(sheet::CheckIntegrity(s, heap).empty());
  return 0;
}
