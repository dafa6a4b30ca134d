#include "app/session.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "app/command_table.h"
#include "app/result_file.h"
#include "app/session_state.h"
#include "app/undo.h"
#include "commands/cursor.h"
#include "commands/entry.h"
#include "commands/table_step.h"
#include "sheet/address.h"
#include "files/recovery.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/variant.h"
#include "sheet/integrity.h"
#include "sheet/text_utils.h"
#include "ui/help.h"
#include "ui/menu_tree.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace app {

using platform::Message;
using platform::Msg;
namespace {

namespace key = platform::key;

constexpr int kTitleField = 74;  // each title line is centred in this width
constexpr int kTitleCol = 3;
// The exit status of a run whose lost terminal left unsaved work outside
// the state directory, or nowhere.
constexpr int kLostWork = 1;

// The attribute the screen is cleared in: light grey on the background of
// colour entry 25 (black or blue), as a text background of that colour
// gives over the default attribute 7.
std::uint8_t BackgroundAttr(const ui::Ui& ui) {
  return static_cast<std::uint8_t>(0x07 | ((ui.Colour(25) & 0x07) << 4));
}

void ClearWholeScreen(Session& s) {
  s.ui.screen.Clear(1, 1, platform::TextScreen::kCols, platform::TextScreen::kRows,
                    BackgroundAttr(s.ui));
}

std::string Centred(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text;
  const std::size_t before = (width - text.size()) / 2;
  return sheet::PadRight(sheet::Spaces(before) + text, width);
}

commands::ChangeResult DeleteCurrentCell(Session& s) {
  const bool held = sheet::CellAt(s.sheet, s.ui.view.curCol, s.ui.view.curRow) != nullptr;
  ui::RemoveCell(s.ui, s.ui.view.curCol, s.ui.view.curRow, true);
  return held ? commands::ChangeResult::kChanged : commands::ChangeResult::kUnchanged;
}

// A table kept from a lost terminal in an earlier run: told once, the words
// on the prompt line and the path below them, shortened to fit beside the
// key prompt; the whole path is offered by the next Load (never by Save,
// which offers the table's own name).
void ShowRecoveryNotices(Session& s) {
  const char* home = std::getenv("HOME");
  const std::string cpHome = platform::FromUtf8(home != nullptr ? home : "");
  const std::size_t width = platform::TextScreen::kCols - 2 - Message(Msg::kPressAnyKey).size();
  bool told = false;
  for (const std::string& path : files::TakeRecoveryNotices(s.options.stateDir, s.options.tempDir)) {
    const std::string cp = platform::FromUtf8(path);
    ui::ShowPrompt(s.ui, Message(Msg::kRecoveryWritten));
    ui::ShowError(s.ui, files::NoticePath(cp, cpHome, width));
    s.files.loadOffer = cp;
    told = true;
  }
  if (told) ui::ShowCellInfo(s.ui);  // the prompt line back to the cell's contents
}

// The terminal is gone with the table unsaved: keep it where the next start
// will tell of it. No key can be read any more, so standard error says
// where it went; the exit status is not 0 unless it went to the usual place.
int KeepUnsavedWork(Session& s) {
  const std::string name =
      s.files.tableName.empty() ? platform::FromUtf8(s.options.table) : s.files.tableName;
  files::RecoveryPlaces places{s.options.stateDir, files::TableDirectory(name), s.options.tempDir};
  const files::RecoveryOutcome kept =
      files::WriteRecoveryFile(s.sheet, name, places, static_cast<long long>(std::time(nullptr)));
  if (!kept.attempted) return 0;
  const char* program = platform::Variant::kProgramName;
  if (kept.path.empty()) {
    std::fprintf(stderr, "%s: %s\n", program, platform::ToUtf8(Message(Msg::kRecoveryNotWritten)).c_str());
    return kLostWork;
  }
  std::fprintf(stderr, "%s: %s%s\n", program, platform::ToUtf8(Message(Msg::kRecoveryWritten)).c_str(),
               kept.path.c_str());
  return kept.inStateDir ? 0 : kLostWork;
}

// Runs one command (`run` returns what it did) with the after-work its
// flags ask for; a command that may change the table is one step of the
// history, named `what`, when the table differs afterwards.
template <typename Run>
void RunCommand(Session& s, commands::CommandFlags flags, const std::string& what, Run run) {
  const bool wasModified = s.sheet.modified;
  std::optional<commands::TableStep> step;
  if ((flags & commands::kRecordsStep) != 0) step.emplace(s.ui, s.files.tableName);
  s.files.savedAs.clear();
  const commands::ChangeResult result = run();
  commands::FinishCommand(s.ui, flags, result, wasModified, step ? &*step : nullptr);
  // Saved by Save, the table stands as it was saved; saved by the question
  // of Load or Clear, it stood so before the command. Either way it is the
  // state the history has reached so far.
  if (!s.files.savedAs.empty()) {
    s.ui.history.MarkSaved();
    if (step) step->MarkSaved(s.files.savedAs);
  }
  if (!step) return;
  const bool replaces = (flags & commands::kReplacesTable) != 0;
  // A table loaded or cleared is another problem: the last search's
  // results no longer belong to it.
  if (replaces && step->ContentsChanged()) s.lastSearch.Clear();
  step->Record(what, replaces, s.files.tableName);
}

std::string CellStepName(const Session& s, Msg kind) {
  return Message(kind) + sheet::AddressText(s.ui.view.curCol, s.ui.view.curRow);
}

// A typed entry is a command only once the editor has a line to store: one
// left with Esc or empty changed nothing, and no state of the table is
// taken for it. The editor moves neither the cursor nor the view.
void EnterTyped(Session& s, int k) {
  const std::string what = CellStepName(s, Msg::kStepEntry);
  std::string line;
  if (!commands::EditEntry(s.ui, k, line)) return;
  RunCommand(s, commands::kSetsCells, what, [&] {
    commands::StoreLine(s.ui, line);
    return commands::ChangeResult::kChanged;
  });
}

// What key `k`, read by the key loop, does: a cursor key, a function key,
// the menu and its command, undo and redo, the start of an entry.
void RunLoopKey(Session& s, int k) {
  ui::Ui& u = s.ui;
  if (commands::MoveCursor(u, k)) return;
  if (const CommandEntry* command = FindCommandKey(k)) {
    Dispatch(s, command->menu.code);
    return;
  }

  switch (k) {
    case key::kF9: return;
    case key::kSlash:
    case key::kF10: {
      const int code = ui::OpenMenu(u, MenuEntries());
      if (code != ui::kNoCommand) Dispatch(s, code);
      return;
    }
    case key::kDel:
      RunCommand(s, commands::kEmptiesCells, CellStepName(s, Msg::kStepDelete),
                 [&s] { return DeleteCurrentCell(s); });
      return;
    case key::kCtrlZ: UndoStep(s); return;
    case key::kCtrlY: RedoStep(s); return;
    default: break;
  }
  if (k >= 32 && k <= 254) EnterTyped(s, k);
}

}  // namespace

Session::Session(const Options& opts, platform::TextScreen& screen, platform::Console& console)
    : options(opts),
      heap(opts.heap),
      sheet(heap),
      engine(sheet, heap, *this),
      ui(screen, console, sheet, engine) {
  charts::InitCharts(charts, console, opts.chartDir);
}

void Session::StackOverflowed() { ui::ShowError(ui, Message(Msg::kFormulaStackOverflow)); }

void Session::RedrawSheet(bool formulasOnly) { ui::RedrawSheet(ui, formulasOnly); }

void ShowTitleScreen(Session& s) {
  platform::TextScreen& screen = s.ui.screen;
  ClearWholeScreen(s);
  const auto line = [&](int row, Msg text, int entry) {
    screen.Write(row, kTitleCol, Centred(Message(text), kTitleField), s.ui.Colour(entry));
  };
  line(4, Msg::kTitleProduct, 17);
  line(6, Msg::kTitleDescription, 18);
  line(17, Msg::kTitleVersion, 17);
  line(22, Msg::kPressAnyKey, 18);
  screen.Frame(1, 2, 80, 24, s.ui.Colour(18));
  screen.PlaceCursor(25, 80);
  ui::GetKey(s.ui);
  ClearWholeScreen(s);
}

void StartUp(Session& s) {
  ui::Ui& u = s.ui;
  ui::InitScreenState(u);
  s.dataBound = false;
  ui::ChooseVideoMode(u);
  files::InitFileState(s.files);
  u.helpContext = 1;
  constexpr const char* kHelp = platform::Variant::kHelpBaseName;
  if (s.options.help)
    u.helpFile = s.options.help;
  else if (s.options.programDir.empty())
    ui::InitHelp(u, kHelp);
  else
    ui::InitHelp(u, kHelp, s.options.programDir);
  ShowTitleScreen(s);

  sheet::Reset(s.sheet);
  u.view = ui::View{};
  u.view.visibleRows = 20;
  s.files.tableName.clear();
  s.sheet.modified = false;
  u.view.curCol = u.view.curRow = u.view.leftCol = u.view.topRow = 1;
  // The whole screen first: a message of the load below must not stand
  // over a half-drawn one.
  ui::DrawScreen(u);
  ShowRecoveryNotices(s);
  if (!s.options.table.empty()) files::LoadCommandLineTable(u, s.files, s.options.table);
  s.sheet.modified = false;
  s.quit = false;
}

void KeyLoopPass(Session& s) {
  ui::Ui& u = s.ui;
  u.helpContext = 2;
  if (u.notice.text.empty()) ui::ClearMessageLine(u);
  ui::ShowCellCursor(u);
  ui::ShowCellInfo(u);
  u.screen.PlaceCursor(3, 1);
  const int k = ui::GetKey(u);
  if (!u.notice.text.empty()) {
    // The notice has been read; the key does what it does anyway.
    u.notice = {};
    ui::ClearMessageLine(u);
  }
  ui::DrawCell(u, u.view.curCol, u.view.curRow, false, false);
  RunLoopKey(s, k);
  CheckAfterCommand(s);
}

void KeyLoop(Session& s) {
  while (!s.quit) KeyLoopPass(s);
}

void CheckAfterCommand(const Session& s) {
#ifndef NDEBUG
  const sheet::IntegrityProblems problems =
      sheet::CheckIntegrity(s.sheet, s.heap, s.engine.HeapHeld());
  if (problems.empty()) return;
  std::fprintf(stderr, "%s: the sheet's integrity check failed after a command:\n",
               platform::Variant::kProgramName);
  for (const std::string& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
  std::abort();
#else
  (void)s;
#endif
}

void Dispatch(Session& s, int code) {
  const CommandEntry* command = FindCommand(code);
  if (command == nullptr || command->handler == nullptr) return;
  RunCommand(s, command->flags, CommandName(*command), [&] { return command->handler(s); });
}

void Exit(Session& s) { ui::SetCursorShape(s.ui, s.ui.cursors.saved); }

int RunSession(const Options& options, platform::TextScreen& screen, platform::Console& console) {
  Session s(options, screen, console);
  int code = 0;
  try {
    StartUp(s);
    KeyLoop(s);
  } catch (const platform::ScriptEnded&) {
    // The key script is used up: end as at Quit, without saving. A lost
    // terminal is no choice of the user's: his unsaved work is kept.
    if (console.Lost() && !(s.options.stateDir.empty() && s.options.tempDir.empty()))
      code = KeepUnsavedWork(s);
  }
  Exit(s);
  if (!s.options.resultFile.empty()) {
    std::string error;
    const std::string json = ResultJson(s.lastSearch, s.problem, s.dataBound, s.sheet);
    if (!WriteResultFile(s.options.resultFile, json, error)) {
      std::fprintf(stderr, "%s: cannot write the result file: %s\n",
                   platform::Variant::kProgramName, error.c_str());
      code = 1;
    }
  }
  return code;
}

}  // namespace app
