/*
 * Evaluates the sheet's formulas column by column and writes each value back at once, so later
 * cells see it. Translate runs a plain recalculation, then a pass that stops at the first failure,
 * and records only in a third pass.
 */
#include "formula/engine.h"

namespace formula {

void Engine::RecalculateTable() {
  bool whole = false;
  for (std::uint16_t c = 1; c <= sheet_.usedCols; ++c)
    for (std::uint16_t r = 1; r <= sheet_.usedRows; ++r) {
      sheet::CellRecord* rec = sheet::CellAt(sheet_, c, r);
      if (rec == nullptr || !rec->IsFormula()) continue;
      // The text is copied: a whole-formula function may replace records,
      // this one included.
      const std::string text(rec->Text());
      const EvalResult res = Evaluate(c, r, text, false);
      // Noted before the record is looked up again, so that a formula that overwrote its own cell
      // still counts for the redraw.
      whole = whole || res.wholeFormula;
      rec = sheet::CellAt(sheet_, c, r);
      if (rec == nullptr || !rec->IsFormula()) continue;  // its own matrix function wrote it
      rec->SetValue(res.value);
      rec->SetErrorMark(FormulaFailed(res));
    }
  host_.RedrawSheet(!whole);
}

Translated Engine::FormulaPass(bool record) {
  Translated out;
  for (std::uint16_t c = 1; c <= sheet_.usedCols; ++c)
    for (std::uint16_t r = 1; r <= sheet_.usedRows; ++r) {
      sheet::CellRecord* rec = sheet::CellAt(sheet_, c, r);
      if (rec == nullptr || !rec->IsFormula()) continue;
      const std::string text(rec->Text());
      const EvalResult res = Evaluate(c, r, text, record);
      // Evaluate may have replaced the record, so the old pointer is not used. A missing record
      // skips the write but not the failure test below.
      rec = sheet::CellAt(sheet_, c, r);
      if (rec != nullptr && rec->IsFormula()) {
        rec->SetValue(res.value);
        rec->SetErrorMark(FormulaFailed(res));
      }
      if (FormulaFailed(res)) {
        out.result = TranslationResult::kFormulaFailed;
        out.failedCol = c;
        out.failedRow = r;
        return out;
      }
    }
  return out;
}

Translated Engine::Translate() {
  RecalculateTable();
  // Also settles references to later cells: with A1 = B1+1, B1 = 2*3 and B1 still 0, the first
  // pass gives A1 = 1 and this one 7.
  Translated res = FormulaPass(false);
  if (res.result != TranslationResult::kDone) return res;
  res = FormulaPass(true);
  if (res.result != TranslationResult::kDone) return res;
  if (!memoryEnough_) res.result = TranslationResult::kNoMemory;
  return res;
}

}  // namespace formula
