/*
 * Turns a grid of coloured cells into one string of ANSI escapes and UTF-8 text, sending colours
 * only at a change so the output stays small.
 */
#include <cstdio>
#include <string>

#include "platform/cp866.h"
#include "platform/picture_terminal.h"

namespace platform {
namespace {

// One colour's SGR parameters: `base` 30 for the foreground, 40 for the background.
void AppendSgr(std::string& out, std::uint8_t colour, int base) {
  // Colour 12 on base 40 gives 100 + 4 = 104; colour 200 on base 30 gives 38;5;200.
  if (colour > 15)
    out += std::to_string(base + 8) + ";5;" + std::to_string(colour);
  else
    out += std::to_string(((colour & 8) != 0 ? base + 60 : base) + (colour & 7));
}

}  // namespace

std::string CursorTo(int row, int col) {
  char text[32];
  std::snprintf(text, sizeof text, "\x1b[%d;%dH", row + 1, col + 1);
  return text;
}

std::string PictureCellsAnsi(const std::vector<PictureCell>& cells, int rows, int cols, int top, int left,
                             bool colour) {
  std::string out;
  out.reserve(cells.size() * 6);
  // No colour number is -1, so the first cell sends its colours; later rows carry them on, since a
  // cursor move leaves them in force.
  int fg = -1, bg = -1;
  for (int row = 0; row < rows; ++row) {
    out += CursorTo(top + row, left);
    for (int col = 0; col < cols; ++col) {
      const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
      // A short vector ends the row early instead of being read past its end.
      if (i >= cells.size()) break;
      const PictureCell& cell = cells[i];
      if (colour && (cell.fg != fg || cell.bg != bg)) {
        out += "\x1b[";
        AppendSgr(out, cell.fg, 30);
        out += ';';
        AppendSgr(out, cell.bg, 40);
        out += 'm';
        fg = cell.fg;
        bg = cell.bg;
      }
      AppendUtf8(out, cell.ch);
    }
  }
  out += "\x1b[0m";
  return out;
}

}  // namespace platform
