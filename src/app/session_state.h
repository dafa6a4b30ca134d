#pragma once
// Everything one run of the program owns: the heap, the sheet, the shell's
// state, the formula engine and the files' state, plus the few flags of the
// key loop. The session is also the engine's host: the engine shows its
// errors and redraws through the shell.
#include <string>
#include <string_view>

#include "app/options.h"
#include "charts/show_chart.h"
#include "files/table_commands.h"
#include "formula/engine.h"
#include "optimize/problem_binding.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "platform/text_screen.h"
#include "search/convergence.h"
#include "search/search_record.h"
#include "sheet/sheet.h"
#include "ui/ui.h"

namespace app {

struct Session : formula::EngineHost {
  Session(const Options& opts, platform::TextScreen& screen, platform::Console& console);

  void StackOverflowed() override;
  void RedrawSheet(bool formulasOnly) override;

  Options options;
  platform::Heap heap;
  sheet::Sheet sheet;
  formula::Engine engine;  // before the shell, which holds it
  ui::Ui ui;

  files::FileState files;  // start directory, current table and CSV names

  bool quit = false;
  optimize::ProblemBinding problem;  // positions only; replaced by the next Data
  bool dataBound = false;  // the last Data command bound a problem
  charts::ChartState charts;  // the chart definition of the run and where charts are shown
  // The last search's results, for Results and --result; forgotten by Data,
  // and by a Load or Clear that changed the table. Outside the accounted heap.
  search::SearchRecord lastSearch;
  search::ConvergenceRecord course;  // the last search's descents, for the convergence chart
};

// The start-up sequence up to the first pass of the key loop: screen state,
// colours, help, title screen, an empty sheet, the table named on the
// command line, the whole screen drawn.
void StartUp(Session& s);
// The title screen and its wait for one key.
void ShowTitleScreen(Session& s);
// One pass of the key loop: cell cursor, cell information, one key, its
// action, and in a debug build the integrity check.
void KeyLoopPass(Session& s);
// A debug build checks the sheet after every command and aborts at the
// first fault, naming it on stderr, so a test finds the command that made
// it; a release build does nothing here.
void CheckAfterCommand(const Session& s);
// Runs passes until Quit sets the quit flag.
void KeyLoop(Session& s);
// Carries out a menu command code; codes without a command do nothing.
void Dispatch(Session& s, int code);
// The cursor shape of the start back and attribute 7.
void Exit(Session& s);

}  // namespace app
