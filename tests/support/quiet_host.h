#pragma once
// An engine host that shows nothing: it only counts the failures the engine
// reports and the redraws it asks for. For tests, benchmarks and fuzz
// targets that drive the engine without a screen.
#include "formula/engine.h"

namespace kaldimo_test {

class QuietHost : public formula::EngineHost {
 public:
  void StackOverflowed() override { ++errors; }
  void RedrawSheet(bool) override { ++redraws; }

  int errors = 0;
  int redraws = 0;
};

}  // namespace kaldimo_test
