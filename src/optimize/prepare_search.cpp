/*
 * Readies the formula engine and the problem's numbers for a search, in two stages. PrepareSearch
 * opens a translation, takes the work storage from the engine, translates, replays once as a check
 * and binds the replay to the problem. LoadProblem then fills that storage with the bounds and the
 * start point and lets CheckProblem derive the bit counts. It needs the `work` pointer that a
 * successful PrepareSearch has set. Both show their own message or failing cell and return false
 * on refusal.
 */
#include "optimize/prepare_search.h"

#include <array>
#include <new>
#include <string>

#include "optimize/problem_check.h"
#include "platform/messages.h"
#include "sheet/sheet.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace optimize {

using platform::Message;
using platform::Msg;
namespace {

// Free memory is shown before and after the release, so the second figure takes in what the
// release gave back. The constant false lets PrepareSearch refuse in a single return statement.
bool RefuseForMemory(ui::Ui& ui, formula::Engine& engine) {
  ui::ShowFreeMemory(ui);
  ui::ShowError(ui, Message(Msg::kNoMemory));
  engine.ReleaseTranslation();
  ui::ShowFreeMemory(ui);
  return false;
}

// The failing formula becomes the current cell and the top-left cell on
// view (as far as the sheet's last row and column allow).
void ShowFailedFormula(ui::Ui& ui, std::uint16_t col, std::uint16_t row) {
  ui::View& v = ui.view;
  v.curCol = v.leftCol = col;
  v.curRow = v.topRow = row;
  ui::RowsFromTop(ui);
  ui::LayoutFromLeft(ui);
  ui::LayoutFromRight(ui);
  ui::RedrawSheet(ui, false);
}

// An empty position has no record and so fails here, unlike in HoldsText, where it passes as "not
// a text".
bool HoldsValue(const sheet::Sheet& s, sheet::CellPos pos) {
  const sheet::CellRecord* rec = sheet::CellAt(s, pos.col, pos.row);
  return rec != nullptr && !rec->IsText();
}

bool HoldsText(const sheet::Sheet& s, sheet::CellPos pos) {
  const sheet::CellRecord* rec = sheet::CellAt(s, pos.col, pos.row);
  return rec != nullptr && rec->IsText();
}

// The cells the search writes into and reads from, and the blocks it
// reads, still fit the problem the user bound.
bool CellsStillFit(const sheet::Sheet& s, const ProblemBinding& problem) {
  const int n = problem.argCount;
  if (!HoldsValue(s, problem.functionCell)) return false;
  for (int i = 1; i <= n; ++i) {
    if (!HoldsValue(s, BlockCell(problem.argBlock, i))) return false;
    for (const sheet::CellBlock* block :
         {&problem.lowerBlock, &problem.startBlock, &problem.upperBlock, &problem.accuracyBlock})
      if (HoldsText(s, BlockCell(*block, i))) return false;
  }
  return true;
}

}  // namespace

bool PrepareSearch(ui::Ui& ui, formula::Engine& engine, const ProblemBinding& problem,
                   search::SearchWork*& work) {
  // Cleared first, so every refusal below leaves the caller with a null pointer and not a stale
  // one.
  work = nullptr;
  ui::ShowPrompt(ui, Message(Msg::kSearchTranslating));
  if (!engine.BeginTranslation()) return RefuseForMemory(ui, engine);
  void* storage = engine.TakeWorkStorage(sizeof(search::SearchWork));
  if (storage == nullptr) return RefuseForMemory(ui, engine);

  const formula::Translated translated = engine.Translate();
  switch (translated.result) {
    case formula::TranslationResult::kDone: break;
    case formula::TranslationResult::kFormulaFailed:
      ShowFailedFormula(ui, translated.failedCol, translated.failedRow);
      return false;
    case formula::TranslationResult::kNoMemory: return RefuseForMemory(ui, engine);
  }
  if (!engine.ReplayCheck()) {
    ui::ShowError(ui, Message(Msg::kFormulaTranslatorError));
    return false;
  }
  engine.SetReplayBinding(ReplayBindingOf(problem));
  // Placement new builds the object inside the engine's storage, so it must not be deleted; it
  // goes when the translation is released.
  work = new (storage) search::SearchWork;
  return true;
}

bool LoadProblem(ui::Ui& ui, const ProblemBinding& problem, search::SearchWork& work) {
  const sheet::Sheet& s = ui.sheet;
  const int n = BlockLength(problem.startBlock);
  // BlockLength gives 0 for a single cell, so n < 2 refuses that too. The upper limit must hold
  // before the loop below, which fills an array of kMaxArgs elements. With n equal to argCount,
  // CellsStillFit has walked the same n positions that are read next.
  if (n < 2 || n > search::kMaxArgs || n != problem.argCount || !CellsStillFit(s, problem)) {
    ui::ShowError(ui, Message(Msg::kNumbersOrFormulas));
    return false;
  }
  // The raw accuracies stay local: the work storage receives the rounded counts that CheckProblem
  // writes to bitCount.
  std::array<Real, search::kMaxArgs> accuracy{};
  for (int i = 1; i <= n; ++i) {
    work.startPoint[i - 1] = sheet::CellValue(s, BlockCell(problem.startBlock, i));
    work.lowerBound[i - 1] = sheet::CellValue(s, BlockCell(problem.lowerBlock, i));
    work.upperBound[i - 1] = sheet::CellValue(s, BlockCell(problem.upperBlock, i));
    accuracy[i - 1] = sheet::CellValue(s, BlockCell(problem.accuracyBlock, i));
  }
  const ProblemCheckResult check =
      CheckProblem(n, work.lowerBound.data(), work.startPoint.data(), work.upperBound.data(),
                   accuracy.data(), work.bitCount.data());
  if (check == ProblemCheckResult::kOk) return true;
  ui::ShowError(ui, ProblemCheckMessage(check));
  return false;
}

}  // namespace optimize
