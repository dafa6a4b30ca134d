/*
 * Turns a canvas into terminal output with the chafa library, either as one string for a pixel
 * protocol or as a grid of coloured characters. Both ways expand the palette indices to RGBA and
 * draw them into a chafa canvas, whose owner object releases it when the function returns. The
 * picture's size in cells is worked out separately from the terminal's size. For characters, the
 * colours chafa picked are reduced to the 16 palette colours and then renumbered for the terminal.
 */
#include "graphics/encode.h"

#include <chafa.h>

#include <algorithm>
#include <cmath>

namespace graphics {
namespace {

// Four opaque bytes per pixel in the canvas's row order, matching the pixel type and the row
// stride of width * 4 given to chafa.
std::vector<std::uint8_t> Rgba(const Canvas& canvas) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(canvas.Pixels().size() * 4);
  for (std::uint8_t p : canvas.Pixels()) {
    const Rgb& c = kPalette[p & 15];
    rgba.insert(rgba.end(), {c.r, c.g, c.b, 0xFF});
  }
  return rgba;
}

// Owns the chafa objects of one encoding.
struct ChafaCanvas {
  ChafaCanvas(const Canvas& canvas, ChafaPixelMode mode, ChafaCanvasMode colours, ChafaSymbolTags tags,
              PictureCells cells, int cellWidth, int cellHeight) {
    // All settings must be in place before chafa_canvas_new, which takes its own copy of the
    // configuration.
    config = chafa_canvas_config_new();
    chafa_canvas_config_set_pixel_mode(config, mode);
    chafa_canvas_config_set_canvas_mode(config, colours);
    chafa_canvas_config_set_geometry(config, cells.cols, cells.rows);
    chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
    if (mode == CHAFA_PIXEL_MODE_SYMBOLS) {
      map = chafa_symbol_map_new();
      chafa_symbol_map_add_by_tags(map, tags);
      chafa_canvas_config_set_symbol_map(config, map);
    }
    canvasPtr = chafa_canvas_new(config);
    const std::vector<std::uint8_t> rgba = Rgba(canvas);
    chafa_canvas_draw_all_pixels(canvasPtr, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), Canvas::kWidth,
                                 Canvas::kHeight, Canvas::kWidth * 4);
  }
  ~ChafaCanvas() {
    chafa_canvas_unref(canvasPtr);
    if (map != nullptr) chafa_symbol_map_unref(map);
    chafa_canvas_config_unref(config);
  }
  // A copy would release the same chafa objects a second time.
  ChafaCanvas(const ChafaCanvas&) = delete;
  ChafaCanvas& operator=(const ChafaCanvas&) = delete;

  ChafaCanvasConfig* config = nullptr;
  ChafaSymbolMap* map = nullptr;
  ::ChafaCanvas* canvasPtr = nullptr;
};

// The space tag lets a cell of a single colour stay blank. For pixel modes the result goes unused,
// as no symbol map is built.
ChafaSymbolTags TagsFor(Encoding encoding) {
  switch (encoding) {
    case Encoding::kSextants: return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SEXTANT | CHAFA_SYMBOL_TAG_SPACE);
    case Encoding::kBraille: return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BRAILLE | CHAFA_SYMBOL_TAG_SPACE);
    default: return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE);
  }
}

}  // namespace

// Smallest squared RGB distance; a tie keeps the lower index. 0x0000FF gives entry 1 (distance
// 7225) rather than 9 (14450). A negative value, chafa's mark for transparency, counts as black.
int NearestPaletteColour(int packedRgb) {
  if (packedRgb < 0) return 0;
  const int r = (packedRgb >> 16) & 0xFF, g = (packedRgb >> 8) & 0xFF, b = packedRgb & 0xFF;
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = r - kPalette[i].r, dg = g - kPalette[i].g, db = b - kPalette[i].b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

std::uint8_t AnsiColour(int vgaColour) {
  // The VGA order has blue and red, cyan and brown the other way round.
  static constexpr std::uint8_t kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bit 8, the bright half, passes through unchanged: 12 becomes 1 | 8 = 9.
  return static_cast<std::uint8_t>(kAnsi[vgaColour & 7] | (vgaColour & 8));
}

// Tries the full height first and falls back to the full width. Unless both cell dimensions are
// known, a cell counts as 1 by 2: 80x24 gives 64x24, while 40x24 is too narrow and gives 40x15.
PictureCells FitPicture(const platform::TerminalSize& size) {
  const double cw = size.cellWidth > 0 && size.cellHeight > 0 ? size.cellWidth : 1;
  const double ch = size.cellWidth > 0 && size.cellHeight > 0 ? size.cellHeight : 2;
  const int maxCols = std::max(size.cols, 1), maxRows = std::max(size.rows, 1);
  const double aspect = static_cast<double>(Canvas::kWidth) / Canvas::kHeight;
  PictureCells cells{static_cast<int>(std::floor(maxRows * ch * aspect / cw)), maxRows};
  if (cells.cols > maxCols) cells = {maxCols, static_cast<int>(std::floor(maxCols * cw / aspect / ch))};
  // Rounding down can reach 0 on a tiny terminal, so at least one cell is kept.
  cells.cols = std::clamp(cells.cols, 1, maxCols);
  cells.rows = std::clamp(cells.rows, 1, maxRows);
  return cells;
}

std::string EncodePixels(const Canvas& canvas, Encoding encoding, PictureCells cells, int cellWidth,
                         int cellHeight) {
  const ChafaPixelMode mode = encoding == Encoding::kKitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS;
  ChafaCanvas c(canvas, mode, CHAFA_CANVAS_MODE_TRUECOLOR, TagsFor(encoding), cells, std::max(cellWidth, 1),
                std::max(cellHeight, 1));
  ChafaTermDb* db = chafa_term_db_new();
  // The fallback description supplies the escape sequences without looking at the environment.
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(db);
  GString* printed = chafa_canvas_print(c.canvasPtr, info);
  // Copied by length before the GString and its characters are freed.
  std::string bytes(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  chafa_term_db_unref(db);
  return bytes;
}

std::vector<platform::PictureCell> EncodeSymbols(const Canvas& canvas, Encoding encoding, PictureCells cells) {
  // The 8 by 16 cell has the same 1 to 2 shape that FitPicture assumes for an unknown cell size.
  ChafaCanvas c(canvas, CHAFA_PIXEL_MODE_SYMBOLS, CHAFA_CANVAS_MODE_TRUECOLOR, TagsFor(encoding), cells, 8, 16);
  std::vector<platform::PictureCell> out(static_cast<std::size_t>(cells.cols) * static_cast<std::size_t>(cells.rows));
  for (int y = 0; y < cells.rows; ++y) {
    for (int x = 0; x < cells.cols; ++x) {
      platform::PictureCell& cell = out[static_cast<std::size_t>(y) * static_cast<std::size_t>(cells.cols) +
                                        static_cast<std::size_t>(x)];
      cell.ch = static_cast<char32_t>(chafa_canvas_get_char_at(c.canvasPtr, x, y));
      gint fg = 0, bg = 0;
      chafa_canvas_get_colors_at(c.canvasPtr, x, y, &fg, &bg);
      cell.fg = AnsiColour(NearestPaletteColour(fg));
      cell.bg = AnsiColour(NearestPaletteColour(bg));
    }
  }
  return out;
}

}  // namespace graphics
