#pragma once
// What a terminal console offers for showing a picture in place of the
// text screen: its size, a question to the terminal with its answer, raw
// output of an image encoding, a grid of coloured characters, and a key
// read that leaves the picture standing. The console keeps owning the
// terminal; after the picture the next show of the text screen is a whole
// redraw.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One character cell of a picture drawn as text: fg and bg are colour
// numbers in the terminal's own order: 0..15 the ANSI colours, 16..255 the
// fixed ones of a 256-colour terminal.
struct PictureCell {
  char32_t ch = U' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
};

struct TerminalSize {
  int rows = 25;
  int cols = 80;
  int cellWidth = 0;   // pixels per cell, 0 when the terminal does not say
  int cellHeight = 0;
};

// The ANSI cursor move to (row, col), counted from 0.
std::string CursorTo(int row, int col);

// The cells as the bytes that draw them on an ANSI terminal: each row from
// the cursor put at (top + row, left), counted from 0, the colours by SGR
// (30-37 and 90-97, 40-47 and 100-107: the bright eight need no terminfo
// that admits 16 colours, which "xterm" does not; 38;5 and 48;5 above 15),
// changed only where they change, and the attributes reset at the end.
// `colour` false: characters only.
std::string PictureCellsAnsi(const std::vector<PictureCell>& cells, int rows, int cols, int top, int left,
                             bool colour);

class PictureTerminal {
 public:
  virtual ~PictureTerminal() = default;

  virtual TerminalSize Size() = 0;
  // The colours a picture drawn as cells may use: 16, or 256.
  virtual int Colours() { return 16; }
  // Sends `request`, then collects what the terminal answers until
  // `complete` says the answer is whole or `timeoutMs` has passed. False
  // on time-out. Whatever arrives meanwhile counts as part of the answer.
  virtual bool Query(std::string_view request, const std::function<bool(std::string_view)>& complete,
                     int timeoutMs, std::string& reply) = 0;
  // Clears the terminal, puts the cursor at the top left and writes the
  // bytes as they are.
  virtual void WriteRaw(std::string_view bytes) = 0;
  // Clears the terminal and draws the rows x cols cells, row by row, with
  // the first at (top, left), counted from 0.
  virtual void ShowCells(const std::vector<PictureCell>& cells, int rows, int cols, int top, int left) = 0;
  // Waits for a key with the picture standing (no redraw of the text
  // screen) and returns it; then writes `cleanup` as it is and makes the
  // next show of the text screen a whole redraw.
  virtual int WaitKey(std::string_view cleanup) = 0;
};

}  // namespace platform
