/*
 * Fits the canvas into the terminal as scaled pixels or as character cells, and centres it.
 * PlacePixels settles size and corner, and ScalePixels takes that same placement to build a buffer
 * of width x height indices. PlaceCells stands apart and works from the terminal's size in cells.
 */
#include "graphics/placement.h"

#include <algorithm>
#include <cmath>

namespace graphics {
namespace {

int Limit(int area, int max) { return max > 0 ? std::min(area, max) : area; }

}  // namespace

PixelPlacement PlacePixels(const PixelLimits& limits, int cellWidth, int cellHeight) {
  // At least 1, because both sizes are divided by below.
  const int w = std::max(Limit(limits.areaWidth, limits.maxWidth), 1);
  const int h = std::max(Limit(limits.areaHeight, limits.maxHeight), 1);
  PixelPlacement p;
  p.scale = std::min(w / Canvas::kWidth, h / Canvas::kHeight);
  if (p.scale >= 1) {
    p.width = Canvas::kWidth * p.scale;
    p.height = Canvas::kHeight * p.scale;
  } else {
    p.scale = 1;
    // Rounded up, so that the reduced side fits: 640 in 300 pixels gives (640 + 299) / 300 = 3,
    // while 2 would still leave 320.
    p.divisor = std::max((Canvas::kWidth + w - 1) / w, (Canvas::kHeight + h - 1) / h);
    p.width = Canvas::kWidth / p.divisor;
    p.height = Canvas::kHeight / p.divisor;
  }
  const int left = std::max((limits.areaWidth - p.width) / 2, 0);
  const int top = std::max((limits.areaHeight - p.height) / 2, 0);
  const int cw = std::max(cellWidth, 1), ch = std::max(cellHeight, 1);
  p.col = left / cw;
  p.row = top / ch;
  p.xInCell = left % cw;
  p.yInCell = top % ch;
  return p;
}

std::vector<std::uint8_t> ScalePixels(const Canvas& canvas, const PixelPlacement& placement) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(placement.width) *
                                static_cast<std::size_t>(placement.height));
  const std::vector<std::uint8_t>& in = canvas.Pixels();
  std::size_t i = 0;
  for (int y = 0; y < placement.height; ++y) {
    // Either scale or divisor is 1: at scale 3, rows 0 to 2 read source row 0; at divisor 3, row 1
    // reads source row 3.
    const int sy = y * placement.divisor / placement.scale;
    const std::uint8_t* row = in.data() + static_cast<std::size_t>(sy) * Canvas::kWidth;
    for (int x = 0; x < placement.width; ++x) out[i++] = row[x * placement.divisor / placement.scale];
  }
  return out;
}

CellPlacement PlaceCells(const platform::TerminalSize& size) {
  const bool known = size.cellWidth > 0 && size.cellHeight > 0;
  const double cw = known ? size.cellWidth : 1;
  const double ch = known ? size.cellHeight : 2;
  const int maxCols = std::max(size.cols, 1), maxRows = std::max(size.rows, 1);
  const double aspect = static_cast<double>(Canvas::kWidth) / Canvas::kHeight;
  CellPlacement c;
  c.rows = maxRows;
  c.cols = static_cast<int>(std::floor(maxRows * ch * aspect / cw));
  // In 60 columns by 24 rows of 1:2 cells, full height wants 64 columns, so the width decides: 60
  // columns, 22 rows, starting at row 1.
  if (c.cols > maxCols) {
    c.cols = maxCols;
    c.rows = static_cast<int>(std::floor(maxCols * cw / aspect / ch));
  }
  c.cols = std::clamp(c.cols, 1, maxCols);
  c.rows = std::clamp(c.rows, 1, maxRows);
  c.col = (maxCols - c.cols) / 2;
  c.row = (maxRows - c.rows) / 2;
  return c;
}

}  // namespace graphics
