#pragma once
// A frame encoded for a terminal (through libchafa): kitty graphics,
// sixel, or character cells with colours.
#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "platform/picture_terminal.h"

namespace graphics {

enum class Encoding { kKitty, kSixel, kBlocks, kSextants, kBraille };

// Cells of the terminal that the picture takes: as many as its 4:3 aspect
// allows within `size` (cell pixels unknown count as 1:2).
struct PictureCells {
  int cols = 1;
  int rows = 1;
};
PictureCells FitPicture(const platform::TerminalSize& size);

// The escape sequences of a kitty or sixel picture of cols x rows cells
// of cellWidth x cellHeight pixels.
std::string EncodePixels(const Canvas& canvas, Encoding encoding, PictureCells cells, int cellWidth,
                         int cellHeight);
// The palette colour nearest to a packed 0xRRGGBB colour.
int NearestPaletteColour(int packedRgb);
// The terminal's (ANSI) number of a palette colour.
std::uint8_t AnsiColour(int vgaColour);

// The picture as cols x rows character cells, colours in ANSI order.
std::vector<platform::PictureCell> EncodeSymbols(const Canvas& canvas, Encoding encoding, PictureCells cells);

}  // namespace graphics
