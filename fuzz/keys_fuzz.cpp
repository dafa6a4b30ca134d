// libFuzzer target for whole sessions driven by key sequences (built with
// -DKALDIMO_FUZZ=ON, see docs/fuzzing.md).
//
// The first input byte picks the heap budget and whether the session has its
// help file (data/KALDIMO.HLP, or KALDIMO6.HLP for kaldimo6, so F1 browses real topics); every
// further byte is one key code (0 holds the rest back until the program blocks, as {Idle} does).
// The session runs as RunSession runs it, from start-up to Quit or to the
// end of the keys, as often as keys are left. After every command the
// sheet must pass its integrity check (the used extent covering every cell,
// the spill marks where the texts put them, the heap holding exactly the
// cell records and the translation); after the session the view must hold
// the current cell and the sheet still pass the check.
//
// Keys save files and open pick lists. The run happens in a fresh
// directory under the system's temporary directory, and a guard keeps the
// session inside it: a file name that leaves it (absolute elsewhere, with
// "..", or too long for the edit line to show whole) is abandoned with Esc
// instead of Enter, and a yes to replacing an existing file is read as a no.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/options.h"
#include "app/session.h"
#include "app/session_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "platform/variant.h"
#include "sheet/integrity.h"
#include "sheet/sheet.h"
#include "toolkit/help_file.h"

namespace {

namespace key = platform::key;

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string g_sandbox;  // ends in "/"
std::string g_sandboxShown;  // as the pick list's top line starts: " " g_sandbox " "
// The help file, read once: the sessions that have help take it as it is
// instead of reading and parsing 60 KB at every start.
std::shared_ptr<toolkit::HelpFile> g_help;

// One row's characters, read where they stand: the guard looks at a row for
// many of the keys, and building a string for each was a good part of the
// target's own time.
class Row {
 public:
  Row(const platform::TextScreen& screen, int row) {
    for (int c = 1; c <= platform::TextScreen::kCols; ++c)
      chars_[static_cast<std::size_t>(c - 1)] = static_cast<char>(screen.At(row, c).ch);
  }
  std::string_view Text() const { return {chars_.data(), chars_.size()}; }
  bool Holds(std::string_view text) const { return Text().find(text) != std::string_view::npos; }

 private:
  std::array<char, platform::TextScreen::kCols> chars_;
};

class GuardedConsole : public platform::HeadlessConsole {
 public:
  explicit GuardedConsole(const platform::TextScreen& screen) : screen_(screen) {}

  int ReadKey() override {
    const int k = HeadlessConsole::ReadKey();
    WatchNameLine();
    // The screen is read only for the keys that may need guarding.
    const bool yes = k == 'Y' || k == 'y';
    const bool endsLine = k == key::kEnter || k == key::kUp || k == key::kDown;
    if (!yes && !endsLine) return k;
    const Row prompt(screen_, 2);
    if (yes && prompt.Holds(replaceQuestion_)) return 'N';
    if (endsLine && prompt.Holds(namePrompt_) && (mayHaveScrolled_ || !Inside(Name())))
      return key::kEsc;
    if (k == key::kEnter && LeavesBySandboxParent()) return key::kEsc;
    return k;
  }

 private:
  // The pick list (its frame at rows 11 to 15 from column 10) on the
  // sandbox with ".." highlighted: Enter would list the system's temporary
  // directory, thousands of names, and from there anything.
  bool LeavesBySandboxParent() const {
    const Row top(screen_, 11);
    const std::string_view shown = top.Text().substr(11);
    if (!shown.starts_with(" ./ ") && !shown.starts_with(g_sandboxShown)) return false;
    const Row highlighted(screen_, 15);
    return highlighted.Text().substr(11, 5) == " ../ ";
  }
  // A name longer than the line scrolls, and what scrolled out of view
  // cannot be vouched for: its start may be a path elsewhere. The line is
  // redrawn before every key it reads, so a name on its way past the line
  // shows 78 characters or more at some key first; from then on until the
  // prompt goes, its end is refused. (The cursor stands on row 3 while a
  // line is edited, and in the key loop.)
  void WatchNameLine() {
    if (screen_.CursorRow() != 3) return;
    if (!Row(screen_, 2).Holds(namePrompt_)) {
      mayHaveScrolled_ = false;
      return;
    }
    if (Name().size() >= 78) mayHaveScrolled_ = true;
  }
  // The name on the edit line, without the padding.
  std::string Name() const {
    const Row line(screen_, 3);
    std::string_view name = line.Text();
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return std::string(name);
  }
  static bool Inside(std::string_view name) {
    if (name.size() >= 78) return false;  // it may have scrolled (WatchNameLine)
    if (name.find("..") != std::string_view::npos) return false;
    return name.empty() || name[0] != '/' || name.starts_with(g_sandbox);
  }

  const platform::TextScreen& screen_;
  const std::string replaceQuestion_ = platform::FromUtf8("Файл существует.");
  // The table, CSV and trace prompts and Print's "... для вывода в файл ...".
  const std::string namePrompt_ = platform::FromUtf8("Введите имя файла");
  bool mayHaveScrolled_ = false;
};

bool CheckAfter(const app::Session& s) {
  const ui::View& v = s.ui.view;
  Check(v.leftCol >= 1 && v.leftCol <= v.rightCol && v.rightCol <= sheet::kCols);
  Check(v.topRow >= 1 && v.topRow <= v.bottomRow && v.bottomRow <= sheet::kRows);
  Check(v.curCol >= v.leftCol && v.curCol <= v.rightCol);
  Check(v.curRow >= v.topRow && v.curRow <= v.bottomRow);
  Check(sheet::CheckIntegrity(s.sheet, s.heap).empty());
  return true;
}

// What the sessions of one input left in the sandbox goes, so that every
// input starts from the same directory (a finding replays alone) and the
// pick lists stay short.
void EmptySandbox() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(g_sandbox, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

// At exit: what libFuzzer wrote there about a failure (crash-, leak-,
// timeout-, oom- files when no -artifact_prefix sends them elsewhere) stays,
// and with it the directory; the rest goes.
void RemoveSandbox() {
  std::error_code ec;
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(g_sandbox, ec)) {
    const std::string name = entry.path().filename().string();
    bool artifact = false;
    for (const char* prefix : {"crash-", "leak-", "timeout-", "oom-", "slow-unit-"})
      artifact = artifact || name.rfind(prefix, 0) == 0;
    if (artifact) {
      kept = true;
      std::fprintf(stderr, "keys_fuzz: %s%s kept\n", g_sandbox.c_str(), name.c_str());
    } else {
      std::filesystem::remove_all(entry.path(), ec);
    }
  }
  if (!kept) std::filesystem::remove(g_sandbox, ec);
}

}  // namespace

// A session makes many small allocations: each one's stack is recorded
// for AddressSanitizer's reports, so a short record (enough to name the
// caller of the allocation) saves the unwinding and the stack store, which
// otherwise grows with every new path; the quarantine of freed blocks stays
// far larger than one session's frees. ASAN_OPTIONS still overrides both.
extern "C" const char* __asan_default_options() {
  return "malloc_context_size=6:quarantine_size_mb=64";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kaldimo-keys-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  g_sandbox = pattern + "/";
  g_sandboxShown = " " + g_sandbox + " ";
  std::atexit(RemoveSandbox);
  const std::string help = std::string(platform::Variant::kHelpBaseName) + ".HLP";
  if (toolkit::OpenHelpFile(help, {std::string(KALDIMO_SOURCE_DIR) + "/data"}, g_help) !=
      toolkit::HelpFileResult::kOk)
    std::abort();
  if (::chdir(pattern.c_str()) != 0) std::abort();
  std::fprintf(stderr, "keys_fuzz: running in %s\n", pattern.c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  app::Options options;
  const std::size_t budgets[] = {platform::Heap::kDefaultBudget, 600, 3000, 0};
  options.heap = budgets[data[0] & 3];
  options.programDir = g_sandbox;  // it has no help file: a session without help says so
  if ((data[0] & 4) != 0) options.help = g_help;
  platform::TextScreen screen;
  GuardedConsole console(screen);
  for (std::size_t i = 1; i < size; ++i)
    console.Push(data[i] == 0 ? platform::HeadlessConsole::kIdle : int{data[i]});

  for (;;) {
    app::Session s(options, screen, console);
    bool ended = false;
    // As in RunSession, which keeps its session to itself.
    try {
      app::StartUp(s);
      // The loop of KeyLoop, with the sheet checked after every command
      // (as a debug build does), so a fault stops at the key that made it.
      while (!s.quit) {
        app::KeyLoopPass(s);
        Check(sheet::CheckIntegrity(s.sheet, s.heap, s.engine.HeapHeld()).empty());
      }
    } catch (const platform::ScriptEnded&) {
      ended = true;
    }
    CheckAfter(s);
    app::Exit(s);
    if (ended || console.Pending() == 0) break;
  }
  EmptySandbox();
  return 0;
}
