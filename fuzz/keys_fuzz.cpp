// libFuzzer target for whole sessions driven by key sequences (built with
// -DKALDIMO_FUZZ=ON, see docs/fuzzing.md).
//
// The first input byte picks the heap budget and whether the session has its
// help file (data/KALDIMO.HLP, or KALDIMO6.HLP for kaldimo6, so F1 browses real topics); every further byte is one key
// code (0 holds the rest back until the program blocks, as {Idle} does).
// The session runs as RunSession runs it, from start-up to Quit or to the
// end of the keys, as often as keys are left. After every command the
// sheet must pass its integrity check (the used extent covering every cell,
// the spill marks where the texts put them, the heap holding exactly the
// cell records and the translation); after the session the view must hold
// the current cell and the sheet still pass the check.
//
// Keys save files and open pick lists. The run happens in a fresh
// directory under the system's temporary directory, and a guard keeps the
// session inside it: a file name that leaves it (absolute elsewhere, or
// with "..") is abandoned with Esc instead of Enter, and a yes to
// replacing an existing file is read as a no.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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

namespace {

namespace key = platform::key;

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string g_sandbox;  // ends in "/"
std::string g_helpDir;  // holds a copy of the help file; ends in "/"

class GuardedConsole : public platform::HeadlessConsole {
 public:
  explicit GuardedConsole(const platform::TextScreen& screen) : screen_(screen) {}

  int ReadKey() override {
    const int k = HeadlessConsole::ReadKey();
    const std::string prompt = screen_.RowText(2);
    if ((k == 'Y' || k == 'y') && prompt.find(replaceQuestion_) != std::string::npos) return 'N';
    const bool endsLine = k == key::kEnter || k == key::kUp || k == key::kDown;
    if (endsLine && prompt.find(namePrompt_) != std::string::npos && !Inside(Name()))
      return key::kEsc;
    return k;
  }

 private:
  // The name on the edit line, without the padding.
  std::string Name() const {
    std::string line = screen_.RowText(3);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }
  static bool Inside(const std::string& name) {
    // The line shows 79 characters of a longer name, scrolled: what is not
    // shown cannot be vouched for.
    if (name.size() >= 79) return false;
    if (name.find("..") != std::string::npos) return false;
    return name.empty() || name[0] != '/' || name.rfind(g_sandbox, 0) == 0;
  }

  const platform::TextScreen& screen_;
  const std::string replaceQuestion_ = platform::FromUtf8("Файл существует.");
  const std::string namePrompt_ = platform::FromUtf8("Введите имя файла:");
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kaldimo-keys-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  g_sandbox = pattern + "/";
  // The program directory of the sessions that have help; the current
  // directory (the sandbox, looked in first) has none.
  g_helpDir = g_sandbox + "with-help/";
  std::error_code ec;
  std::filesystem::create_directory(g_helpDir, ec);
  const std::string help = std::string(platform::Variant::kHelpBaseName) + ".HLP";
  std::filesystem::copy_file(std::string(KALDIMO_SOURCE_DIR) + "/data/" + help, g_helpDir + help, ec);
  if (ec) std::abort();
  if (::chdir(pattern.c_str()) != 0) std::abort();
  std::fprintf(stderr, "keys_fuzz: running in %s\n", pattern.c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  app::Options options;
  const std::size_t budgets[] = {platform::Heap::kDefaultBudget, 600, 3000, 0};
  options.heap = budgets[data[0] & 3];
  options.programDir = (data[0] & 4) != 0 ? g_helpDir : g_sandbox;  // the sandbox has no help file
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
  return 0;
}
