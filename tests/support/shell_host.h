#pragma once
// An engine host on a Ui, as the session is one: the engine's messages go to
// the message line, its redraws to the sheet window (counted). The engine is
// built before the Ui that holds it, so `ui` is set once the Ui exists.
#include <string_view>

#include "formula/engine.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/ui.h"

namespace kaldimo_test {

struct ShellHost : formula::EngineHost {
  void ShowError(std::string_view text) override { ui::ShowError(*ui, text); }
  void RedrawSheet(bool formulasOnly) override {
    ++redraws;
    ui::RedrawSheet(*ui, formulasOnly);
  }
  ui::Ui* ui = nullptr;
  int redraws = 0;
};

}  // namespace kaldimo_test
