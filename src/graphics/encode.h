#pragma once
// A frame encoded for a terminal: kitty graphics (a PNG of the palette
// image), sixel (exactly the 16 palette colours, through libsixel), or
// character cells in the terminal's 16 colours (through libchafa).
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/placement.h"
#include "platform/picture_terminal.h"

namespace graphics {

enum class Encoding { kKitty, kSixel, kBlocks, kSextants, kBraille };

// The escape sequences of a kitty or sixel picture at the placement's
// size, from the cursor's cell (the caller puts the cursor there).
std::string EncodePixels(const Canvas& canvas, Encoding encoding, const PixelPlacement& placement);
// The palette colour nearest to a packed 0xRRGGBB colour.
int NearestPaletteColour(int packedRgb);
// The terminal's (ANSI) number of a palette colour.
std::uint8_t AnsiColour(int vgaColour);
// The number of the palette colour's nearest in the 256-colour cube
// (levels 0, 95, 175, 255 for 0, 85, 170, 255).
std::uint8_t CubeColour(int vgaColour);

// The picture as cols x rows character cells: colours in ANSI order (0-15,
// the terminal's theme), or with `cube` of the fixed colours 16-255.
std::vector<platform::PictureCell> EncodeSymbols(const Canvas& canvas, Encoding encoding,
                                                 const CellPlacement& cells, bool cube = false);

}  // namespace graphics
