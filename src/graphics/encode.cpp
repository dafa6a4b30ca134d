#include "graphics/encode.h"

#include <chafa.h>

#include <algorithm>
#include <array>

namespace graphics {
namespace {

// libchafa's own colours for the 16 indexed colours, in ANSI order. Each
// palette colour is drawn in the one of these that has its ANSI number, so
// that libchafa, matching the nearest of its 16, hands back exactly that
// number: matched by their own values, light and dark blue would both come
// out as blue, and brown as red.
constexpr unsigned kChafaColours[16] = {0x000000, 0x800000, 0x007000, 0x707000, 0x000070, 0x700070,
                                        0x007070, 0xc0c0c0, 0x404040, 0xff0000, 0x00ff00, 0xffff00,
                                        0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};

// The sub-cells a symbol set divides a cell into.
struct Grain {
  int x, y;
};
Grain GrainOf(Encoding encoding) {
  switch (encoding) {
    case Encoding::kSextants: return {2, 3};
    case Encoding::kBraille: return {2, 4};
    default: return {2, 2};
  }
}

int MostFrequent(const std::array<int, 16>& counts, int from) {
  int best = from;
  for (int c = from; c < 16; ++c)
    if (counts[static_cast<std::size_t>(c)] > counts[static_cast<std::size_t>(best)]) best = c;
  return best;
}

// The canvas at one pixel per sub-cell. A sub-cell with anything drawn in
// it takes the colour drawn most there: averaged, or left to the symbol
// matcher, a one-pixel line or a hatched bar is outweighed by the
// background around it and lost.
std::vector<std::uint8_t> Reduce(const Canvas& canvas, int width, int height) {
  std::array<int, 16> all{};
  for (std::uint8_t p : canvas.Pixels()) ++all[p & 15];
  const int background = MostFrequent(all, 0);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::size_t i = 0;
  for (int ty = 0; ty < height; ++ty) {
    const int y0 = ty * Canvas::kHeight / height, y1 = std::max((ty + 1) * Canvas::kHeight / height, y0 + 1);
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * Canvas::kWidth / width, x1 = std::max((tx + 1) * Canvas::kWidth / width, x0 + 1);
      std::array<int, 16> counts{};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++counts[canvas.At(x, y) & 15];
      counts[static_cast<std::size_t>(background)] = -counts[static_cast<std::size_t>(background)];
      const int drawn = MostFrequent(counts, 0);
      out[i++] = static_cast<std::uint8_t>(counts[static_cast<std::size_t>(drawn)] > 0 ? drawn : background);
    }
  }
  return out;
}

// libchafa matches symbols on cells of 8x8 pixels; handed a picture of any
// other size it resamples it first, and the blend at the sub-cells' edges
// brings in darker colours. So each sub-cell is spread over its share of
// the cell here, in the anchor colours.
constexpr int kWorkCell = 8;

constexpr unsigned kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// The colour a palette colour is handed to libchafa in: one that matches
// exactly one of the mode's own colours.
unsigned Anchor(std::uint8_t vga, bool cube) {
  if (!cube) return kChafaColours[AnsiColour(vga)];
  const unsigned n = CubeColour(vga) - 16u;
  return kCubeLevels[n / 36] << 16 | kCubeLevels[n / 6 % 6] << 8 | kCubeLevels[n % 6];
}

std::vector<std::uint8_t> AnchorRgba(const std::vector<std::uint8_t>& sub, Grain g, int cols, int rows,
                                     bool cube) {
  const int w = cols * kWorkCell, h = rows * kWorkCell, subWidth = cols * g.x;
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    const int sy = y / kWorkCell * g.y + y % kWorkCell * g.y / kWorkCell;
    for (int x = 0; x < w; ++x) {
      const int sx = x / kWorkCell * g.x + x % kWorkCell * g.x / kWorkCell;
      const unsigned c = Anchor(sub[static_cast<std::size_t>(sy * subWidth + sx)], cube);
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                               static_cast<std::uint8_t>(c), 0xFF});
    }
  }
  return rgba;
}

ChafaSymbolTags TagsFor(Encoding encoding) {
  switch (encoding) {
    case Encoding::kSextants:
      return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SEXTANT | CHAFA_SYMBOL_TAG_SPACE);
    case Encoding::kBraille:
      return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BRAILLE | CHAFA_SYMBOL_TAG_SPACE);
    default: return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE);
  }
}

// Owns the chafa objects of one rendering.
struct SymbolCanvas {
  SymbolCanvas(const Canvas& canvas, Encoding encoding, const CellPlacement& cells, bool cube) {
    config = chafa_canvas_config_new();
    // The 240 fixed colours leave out the 16 whose look the terminal's theme sets.
    chafa_canvas_config_set_canvas_mode(config, cube ? CHAFA_CANVAS_MODE_INDEXED_240 : CHAFA_CANVAS_MODE_INDEXED_16);
    // The contrast stretch it does for few colours would move ours.
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_geometry(config, cells.cols, cells.rows);
    chafa_canvas_config_set_cell_geometry(config, kWorkCell, kWorkCell);
    map = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(map, TagsFor(encoding));
    chafa_canvas_config_set_symbol_map(config, map);
    canvas_ = chafa_canvas_new(config);
    const Grain g = GrainOf(encoding);
    const std::vector<std::uint8_t> sub = Reduce(canvas, cells.cols * g.x, cells.rows * g.y);
    const std::vector<std::uint8_t> rgba = AnchorRgba(sub, g, cells.cols, cells.rows, cube);
    const int w = cells.cols * kWorkCell, h = cells.rows * kWorkCell;
    chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), w, h, w * 4);
  }
  ~SymbolCanvas() {
    chafa_canvas_unref(canvas_);
    chafa_symbol_map_unref(map);
    chafa_canvas_config_unref(config);
  }
  SymbolCanvas(const SymbolCanvas&) = delete;
  SymbolCanvas& operator=(const SymbolCanvas&) = delete;

  ChafaCanvasConfig* config = nullptr;
  ChafaSymbolMap* map = nullptr;
  ::ChafaCanvas* canvas_ = nullptr;
};

// A raw colour of libchafa's indexed modes: -1 where the cell has none.
std::uint8_t CellColour(gint raw, gint other) {
  if (raw < 0 || raw > 255) raw = other;
  return static_cast<std::uint8_t>(raw >= 0 && raw <= 255 ? raw : 0);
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

std::uint8_t CubeColour(int vgaColour) {
  const Rgb& c = kPalette[vgaColour & 15];
  const auto level = [](std::uint8_t v) { return v == 0 ? 0 : v < 128 ? 1 : v < 255 ? 3 : 5; };
  return static_cast<std::uint8_t>(16 + 36 * level(c.r) + 6 * level(c.g) + level(c.b));
}

std::vector<platform::PictureCell> EncodeSymbols(const Canvas& canvas, Encoding encoding,
                                                 const CellPlacement& cells, bool cube) {
  SymbolCanvas c(canvas, encoding, cells, cube);
  std::vector<platform::PictureCell> out(static_cast<std::size_t>(cells.cols) *
                                         static_cast<std::size_t>(cells.rows));
  std::size_t i = 0;
  for (int y = 0; y < cells.rows; ++y) {
    for (int x = 0; x < cells.cols; ++x) {
      platform::PictureCell& cell = out[i++];
      cell.ch = static_cast<char32_t>(chafa_canvas_get_char_at(c.canvas_, x, y));
      gint fg = -1, bg = -1;
      chafa_canvas_get_raw_colors_at(c.canvas_, x, y, &fg, &bg);
      cell.fg = CellColour(fg, bg);
      cell.bg = CellColour(bg, fg);
    }
  }
  return out;
}

}  // namespace graphics
