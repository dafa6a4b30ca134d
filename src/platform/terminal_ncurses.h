#pragma once
// The terminal back end: shows the text screen through ncurses (wide build)
// and reads the keyboard as raw bytes through KeyDecoder.
//
// Only one can be open at a time: it owns the terminal's mode, and its
// signal handlers restore the terminal on SIGINT, SIGQUIT and the crash
// signals before the signal takes its course. A hang-up, SIGTERM or the end
// of input only set a flag: the next key read throws ScriptEnded with
// Lost() true, so the session keeps unsaved work and closes as at Quit.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/picture_terminal.h"
#include "platform/terminal_style.h"
#include "platform/text_screen.h"

namespace platform {

class TerminalConsole : public Console, public PictureTerminal {
 public:
  // Puts the terminal in raw mode. Returns null with `error` set when
  // standard input and output are not a usable terminal. `mono` forces the
  // monochrome scheme (as do NO_COLOR and a terminal without colours).
  static std::unique_ptr<TerminalConsole> Open(TextScreen& screen, bool mono, std::string& error);
  ~TerminalConsole() override;  // gives the terminal back as it was

  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  int ReadKey() override;
  bool KeyWaiting() override;
  void Refresh() override;
  bool RefreshDue() override { return limiter_.Ready(std::chrono::steady_clock::now()); }
  void Bell() override;
  bool HasColour() const override { return depth_ != ColourDepth::kMono; }
  bool Lost() const override;
  // True once SIGTERM has arrived while a console was open.
  static bool TerminateRequested();
  PictureTerminal* Pictures() override { return this; }

  TerminalSize Size() override;
  int Colours() override;
  bool Query(std::string_view request, const std::function<bool(std::string_view)>& complete, int timeoutMs,
             std::string& reply) override;
  void WriteRaw(std::string_view bytes) override;
  void ShowCells(const std::vector<PictureCell>& cells, int rows, int cols, int top, int left) override;
  int WaitKey(std::string_view cleanup) override;

  // How long a lone ESC waits for the rest of a sequence before it counts
  // as the Esc key.
  static constexpr std::chrono::milliseconds kEscapeDelay{80};
  // Refresh() flushes at most this often (~30 per second).
  static constexpr std::chrono::milliseconds kRefreshInterval{33};

 private:
  TerminalConsole(TextScreen& screen, ColourDepth depth);

  void Show(bool force);
  void DrawScreen();
  void DrawTooSmall();
  void PlaceCursor();
  // Waits up to `waitMs` (-1: no limit) for input and decodes what came.
  void Pump(int waitMs);
  // The next key, without showing the screen first.
  int NextKey();
  void DecoderTimeout();
  void HandleResize();
  short PairFor(int fg, int bg);
  void ClearForPicture();
  void ForgetColourPairs();

  TextScreen& screen_;
  ColourDepth depth_;
  KeyDecoder decoder_;
  std::deque<int> keys_;
  std::vector<int> decoded_;
  RateLimiter limiter_{kRefreshInterval};
  std::chrono::steady_clock::time_point lastByte_{};
  bool closed_ = false;     // end of input or a read error
  bool tooSmall_ = false;   // smaller than 80x25: the request is shown instead
  bool pictureUp_ = false;  // a picture waits for its key: a resize must not draw the sheet
  int cursorLook_ = -1;     // CursorLook last sent to the terminal, -1 none
  short pairs_[16][8] = {};  // colour pair of (fg, bg), 0 = not made yet
  short nextPair_ = 1;
  std::string cursorStyleCap_;  // terminfo "Ss" (DECSCUSR), empty when absent
};

}  // namespace platform
