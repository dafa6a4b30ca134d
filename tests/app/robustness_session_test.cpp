// Whole sessions under wild input: long runs of pseudo-random keys, wild
// formula texts typed into cells, and damaged table files named on the
// command line. Whatever comes in, the program must not crash, and at every
// return to the key loop its state must hold together: the current cell on
// view, the view laid out from the column widths, the used extent covering
// every cell, spill marks where the texts put them, the heap holding exactly
// the cell records, and the screen equal to a fresh drawing of that state.
//
// Random keys save files and open pick lists, so every session runs in a
// fresh, deeply nested temporary directory, with the printer a file in it;
// a guard turns a yes to "replace an existing file" into a no, so that a
// pick list that wandered up the directory tree can never overwrite
// anything outside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "app/session_state.h"
#include "app/undo.h"
#include "codecs/table_file.h"
#include "formula/engine.h"
#include "platform/cp866.h"
#include "platform/file_io.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/text_screen.h"
#include "sheet/address.h"
#include "sheet/history.h"
#include "sheet/integrity.h"
#include "sheet/sheet.h"
#include "sheet/text_utils.h"
#include "support/key_loop.h"
#include "support/quiet_host.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"
#include "ui/ui.h"

namespace kaldimo_test {

using platform::Message;
using platform::Msg;
namespace {

namespace fs = std::filesystem;
namespace key = platform::key;

// A fresh directory tree for one test, entered for its duration. The
// session starts several levels below the top, so that a file name edited
// at random cannot reach a directory outside the tree by chance.
class Sandbox {
 public:
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "kaldimo-robust-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    root_ = pattern;
    const fs::path work = root_ / "w1" / "w2" / "w3" / "w4" / "w5";
    std::error_code ec;
    fs::create_directories(work, ec);
    old_ = fs::current_path(ec);
    if (!ec) fs::current_path(work, ec);
    ok_ = !ec;
    dir_ = work.string() + "/";
    // The printer of Print is a file in the tree too.
    ::setenv("KALDIMO_PRN", (work / "printer").c_str(), 1);
  }
  ~Sandbox() {
    ::unsetenv("KALDIMO_PRN");
    std::error_code ec;
    if (!old_.empty()) fs::current_path(old_, ec);
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  bool ok() const { return ok_; }
  const std::string& dir() const { return dir_; }

 private:
  fs::path root_, old_;
  std::string dir_;
  bool ok_ = false;
};

// The headless console with a guard: a yes to the question whether to
// replace an existing file is read as a no, and a file name that leaves the
// current directory (absolute, or with "..") is abandoned with Esc.
class GuardedConsole : public platform::HeadlessConsole {
 public:
  explicit GuardedConsole(const platform::TextScreen& screen, bool colour = true)
      : HeadlessConsole(colour), screen_(screen) {}
  int ReadKey() override {
    const int k = HeadlessConsole::ReadKey();
    const std::string prompt = screen_.RowText(2);
    if ((k == 'Y' || k == 'y') && prompt.find(replaceQuestion_) != std::string::npos) return 'N';
    const bool endsLine = k == key::kEnter || k == key::kUp || k == key::kDown;
    const bool namePrompt = prompt.find(namePrompt_) != std::string::npos ||
                            prompt.find(reportPrompt_) != std::string::npos;
    if (endsLine && namePrompt && !Inside()) return key::kEsc;
    return k;
  }

 private:
  bool Inside() const {
    std::string name = screen_.RowText(3);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.find("..") != std::string::npos) return false;
    const std::string here = platform::CurrentDirectory();
    return name.empty() || name[0] != '/' || name.rfind(here, 0) == 0;
  }

  const platform::TextScreen& screen_;
  const std::string replaceQuestion_ = platform::FromUtf8("Файл существует.");
  const std::string namePrompt_ = Message(Msg::kEnterFileName);
  const std::string reportPrompt_ = platform::FromUtf8("Введите имя файла для вывода");
};

// ---------------------------------------------------------------------------
// What must hold whenever the key loop is about to read its key.

std::string CellName(int col, int row) {
  return sheet::AddressText(static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row));
}

void CheckView(const app::Session& s, std::vector<std::string>& problems) {
  const ui::View& v = s.ui.view;
  const sheet::Sheet& sh = s.sheet;
  const auto fail = [&](const std::string& what) {
    problems.push_back("view: " + what + " (cur " + CellName(v.curCol, v.curRow) + ", cols " +
                       std::to_string(v.leftCol) + ".." + std::to_string(v.rightCol) +
                       ", rows " + std::to_string(v.topRow) + ".." +
                       std::to_string(v.bottomRow) + ")");
  };
  if (!(1 <= v.leftCol && v.leftCol <= v.rightCol && v.rightCol <= sheet::kCols))
    return fail("columns on view out of order");
  if (!(1 <= v.topRow && v.topRow <= v.bottomRow && v.bottomRow <= sheet::kRows))
    return fail("rows on view out of order");
  if (v.curCol < v.leftCol || v.curCol > v.rightCol) fail("current column not on view");
  if (v.curRow < v.topRow || v.curRow > v.bottomRow) fail("current row not on view");
  if (v.visibleRows != 20 || v.bottomRow - v.topRow + 1 != 20) fail("not 20 rows on view");
  if (v.colX[1] != 4) fail("first column does not start at screen column 4");
  const int shown = v.rightCol - v.leftCol + 1;
  for (int k = 1; k < shown; ++k)
    if (v.colX[k + 1] != v.colX[k] + sh.width[v.leftCol + k - 1])
      fail("column start " + std::to_string(k + 1) + " does not follow the widths");
  if (shown > 1 && v.colX[shown] + sh.width[v.rightCol] - 1 > platform::TextScreen::kCols)
    fail("last column on view runs past the screen");
}

// The sheet's own integrity check, and what a session adds to it: typed
// formulas are held in upper case.
void CheckSheet(const app::Session& s, bool upperCaseFormulas, std::vector<std::string>& problems) {
  for (std::string& p : sheet::CheckIntegrity(s.sheet, s.heap)) problems.push_back(std::move(p));
  if (!upperCaseFormulas) return;
  for (int c = 1; c <= sheet::kCols; ++c)
    for (int r = 1; r <= sheet::kRows; ++r) {
      const sheet::CellRecord* cell = s.sheet.cells[c][r];
      if (cell == nullptr || !cell->IsFormula()) continue;
      for (unsigned char ch : cell->Text())
        if (ch >= 'a' && ch <= 'z') {
          problems.push_back(CellName(c, r) + ": formula text not upper case");
          break;
        }
    }
}

// The screen the key loop reads its key on must be what drawing the whole
// screen afresh from the same state gives.
void CheckScreen(app::Session& s, std::vector<std::string>& problems) {
  platform::TextScreen fresh;
  platform::HeadlessConsole quiet(s.ui.colours.colourMode);
  ui::Ui u(fresh, quiet, s.sheet, s.engine);
  u.colours = s.ui.colours;
  u.cursors = s.ui.cursors;
  u.view = s.ui.view;
  fresh.Clear(1, 1, platform::TextScreen::kCols, platform::TextScreen::kRows,
              static_cast<std::uint8_t>(0x07 | ((u.Colour(25) & 0x07) << 4)));
  ui::DrawScreen(u);
  ui::ClearMessageLine(u);
  if (!s.ui.notice.text.empty()) ui::ShowNotice(u, s.ui.notice.text, s.ui.notice.colour);
  ui::ShowCellCursor(u);
  ui::ShowCellInfo(u);
  const ui::View& a = s.ui.view;
  const ui::View& b = u.view;
  // Only the starts of the columns on view mean anything.
  const bool sameStarts = std::equal(a.colX.begin() + 1, a.colX.begin() + 2 + a.rightCol - a.leftCol,
                                     b.colX.begin() + 1);
  if (a.leftCol != b.leftCol || a.rightCol != b.rightCol || a.topRow != b.topRow ||
      a.bottomRow != b.bottomRow || !sameStarts)
    problems.push_back("view differs from the one a fresh layout gives: cols " +
                       std::to_string(a.leftCol) + ".." + std::to_string(a.rightCol) + " rows " +
                       std::to_string(a.topRow) + ".." + std::to_string(a.bottomRow) +
                       ", fresh cols " + std::to_string(b.leftCol) + ".." +
                       std::to_string(b.rightCol) + " rows " + std::to_string(b.topRow) + ".." +
                       std::to_string(b.bottomRow));
  for (int row = 1; row <= platform::TextScreen::kRows; ++row)
    for (int col = 1; col <= platform::TextScreen::kCols; ++col) {
      // Row 1 is compared by its characters only: the indicator field keeps
      // the colour line editing cleared it in, which a fresh start lacks.
      // The free-memory figure (columns 43-55) is left out: a recalculation
      // whose matrix functions create cells does not refresh it.
      if (row == 1 && col >= 43 && col <= 55) continue;
      if (row == 1 ? s.ui.screen.At(row, col).ch != fresh.At(row, col).ch
                   : !(s.ui.screen.At(row, col) == fresh.At(row, col))) {
        problems.push_back("screen row " + std::to_string(row) + " differs from a fresh drawing at column " +
                           std::to_string(col) + " (attribute " +
                           std::to_string(s.ui.screen.At(row, col).attr) + ", fresh " +
                           std::to_string(fresh.At(row, col).attr) + "):\n  have |" +
                           platform::ToUtf8(s.ui.screen.RowText(row)) + "|\n  want |" +
                           platform::ToUtf8(fresh.RowText(row)) + "|");
        col = platform::TextScreen::kCols;
      }
    }
}

// ---------------------------------------------------------------------------
// Running sessions the way RunSession does, with a look at the state each
// time the key loop is about to take its key.

struct Outcome {
  int sessions = 0;       // sessions run (Quit starts the next on the rest)
  std::size_t keys = 0;   // keys read
  std::vector<std::string> problems;
  std::deque<int> recent;  // the keys read before the first problem
};

class SessionRunner {
 public:
  explicit SessionRunner(app::Options options) : options_(std::move(options)), console_(screen_) {}

  GuardedConsole& console() { return console_; }
  platform::TextScreen& screen() { return screen_; }

  // Called at each key the key loop itself reads, before that key acts.
  std::function<void(app::Session&, int key)> atLoopKey;
  bool checkScreen = true;
  // Typed formulas are held in upper case; a table file may bring others.
  bool upperCaseFormulas = true;

  // Runs sessions until the keys are used up; `limitSessions` stops sooner.
  Outcome Run(int limitSessions = 1000) {
    Outcome out;
    while (out.sessions < limitSessions && (out.sessions == 0 || console_.Pending() > 0)) {
      ++out.sessions;
      if (!RunOne(out)) break;
    }
    return out;
  }

 private:
  // False when the keys ran out.
  bool RunOne(Outcome& out) {
    app::Session s(options_, screen_, console_);
    bool loopTop = false;
    console_.onRead = [&](int k) {
      ++out.keys;
      if (out.problems.empty()) {
        out.recent.push_back(k);
        if (out.recent.size() > 40) out.recent.pop_front();
      }
      if (!loopTop) return;
      loopTop = false;
      if (!out.problems.empty()) return;  // the first problem is the one to look at
      CheckView(s, out.problems);
      CheckSheet(s, upperCaseFormulas, out.problems);
      if (checkScreen && out.problems.empty()) CheckScreen(s, out.problems);
      if (atLoopKey) atLoopKey(s, k);
      for (std::string& p : out.problems)
        p = "key " + std::to_string(out.keys) + " of session " + std::to_string(out.sessions) +
            ": " + p;
    };
    // RunSession keeps its session to itself, and this one is looked into.
    const bool ended = RunKeyLoop(s, [&] { loopTop = true; });
    console_.onRead = nullptr;
    if (out.problems.empty()) {
      CheckView(s, out.problems);
      CheckSheet(s, upperCaseFormulas, out.problems);
      for (std::string& p : out.problems) p = "after session " + std::to_string(out.sessions) + ": " + p;
    }
    app::Exit(s);
    return !ended;
  }

  app::Options options_;
  platform::TextScreen screen_;
  GuardedConsole console_;
};

// Options with the program's help file found, so that no message waits
// for a key at start, and the given memory budget.
app::Options OptionsWithHelp(std::size_t heap = platform::Heap::kDefaultBudget) {
  app::Options options;
  options.heap = heap;
  options.programDir = std::string(KALDIMO_SOURCE_DIR) + "/data/";
  return options;
}

std::string Describe(const Outcome& out) {
  std::string text;
  for (std::size_t i = 0; i < out.problems.size() && i < 5; ++i) text += out.problems[i] + "\n";
  text += "keys before it:";
  for (int k : out.recent) text += " " + std::to_string(k);
  return text;
}

// ---------------------------------------------------------------------------
// Random keys, weighted towards what the program listens to.

class KeyGenerator {
 public:
  explicit KeyGenerator(std::uint32_t seed) : rng_(seed) {}

  std::vector<int> Keys(std::size_t count) {
    std::vector<int> keys;
    while (keys.size() < count) Next(keys);
    return keys;
  }

 private:
  int Pick(std::initializer_list<int> keys) {
    std::uniform_int_distribution<std::size_t> d(0, keys.size() - 1);
    return *(keys.begin() + d(rng_));
  }
  int Range(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  void Type(std::string_view text, std::vector<int>& keys) {
    for (unsigned char c : text) keys.push_back(c);
  }

  void Next(std::vector<int>& keys) {
    static const char* const kTokens[] = {
        "A1", "B2", "C3", "L24", "A1:C3", "B1:B5", "A1:A24", "SUM(", "DET(", "TRANSM(",
        "MULMAT(", "GAUSS(", "MATRM1(", "INTRPL(", "APPROX(", "SIN(", "IF(", "SQRT(", "LN(",
        "EQEPS(", "1E4000", "1E-4000", "0.5", "123456789", ")", "(", ",", "*.KMR", "*.CSV",
        "T.KMR", "T.CSV", "Z1", "AVERAGE(", "COUNT(", "MIN(", "MAX(", "ROUND(", "^"};
    const int roll = Range(0, 999);
    if (roll < 170) {  // the cursor keys
      keys.push_back(Pick({key::kUp, key::kDown, key::kLeft, key::kRight, key::kUp, key::kDown,
                           key::kLeft, key::kRight, key::kPgUp, key::kPgDn, key::kHome,
                           key::kEnd, key::kCtrlLeft, key::kCtrlRight}));
    } else if (roll < 230) {
      keys.push_back(Pick({key::kF1, key::kF2, key::kF3, key::kF4, key::kF5, key::kF6, key::kF7,
                           key::kF8, key::kF9, key::kF10}));
    } else if (roll < 300) {
      keys.push_back(key::kSlash);
    } else if (roll < 400) {
      keys.push_back(key::kEnter);
    } else if (roll < 470) {
      keys.push_back(key::kEsc);
    } else if (roll < 510) {
      keys.push_back(Pick({key::kDel, key::kIns, key::kBackspace, key::kTab}));
    } else if (roll < 660) {  // letters: menu hot letters, cell text, answers
      const int c = Range(0, 25);
      keys.push_back(Range(0, 3) == 0 ? 'a' + c : 'A' + c);
    } else if (roll < 740) {
      keys.push_back('0' + Range(0, 9));
    } else if (roll < 800) {
      keys.push_back(Pick({'+', '-', '*', '/', '^', '(', ')', ':', ',', '.', ' ', 'E', '"', '\''}));
    } else if (roll < 840) {  // Cyrillic letters of CP866
      keys.push_back(Range(0, 2) == 0 ? Range(224, 241) : Range(128, 175));
    } else if (roll < 860) {  // box drawing codes, which share their codes with extended keys
      keys.push_back(Range(176, 223));
    } else if (roll < 880) {
      keys.push_back(key::AltLetter(static_cast<char>('A' + Range(0, 25))));
    } else if (roll < 890) {  // anything else a key code can be
      keys.push_back(Range(1, 255));
    } else if (roll < 960) {
      Type(kTokens[Range(0, static_cast<int>(std::size(kTokens)) - 1)], keys);
    } else {  // a command from the menu, now and then with a file name typed over the mask
      static const char* const kCommands[] = {"/SL", "/SS", "/SC", "/SI", "/SE", "/SM", "/SA",
                                              "/SF", "/SN", "/SR", "/SP", "/Q", "/G", "/B", "/E",
                                              "/CN", "/CA", "/CR", "/CT", "/DC", "/DR", "/IC", "/IR",
                                              "/OD", "/OG", "/VB", "/VP", "/VX", "/VS", "/FC", "/FW",
                                              "/VXA1:A5\rB1:B5\rYN"};
      static const char* const kNames[] = {"T.KMR", "U.KMR", "T.CSV", "U.CSV", "T", "..", "T.KMR/X"};
      Type(kCommands[Range(0, static_cast<int>(std::size(kCommands)) - 1)], keys);
      if (Range(0, 1) == 0) {
        for (int i = 0; i < 5; ++i) keys.push_back(key::kBackspace);
        Type(kNames[Range(0, static_cast<int>(std::size(kNames)) - 1)], keys);
        keys.push_back(key::kEnter);
      }
    }
  }

  std::mt19937 rng_;
};

struct RandomCase {
  std::uint32_t seed;
  std::size_t heap;
  bool helpFound;  // the help file lies in the program directory
};

class RandomKeysTest : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomKeysTest, StateHoldsTogetherAtEveryKey) {
  const RandomCase& c = GetParam();
  Sandbox box;
  ASSERT_TRUE(box.ok());
  app::Options options;
  options.heap = c.heap;
  options.programDir = c.helpFound ? std::string(KALDIMO_SOURCE_DIR) + "/data/" : box.dir();
  SessionRunner runner(options);
  for (int k : KeyGenerator(c.seed).Keys(3000)) runner.console().Push(k);
  const Outcome out = runner.Run();
  EXPECT_TRUE(out.problems.empty()) << "seed " << c.seed << "\n" << Describe(out);
  EXPECT_GE(out.keys, 3000u);
}

// Most seeds with the default heap, the rest with budgets that run out
// early (0 refuses every cell); the help file found for every other seed.
std::vector<RandomCase> RandomCases() {
  const std::size_t heaps[] = {platform::Heap::kDefaultBudget, platform::Heap::kDefaultBudget,
                               platform::Heap::kDefaultBudget, 600, 2000, 150, 0};
  std::vector<RandomCase> cases;
  for (std::uint32_t seed = 1; seed <= 28; ++seed)
    cases.push_back({seed, heaps[seed % std::size(heaps)], seed % 2 == 1});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomKeysTest, ::testing::ValuesIn(RandomCases()),
    [](const ::testing::TestParamInfo<RandomCase>& p) {
      return "Seed" + std::to_string(p.param.seed) + "Heap" + std::to_string(p.param.heap) +
             (p.param.helpFound ? "Help" : "NoHelp");
    });

// RunSession itself under the same keys ends normally with exit code 0.
TEST(RandomKeysRunSession, EndsWithExitCodeZero) {
  Sandbox box;
  ASSERT_TRUE(box.ok());
  for (std::uint32_t seed : {101u, 102u, 103u}) {
    app::Options options;
    options.programDir = box.dir();
    options.heap = seed == 103u ? 500 : platform::Heap::kDefaultBudget;
    platform::TextScreen screen;
    GuardedConsole console(screen);
    for (int k : KeyGenerator(seed).Keys(1500)) console.Push(k);
    while (console.Pending() > 0) EXPECT_EQ(app::RunSession(options, screen, console), 0);
  }
}

// ---------------------------------------------------------------------------
// Wild formula texts typed into cells.

using kaldimo_test::QuietHost;

// What the translator makes of a line on an empty sheet: 0 text, 1 number,
// 2 formula (failed or not). Whether a line parses and refers to a cell does not depend on
// what the cells hold.
int KindOfLine(std::uint16_t col, std::uint16_t row, std::string_view line) {
  platform::Heap heap;
  sheet::Sheet scratch(heap);
  QuietHost host;
  formula::Engine engine(scratch, heap, host);
  return static_cast<int>(engine.Evaluate(col, row, line, false).kind);
}

class WildFormulas {
 public:
  explicit WildFormulas(std::uint32_t seed) : rng_(seed) {}

  std::vector<std::string> All() {
    std::vector<std::string> out;
    // Nesting around the stack's limit, and past it.
    for (int n = 14; n <= 22; ++n) {
      out.push_back(std::string(n, '(') + "A1" + std::string(n, ')'));
      out.push_back(std::string(n, '-') + "1");
      std::string f;
      for (int i = 0; i < n / 3; ++i) f += "SIN(";
      out.push_back(f + "B1" + std::string(n / 3, ')'));
      out.push_back("1" + Repeat("+(2*(3", n / 2) + std::string(2 * (n / 2), ')'));
    }
    // Long lines: at the 79-character limit, and typed past it.
    out.push_back(Repeat("A1+", 26) + "1");
    out.push_back(Repeat("A1+", 40) + "1");
    out.push_back(Repeat("9", 78));
    out.push_back(Repeat("9", 120));
    out.push_back("1." + Repeat("0", 80) + "1");
    // Every function with odd arguments.
    const char* const scalars[] = {"ABS",  "ATAN", "COSH", "EXP",   "LN", "ROUND", "SINH",
                                   "SQRT", "SQR",  "TRUNC", "ACOS", "ASIN", "LOG10", "LT",
                                   "LE",   "EQ",   "EQEPS", "GE",   "GT", "NEEPS", "NOT",
                                   "IF",   "SIN",  "COS",  "TANH"};
    const char* const oddArgs[] = {"",      "A1",       "A1,B1",  "A1,B1,C1", "A1:B2",
                                   "1E9999", "-0",      "M1",     "A0",       "A25",
                                   "L24",   "(",        "A1,",    ",A1",      "\"X\"",
                                   "A1:A1", "SIN",      "A1 B1",  "1E4931",   "A1,,B1"};
    for (const char* f : scalars)
      for (const char* a : oddArgs) out.push_back(std::string(f) + "(" + a + ")");
    const char* const blockFns[] = {"SUM", "COUNT", "AVERAGE", "MIN", "MAX", "DET"};
    const char* const blocks[] = {"A1:A5", "A5:A1", "C3:A1", "A1:C3", "L24:A1", "A1:L24",
                                  "B2:B2", "A1",    "A1:M1", "A0:A3", "A1:B2:C3", ""};
    for (const char* f : blockFns)
      for (const char* b : blocks) out.push_back(std::string(f) + "(" + b + ")");
    // Whole-formula functions, with blocks out of order, overlapping each
    // other, and covering the cell being entered (entries go into column E
    // onwards, so E..L blocks reach it).
    const char* const wholeFns[] = {"TRANSM", "MULMAT", "GAUSS", "MATRM1", "INTRPL", "APPROX"};
    const char* const wholeArgs[] = {
        "A1:B2,E1:F2",       "B2:A1,F2:E1",         "A1:B2,A1:B2",        "A1:C3,A1:C3,A1:C3",
        "A1:B2,C1:D2,E1:F2", "B2:A1,D2:C1,F2:E1",   "A1:A3,B1:B3,E1:E3",  "A1:D4,A1:D4,E1:H4",
        "A1:L24,A1:L24",     "A1:A1,B1:B1,E1:E1",   "A1:B2,C1:D2",        "A1:B2,C1:D2,E1:F2,G1:H2",
        "A1:B2,,E1:F2",      "E1:L24,A1:H24",       "A1:A24,B1:B24,E1:E24", "A3:A1,B3:B1,L3:L1"};
    for (const char* f : wholeFns)
      for (const char* a : wholeArgs) out.push_back(std::string(f) + "(" + a + ")");
    out.push_back("TRANSM(A1:B2,E1:F2)+1");
    out.push_back("2*MULMAT(A1:B2,C1:D2,E1:F2)");
    // Token soup.
    static const char* const pieces[] = {"+",   "-",   "*",   "/",  "^",  ":",   "(",   ")",
                                         ",",   " ",   ".",   "E",  "1",  "0",   "9",   "A1",
                                         "B2",  "L24", "M1",  "SUM", "IF", "DET", "TRANSM",
                                         "1E4000", "A1:B3", "\xE0", "\xA0", "\"", "'", "%"};
    for (int i = 0; i < 300; ++i) {
      std::string t;
      for (int n = Range(1, 16); n > 0; --n) t += pieces[Range(0, std::size(pieces) - 1)];
      out.push_back(t);
    }
    // Huge values come last: drawing one in fixed notation is slow, and the
    // sheet redraws often.
    for (const char* n : {"1E9999", "1E4932", "1E4931*10", "1E-4950", "1E-4940/1E10", "1E",
                          "1E+", "1E-", ".", "..", "1..2", "0.0000000000000000000001",
                          "99999999999999999999999999", "1E4000*A1", "-1E4000-A1",
                          "A1/0", "0^0", "0^(-1)", "(-8)^(1/3)", "2^16384", "2^-16446",
                          "LN(0)", "LN(-1)", "SQRT(-1)", "SQR(1E2465)", "SQR(1E2466)",
                          "EXP(11356)", "EXP(11357)", "EXP(-11357)", "ACOS(2)", "ASIN(-1.5)",
                          "LOG10(0)", "ROUND(1E4000)", "TRUNC(-1E4931)", "COSH(1E4)",
                          "SINH(-1E4)", "TANH(1E4000)", "ATAN(1E4931)", "IF(A1,1E4932)"})
      out.push_back(n);
    // A line must not start with "/", which opens the menu instead.
    for (std::string& t : out)
      if (!t.empty() && t[0] == '/') t[0] = '(';
    return out;
  }

 private:
  static std::string Repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }
  int Range(std::size_t low, std::size_t high) {
    return static_cast<int>(std::uniform_int_distribution<std::size_t>(low, high)(rng_));
  }
  std::mt19937 rng_;
};

bool IsWholeFormulaName(std::string_view name) {
  for (std::string_view w : {"TRANSM", "MULMAT", "GAUSS", "MATRM1", "INTRPL", "APPROX"})
    if (sheet::UpperCase(name) == w) return true;
  return false;
}

struct Entry {
  std::uint16_t col, row;
  std::string line;  // as it reaches the cell: at most 79 characters
};

struct WildCase {
  bool autoCalc;
  std::size_t heap;
};

class WildFormulaTest : public ::testing::TestWithParam<WildCase> {};

TEST_P(WildFormulaTest, EveryEntryBecomesTheCellItsTextSays) {
  Sandbox box;
  ASSERT_TRUE(box.ok());
  app::Options options = OptionsWithHelp(GetParam().heap);
  const bool autoCalc = GetParam().autoCalc;
  SessionRunner runner(options);
  // The random-key sessions look at the screen; here it is the cells.
  runner.checkScreen = false;
  GuardedConsole& con = runner.console();
  const auto type = [&](std::string_view text) {
    for (unsigned char c : text) con.Push(c);
  };
  con.Push(key::kEsc);  // the title screen
  if (!GetParam().autoCalc) type("/SM");
  // Numbers for the formulas to work on in A1:D6.
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 4; ++c) {
      con.Push({key::kF5});
      type(CellName(c, r));
      con.Push(key::kEnter);
      type(std::to_string((c * 7 + r * 3) % 11 - 4) + "." + std::to_string(r));
      con.Push({key::kEnter, key::kEsc});
    }

  // Each entry: Goto its cell, type, Enter, three Esc for any error windows
  // (ignored by the key loop otherwise), then F9 (which does nothing) as
  // the moment to look at the cell.
  // Entries go row by row over E..L: Goto at the start of a row, Right
  // from there (a Goto redraws the whole view each time).
  std::vector<Entry> entries;
  int n = 0;
  for (const std::string& text : WildFormulas(77).All()) {
    const std::uint16_t col = static_cast<std::uint16_t>(5 + n % 8);
    const std::uint16_t row = static_cast<std::uint16_t>(1 + (n / 8) % sheet::kRows);
    ++n;
    if (col == 5) {
      con.Push(key::kF5);
      type(CellName(col, row));
      con.Push(key::kEnter);
    } else {
      con.Push(key::kRight);
    }
    type(text);
    con.Push({key::kEnter, key::kEsc, key::kEsc, key::kEsc, key::kF9});
    entries.push_back({col, row, text.substr(0, std::min<std::size_t>(text.size(), 79))});
  }
  if (!GetParam().autoCalc) con.Push({key::kF7, key::kEsc, key::kEsc});

  std::size_t next = 0;
  std::vector<std::string> mismatches;
  runner.atLoopKey = [&](app::Session& s, int k) {
    if (k != key::kF9 || next >= entries.size()) return;
    const Entry& e = entries[next++];
    const std::string what = "entry " + std::to_string(next) + " '" + e.line + "' at " +
                             CellName(e.col, e.row) + ": ";
    if (s.ui.view.curCol != e.col || s.ui.view.curRow != e.row) {
      mismatches.push_back(what + "cursor at " + CellName(s.ui.view.curCol, s.ui.view.curRow));
      next = entries.size();  // out of step from here on
      return;
    }
    const sheet::CellRecord* cell = sheet::CellAt(s.sheet, e.col, e.row);
    if (cell == nullptr) {
      if (s.heap.Free() > 200) mismatches.push_back(what + "empty with memory left");
      return;
    }
    const std::string found = std::string(" (found kind ") + std::to_string(cell->Bytes()[1]) +
                              " '" + std::string(cell->Text()) + "')";
    // Under AutoCalc a whole-formula cell entered before may have stored a
    // number over this one since; and whether a whole-formula line passes its
    // checks depends on what its blocks hold.
    if (autoCalc && cell->IsNumber()) return;
    const bool whole = KindOfLine(e.col, e.row, e.line) == 2 &&
                       std::string_view(e.line).find_first_of("(") != std::string_view::npos &&
                       IsWholeFormulaName(std::string_view(e.line).substr(0, e.line.find('(')));
    if (whole && cell->IsText() && cell->Text() == e.line) return;
    switch (KindOfLine(e.col, e.row, e.line)) {
      case 0:
        if (!cell->IsText() || cell->Text() != e.line) mismatches.push_back(what + "not that text" + found);
        break;
      case 1:
        if (!cell->IsNumber()) mismatches.push_back(what + "not a number cell" + found);
        break;
      default:
        if (!cell->IsFormula() || cell->Text() != sheet::UpperCase(e.line))
          mismatches.push_back(what + "not that formula" + found);
        break;
    }
  };
  const Outcome out = runner.Run(1);
  EXPECT_TRUE(out.problems.empty()) << Describe(out);
  EXPECT_EQ(next, entries.size()) << "entries looked at";
  for (std::size_t i = 0; i < mismatches.size() && i < 10; ++i) ADD_FAILURE() << mismatches[i];
}

INSTANTIATE_TEST_SUITE_P(Modes, WildFormulaTest,
                         ::testing::Values(WildCase{true, platform::Heap::kDefaultBudget},
                                           WildCase{false, platform::Heap::kDefaultBudget},
                                           WildCase{true, 2500}),
                         [](const ::testing::TestParamInfo<WildCase>& p) {
                           return std::string(p.param.autoCalc ? "AutoCalc" : "ManualCalc") +
                                  "Heap" + std::to_string(p.param.heap);
                         });

// Damaged table files named on the command line: whatever the reader takes
// or refuses, the session goes on with a sheet that holds together.
TEST(DamagedTableTest, LoadingAMutatedFileKeepsTheStateWhole) {
  Sandbox box;
  ASSERT_TRUE(box.ok());
  std::string original;
  {
    platform::Heap heap;
    sheet::Sheet sh(heap);
    sheet::CreateTextCell(sh, 1, 1, "A long text that spills over the cells to its right");
    sheet::CreateNumberCell(sh, 2, 3, 1.5);
    sheet::CreateNumberCell(sh, 12, 24, -1e300L);
    sheet::CreateFormulaCell(sh, 3, 3, "B3*2+SUM(A1:A4)", 3);
    sheet::CreateFormulaCell(sh, 4, 4, "TRANSM(B3:C3,E5:E6)", 0);
    sheet::CreateTextCell(sh, 5, 2, "x");
    sh.width[2] = 3;
    sh.width[7] = 40;
    original = codecs::WriteTable(sh);
  }
  std::mt19937 rng(4242);
  const auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  for (int i = 0; i < 300; ++i) {
    std::string bytes = original;
    switch (i % 4) {
      case 0:  // a few bytes changed
        for (int k = 0; k < 1 + i % 7; ++k) bytes[below(bytes.size())] = static_cast<char>(below(256));
        break;
      case 1:  // cut short
        bytes.resize(below(bytes.size()));
        break;
      case 2:  // a field of the body set to an extreme
        bytes[codecs::kHeaderSize + below(bytes.size() - codecs::kHeaderSize)] =
            static_cast<char>(i % 8 < 4 ? 0xFF : 0x00);
        break;
      default:  // entries duplicated or shuffled in
        bytes += bytes.substr(codecs::kHeaderSize + below(bytes.size() - codecs::kHeaderSize));
        break;
    }
    const std::string path = box.dir() + "damaged-" + std::to_string(i) + ".kmr";
    {
      std::FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    app::Options options = OptionsWithHelp();
    options.table = path;
    SessionRunner runner(options);
    runner.upperCaseFormulas = false;
    // Past the title and any message, then over the loaded cells, with a
    // recalculation and a redraw of the formulas.
    for (int k : std::initializer_list<int>{key::kEsc, key::kEsc, key::kEsc, key::kF7, key::kEsc, key::kRight, key::kDown,
                  key::kDown, key::kDown, key::kEnd, key::kHome, '/', 'S', 'F', key::kPgDn,
                  key::kCtrlRight, key::kF2, key::kEnter, key::kEsc})
      runner.console().Push(k);
    const Outcome out = runner.Run(1);
    ASSERT_TRUE(out.problems.empty()) << "mutant " << i << "\n" << Describe(out);
  }
}

// A whole-formula function whose numeric block covers the cell being
// entered: the block check gives the (just emptied) cell a number 0 before
// the formula cell is created there. Storing the line must release that
// number record, not leave it orphaned on the heap.
struct OwnCellCase {
  const char* cell;
  const char* line;
};

class OwnCellInBlockTest : public ::testing::TestWithParam<OwnCellCase> {};

TEST_P(OwnCellInBlockTest, EntryLeavesOneRecordAndNoLostBytes) {
  Sandbox box;
  ASSERT_TRUE(box.ok());
  SessionRunner runner(OptionsWithHelp());
  GuardedConsole& con = runner.console();
  const auto type = [&](std::string_view text) {
    for (unsigned char c : text) con.Push(c);
  };
  con.Push({key::kEsc, key::kF5});
  type(GetParam().cell);
  con.Push(key::kEnter);
  type(GetParam().line);
  con.Push({key::kEnter, key::kF9});
  const Outcome out = runner.Run(1);
  EXPECT_TRUE(out.problems.empty()) << Describe(out);
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnCellInBlockTest,
                         ::testing::Values(OwnCellCase{"E1", "TRANSM(E1:E2,G1:G2)"},
                                           OwnCellCase{"E1", "MULMAT(E1:E1,F1:F1,G1:G1)"},
                                           OwnCellCase{"F2", "MULMAT(E1:F2,E1:F2,H1:I2)"}));

// ---------------------------------------------------------------------------
// The sheet commands under random blocks, answers and formulas: copies that
// run into the edges and off the sheet, rows and columns deleted and
// inserted under formulas and long texts, formats, widths, series, reports.

class SheetCommandKeys {
 public:
  // `undo`: Ctrl+Z and Ctrl+Y, a few at a time, among the commands.
  explicit SheetCommandKeys(std::uint32_t seed, bool undo = false) : rng_(seed), undo_(undo) {}

  std::vector<int> Keys(std::size_t count) {
    std::vector<int> keys{key::kEsc};  // the title screen
    while (keys.size() < count) Next(keys);
    return keys;
  }

 private:
  int Range(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  void Type(std::string_view text, std::vector<int>& keys) {
    for (unsigned char c : text) keys.push_back(c);
  }
  // Mostly near the edges and the filled corner.
  std::string Cell() {
    const int col = Range(0, 3) == 0 ? Range(10, 12) : Range(1, 6);
    const int row = Range(0, 3) == 0 ? Range(21, 24) : Range(1, 10);
    return CellName(col, row);
  }
  void Block(std::vector<int>& keys) {
    Type(Cell() + ":" + (Range(0, 2) == 0 ? Cell() : Cell()), keys);
    keys.push_back(key::kEnter);
  }
  void Answers(int n, std::vector<int>& keys) {
    for (int i = 0; i < n; ++i) keys.push_back("YNYNYN"[Range(0, 5)]);
    if (Range(0, 9) == 0) keys.push_back(key::kEsc);
  }

  void Next(std::vector<int>& keys) {
    static const char* const kEntries[] = {
        "A1+B2", "SUM(A1:A9)", "LOG10(C3)*1E5", "A9+B10", "L24-A1", "K23*L24", "IF(A1,B1,C1)",
        "A long text that runs over the empty cells", "x", "12.5", "-3", "TRANSM(A1:B2,D1:E2)",
        "A1+A2+A3+A4+A5+A6+A7+A8+A9+A10+A11+A12+A13+A14+A15+A16+A17+A18+A19+A20"};
    switch (Range(0, undo_ ? 17 : 15)) {
      case 0: case 1: case 2:  // an entry somewhere
        keys.push_back(key::kF5);
        Type(Cell(), keys);
        keys.push_back(key::kEnter);
        Type(kEntries[Range(0, static_cast<int>(std::size(kEntries)) - 1)], keys);
        keys.push_back(key::kEnter);
        break;
      case 3:  // the cursor elsewhere, for the row and column commands
        keys.push_back(key::kF5);
        Type(Cell(), keys);
        keys.push_back(key::kEnter);
        break;
      case 4: Type("/CN", keys); Block(keys); Block(keys); break;
      case 5:
        Type("/CA", keys);
        Type(Cell(), keys);
        keys.push_back(key::kEnter);
        Block(keys);
        Answers(Range(0, 5), keys);
        break;
      case 6: Type(Range(0, 1) ? "/DC" : "/DR", keys); break;
      case 7: Type(Range(0, 1) ? "/IC" : "/IR", keys); break;
      case 8: Type("/B", keys); Block(keys); break;
      case 9:
        Type("/CR", keys);
        Block(keys);
        Type(Range(0, 1) ? "1" : "9E4931", keys);
        keys.push_back(key::kEnter);
        Type(Range(0, 1) ? "0.5" : "9E4931", keys);
        keys.push_back(key::kEnter);
        break;
      case 10: Type("/CT", keys); Block(keys); Answers(1, keys); break;
      case 11:
        keys.push_back(Range(0, 1) ? key::kF4 : key::kSlash);
        if (keys.back() == key::kSlash) Type("FC", keys);
        Block(keys);
        Answers(3, keys);
        Type(std::to_string(Range(0, 9)), keys);
        keys.push_back(key::kEnter);
        break;
      case 12:
        Type("/FW", keys);
        Type(std::to_string(Range(2, 78)), keys);
        keys.push_back(key::kEnter);
        break;
      case 13:
        Type("/SP", keys);
        if (Range(0, 1)) Type("R.TXT", keys);
        keys.push_back(key::kEnter);
        Answers(4, keys);
        break;
      case 14: keys.push_back(Range(0, 1) ? key::kF7 : key::kDel); break;
      case 16:
      case 17:
        for (int n = Range(1, 4); n > 0; --n) keys.push_back(Range(0, 2) ? key::kCtrlZ : key::kCtrlY);
        break;
      default:  // whatever is waiting: an error window, a question, an editor
        keys.push_back(Range(0, 1) ? key::kEsc : key::kEnter);
        break;
    }
  }

  std::mt19937 rng_;
  bool undo_;
};

struct SheetCommandCase {
  std::uint32_t seed;
  std::size_t heap;
};

class SheetCommandKeysTest : public ::testing::TestWithParam<SheetCommandCase> {};

TEST_P(SheetCommandKeysTest, StateHoldsTogetherAtEveryKey) {
  Sandbox box;
  ASSERT_TRUE(box.ok());
  const app::Options options = OptionsWithHelp(GetParam().heap);
  SessionRunner runner(options);
  for (int k : SheetCommandKeys(GetParam().seed).Keys(2500)) runner.console().Push(k);
  const Outcome out = runner.Run();
  EXPECT_TRUE(out.problems.empty()) << "seed " << GetParam().seed << "\n" << Describe(out);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SheetCommandKeysTest,
                         ::testing::Values(SheetCommandCase{1, platform::Heap::kDefaultBudget},
                                           SheetCommandCase{2, platform::Heap::kDefaultBudget},
                                           SheetCommandCase{3, platform::Heap::kDefaultBudget},
                                           SheetCommandCase{4, platform::Heap::kDefaultBudget},
                                           SheetCommandCase{5, 400}, SheetCommandCase{6, 1200},
                                           SheetCommandCase{7, 150}, SheetCommandCase{8, 0}),
                         [](const ::testing::TestParamInfo<SheetCommandCase>& p) {
                           return "Seed" + std::to_string(p.param.seed) + "Heap" +
                                  std::to_string(p.param.heap);
                         });


// ---------------------------------------------------------------------------
// Undo and redo over random commands.

// The table file and the two modes, which the file does not hold.
std::string TableOf(const sheet::Sheet& sheet) {
  return codecs::WriteTable(sheet) + (sheet.autoCalc ? "A" : "M") + (sheet.formDisplay ? "F" : "V");
}
std::string TableOf(const app::Session& s) { return TableOf(s.sheet); }

// The table file a recorded state would be saved as.
std::string TableOfImage(const std::string& image) {
  platform::Heap heap(std::size_t{1} << 24);
  sheet::Sheet sheet(heap);
  if (!sheet::RestoreImage(sheet, image)) return "<image refused>";
  return TableOf(sheet);
}

void CheckAfterUndo(const app::Session& s, const char* what, std::vector<std::string>& problems) {
  for (const std::string& p : sheet::CheckIntegrity(s.sheet, s.heap, s.engine.HeapHeld()))
    problems.push_back(std::string(what) + ": " + p);
}

class UndoRandomKeysTest : public ::testing::TestWithParam<SheetCommandCase> {};

// Whatever the commands did, undoing every step gives the table the
// session started with and redoing them all the one the last step left; a
// new change after an undo leaves nothing to redo; every undo and redo
// leaves the sheet whole.
TEST_P(UndoRandomKeysTest, UndoingEveryStepGivesTheStartRedoingThemTheEnd) {
  Sandbox box;
  ASSERT_TRUE(box.ok());
  const app::Options options = OptionsWithHelp(GetParam().heap);
  platform::TextScreen screen;
  GuardedConsole console(screen);
  for (int k : SheetCommandKeys(GetParam().seed, true).Keys(2500)) console.Push(k);
  app::Session s(options, screen, console);

  std::vector<std::string> problems;
  std::string start, end;
  bool loopTop = false, started = false;
  std::size_t recorded = 0, undoable = 0, keys = 0;
  int lastLoopKey = 0;
  console.onRead = [&](int k) {
    ++keys;
    if (!loopTop) return;
    loopTop = false;
    const sheet::History& h = s.ui.history;
    if (!started) start = TableOf(s);
    started = true;
    if (h.Recorded() != recorded) {
      if (h.Undoable() != h.Steps())
        problems.push_back("key " + std::to_string(keys) + ": a new step left steps to redo");
      const std::string table = TableOf(s);
      if (TableOfImage(h.Newest()->after.image) != table)
        problems.push_back("key " + std::to_string(keys) + ": the step recorded is not the table");
      end = table;
    } else if (h.Undoable() != undoable && lastLoopKey != key::kCtrlZ && lastLoopKey != key::kCtrlY) {
      problems.push_back("key " + std::to_string(keys) + ": the history moved without a step");
    }
    CheckAfterUndo(s, "at a key", problems);
    recorded = h.Recorded();
    undoable = h.Undoable();
    lastLoopKey = k;
  };
  try {
    app::StartUp(s);
    while (!s.quit) {
      loopTop = true;
      app::KeyLoopPass(s);
    }
  } catch (const platform::ScriptEnded&) {
  }
  console.onRead = nullptr;
  // A step made by the last command the keys reached: nothing ran after it.
  if (s.ui.history.Recorded() != recorded) {
    end = TableOf(s);
    EXPECT_EQ(TableOfImage(s.ui.history.Newest()->after.image), end);
  }
  ASSERT_TRUE(problems.empty()) << problems.front();
  ASSERT_GT(s.ui.history.Recorded(), 10u) << "too few changes to tell anything";

  for (std::size_t left = s.ui.history.Undoable(); left > 0; left = s.ui.history.Undoable()) {
    app::UndoStep(s);
    CheckAfterUndo(s, "after an undo", problems);
    ASSERT_LT(s.ui.history.Undoable(), left) << platform::ToUtf8(s.ui.notice.text);
  }
  EXPECT_EQ(TableOf(s), start);
  for (std::size_t done = 0; done < s.ui.history.Steps(); done = s.ui.history.Undoable()) {
    app::RedoStep(s);
    CheckAfterUndo(s, "after a redo", problems);
    ASSERT_GT(s.ui.history.Undoable(), done) << platform::ToUtf8(s.ui.notice.text);
  }
  EXPECT_EQ(TableOf(s), end);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoRandomKeysTest,
                         ::testing::Values(SheetCommandCase{11, platform::Heap::kDefaultBudget},
                                           SheetCommandCase{12, platform::Heap::kDefaultBudget},
                                           SheetCommandCase{13, platform::Heap::kDefaultBudget},
                                           SheetCommandCase{14, 1200}, SheetCommandCase{15, 400}),
                         [](const ::testing::TestParamInfo<SheetCommandCase>& p) {
                           return "Seed" + std::to_string(p.param.seed) + "Heap" +
                                  std::to_string(p.param.heap);
                         });

// What the screen showed at every key read: the free-memory figure on row
// 1 and the messages and prompts on rows 2 and 3.
std::vector<std::string> ScreensOfRun(const app::Options& options, const std::vector<int>& keys,
                                      bool history) {
  Sandbox box;  // each run its own files
  platform::TextScreen screen;
  GuardedConsole console(screen);
  for (int k : keys) console.Push(k);
  app::Session s(options, screen, console);
  if (!history) s.ui.history = sheet::History(0);
  std::vector<std::string> shown;
  console.onRead = [&](int) {
    shown.push_back(screen.RowText(1) + "|" + screen.RowText(2) + "|" + screen.RowText(3));
  };
  try {
    app::StartUp(s);
    while (!s.quit) app::KeyLoopPass(s);
  } catch (const platform::ScriptEnded&) {
  }
  console.onRead = nullptr;
  if (history) {
    EXPECT_GT(s.ui.history.Steps(), 0u);
  }
  return shown;
}

class UndoHeapBudgetTest : public ::testing::TestWithParam<SheetCommandCase> {};

// The history lives beside the accounted heap: with or without it, the
// same keys show the same free memory and the same messages.
TEST_P(UndoHeapBudgetTest, TheSameFiguresAndMessagesWithAndWithoutHistory) {
  const app::Options options = OptionsWithHelp(GetParam().heap);
  const std::vector<int> keys = SheetCommandKeys(GetParam().seed).Keys(2000);
  const std::vector<std::string> with = ScreensOfRun(options, keys, true);
  const std::vector<std::string> without = ScreensOfRun(options, keys, false);
  ASSERT_EQ(with.size(), without.size());
  for (std::size_t i = 0; i < with.size(); ++i)
    ASSERT_EQ(platform::ToUtf8(with[i]), platform::ToUtf8(without[i])) << "key " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Budgets, UndoHeapBudgetTest,
                         ::testing::Values(SheetCommandCase{21, platform::Heap::kDefaultBudget},
                                           SheetCommandCase{22, 1200}, SheetCommandCase{23, 400},
                                           SheetCommandCase{24, 150}, SheetCommandCase{25, 0}),
                         [](const ::testing::TestParamInfo<SheetCommandCase>& p) {
                           return "Seed" + std::to_string(p.param.seed) + "Heap" +
                                  std::to_string(p.param.heap);
                         });

}  // namespace
}  // namespace kaldimo_test
