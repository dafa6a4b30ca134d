#pragma once
// Where a chart goes in the terminal and how large: pixel pictures are
// scaled only by whole factors (or reduced by a whole divisor when even the
// canvas itself does not fit), with each pixel copied from the nearest one,
// so that every pixel keeps its palette colour; the picture is centred in
// the terminal's area.
#include <cstdint>
#include <vector>

#include "graphics/canvas.h"
#include "platform/picture_terminal.h"

namespace graphics {

// The pixels a picture may take: the terminal's area, and the largest
// graphic the terminal accepts (0: it did not say).
struct PixelLimits {
  int areaWidth = 0, areaHeight = 0;
  int maxWidth = 0, maxHeight = 0;
};

struct PixelPlacement {
  int scale = 1;    // each canvas pixel becomes scale x scale pixels
  int divisor = 1;  // or every divisor-th canvas pixel is kept
  int width = Canvas::kWidth, height = Canvas::kHeight;
  // The picture's top-left corner: a cell (from 0) and pixels into it.
  int col = 0, row = 0;
  int xInCell = 0, yInCell = 0;
};

// The largest whole scale that fits the area and the largest graphic; when
// the canvas does not fit at all, the smallest whole divisor that does.
PixelPlacement PlacePixels(const PixelLimits& limits, int cellWidth, int cellHeight);

// The canvas's palette indices at the placement's size.
std::vector<std::uint8_t> ScalePixels(const Canvas& canvas, const PixelPlacement& placement);

// A picture drawn as character cells: its size, and its top-left cell
// (from 0) that centres it in the terminal.
struct CellPlacement {
  int cols = 1, rows = 1;
  int col = 0, row = 0;
};

// As many cells as the canvas's 4:3 aspect allows within the terminal
// (cells whose pixels are not known count as 1:2), centred.
CellPlacement PlaceCells(const platform::TerminalSize& size);

}  // namespace graphics
