#pragma once
// The formula engine: evaluates formula texts (scanning and parsing while
// computing), recalculates the table, records a translation and replays
// it. It reaches the screen only through the EngineHost it is given.
//
// A search uses the translation like this:
//   BeginTranslation()           lists empty, memory-enough flag set; false
//                                when the heap is below the search threshold
//   TakeWorkStorage(size)        the search's arrays, released with the lists
//   Translate()                  recalculate, error pass, recording pass
//   ReplayCheck()                replay once, compare with the recorded values;
//                                then compile the list for the runs
//   SetReplayBinding(b)          where trial points go and the objective is
//   ReplayRun(x) ...             once per trial point
//   ReleaseTranslation()         always afterwards; harmless when repeated
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include "formula/dependencies.h"
#include "formula/functions.h"
#include "formula/linear_algebra.h"
#include "formula/translation.h"
#include "platform/heap.h"
#include "sheet/sheet.h"

namespace formula {

// What the engine needs from the shell above it. The engine shows nothing
// itself: it reports, and the shell chooses the words and the window.
class EngineHost {
 public:
  virtual ~EngineHost() = default;
  // The evaluation stack overflowed: that evaluation fails (and runs on to
  // its end); the shell tells the user at once.
  virtual void StackOverflowed() = 0;
  // Redraw the visible sheet: formula cells only, or everything.
  virtual void RedrawSheet(bool formulasOnly) = 0;
};

// What an evaluated line is: a text when it does not parse, a number when
// it refers to no cell, else a formula.
enum class EvalKind : std::uint8_t { kText, kNumber, kFormula };

// What ReplayRun returns for a failed evaluation: above every value a
// defined point can have. The 6-byte real has no infinity (its invalid
// value compares with nothing), so there it is the largest finite value.
inline const Real kFailedObjective = std::numeric_limits<Real>::has_infinity
                                         ? std::numeric_limits<Real>::infinity()
                                         : std::numeric_limits<Real>::max();

struct EvalResult {
  Real value = 0;
  EvalKind kind = EvalKind::kText;
  bool failed = false;        // a number or formula whose evaluation failed (value 0)
  bool wholeFormula = false;  // the text starts with a whole-formula function
};

// Whether a formula cell with this result carries the error mark: an
// evaluation that failed, and also a stored formula that no longer parses
// (so it shows as an error instead of passing for a 0).
inline bool FormulaFailed(const EvalResult& r) { return r.kind == EvalKind::kText || r.failed; }

// Where a run-mode replay writes the trial point and reads the objective.
// The argument block is one column (first and last column equal: element k
// goes to row row1 + k - 1) or one row (element k to column col1 + k - 1).
struct ReplayBinding {
  std::uint16_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;  // argument block
  std::uint16_t functionCol = 0, functionRow = 0;        // function cell
  // Cells of the argument block: the length of the vector ReplayRun reads.
  int ArgCount() const;
};

enum class TranslationResult {
  kDone,           // recorded; ReplayCheck next
  kFormulaFailed,  // a formula evaluates with an error: failedCol/failedRow
  kNoMemory,       // a list element was refused: "Мало памяти."
};

struct Translated {
  TranslationResult result = TranslationResult::kDone;
  std::uint16_t failedCol = 0, failedRow = 0;
};

// Where element k of a trial point is written: the sheet's slot of its cell.
struct ArgumentSlot {
  int k = 0;
  sheet::CellRecord* const* slot = nullptr;
};

class CompiledReplay;

class Engine {
 public:
  Engine(sheet::Sheet& sheet, platform::Heap& heap, EngineHost& host);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Evaluates `text` as the formula of the cell (col, row); with `record`
  // the pass appends to the translation.
  EvalResult Evaluate(std::uint16_t col, std::uint16_t row, std::string_view text, bool record);

  // Every formula cell once, column by column, top to bottom; then redraws.
  void RecalculateTable();

  // Starts a translation: marks the lists empty and sets the memory-enough
  // flag; when fewer than the search threshold bytes are free the flag is
  // cleared and false returned (the caller shows "Мало памяти." and
  // releases).
  bool BeginTranslation();
  // Heap memory for the search's work arrays, owned by the translation and
  // freed by ReleaseTranslation; nullptr (and the memory-enough flag
  // cleared) when the heap is short. One block at a time: a second call
  // frees the first.
  void* TakeWorkStorage(std::size_t size);
  // Recalculates; then evaluates every formula (used extent, column by
  // column) without recording, storing value and error mark, stopping at
  // the first that fails; then once more with recording on, likewise.
  // Nothing is drawn or shown here beyond the recalculation's redraw; the
  // caller places the cursor on a failed formula or shows "Мало памяти.".
  Translated Translate();
  // Replays the translation in check mode. On a difference above 1E-5
  // between a replayed value and the cell's value it releases the
  // translation and returns false (the caller shows "Ошибка в
  // трансляторе."). Once the
  // check passes, the translation is compiled for ReplayRun; the compiled
  // form is taken from the heap and, when the heap has no room for it,
  // ReplayRun replays the list itself (the same values, only slower).
  bool ReplayCheck();
  void SetReplayBinding(const ReplayBinding& b);
  // Writes `args` (binding.ArgCount() reals) into the argument cells,
  // replays the translation and returns the function cell's value (0 when
  // that cell holds no number or formula). Cells other than number or
  // formula cells are not written. No allocation, no drawing.
  //
  // A failed evaluation returns kFailedObjective instead: the function
  // cell's value is not finite, or an evaluation error (a result the replay
  // turns into 0) occurred in the function cell's formula or in a formula
  // it depends on (DependencyClosure, found by SetReplayBinding). The cells
  // hold what the replay stored all the same.
  Real ReplayRun(const Real* args);
  // Frees the lists and the work storage; a second call does nothing.
  void ReleaseTranslation();

  // Whether ReplayRun runs the compiled form (for tests and benchmarks).
  bool ReplayCompiled() const;
  // Heap bytes the compiled form holds (0 without one).
  std::size_t CompiledReplayBytes() const;
  // Frees the compiled form only: ReplayRun then replays the list itself.
  void ReleaseCompiledReplay();

  bool MemoryEnough() const { return memoryEnough_; }
  // Heap bytes the translation and the work storage hold (0 once released).
  std::size_t HeapHeld() const { return translation_.HeapHeld() + workSize_; }
  const Translation& CurrentTranslation() const { return translation_; }

  sheet::Sheet& Sheet() { return sheet_; }

 private:
  // One pass over the formula cells; stops at the first failure.
  Translated FormulaPass(bool record);
  // The instruction list once; in check mode stops at the first mismatch,
  // releases the translation and returns false. `failed` (when given) is
  // set on an evaluation error in a formula of watched_.
  bool Replay(bool check, bool* failed = nullptr);
  void BindCompiled();

  sheet::Sheet& sheet_;
  platform::Heap& heap_;
  EngineHost& host_;
  Translation translation_;
  bool memoryEnough_ = true;
  void* work_ = nullptr;
  std::size_t workSize_ = 0;
  // Where DET and the matrix functions compute while a translation exists
  // (the evaluation passes of Translate and every replay): taken once with
  // the translation, so a replay allocates nothing.
  std::unique_ptr<linalg::Workspace> workspace_;
  // Built by a passed check, released with the translation; always there.
  std::unique_ptr<CompiledReplay> compiled_;
  ReplayBinding binding_;
  // The binding resolved to the sheet's record slots: element k of a trial
  // point goes to the record in argSlots_[i].slot (positions outside the
  // sheet have none and are not written).
  std::array<ArgumentSlot, sheet::kRows> argSlots_{};
  int argSlotCount_ = 0;
  sheet::CellRecord* const* functionSlot_ = nullptr;
  // The cells whose formulas the function cell depends on, by position and
  // as the slots the compiled form knows them by.
  CellFlags watched_{};
  std::array<sheet::CellRecord* const*, (sheet::kCols + 1) * (sheet::kRows + 1)> watchedSlots_{};
  int watchedSlotCount_ = 0;
};

}  // namespace formula
