#include "platform/terminal_ncurses.h"

#include "platform/messages.h"

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
#undef lines
#undef columns

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/cp866.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Signal handlers can only reach plain globals. Everything here is set up
// before the handlers are installed and never changes while they are.
volatile std::sig_atomic_t gHangup = 0;
volatile std::sig_atomic_t gTerminate = 0;  // SIGTERM: end, keeping the work
volatile std::sig_atomic_t gResized = 0;
bool gOpen = false;
SCREEN* gScreen = nullptr;
termios gSavedMode{};
bool gHaveSavedMode = false;
sigset_t gOldMask;       // the signal mask before Open
sigset_t gWaitMask;      // the mask while waiting for input: hang-up and resize let through
char gRestore[512];  // terminfo strings that give the terminal back
std::size_t gRestoreLength = 0;

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;

constexpr int kFatalSignals[] = {SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// endwin() is not safe in a signal handler; writing the saved strings and
// the saved terminal mode is, and leaves the terminal just as usable.
void RestoreFromSignal() {
  if (gRestoreLength > 0) {
    ssize_t ignored = ::write(kOutputFd, gRestore, gRestoreLength);
    (void)ignored;
  }
  if (gHaveSavedMode) ::tcsetattr(kInputFd, TCSANOW, &gSavedMode);
}

extern "C" void OnFatalSignal(int sig) {
  RestoreFromSignal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);  // delivered with the default action once we return
}

extern "C" void OnHangup(int) { gHangup = 1; }
extern "C" void OnTerminate(int) { gTerminate = 1; }
extern "C" void OnResize(int) { gResized = 1; }

void Install(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a resize must wake up a waiting ppoll()
  ::sigaction(sig, &sa, nullptr);
}

// A terminfo string capability, or null when the terminal lacks it.
const char* Cap(const char* name) {
  const char* cap = tigetstr(const_cast<char*>(name));
  return cap == reinterpret_cast<char*>(-1) ? nullptr : cap;
}

bool HasCap(const char* name) { return Cap(name) != nullptr; }

void AppendCap(const char* name) {
  const char* cap = Cap(name);
  if (cap == nullptr) return;
  const std::size_t n = std::strlen(cap);
  if (gRestoreLength + n >= sizeof gRestore) return;
  std::memcpy(gRestore + gRestoreLength, cap, n);
  gRestoreLength += n;
}

// ncurses draws wide characters only in a UTF-8 locale; an unset or
// non-UTF-8 locale falls back to C.UTF-8. Numbers keep the C conventions:
// the program reads and writes "1.5", never "1,5".
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_ALL, "C.UTF-8");
  std::setlocale(LC_NUMERIC, "C");
}

bool NoColorAsked() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0';
}

void WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(kOutputFd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Our handlers go in first: ncurses then leaves SIGWINCH and SIGTERM to us.
// Hang-up and resize stay blocked except inside ppoll(), so neither can
// slip in between looking at the flags and starting to wait.
void InstallSignalHandling() {
  for (int sig : kFatalSignals) Install(sig, OnFatalSignal);
  Install(SIGHUP, OnHangup);
  Install(SIGTERM, OnTerminate);  // a request to end: the work is kept as at a hang-up
  Install(SIGWINCH, OnResize);
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGHUP);
  sigaddset(&block, SIGTERM);
  sigaddset(&block, SIGWINCH);
  ::sigprocmask(SIG_BLOCK, &block, &gOldMask);
  gWaitMask = gOldMask;
  sigdelset(&gWaitMask, SIGHUP);
  sigdelset(&gWaitMask, SIGTERM);
  sigdelset(&gWaitMask, SIGWINCH);
}

void RemoveSignalHandling() {
  for (int sig : kFatalSignals) std::signal(sig, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGWINCH, SIG_DFL);
  ::sigprocmask(SIG_SETMASK, &gOldMask, nullptr);
}

// Starts ncurses: gScreen, or null when it refuses the terminal. ncurses takes a
// terminal that cannot place the cursor (such as "dumb") and then paints a
// stream of characters, not a screen: that one is refused too.
void StartCurses() {
  gScreen = newterm(nullptr, stdout, stdin);
  if (gScreen != nullptr && !HasCap("cup")) {
    endwin();
    delscreen(gScreen);
    gScreen = nullptr;
    if (gHaveSavedMode) ::tcsetattr(kInputFd, TCSANOW, &gSavedMode);
  }
}

void SetTerminalModes() {
  raw();  // Ctrl+C, Ctrl+S, Ctrl+Z ... are keys, not signals or flow control
  noecho();
  nonl();
  meta(stdscr, TRUE);
  keypad(stdscr, FALSE);  // raw bytes: KeyDecoder does the sequences
  typeahead(-1);          // ncurses must never read or peek at our input
  leaveok(stdscr, FALSE);
  curs_set(0);
}

ColourDepth ChooseColourDepth(bool mono) {
  ColourDepth depth = ColourDepth::kMono;
  if (!mono && !NoColorAsked() && has_colors()) {
    start_color();
    if (COLORS >= 8 && COLOR_PAIRS >= 16) depth = COLORS >= 16 ? ColourDepth::kColour16 : ColourDepth::kColour8;
  }
  return depth;
}

// What puts the terminal back as it was, written at the end.
void NoteRestoreSequence() {
  gRestoreLength = 0;
  AppendCap("Se");  // the terminal's own cursor style
  AppendCap("sgr0");
  AppendCap("cnorm");
  AppendCap("rmcup");
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::Open(TextScreen& screen, bool mono,
                                                       std::string& error) {
  if (gOpen) {
    error = "the terminal is already open";
    return nullptr;
  }
  if (!::isatty(kInputFd) || !::isatty(kOutputFd)) {
    error = "standard input and output must be a terminal (or run headless with --keys SCRIPT)";
    return nullptr;
  }
  ChooseLocale();
  gHaveSavedMode = ::tcgetattr(kInputFd, &gSavedMode) == 0;
  InstallSignalHandling();
  StartCurses();
  if (gScreen == nullptr) {
    RemoveSignalHandling();
    const char* term = std::getenv("TERM");
    error = std::string("cannot use the terminal type \"") + (term ? term : "") + "\"";
    return nullptr;
  }
  gOpen = true;
  SetTerminalModes();
  const ColourDepth depth = ChooseColourDepth(mono);
  NoteRestoreSequence();

  std::unique_ptr<TerminalConsole> console(new TerminalConsole(screen, depth));
  if (const char* ss = Cap("Ss")) console->cursorStyleCap_ = ss;
  console->tooSmall_ = LINES < TextScreen::kRows || COLS < TextScreen::kCols;
  return console;
}

TerminalConsole::TerminalConsole(TextScreen& screen, ColourDepth depth) : screen_(screen), depth_(depth) {}

TerminalConsole::~TerminalConsole() {
  if (cursorLook_ > 0 && !closed_ && !gHangup) {
    if (const char* se = Cap("Se")) WriteAll(se);
  }
  endwin();
  delscreen(gScreen);
  gScreen = nullptr;
  if (gHaveSavedMode) ::tcsetattr(kInputFd, TCSANOW, &gSavedMode);
  for (int sig : kFatalSignals) std::signal(sig, SIG_DFL);
  // After a hang-up more SIGHUPs may be pending; the program still has its
  // dump to write, so they must not kill it once unblocked.
  std::signal(SIGHUP, gHangup || closed_ ? SIG_IGN : SIG_DFL);
  std::signal(SIGTERM, gTerminate ? SIG_IGN : SIG_DFL);
  std::signal(SIGWINCH, SIG_DFL);
  ::sigprocmask(SIG_SETMASK, &gOldMask, nullptr);
  gRestoreLength = 0;
  gOpen = false;
}

short TerminalConsole::PairFor(int fg, int bg) {
  short& pair = pairs_[fg & 15][bg & 7];
  if (pair != 0) return pair;
  if (nextPair_ >= COLOR_PAIRS) return 0;  // out of pairs: default colours
  if (init_pair(nextPair_, static_cast<short>(fg), static_cast<short>(bg)) == ERR) return 0;
  pair = nextPair_++;
  return pair;
}

void TerminalConsole::DrawScreen() {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int col = 1; col <= TextScreen::kCols; ++col) {
      const ScreenCell& cell = screen_.At(row, col);
      const CellStyle style = StyleFor(cell.attr, depth_);
      attr_t attrs = A_NORMAL;
      if (style.bold) attrs |= A_BOLD;
      if (style.blink) attrs |= A_BLINK;
      if (style.reverse) attrs |= A_REVERSE;
      if (style.underline) attrs |= A_UNDERLINE;
      const short pair = style.fg >= 0 ? PairFor(style.fg, style.bg) : 0;
      wchar_t text[2] = {static_cast<wchar_t>(Cp866ToUnicode(cell.ch)), L'\0'};
      cchar_t cc;
      setcchar(&cc, text, attrs, pair, nullptr);
      // The bottom-right cell reports ERR (the cursor cannot move past
      // it) but is drawn all the same.
      mvwadd_wch(stdscr, row - 1, col - 1, &cc);
    }
  }
}

void TerminalConsole::DrawTooSmall() {
  werase(stdscr);
  std::wstring wide;
  for (const char c : Message(Msg::kTerminalTooSmall))
    wide.push_back(static_cast<wchar_t>(Cp866ToUnicode(static_cast<std::uint8_t>(c))));
  if (static_cast<int>(wide.size()) > COLS) wide.resize(COLS > 0 ? COLS : 0);
  mvwaddnwstr(stdscr, 0, 0, wide.c_str(), static_cast<int>(wide.size()));
}

void TerminalConsole::PlaceCursor() {
  const CursorLook look = tooSmall_ ? CursorLook::kHidden : CursorLookFor(screen_.CursorShape());
  if (look == CursorLook::kHidden) {
    curs_set(0);
    return;
  }
  wmove(stdscr, screen_.CursorRow() - 1, screen_.CursorCol() - 1);
  curs_set(1);
}

void TerminalConsole::Show(bool force) {
  const auto now = Clock::now();
  if (force)
    limiter_.Mark(now);
  else if (!limiter_.Due(now))
    return;
  if (tooSmall_)
    DrawTooSmall();
  else
    DrawScreen();
  PlaceCursor();
  wnoutrefresh(stdscr);
  doupdate();
  const CursorLook look = tooSmall_ ? CursorLook::kHidden : CursorLookFor(screen_.CursorShape());
  if (look != CursorLook::kHidden && static_cast<int>(look) != cursorLook_ && !cursorStyleCap_.empty()) {
    // DECSCUSR 2 = steady block, 4 = steady underline.
    const char* seq = tiparm(cursorStyleCap_.c_str(), look == CursorLook::kBlock ? 2 : 4);
    if (seq != nullptr) WriteAll(seq);
    cursorLook_ = static_cast<int>(look);
  }
}

void TerminalConsole::HandleResize() {
  if (!gResized) return;
  gResized = 0;
  winsize ws{};
  if (::ioctl(kOutputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  tooSmall_ = LINES < TextScreen::kRows || COLS < TextScreen::kCols;
  werase(stdscr);
  clearok(curscr, TRUE);
  // A picture stays up until its key; the sheet is redrawn after it.
  if (!pictureUp_) Show(true);
}

void TerminalConsole::Pump(int waitMs) {
  pollfd pfd{kInputFd, POLLIN, 0};
  timespec limit{waitMs / 1000, (waitMs % 1000) * 1000000L};
  const int ready = ::ppoll(&pfd, 1, waitMs < 0 ? nullptr : &limit, &gWaitMask);
  if (ready < 0) return;  // a signal (resize, hang-up): the caller looks
  if (ready == 0) return;
  if ((pfd.revents & POLLIN) == 0) {
    if ((pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) closed_ = true;
    return;
  }
  unsigned char buffer[256];
  const ssize_t n = ::read(kInputFd, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    closed_ = true;
    return;
  }
  lastByte_ = Clock::now();
  decoded_.clear();
  for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buffer[i], decoded_);
  // Keys typed while the request to enlarge the window is up were typed
  // blind: they are dropped.
  if (!tooSmall_) keys_.insert(keys_.end(), decoded_.begin(), decoded_.end());
}

void TerminalConsole::DecoderTimeout() {
  decoded_.clear();
  decoder_.Timeout(decoded_);
  if (!tooSmall_) keys_.insert(keys_.end(), decoded_.begin(), decoded_.end());
}

int TerminalConsole::ReadKey() {
  Show(true);
  return NextKey();
}

int TerminalConsole::NextKey() {
  for (;;) {
    HandleResize();
    if (Lost()) throw ScriptEnded();
    if (!keys_.empty()) {
      const int key = keys_.front();
      keys_.pop_front();
      return key;
    }
    int waitMs = -1;
    if (decoder_.Pending()) {
      const auto left = kEscapeDelay - (Clock::now() - lastByte_);
      if (left <= Clock::duration::zero()) {
        DecoderTimeout();
        continue;
      }
      waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }
    Pump(waitMs);
  }
}

bool TerminalConsole::KeyWaiting() {
  // A lost terminal "has a key": whoever polls (a running search) then
  // reads it, and the read ends the session.
  if (Lost()) return true;
  HandleResize();
  Pump(0);
  if (decoder_.Pending() && Clock::now() - lastByte_ >= kEscapeDelay) DecoderTimeout();
  return !keys_.empty() || closed_;
}

bool TerminalConsole::Lost() const { return gHangup || gTerminate || closed_; }

bool TerminalConsole::TerminateRequested() { return gTerminate != 0; }

void TerminalConsole::Refresh() {
  HandleResize();
  Show(false);
}

void TerminalConsole::Bell() { beep(); }

TerminalSize TerminalConsole::Size() {
  TerminalSize size;
  size.rows = LINES;
  size.cols = COLS;
  winsize ws{};
  if (::ioctl(kOutputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    size.rows = ws.ws_row;
    size.cols = ws.ws_col;
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
      size.cellWidth = ws.ws_xpixel / ws.ws_col;
      size.cellHeight = ws.ws_ypixel / ws.ws_row;
    }
  }
  return size;
}

// The bright eight of the 16 go by SGR whatever the terminfo says; the
// fixed 240 only where it says 256.
int TerminalConsole::Colours() { return COLORS >= 256 ? 256 : 16; }

bool TerminalConsole::Query(std::string_view request, const std::function<bool(std::string_view)>& complete,
                            int timeoutMs, std::string& reply) {
  reply.clear();
  WriteAll(std::string(request));
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    pollfd pfd{kInputFd, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (pfd.revents & POLLIN) == 0) return false;
    char buffer[256];
    const ssize_t n = ::read(kInputFd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    reply.append(buffer, static_cast<std::size_t>(n));
    if (complete(reply)) return true;
  }
}

void TerminalConsole::ClearForPicture() {
  curs_set(0);
  werase(stdscr);
  wmove(stdscr, 0, 0);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalConsole::WriteRaw(std::string_view bytes) {
  ClearForPicture();
  WriteAll("\x1b[H" + std::string(bytes));
}

// After a picture the sheet starts its colour pairs afresh: its next show
// is a whole redraw, which makes them again.
void TerminalConsole::ForgetColourPairs() {
  for (auto& row : pairs_) std::fill(std::begin(row), std::end(row), static_cast<short>(0));
  nextPair_ = 1;
}

// Written past curses: the bright colours come through even where the
// terminfo admits only eight. Curses thinks the screen blank meanwhile; the
// sheet after the picture is a whole redraw.
void TerminalConsole::ShowCells(const std::vector<PictureCell>& cells, int rows, int cols, int top,
                                int left) {
  ClearForPicture();
  if (cols <= 0 || cells.size() < static_cast<std::size_t>(std::max(rows, 0)) * static_cast<std::size_t>(cols)) return;
  rows = std::clamp(rows, 0, std::max(LINES - top, 0));
  const int shown = std::clamp(cols, 0, std::max(COLS - left, 0));
  std::vector<PictureCell> fitting;
  fitting.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(shown));
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < shown; ++col)
      fitting.push_back(cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col)]);
  WriteAll(PictureCellsAnsi(fitting, rows, shown, top, left, depth_ != ColourDepth::kMono));
}

int TerminalConsole::WaitKey(std::string_view cleanup) {
  // The picture is shown whatever the terminal's size, so keys count.
  tooSmall_ = false;
  struct PictureUp {
    bool& up;
    explicit PictureUp(bool& flag) : up(flag) { up = true; }
    ~PictureUp() { up = false; }
  } pictureUp(pictureUp_);
  const int key = NextKey();
  tooSmall_ = LINES < TextScreen::kRows || COLS < TextScreen::kCols;
  if (!cleanup.empty()) WriteAll(std::string(cleanup));
  ForgetColourPairs();
  werase(stdscr);
  clearok(curscr, TRUE);
  return key;
}

}  // namespace platform
