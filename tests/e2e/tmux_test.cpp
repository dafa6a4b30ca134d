// The real binary on a real (tmux) terminal: title screen, menu, quit,
// colours, a window too small, and the command line's exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "headless_run.h"

namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

using e2e::Shell;

std::string ReadFile(const std::string& path) { return e2e::ReadAll(path); }

bool HaveTmux() { return Shell("command -v tmux >/dev/null 2>&1") == 0; }

// One detached tmux server of its own, running the program in an 80x25
// (or other) window; the server goes when the test does. The program runs
// under a time limit, so a test process that dies half-way leaves no server
// (and no program waiting for keys) behind for long.
class Tmux {
 public:
  // `env` is put in front of the program as arguments of env(1), such as
  // "NO_COLOR=1" or "-u LANG".
  Tmux(const std::string& env, const std::string& args, int cols = 80, int rows = 25,
       const std::string& term = "xterm-256color") {
    static int counter = 0;
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(++counter);
    socket_ = "kaldimo-e2e-" + tag;
    const std::string files = ::testing::TempDir() + "kaldimo-e2e-" + tag;
    rcFile_ = files + "-rc";
    pidFile_ = files + "-pid";
    modeBefore_ = files + "-stty-before";
    modeAfter_ = files + "-stty-after";
    for (const std::string* f : {&rcFile_, &pidFile_, &modeBefore_, &modeAfter_}) std::remove(f->c_str());
    // A state directory of its own unless the test gives one: a program
    // killed with unsaved work leaves a recovery notice there, which the
    // next start anywhere would show, taking a key meant for the test.
    std::string stateEnv;
    if (env.find("XDG_STATE_HOME") == std::string::npos) {
      stateDir_ = files + "-state";
      stateEnv = " XDG_STATE_HOME=" + Quote(stateDir_);
    }
    // And a temporary directory of its own, where the table goes when the
    // state directory cannot take it (or is gone already when the program
    // gets to it): one in the machine's would be told by every later start.
    if (env.find("TMPDIR") == std::string::npos) {
      tempDir_ = files + "-tmp";
      std::filesystem::create_directories(tempDir_);
      stateEnv += " TMPDIR=" + Quote(tempDir_);
    }
    const std::string program = "echo $$ > " + Quote(pidFile_) + "; exec env " + env + stateEnv +
                                " TERM=" + term + " " + Quote(KALDIMO_BINARY) + " " + args;
    const std::string pane = "stty -g > " + Quote(modeBefore_) + "; timeout --foreground 60 sh -c " +
                             Quote(program) + "; rc=$?; stty -g > " + Quote(modeAfter_) + "; echo $rc > " +
                             Quote(rcFile_);
    started_ = Run("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -s main " +
                   Quote(pane)) == 0;
    if (started_ && Run("display -p '#{socket_path}'", &socketPath_) == 0 && !socketPath_.empty() &&
        socketPath_.back() == '\n')
      socketPath_.pop_back();
  }
  ~Tmux() {
    const int pid = ProgramPid();
    Run("kill-server");
    if (!socketPath_.empty()) std::remove(socketPath_.c_str());  // tmux leaves it behind
    for (const std::string* f : {&rcFile_, &pidFile_, &modeBefore_, &modeAfter_}) std::remove(f->c_str());
    // The program writes its recovery file after the hang-up; give it a
    // moment to end before its state directory goes.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (pid > 0 && ::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (const std::string* dir : {&stateDir_, &tempDir_}) {
      std::error_code ec;
      if (!dir->empty()) std::filesystem::remove_all(*dir, ec);
    }
  }

  // False when tmux could not start a server here at all.
  bool Started() const { return started_; }

  int Run(const std::string& tmuxArgs, std::string* output = nullptr) {
    return Shell("env -u TMUX tmux -f /dev/null -L " + socket_ + " " + tmuxArgs + " 2>/dev/null", output);
  }
  std::string Capture(bool escapes = false) {
    std::string out;
    Run(std::string("capture-pane -p ") + (escapes ? "-e " : "") + "-t main", &out);
    return out;
  }
  void Keys(const std::string& keys) { Run("send-keys -t main " + keys); }

  // Polls the screen for up to ten seconds until `ok` holds.
  bool WaitFor(const std::function<bool(const std::string&)>& ok) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      last_ = Capture();
      if (ok(last_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  bool WaitForText(const std::string& text) {
    return WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  // Waits for the title screen, passes it with a key and waits for the sheet.
  bool PassTitle() {
    if (!WaitForText("Нажмите любую клавишу.")) return false;
    Keys("x");
    return WaitForText("Остаток памяти:");
  }
  // The exit code of the program once it has ended, or -1 after ten seconds.
  int ExitCode() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      const std::string rc = ReadFile(rcFile_);
      if (!rc.empty() && rc.back() == '\n') return std::atoi(rc.c_str());
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }
  const std::string& Last() const { return last_; }

  // The program's process id, or 0 when it has not started yet.
  int ProgramPid() const { return std::atoi(ReadFile(pidFile_).c_str()); }
  // The terminal mode (stty -g) before the program started and after it
  // ended; the second is there once ExitCode() has seen the end.
  std::string ModeBefore() const { return ReadFile(modeBefore_); }
  std::string ModeAfter() const { return ReadFile(modeAfter_); }

 private:
  std::string socket_;
  std::string socketPath_;
  std::string rcFile_;
  std::string pidFile_;
  std::string modeBefore_;
  std::string modeAfter_;
  std::string stateDir_;  // removed with the server; empty when the test gave its own
  std::string tempDir_;   // as stateDir_
  std::string last_;
  bool started_ = false;
};

#define START_OR_SKIP(t)                                                   \
  do {                                                                     \
    if (!(t).Started()) GTEST_SKIP() << "tmux cannot start a server here"; \
  } while (false)

// What capture-pane -e says about one screen cell.
struct Look {
  int fg = -1;  // 0..15, -1 the terminal's default
  int bg = -1;
  bool bold = false;
  bool operator==(const Look&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Look& l) {
  return out << "fg " << l.fg << " bg " << l.bg << (l.bold ? " bold" : "");
}

// The look of the cell at (row, col), counted from 1, from capture-pane -e
// output; SGR state carries over from line to line as tmux writes it.
Look LookAt(const std::string& capture, int row, int col) {
  Look look;
  int r = 1, c = 1;
  for (std::size_t i = 0; i < capture.size();) {
    if (capture[i] == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      const std::size_t m = capture.find('m', i);
      if (m == std::string::npos) break;
      std::istringstream params(capture.substr(i + 2, m - i - 2));
      std::string p;
      while (std::getline(params, p, ';')) {
        const int v = p.empty() ? 0 : std::atoi(p.c_str());
        if (v == 0) look = Look{};
        else if (v == 1) look.bold = true;
        else if (v == 22) look.bold = false;
        else if (v >= 30 && v <= 37) look.fg = v - 30;
        else if (v == 39) look.fg = -1;
        else if (v >= 40 && v <= 47) look.bg = v - 40;
        else if (v == 49) look.bg = -1;
        else if (v >= 90 && v <= 97) look.fg = v - 90 + 8;
        else if (v >= 100 && v <= 107) look.bg = v - 100 + 8;
      }
      i = m + 1;
      continue;
    }
    if (capture[i] == '\n') {
      ++r, c = 1, ++i;
      continue;
    }
    if (r == row && c == col) return look;
    ++c;
    ++i;
    while (i < capture.size() && (static_cast<unsigned char>(capture[i]) & 0xC0) == 0x80) ++i;
  }
  return Look{-2, -2, false};  // no such cell
}

std::string Line(const std::string& screen, int row) {
  std::istringstream in(screen);
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
  }
  return line;
}

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(Terminal, TitleMenuAndQuit) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t("", "");
  START_OR_SKIP(t);
  ASSERT_TRUE(t.WaitForText("Нажмите любую клавишу.")) << t.Last();
  EXPECT_NE(Line(t.Last(), 4).find("KALDIMORET - 2"), std::string::npos) << t.Last();
  EXPECT_NE(Line(t.Last(), 6).find("Электронная таблица для решения задач оптимизации"), std::string::npos);
  EXPECT_EQ(Line(t.Last(), 2).rfind("╒═", 0), 0u) << Line(t.Last(), 2);

  t.Keys("x");
  ASSERT_TRUE(t.WaitForText("Остаток памяти:")) << t.Last();
  t.Keys("/");
  ASSERT_TRUE(t.WaitFor([](const std::string& s) {
    const std::string bar = Line(s, 2);
    return bar.find("Sheet") != std::string::npos && bar.find("Quit") != std::string::npos;
  })) << t.Last();
  t.Keys("Q");
  EXPECT_EQ(t.ExitCode(), 0) << t.Last();
}

TEST(Terminal, CyrillicTypedAndArrowsAndEscDecoded) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t("", "");
  START_OR_SKIP(t);
  ASSERT_TRUE(t.PassTitle()) << t.Last();
  // Right, Down: cell B2; a Cyrillic entry; F10 opens the menu and a lone
  // Esc (after the escape delay) closes it again.
  t.Keys("Right Down Жук Enter");
  ASSERT_TRUE(t.WaitFor([](const std::string& s) { return Line(s, 1).rfind("B2", 0) == 0 && Trim(Line(s, 2)) == "Жук"; }))
      << t.Last();
  t.Keys("F10");
  ASSERT_TRUE(t.WaitFor([](const std::string& s) { return Line(s, 2).find("Quit") != std::string::npos; }))
      << t.Last();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor([](const std::string& s) { return Trim(Line(s, 2)) == "Жук"; })) << t.Last();
  t.Keys("/ Q");
  // The table was changed: Quit asks whether to save it first.
  ASSERT_TRUE(t.WaitForText("Сохранить данную таблицу?")) << t.Last();
  t.Keys("N");
  EXPECT_EQ(t.ExitCode(), 0) << t.Last();
}

// Ctrl+Z and Ctrl+Y come through the terminal in raw mode as keys (not as
// the suspend signal): an entry is undone and redone, the message line says
// so, and once undone the table is back at its start and Quit asks nothing.
TEST(Terminal, CtrlZUndoesAndCtrlYRedoes) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t("", "");
  START_OR_SKIP(t);
  ASSERT_TRUE(t.PassTitle()) << t.Last();
  t.Keys("Жук Enter");
  ASSERT_TRUE(t.WaitFor([](const std::string& s) { return Trim(Line(s, 2)) == "Жук"; })) << t.Last();
  t.Keys("C-z");
  ASSERT_TRUE(t.WaitForText("Отменено: ввод в клетку A1")) << t.Last();
  EXPECT_EQ(Trim(Line(t.Last(), 2)), "");
  t.Keys("C-y");
  ASSERT_TRUE(t.WaitForText("Повторено: ввод в клетку A1")) << t.Last();
  EXPECT_EQ(Trim(Line(t.Last(), 2)), "Жук");
  t.Keys("C-z");
  ASSERT_TRUE(t.WaitForText("Отменено: ввод в клетку A1")) << t.Last();
  t.Keys("/ Q");  // nothing to save: no question
  EXPECT_EQ(t.ExitCode(), 0) << t.Last();
}

TEST(Terminal, CursorShownOnlyWhileEditing) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t("", "");
  START_OR_SKIP(t);
  ASSERT_TRUE(t.PassTitle()) << t.Last();
  std::string cursor;
  t.Run("display -p -t main '#{cursor_flag}'", &cursor);
  EXPECT_EQ(cursor, "0\n");
  t.Keys("ab");  // an entry: the line editor on row 3, cursor after "ab"
  ASSERT_TRUE(t.WaitFor([](const std::string& s) { return Trim(Line(s, 3)) == "ab"; })) << t.Last();
  t.Run("display -p -t main '#{cursor_flag} #{cursor_x},#{cursor_y}'", &cursor);
  EXPECT_EQ(cursor, "1 2,2\n");
}

TEST(Terminal, InsertCursorIsABlockReplaceCursorAnUnderline) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string raw = ::testing::TempDir() + "kaldimo-e2e-raw-" + std::to_string(::getpid()) + ".txt";
  std::remove(raw.c_str());
  Tmux t("", "");
  START_OR_SKIP(t);
  ASSERT_TRUE(t.PassTitle()) << t.Last();
  // What the program writes from here on (DECSCUSR: 2 steady block,
  // 4 steady underline).
  t.Run("pipe-pane -t main -o " + Quote("cat >> " + Quote(raw)));
  t.Keys("a");
  ASSERT_TRUE(t.WaitFor([](const std::string& s) { return Line(s, 1).find("Вставка") != std::string::npos; }));
  t.Keys("IC");
  ASSERT_TRUE(t.WaitFor([](const std::string& s) { return Line(s, 1).find("Замена") != std::string::npos; }));
  // The pipe may lag behind the screen.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string out;
  while ((out = ReadFile(raw)).find("\x1b[4 q") == std::string::npos && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::size_t block = out.find("\x1b[2 q");
  ASSERT_NE(block, std::string::npos);
  EXPECT_NE(out.find("\x1b[4 q", block), std::string::npos);
  std::remove(raw.c_str());
}

TEST(Terminal, ColourUnlessNoColor) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  // The title is light cyan (bright 6) on blue in colour; plain with NO_COLOR.
  {
    Tmux t("", "");
    START_OR_SKIP(t);
    ASSERT_TRUE(t.WaitForText("KALDIMORET - 2")) << t.Last();
    const std::string coloured = t.Capture(true);
    EXPECT_NE(coloured.find("44m"), std::string::npos) << "blue background expected";
    EXPECT_NE(coloured.find("96m"), std::string::npos) << "light cyan expected";
  }
  {
    Tmux t("NO_COLOR=1", "");
    START_OR_SKIP(t);
    ASSERT_TRUE(t.WaitForText("KALDIMORET - 2")) << t.Last();
    const std::string plain = t.Capture(true);
    EXPECT_EQ(plain.find("44m"), std::string::npos) << plain;
  }
}

TEST(Terminal, SmallWindowAsksToBeEnlarged) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t("", "", 60, 20);
  START_OR_SKIP(t);
  ASSERT_TRUE(t.WaitForText("Увеличьте окно терминала до 80x25")) << t.Last();
  t.Run("resize-window -t main -x 90 -y 30");
  ASSERT_TRUE(t.WaitForText("Нажмите любую клавишу.")) << t.Last();
  // A larger window shows the screen at the top left.
  EXPECT_NE(Line(t.Last(), 4).find("KALDIMORET - 2"), std::string::npos) << t.Last();
  t.Keys("x");
  ASSERT_TRUE(t.WaitForText("Остаток памяти:")) << t.Last();
  t.Keys("/ Q");
  EXPECT_EQ(t.ExitCode(), 0);
}

// The same session on the terminal types people use, with the locale unset
// (the program must still speak UTF-8 to the terminal).
struct TermCase {
  const char* term;
  Look header;   // row 4: entry 11, black on cyan
  Look keyLine;  // row 25: entry 18, yellow (bright brown) on blue
};

void PrintTo(const TermCase& c, std::ostream* out) { *out << c.term; }

class TerminalTypes : public ::testing::TestWithParam<TermCase> {};

TEST_P(TerminalTypes, ColoursCyrillicPseudographicsAndQuit) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const TermCase& c = GetParam();
  Tmux t("-u LANG -u LC_ALL -u LC_CTYPE -u LANGUAGE", "", 80, 25, c.term);
  START_OR_SKIP(t);
  ASSERT_TRUE(t.PassTitle()) << t.Last();
  const std::string coloured = t.Capture(true);
  EXPECT_EQ(LookAt(coloured, 4, 20), c.header) << Line(coloured, 4);
  EXPECT_EQ(LookAt(coloured, 25, 2), c.keyLine) << Line(coloured, 25);

  // A Cyrillic text in A1; F3 then Q and W type the frame corners in B1.
  t.Keys("'Ёж' Enter Right F3 q W Enter");
  // The cell line comes before the rows below it: wait for the whole screen,
  // so that a loaded machine does not catch it half drawn.
  ASSERT_TRUE(t.WaitFor([](const std::string& s) {
    return Line(s, 1).rfind("B1 Текст", 0) == 0 && Trim(Line(s, 2)) == "┌┬" &&
           Line(s, 5).find("┌┬") != std::string::npos;
  })) << t.Last();
  EXPECT_EQ(Trim(Line(t.Last(), 2)), "┌┬");
  EXPECT_NE(Line(t.Last(), 5).find("Ёж"), std::string::npos) << Line(t.Last(), 5);
  EXPECT_NE(Line(t.Last(), 5).find("┌┬"), std::string::npos) << Line(t.Last(), 5);
  t.Keys("/ Q");
  ASSERT_TRUE(t.WaitForText("Сохранить данную таблицу?")) << t.Last();
  t.Keys("N");
  EXPECT_EQ(t.ExitCode(), 0) << t.Last();
  EXPECT_EQ(t.ModeAfter(), t.ModeBefore());
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalTypes,
                         // 16 colours give bright yellow as colour 11; 8 colours
                         // give it as bold brown.
                         ::testing::Values(TermCase{"xterm-256color", {0, 6, false}, {11, 4, false}},
                                           TermCase{"screen", {0, 6, false}, {3, 4, true}},
                                           TermCase{"linux", {0, 6, false}, {3, 4, true}}),
                         [](const ::testing::TestParamInfo<TermCase>& param) {
                           std::string name = param.param.term;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

TEST(Terminal, TerminalThatCannotPlaceTheCursorIsRefused) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string err = ::testing::TempDir() + "kaldimo-e2e-dumb-" + std::to_string(::getpid()) + ".txt";
  Tmux t("", "2> " + Quote(err), 80, 25, "dumb");
  START_OR_SKIP(t);
  EXPECT_EQ(t.ExitCode(), 1);
  EXPECT_NE(ReadFile(err).find("cannot use the terminal type \"dumb\""), std::string::npos) << ReadFile(err);
  EXPECT_EQ(t.ModeAfter(), t.ModeBefore());
  std::remove(err.c_str());
}

TEST(Terminal, TerminateSignalGivesTheTerminalBack) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t("", "");
  START_OR_SKIP(t);
  ASSERT_TRUE(t.WaitForText("Нажмите любую клавишу.")) << t.Last();
  t.Keys("x ab");  // in the line editor: raw mode, cursor shown
  ASSERT_TRUE(t.WaitFor([](const std::string& s) { return Trim(Line(s, 3)) == "ab"; })) << t.Last();
  const int pid = t.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(t.ExitCode(), 128 + SIGTERM);
  EXPECT_FALSE(t.ModeBefore().empty());
  EXPECT_EQ(t.ModeAfter(), t.ModeBefore());
  // The normal screen is back: the sheet is gone from the window.
  EXPECT_TRUE(t.WaitFor([](const std::string& s) { return s.find("Остаток памяти:") == std::string::npos; }))
      << t.Last();
}

TEST(Terminal, HangUpEndsTheProgramAndStillWritesTheDump) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string dump = ::testing::TempDir() + "kaldimo-e2e-hup-" + std::to_string(::getpid()) + ".txt";
  std::remove(dump.c_str());
  {
    Tmux t("", "--dump " + Quote(dump));
    START_OR_SKIP(t);
    ASSERT_TRUE(t.WaitForText("Нажмите любую клавишу.")) << t.Last();
  }  // the server goes away: the terminal hangs up
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string text;
  while (std::chrono::steady_clock::now() < end && (text = ReadFile(dump)).empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(text.find("KALDIMORET - 2"), std::string::npos) << text;
  std::remove(dump.c_str());
}

// A dropped terminal with unsaved work: the table is kept in the state
// directory, and the next start says where.
TEST(Terminal, HangUpKeepsTheUnsavedTableAndTheNextStartTellsOfIt) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string state = ::testing::TempDir() + "kaldimo-e2e-state-" + std::to_string(::getpid());
  std::filesystem::remove_all(state);
  const std::string env = "XDG_STATE_HOME=" + Quote(state);
  {
    Tmux t(env, "");
    START_OR_SKIP(t);
    ASSERT_TRUE(t.PassTitle()) << t.Last();
    t.Keys("42 Enter");
    ASSERT_TRUE(t.WaitForText("A1 Значение")) << t.Last();
  }  // the server goes away: the terminal hangs up
  std::string kept;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (kept.empty() && std::chrono::steady_clock::now() < end) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(state + "/" KALDIMO_PROGRAM, ec))
      if (e.path().extension() == ".KMR") kept = e.path().string();
    if (kept.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(kept.empty());
  {
    Tmux t(env, "");
    START_OR_SKIP(t);
    ASSERT_TRUE(t.WaitForText("Нажмите любую клавишу.")) << t.Last();
    t.Keys("x");
    EXPECT_TRUE(t.WaitForText("Несохраненная таблица записана в файл")) << t.Last();
    // The path below the words, shortened, its file name whole.
    EXPECT_TRUE(t.WaitForText(std::filesystem::path(kept).filename().string() + "  Нажмите любую клавишу."))
        << t.Last();
  }
  std::filesystem::remove_all(state);
}

// SIGTERM with unsaved work: the table is kept as at a hang-up, the
// terminal given back, and the program still ends by the signal.
TEST(Terminal, TerminateSignalKeepsTheUnsavedTable) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string state = ::testing::TempDir() + "kaldimo-e2e-term-" + std::to_string(::getpid());
  std::filesystem::remove_all(state);
  Tmux t("XDG_STATE_HOME=" + Quote(state), "");
  START_OR_SKIP(t);
  ASSERT_TRUE(t.PassTitle()) << t.Last();
  t.Keys("42 Enter");
  ASSERT_TRUE(t.WaitForText("A1 Значение")) << t.Last();
  const int pid = t.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(t.ExitCode(), 128 + SIGTERM);
  EXPECT_EQ(t.ModeAfter(), t.ModeBefore());
  int kept = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(state + "/" KALDIMO_PROGRAM, ec))
    kept += e.path().extension() == ".KMR";
  EXPECT_EQ(kept, 1);
  std::filesystem::remove_all(state);
}

// The variable `name` in the environment of process `pid`, empty when unset.
std::string EnvironmentOf(int pid, const std::string& name) {
  const std::string all = ReadFile("/proc/" + std::to_string(pid) + "/environ");
  for (std::size_t at = 0; at < all.size();) {
    std::size_t end = all.find('\0', at);
    if (end == std::string::npos) end = all.size();
    if (all.compare(at, name.size() + 1, name + "=") == 0) return all.substr(at + name.size() + 1, end - at - name.size() - 1);
    at = end + 1;
  }
  return {};
}

// A hang-up whose state directory cannot take the table (a file stands
// where its parent should be) keeps it in the temporary directory, exit
// status 1: the program's own there, never the machine's, where every later
// start of every test would find it and tell of it with a key meant for
// the test.
TEST(Terminal, HangUpWithoutAStateDirectoryKeepsTheTableInTheTemporaryDirectory) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string blocked = ::testing::TempDir() + "kaldimo-e2e-blocked-" + std::to_string(::getpid());
  std::ofstream(blocked) << "in the way";
  Tmux t("XDG_STATE_HOME=" + Quote(blocked + "/state"), "");
  START_OR_SKIP(t);
  ASSERT_TRUE(t.PassTitle()) << t.Last();
  t.Keys("42 Enter");
  ASSERT_TRUE(t.WaitForText("A1 Значение")) << t.Last();
  const int pid = t.ProgramPid();
  ASSERT_GT(pid, 0);
  const std::string tmp = EnvironmentOf(pid, "TMPDIR");
  ASSERT_FALSE(tmp.empty());
  ASSERT_TRUE(std::filesystem::is_directory(tmp)) << tmp;
  ASSERT_NE(std::filesystem::canonical(tmp), std::filesystem::canonical(::testing::TempDir()));
  ASSERT_EQ(::kill(pid, SIGHUP), 0);
  EXPECT_EQ(t.ExitCode(), 1);
  std::vector<std::string> kept;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(tmp, ec)) kept.push_back(e.path().filename().string());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].rfind(KALDIMO_PROGRAM "-", 0), 0u) << kept[0];
  EXPECT_FALSE(std::filesystem::exists(::testing::TempDir() + kept[0]));
  std::remove(blocked.c_str());
}

// The command line without a terminal.
struct CommandCase {
  const char* name;
  std::string args;
  int exitCode;
  const char* output;  // expected in stdout + stderr
};

class CommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, ExitCodeAndMessage) {
  const CommandCase& c = GetParam();
  std::string out;
  const int rc = Shell(Quote(KALDIMO_BINARY) + " " + c.args + " 2>&1 </dev/null", &out);
  EXPECT_EQ(rc, c.exitCode) << c.name << "\n" << out;
  EXPECT_NE(out.find(c.output), std::string::npos) << c.name << "\n" << out;
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(CommandCase{"help", "--help", 0, "Usage: " KALDIMO_PROGRAM " [options] [TABLE]"},
                      CommandCase{"version", "--version", 0, "KALDIMO 2.0"},
                      CommandCase{"version names the reals", "--version", 0,
                                  std::string(KALDIMO_PROGRAM) == "kaldimo6" ? "6-byte reals"
                                                                            : "80-bit extended reals"},
                      CommandCase{"unknown option", "--colour", 2, "unknown option --colour"},
                      CommandCase{"missing value", "--keys", 2, "Usage:"},
                      CommandCase{"bad heap", "--heap 12k", 2, "--heap"},
                      CommandCase{"missing script", "--keys /nonexistent/script.txt", 2, "cannot read"},
                      CommandCase{"script is a directory", "--keys /", 2, "cannot read"},
                      CommandCase{"script is a device", "--keys /dev/zero", 2, "no such regular file"},
                      CommandCase{"no terminal", "", 1, "terminal"}));

TEST(Headless, AScriptLargerThanTheLimitIsRefusedBeforeAnythingRuns) {
  const std::string script = ::testing::TempDir() + "kaldimo-e2e-big-" + std::to_string(::getpid()) + ".txt";
  { std::ofstream(script) << "x"; }
  ASSERT_EQ(::truncate(script.c_str(), (16 << 20) + 1), 0);  // sparse: no disk spent
  std::string out;
  const int rc = Shell(Quote(KALDIMO_BINARY) + " --keys " + Quote(script) + " 2>&1 </dev/null", &out);
  EXPECT_EQ(rc, 2) << out;
  EXPECT_NE(out.find("larger than 16 MiB"), std::string::npos) << out;
  std::remove(script.c_str());
}

TEST(Headless, ScriptRunsAndTheDumpShowsTheEnd) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "kaldimo-e2e-script-" + std::to_string(::getpid()) + ".txt";
  const std::string dump = dir + "kaldimo-e2e-dump-" + std::to_string(::getpid()) + ".txt";
  std::ofstream(script) << "x{Right}{Down}\nЖук{Enter}\n";
  std::string out;
  // The script runs dry in the key loop: the end is as at Quit, exit 0.
  EXPECT_EQ(Shell(Quote(KALDIMO_BINARY) + " --keys " + Quote(script) + " --dump " + Quote(dump) + " 2>&1", &out), 0)
      << out;
  const std::string text = ReadFile(dump);
  EXPECT_EQ(Line(text, 1).rfind("B2", 0), 0u) << text;
  EXPECT_EQ(Line(text, 2).rfind("Жук", 0), 0u) << text;

  std::ofstream(script) << "x{Rigth}";
  EXPECT_EQ(Shell(Quote(KALDIMO_BINARY) + " --keys " + Quote(script) + " 2>&1", &out), 2);
  EXPECT_NE(out.find("line 1: unknown key {Rigth}"), std::string::npos) << out;
  std::remove(script.c_str());
  std::remove(dump.c_str());
}

// Wherever the script runs dry, the session ends as at Quit: exit code 0
// and the dump shows the screen the program was waiting on.
struct EndCase {
  const char* name;
  const char* script;
  int row;
  const char* text;  // what that row of the dump starts with
};

class ScriptRunsDry : public ::testing::TestWithParam<EndCase> {};

TEST_P(ScriptRunsDry, InsideAPromptTheDumpShowsIt) {
  const EndCase& c = GetParam();
  const std::string dir = ::testing::TempDir();
  static int counter = 0;
  const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(++counter);
  const std::string script = dir + "kaldimo-e2e-dry-" + tag + ".txt";
  const std::string dump = dir + "kaldimo-e2e-dry-dump-" + tag + ".txt";
  std::ofstream(script) << c.script;
  std::string out;
  EXPECT_EQ(Shell(Quote(KALDIMO_BINARY) + " --keys " + Quote(script) + " --dump " + Quote(dump) + " 2>&1", &out), 0)
      << c.name << "\n" << out;
  const std::string text = ReadFile(dump);
  EXPECT_EQ(Line(text, c.row).rfind(c.text, 0), 0u) << c.name << "\n" << text;
  std::remove(script.c_str());
  std::remove(dump.c_str());
}

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Prompts, ScriptRunsDry,
    ::testing::Values(EndCase{"title screen", "", 4, "│                               KALDIMORET - 2"},
                      EndCase{"line editor", "xab", 3, "ab "},
                      EndCase{"error message", "x{F5}zz{Enter}", 3, "Это не корректная клетка.  Нажмите любую клавишу."},
                      EndCase{"menu bar", "x/", 2, "Sheet  Format"},
                      EndCase{"yes/no question", "xa{Enter}/Q", 2, "Сохранить данную таблицу?"}));

}  // namespace

namespace {

// A long global search in a real terminal: the screen follows it (the
// terminal's rate-limited refresh), a key opens the search menu at the
// next report, and End of search answered Y brings back the sheet.
TEST(TmuxSearch, AKeyOpensTheSearchMenuAndEndOfSearchEndsIt) {
  if (!HaveTmux()) GTEST_SKIP() << "no tmux";
  const std::string dir = ::testing::TempDir();
  const std::string tag = std::to_string(::getpid());
  const std::string script = dir + "kaldimo-e2e-model-" + tag + ".txt";
  const std::string table = dir + "kaldimo-e2e-model-" + tag + ".KMR";
  std::remove(table.c_str());
  // The guide's worked example, saved headless as a table file.
  {
    std::ifstream example(std::string(KALDIMO_SOURCE_DIR) + "/examples/rosenbrock.keys");
    std::ofstream out(script);
    std::string line;
    while (std::getline(example, line) && line.rfind("/OD", 0) != 0) out << line << "\n";
    out << "/SS";
    for (int i = 0; i < 200; ++i) out << "{Backspace}";
    out << table << "{Enter}\n";
  }
  std::string out;
  ASSERT_EQ(Shell(Quote(KALDIMO_BINARY) + " --keys " + Quote(script) + " 2>&1", &out), 0) << out;
  ASSERT_TRUE(std::ifstream(table).good());

  Tmux t("", Quote(table));
  START_OR_SKIP(t);
  ASSERT_TRUE(t.PassTitle()) << t.Last();
  t.Keys("/ O D");
  for (const char* answer : {"F2", "A2:A3", "B2:B3", "C2:C3", "D2:D3", "E2:E3", "0.01"}) {
    t.Keys(std::string("-l ") + answer);
    t.Keys("Enter");
  }
  // No trace; start numbers 1 to 9999: far longer than the test waits.
  t.Keys("/ O G N N 1 Enter 9 9 9 9 Enter");
  ASSERT_TRUE(t.WaitForText("Функция=")) << t.Last();
  // The status line's real, 12 wide: kaldimo6 with two exponent digits and
  // five after the point, kaldimo with four and three.
  const std::regex status(std::string(KALDIMO_PROGRAM) == "kaldimo6"
                              ? "Функция= [ -][0-9]\\.[0-9]{5}E[-+][0-9]{2} Вычисл\\. функции всего= "
                              : "Функция= [ -][0-9]\\.[0-9]{3}E[-+][0-9]{4} Вычисл\\. функции всего= ");
  EXPECT_TRUE(std::regex_search(t.Last(), status)) << t.Last();
  t.Keys("x");
  ASSERT_TRUE(t.WaitForText("Move spreadsheet cursor")) << t.Last();
  EXPECT_NE(t.Last().find("End of search"), std::string::npos) << t.Last();
  t.Keys("E");
  ASSERT_TRUE(t.WaitForText("Завершить поиск ?")) << t.Last();
  t.Keys("Y");
  // Back in the sheet: the menu is gone and the cell line shows A1 again.
  ASSERT_TRUE(t.WaitFor([](const std::string& s) {
    return s.find("Move spreadsheet cursor") == std::string::npos && s.rfind("A1 ", 0) == 0;
  })) << t.Last();
  t.Keys("/ Q N");
  EXPECT_EQ(t.ExitCode(), 0);
  std::remove(script.c_str());
  std::remove(table.c_str());
}

}  // namespace

namespace {

// A pie chart in a terminal that has neither kitty graphics nor sixel
// (tmux): the picture comes as coloured block characters filling the
// window's height, and a key brings the sheet back whole.
// A character of the Unicode block elements (U+2580..U+259F) in UTF-8.
bool HasBlockElement(const std::string& s) {
  for (std::size_t at = 0; (at = s.find("\xe2\x96", at)) != std::string::npos; ++at)
    if (at + 2 < s.size() && static_cast<unsigned char>(s[at + 2]) >= 0x80 &&
        static_cast<unsigned char>(s[at + 2]) <= 0x9f)
      return true;
  return false;
}

TEST(TmuxChart, PieAsBlockCharactersThenTheSheetAgain) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t("-u KALDIMO_CHARTS", "", 100, 30);
  START_OR_SKIP(t);
  ASSERT_TRUE(t.PassTitle()) << t.Last();
  for (const char* value : {"1", "1", "2"}) {
    t.Keys(std::string("-l ") + value);
    t.Keys("Enter Down");
    ASSERT_TRUE(t.WaitForText(std::string(value) + ".000")) << t.Last();
  }
  t.Keys("/ V P");
  t.Keys("-l a1:a3");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor([](const std::string& s) { return s.find("Остаток памяти:") == std::string::npos; }))
      << t.Last();
  ASSERT_TRUE(t.WaitFor(HasBlockElement)) << t.Last();
  const std::string picture = t.Capture(true);
  // The first slice is light blue: in this 256-colour terminal the cube's
  // (95,95,255), number 63, as a background (bright blue, ANSI 12, in 16).
  EXPECT_NE(picture.find("48;5;63m"), std::string::npos) << picture;
  t.Keys("x");
  // The sheet is drawn row by row: wait until the last of the picture is gone.
  ASSERT_TRUE(t.WaitFor([](const std::string& s) {
    return s.find("Остаток памяти:") != std::string::npos && !HasBlockElement(s) &&
           Trim(Line(s, 5)).rfind("1         1.000", 0) == 0;
  })) << t.Last();
  EXPECT_EQ(Trim(Line(t.Last(), 5)).rfind("1         1.000", 0), 0u) << t.Last();
  EXPECT_FALSE(HasBlockElement(t.Last())) << t.Last();
  t.Keys("/ Q N");
  EXPECT_EQ(t.ExitCode(), 0) << t.Last();
}

}  // namespace

namespace {

// The example key script draws a bar, a pie and an X-Y chart and shows
// the last again: four PNG files, the last two alike.
TEST(HeadlessCharts, ExampleScriptWritesItsCharts) {
  const std::string dir = ::testing::TempDir() + "kaldimo-e2e-charts-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string out;
  ASSERT_EQ(Shell(Quote(KALDIMO_BINARY) + " --keys " + Quote(std::string(KALDIMO_SOURCE_DIR) + "/examples/charts.keys") +
                      " --chart-dir " + Quote(dir) + " 2>&1 </dev/null",
                  &out),
            0)
      << out;
  std::vector<std::string> files;
  for (const char* name : {"chart-001.png", "chart-002.png", "chart-003.png", "chart-004.png"})
    files.push_back(ReadFile(dir + "/" + name));
  for (const std::string& f : files) EXPECT_EQ(f.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_NE(files[0], files[1]);
  EXPECT_NE(files[1], files[2]);
  EXPECT_EQ(files[2], files[3]);  // Show draws the X-Y chart again
  EXPECT_FALSE(std::filesystem::exists(dir + "/chart-005.png"));
  std::filesystem::remove_all(dir);
}

// A chart directory that cannot be written: "Graphics error: " and the
// reason, then "Ошибка открытия графики. " over the sheet.
TEST(HeadlessCharts, UnwritableChartDirectoryIsAGraphicsError) {
  const std::string dir = ::testing::TempDir() + "kaldimo-e2e-charts-keys-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  {
    std::ofstream script(dir + "/k.txt");
    script << "x1{Enter}{Down}2{Enter}/VPa1:a2{Enter}{F9}";
  }
  std::string out;
  ASSERT_EQ(Shell(Quote(KALDIMO_BINARY) + " --keys " + Quote(dir + "/k.txt") + " --chart-dir /nonexistent/kaldimo --dump " +
                      Quote(dir + "/screen.txt") + " 2>&1 </dev/null",
                  &out),
            0)
      << out;
  const std::string screen = ReadFile(dir + "/screen.txt");
  EXPECT_NE(screen.find("Ошибка открытия графики. "), std::string::npos) << screen;
  std::filesystem::remove_all(dir);
}

}  // namespace
