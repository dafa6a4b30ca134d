#pragma once
// A shell with a formula engine, for the sheet commands: the ui rig plus an
// engine whose host shows errors and redraws through the shell, with the
// whole screen drawn as at start.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "commands/rank_transform.h"
#include "formula/engine.h"
#include "platform/keys.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"
#include "ui/ui_fixture.h"

namespace kaldimo_test {

struct ShellHost : formula::EngineHost {
  explicit ShellHost(ui::Ui& u) : ui(u) {}
  void ShowError(std::string_view text) override { ui::ShowError(ui, text); }
  void RedrawSheet(bool formulasOnly) override { ui::RedrawSheet(ui, formulasOnly); }
  ui::Ui& ui;
};

struct CommandsRig : UiRig {
  explicit CommandsRig(std::size_t heapBudget = platform::Heap::kDefaultBudget)
      : UiRig(heapBudget), host(ui), engine(sheet, heap, host) {
    ui.engine = &engine;
    ui::DrawScreen(ui);
  }

  // Snapshots screen row `row` (CP866) when `marker` is about to be read.
  void CaptureRowAt(int marker, int row, std::string& into) {
    console.onRead = [this, marker, row, &into](int k) {
      if (k == marker) into = screen.RowText(row);
    };
  }

  // Runs Rank over the block typed, with the start and step typed.
  void Rank(const char* block, const char* start, const char* step) {
    for (const char* answer : {block, start, step}) {
      Type(answer);
      Keys({platform::key::kEnter});
    }
    commands::FillSeries(ui);
  }

  ShellHost host;
  formula::Engine engine;
};

class CommandsTest : public ::testing::Test, public CommandsRig {};

}  // namespace kaldimo_test
