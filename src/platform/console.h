#pragma once
// A console is where the text screen is shown and keys come from: the real
// terminal (ncurses) or the headless back end of tests and `--keys`.
#include <stdexcept>

#include "platform/key_source.h"
#include "platform/picture_terminal.h"
#include "platform/text_screen.h"

namespace platform {

// Thrown only by the script key source when its script is used up, and
// caught only by the session runner: the honest way out of a deep prompt.
struct ScriptEnded : std::exception {
  const char* what() const noexcept override { return "key script used up"; }
};

class Console : public KeySource {
 public:
  // True when a key is waiting; never blocks, never consumes it.
  virtual bool KeyWaiting() = 0;
  // Shows the buffer now (the search calls it at its reports, rate-limited
  // by the back end).
  virtual void Refresh() = 0;
  // True when Refresh() would show the buffer now. A search draws its
  // progress reports only then: a report the user would never see is not
  // worth its drawing (its results and the run-time menu are always drawn).
  virtual bool RefreshDue() = 0;
  // The 1000 Hz / 500 ms tone of error messages.
  virtual void Bell() = 0;
  // False when the program must use its monochrome scheme.
  virtual bool HasColour() const = 0;
  // True once ReadKey has thrown ScriptEnded because the terminal is gone
  // (hang-up, end of input, SIGTERM) rather than because a script ran out:
  // the session then keeps unsaved work in a recovery file.
  virtual bool Lost() const { return false; }
  // The terminal's picture services, or null when there is no terminal
  // (headless: charts are kept as frames and written as PNG files).
  virtual PictureTerminal* Pictures() { return nullptr; }
};

}  // namespace platform
