// Whole sessions under wild input: long runs of pseudo-random keys, wild
// formula texts typed into cells, and damaged table files named on the
// command line. Whatever comes in, the program must not crash, and at every
// return to the key loop its state must hold together: the current cell on
// view, the view laid out from the column widths, the used extent covering
// every cell, spill marks where the texts put them, the heap holding exactly
// the cell records, and the screen equal to a fresh drawing of that state.
//
// Random keys save files and open pick lists, so every session runs in a
// fresh, deeply nested temporary directory; a guard turns a yes to
// "replace an existing file" into a no, so that a pick list that wandered
// up the directory tree can never overwrite anything outside it.
#include <gtest/gtest.h>
#include <unistd.h>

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
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "app/session_state.h"
#include "files/table_file.h"
#include "platform/cp866.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "sheet/address.h"
#include "sheet/sheet.h"
#include "ui/display.h"
#include "ui/ui.h"

namespace kaldimo_test {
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
  }
  ~Sandbox() {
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

// The headless console with one change: a yes to the question whether to
// replace an existing file is read as a no.
class GuardedConsole : public platform::HeadlessConsole {
 public:
  explicit GuardedConsole(const platform::TextScreen& screen, bool colour = true)
      : HeadlessConsole(colour), screen_(screen) {}
  int ReadKey() override {
    const int k = HeadlessConsole::ReadKey();
    if ((k == 'Y' || k == 'y') &&
        screen_.RowText(2).find(replaceQuestion_) != std::string::npos)
      return 'N';
    return k;
  }

 private:
  const platform::TextScreen& screen_;
  const std::string replaceQuestion_ = platform::FromUtf8("Файл существует.");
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

void CheckSheet(const app::Session& s, std::vector<std::string>& problems) {
  const sheet::Sheet& sh = s.sheet;
  std::size_t recordBytes = 0;
  if (sh.usedCols < 1 || sh.usedCols > sheet::kCols || sh.usedRows < 1 ||
      sh.usedRows > sheet::kRows)
    problems.push_back("used extent out of the sheet");
  for (int c = 1; c <= sheet::kCols; ++c) {
    if (sh.width[c] < files::kMinWidth || sh.width[c] > files::kMaxWidth)
      problems.push_back("width of column " + std::to_string(c) + " is " +
                         std::to_string(sh.width[c]));
    for (int r = 1; r <= sheet::kRows; ++r) {
      const sheet::CellRecord* cell = sh.cells[c][r];
      if (cell == nullptr) continue;
      const std::string at = CellName(c, r);
      const std::uint8_t kind = cell->Bytes()[1];
      if (kind > 2) {
        problems.push_back(at + ": record of kind " + std::to_string(kind));
        continue;
      }
      recordBytes += cell->Size();
      if (cell->Bytes()[0] > 1) problems.push_back(at + ": error mark byte not 0 or 1");
      if (c > sh.usedCols || r > sh.usedRows) problems.push_back(at + ": outside the used extent");
      if (cell->Text().size() > sheet::kMaxCellText) problems.push_back(at + ": text over 79");
      if (cell->IsFormula()) {
        for (unsigned char ch : cell->Text())
          if (ch >= 'a' && ch <= 'z') {
            problems.push_back(at + ": formula text not upper case");
            break;
          }
      }
      if (!cell->IsText() && !std::isfinite(cell->Value()))
        problems.push_back(at + ": value not finite");
      if (sh.format[c][r] & sheet::kSpillBit) problems.push_back(at + ": spill mark on a cell");
    }
  }
  if (recordBytes != s.heap.Used())
    problems.push_back("heap holds " + std::to_string(s.heap.Used()) + " bytes, cell records " +
                       std::to_string(recordBytes));
  // Spill marks: an empty cell is marked exactly when a text to its left,
  // with only empty cells between, is longer than the widths up to it.
  for (int r = 1; r <= sheet::kRows; ++r) {
    std::size_t textLeft = 0, widthsSoFar = 0;
    for (int c = 1; c <= sheet::kCols; ++c) {
      const sheet::CellRecord* cell = sh.cells[c][r];
      if (cell != nullptr) {
        textLeft = cell->IsText() ? cell->Text().size() : 0;
        widthsSoFar = sh.width[c];
        continue;
      }
      const bool expected = textLeft > widthsSoFar;
      const bool marked = (sh.format[c][r] & sheet::kSpillBit) != 0;
      if (expected != marked)
        problems.push_back(CellName(c, r) + (expected ? ": spill mark missing" : ": stray spill mark"));
      widthsSoFar += sh.width[c];
    }
  }
}

// The screen the key loop reads its key on must be what drawing the whole
// screen afresh from the same state gives.
void CheckScreen(app::Session& s, std::vector<std::string>& problems) {
  platform::TextScreen fresh;
  platform::HeadlessConsole quiet(s.ui.colours.colourMode);
  ui::Ui u(fresh, quiet, s.sheet);
  u.colours = s.ui.colours;
  u.cursors = s.ui.cursors;
  u.view = s.ui.view;
  fresh.Clear(1, 1, platform::TextScreen::kCols, platform::TextScreen::kRows,
              static_cast<std::uint8_t>(0x07 | ((u.Colour(25) & 0x07) << 4)));
  ui::DrawScreen(u);
  ui::ClearMessageLine(u);
  ui::ShowCellCursor(u);
  ui::ShowCellInfo(u);
  const ui::View& a = s.ui.view;
  const ui::View& b = u.view;
  if (a.leftCol != b.leftCol || a.rightCol != b.rightCol || a.topRow != b.topRow ||
      a.bottomRow != b.bottomRow || a.colX != b.colX)
    problems.push_back("view differs from the one a fresh layout gives");
  for (int row = 1; row <= platform::TextScreen::kRows; ++row)
    for (int col = 1; col <= platform::TextScreen::kCols; ++col)
      // Row 1 is compared by its characters only: the indicator field keeps
      // the colour line editing cleared it in, which a fresh start lacks.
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
      CheckSheet(s, out.problems);
      if (checkScreen && out.problems.empty()) CheckScreen(s, out.problems);
      if (atLoopKey) atLoopKey(s, k);
      for (std::string& p : out.problems)
        p = "key " + std::to_string(out.keys) + " of session " + std::to_string(out.sessions) +
            ": " + p;
    };
    bool ended = false;
    // This stands in for RunSession, which keeps its session to itself: the
    // same start, loop and exit, and the same catch of the script's end.
    try {
      app::StartUp(s);
      while (!s.quit) {
        loopTop = true;
        app::KeyLoopPass(s);
      }
    } catch (const platform::ScriptEnded&) {
      ended = true;
    }
    console_.onRead = nullptr;
    if (out.problems.empty()) {
      CheckView(s, out.problems);
      CheckSheet(s, out.problems);
      for (std::string& p : out.problems) p = "after session " + std::to_string(out.sessions) + ": " + p;
    }
    app::Exit(s);
    return !ended;
  }

  app::Options options_;
  platform::TextScreen screen_;
  GuardedConsole console_;
};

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
                                              "/CN", "/DR", "/IC", "/OD", "/OG", "/VB", "/FW"};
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
  for (int k : KeyGenerator(c.seed).Keys(2500)) runner.console().Push(k);
  const Outcome out = runner.Run();
  EXPECT_TRUE(out.problems.empty()) << "seed " << c.seed << "\n" << Describe(out);
  EXPECT_GT(out.keys, 2000u);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomKeysTest,
    ::testing::Values(RandomCase{1, platform::Heap::kDefaultBudget, true},
                      RandomCase{2, platform::Heap::kDefaultBudget, false},
                      RandomCase{3, platform::Heap::kDefaultBudget, true},
                      RandomCase{4, platform::Heap::kDefaultBudget, false},
                      RandomCase{5, platform::Heap::kDefaultBudget, true},
                      RandomCase{6, platform::Heap::kDefaultBudget, false},
                      RandomCase{7, 600, true},
                      RandomCase{8, 600, false},
                      RandomCase{9, 2000, true},
                      RandomCase{10, 2000, false},
                      RandomCase{11, 150, false},
                      RandomCase{12, 0, true}),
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

}  // namespace
}  // namespace kaldimo_test
