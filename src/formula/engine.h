#pragma once
// The formula engine: evaluates formula texts (scanning and parsing while
// computing), recalculates the table, records a translation and replays
// it. It reaches the screen only through the EngineHost it is given.
#include <cstdint>
#include <string_view>

#include "formula/functions.h"
#include "platform/heap.h"
#include "sheet/sheet.h"

namespace formula {

// What the engine needs from the shell above it.
class EngineHost {
 public:
  virtual ~EngineHost() = default;
  // The error window (tone, message, wait for a key); CP866 text.
  virtual void ShowError(std::string_view text) = 0;
  // Redraw the visible sheet: formula cells only, or everything.
  virtual void RedrawSheet(bool formulasOnly) = 0;
};

// Result codes of an evaluation; kFailed is added to kNumber or kFormula.
constexpr int kResultText = 0;
constexpr int kResultNumber = 1;
constexpr int kResultFormula = 2;
constexpr int kResultFailed = 4;

struct EvalResult {
  Real value = 0;
  int code = kResultText;
  bool wholeFormula = false;  // the text starts with a whole-formula function
};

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

  sheet::Sheet& Sheet() { return sheet_; }

 private:
  sheet::Sheet& sheet_;
  platform::Heap& heap_;
  EngineHost& host_;
};

}  // namespace formula
