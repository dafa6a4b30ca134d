#pragma once
// Where finished chart frames go, chosen once per run:
//  - no terminal (headless): the frame is kept, and with a chart directory
//    written there as chart-NNN.png;
//  - a terminal: kitty graphics or sixel when the terminal answers that it
//    has them (inside tmux: the terminal tmux runs in, through tmux's
//    passthrough), otherwise a text rendering in coloured symbols.
// KALDIMO_CHARTS forces one: kitty, sixel, blocks, sextants or braille
// (anything else, or unset, means detect).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/encode.h"
#include "graphics/tmux_pane.h"
#include "platform/console.h"
#include "platform/picture_terminal.h"

namespace graphics {

// The encoding KALDIMO_CHARTS names, if any.
std::optional<Encoding> ForcedEncoding(const char* value);
// What the answer to the detection query (kitty's query, then the primary
// device attributes) says the terminal can show.
Encoding EncodingFromReply(std::string_view reply);

// What the environment tells of the terminal.
struct TerminalHints {
  bool inTmux = false;        // TMUX is set: questions and pictures go through tmux
  bool kittyOutside = false;  // KITTY_WINDOW_ID: tmux runs in kitty, whose answer tmux keeps
  bool sextantFont = false;   // a terminal that draws sextants itself
  // Inside tmux: where the program's pane is on the terminal outside, asked
  // anew for each picture (panes move); unset or nullopt: at its top left.
  std::function<std::optional<PaneOffset>()> paneOffset;
};
TerminalHints HintsFromEnvironment();

class ChartOutput {
 public:
  // `terminal` null: headless. `chartDir` empty: frames are only kept.
  ChartOutput(platform::PictureTerminal* terminal, std::string chartDir, std::optional<Encoding> forced,
              TerminalHints hints = {});

  // Opening the graphics mode: false, with the reason, when no output can
  // serve (a chart directory that cannot be written).
  bool Open(std::string& reason);
  // Shows the finished frame (terminal) or writes and keeps it
  // (headless); false with the reason when it could not.
  bool Present(const Canvas& canvas, std::string& reason);
  // Waits for the key that ends the chart; the terminal's picture stays
  // until then and is wiped after it.
  int WaitKey(platform::Console& console);

  // The encoding in use, once detected (terminal only).
  std::optional<Encoding> Chosen() const { return chosen_; }
  // True when pictures go through tmux's passthrough.
  bool Passthrough() const { return passthrough_; }
  // The frames presented so far, and the last one (palette indices).
  int Frames() const { return frames_; }
  const std::vector<std::uint8_t>& LastFrame() const { return lastFrame_; }
  // The path of the file the next frame goes to.
  std::string NextPngPath() const;

 private:
  Encoding Detect();
  // Sends a question (through tmux when pictures go that way).
  bool Ask(std::string_view query, int timeoutMs, std::string& reply);
  std::string Wrap(std::string_view bytes) const;
  void PresentPixels(const Canvas& canvas, Encoding encoding);

  platform::PictureTerminal* terminal_;
  std::string chartDir_;
  std::optional<Encoding> forced_;
  TerminalHints hints_;
  std::optional<Encoding> chosen_;
  bool passthrough_ = false;
  int frames_ = 0;
  std::vector<std::uint8_t> lastFrame_;
  std::string cleanup_;
};

}  // namespace graphics
