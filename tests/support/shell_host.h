#pragma once
// An engine host on a Ui, as the session is one: what the engine reports is
// shown on the message line, its redraws to the sheet window (counted). The engine is
// built before the Ui that holds it, so `ui` is set once the Ui exists.
#include "formula/engine.h"
#include "platform/messages.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/ui.h"

namespace kaldimo_test {

struct ShellHost : formula::EngineHost {
  void StackOverflowed() override {
    ui::ShowError(*ui, platform::Message(platform::Msg::kFormulaStackOverflow));
  }
  void RedrawSheet(bool formulasOnly) override {
    ++redraws;
    ui::RedrawSheet(*ui, formulasOnly);
  }
  ui::Ui* ui = nullptr;
  int redraws = 0;
};

}  // namespace kaldimo_test
