#pragma once
// Where finished chart frames go, chosen once per run:
//  - no terminal (headless): the frame is kept, and with a chart directory
//    written there as chart-NNN.png;
//  - a terminal: kitty graphics or sixel when the terminal answers that it
//    has them, otherwise a text rendering in coloured block characters.
// KALDIMO_CHARTS forces one: kitty, sixel, blocks, sextants or braille
// (anything else, or unset, means detect).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/encode.h"
#include "platform/console.h"
#include "platform/picture_terminal.h"

namespace graphics {

// The encoding KALDIMO_CHARTS names, if any.
std::optional<Encoding> ForcedEncoding(const char* value);
// What the answer to the detection query (kitty's query, then the primary
// device attributes) says the terminal can show.
Encoding EncodingFromReply(std::string_view reply);
// True once the reply holds the device attributes that end it.
bool DetectionReplyComplete(std::string_view reply);
// The query sent to detect kitty graphics and sixel.
std::string_view DetectionQuery();

class ChartOutput {
 public:
  // `terminal` null: headless. `chartDir` empty: frames are only kept.
  ChartOutput(platform::PictureTerminal* terminal, std::string chartDir, std::optional<Encoding> forced);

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
  // The frames presented so far, and the last one (palette indices).
  int Frames() const { return frames_; }
  const std::vector<std::uint8_t>& LastFrame() const { return lastFrame_; }
  // The path of the file the next frame goes to.
  std::string NextPngPath() const;

 private:
  Encoding Detect();

  platform::PictureTerminal* terminal_;
  std::string chartDir_;
  std::optional<Encoding> forced_;
  std::optional<Encoding> chosen_;
  int frames_ = 0;
  std::vector<std::uint8_t> lastFrame_;
  std::string cleanup_;
};

}  // namespace graphics
