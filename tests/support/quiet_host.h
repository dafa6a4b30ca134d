#pragma once
// An engine host that shows nothing: it only counts the messages the engine
// would show and the redraws it asks for. For tests, benchmarks and fuzz
// targets that drive the engine without a screen.
#include <string_view>

#include "formula/engine.h"

namespace kaldimo_test {

class QuietHost : public formula::EngineHost {
 public:
  void ShowError(std::string_view) override { ++errors; }
  void RedrawSheet(bool) override { ++redraws; }

  int errors = 0;
  int redraws = 0;
};

}  // namespace kaldimo_test
