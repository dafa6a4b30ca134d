/*
 * Draws lines, filled shapes and 8x8 text into a frame of one palette index per byte, stored row
 * by row from the top. Drawing operations shift their coordinates by the viewport's corner, and
 * their pixels all end in Plot, which clips and masks the colour. The setters only store state
 * that later calls read, so they affect nothing already drawn. Straight edges and pie outlines go
 * through StyledLine, while fills test each screen pixel against the current pattern.
 */
#include "graphics/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/font8x8.h"

namespace graphics {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Larger radii are drawn as this one: nothing larger fits the screen, and
// the loops stay bounded whatever a caller passes.
constexpr int kMaxRadius = 2048;

// Index = pattern number; 12 is the user pattern, never set, so solid.
constexpr std::array<std::array<std::uint8_t, 8>, 13> kPatterns = {{
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // 0 empty
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // 1 solid
    {{0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}},  // 2 lines
    {{0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},  // 3 light slashes
    {{0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70}},  // 4 thick slashes
    {{0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1}},  // 5 thick backslashes
    {{0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B}},  // 6 light backslashes
    {{0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},  // 7 hatch
    {{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},  // 8 cross hatch
    {{0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}},  // 9 interleave
    {{0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}},  // 10 widely spaced dots
    {{0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}},  // 11 closely spaced dots
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // 12 user
}};

// Halves go away from zero (2.5 to 3, -2.5 to -3), so points on opposite sides of a centre round
// alike.
int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

const std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Dotted is two pixels on, two off. Centre, 1111110001111000 in binary, is six on, three off, four
// on, three off.
std::uint16_t LinePattern(LineStyle style) {
  switch (style) {
    case LineStyle::kSolid: return 0xFFFF;
    case LineStyle::kDotted: return 0xCCCC;
    case LineStyle::kCentre: return 0xFC78;
  }
  return 0xFFFF;
}

// kFillPatterns is the highest valid index, not the table's size of 13, hence the comparison with
// > alone.
const std::array<std::uint8_t, 8>& FillPattern(int pattern) {
  if (pattern < 0 || pattern > Canvas::kFillPatterns) return kPatterns[1];
  return kPatterns[static_cast<std::size_t>(pattern)];
}

Canvas::Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) { Reset(); }

void Canvas::Reset() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  view_ = Viewport{0, 0, MaxX(), MaxY(), true};
  colour_ = kMaxColour;
  lineStyle_ = LineStyle::kSolid;
  thickness_ = kNormalWidth;
  fillPattern_ = 1;
  fillColour_ = kMaxColour;
  direction_ = Direction::kHorizontal;
  hJustify_ = HorizontalJustify::kLeft;
  vJustify_ = VerticalJustify::kTop;
}

// Ordering comes before clamping: left 700 and right 600 become 600 and 639. A range wholly off
// the screen collapses onto its edge, so 700 to 800 gives 639 to 639.
void Canvas::SetViewport(int left, int top, int right, int bottom, bool clip) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  view_.left = std::clamp(left, 0, MaxX());
  view_.right = std::clamp(right, 0, MaxX());
  view_.top = std::clamp(top, 0, MaxY());
  view_.bottom = std::clamp(bottom, 0, MaxY());
  view_.clip = clip;
}

void Canvas::SetLineStyle(LineStyle style, int thickness) {
  lineStyle_ = style;
  thickness_ = thickness == kThickWidth ? kThickWidth : kNormalWidth;
}

void Canvas::SetFillStyle(int pattern, int colour) {
  fillPattern_ = pattern < 0 || pattern > kFillPatterns ? 1 : pattern;
  fillColour_ = colour & 15;
}

std::uint8_t Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
}

// The screen test holds even with viewport clipping off, because it is what keeps the index inside
// pixels_.
void Canvas::Plot(int sx, int sy, int colour) {
  if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight) return;
  if (view_.clip && (sx < view_.left || sx > view_.right || sy < view_.top || sy > view_.bottom)) return;
  pixels_[static_cast<std::size_t>(sy) * kWidth + static_cast<std::size_t>(sx)] =
      static_cast<std::uint8_t>(colour & 15);
}

void Canvas::PutPixel(int x, int y, int colour) { Plot(view_.left + x, view_.top + y, colour); }

// A thick line widens across its main direction.
void Canvas::PlotThick(int sx, int sy, bool steep) {
  Plot(sx, sy, colour_);
  if (thickness_ != kThickWidth) return;
  if (steep) {
    Plot(sx - 1, sy, colour_);
    Plot(sx + 1, sy, colour_);
  } else {
    Plot(sx, sy - 1, colour_);
    Plot(sx, sy + 1, colour_);
  }
}

// Bresenham's algorithm for every direction. dy is kept negative so that both corrections to err
// are additions. From (0,0) to (4,2), err starts at 2 and the pixels are (0,0), (1,1), (2,1),
// (3,2), (4,2).
void Canvas::StyledLine(int sx1, int sy1, int sx2, int sy2, std::uint16_t pattern, int thickness) {
  // PlotThick reads the member, so the requested thickness is put there for the duration of the
  // line and restored at the end.
  const int saved = thickness_;
  thickness_ = thickness;
  const long dx = std::labs(static_cast<long>(sx2) - sx1);
  const long dy = -std::labs(static_cast<long>(sy2) - sy1);
  const int stepX = sx1 < sx2 ? 1 : -1;
  const int stepY = sy1 < sy2 ? 1 : -1;
  const bool steep = -dy > dx;
  long err = dx + dy;
  int x = sx1, y = sy1;
  for (unsigned i = 0;; ++i) {
    // The pattern advances one bit per step, repeats after 16 and starts afresh with each line.
    if ((pattern & (0x8000u >> (i % 16))) != 0) PlotThick(x, y, steep);
    // Tested after plotting, so the end point is included and a line of zero length still gets its
    // one pixel.
    if (x == sx2 && y == sy2) break;
    const long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y += stepY;
    }
  }
  thickness_ = saved;
}

void Canvas::Line(int x1, int y1, int x2, int y2) {
  StyledLine(view_.left + x1, view_.top + y1, view_.left + x2, view_.top + y2, LinePattern(lineStyle_),
             thickness_);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

// The pattern is anchored to the screen, not to the shape, so neighbouring areas with the same
// pattern join without a seam.
bool Canvas::FillBit(int sx, int sy) const {
  const auto& rows = FillPattern(fillPattern_);
  return (rows[static_cast<std::size_t>(sy & 7)] & (0x80u >> (sx & 7))) != 0;
}

void Canvas::Bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Cutting to the screen here bounds the loops for huge coordinates; the viewport is left to
  // Plot. Clear pattern bits are drawn as colour 0, so a bar covers what was beneath it.
  const int left = std::max(view_.left + x1, 0), right = std::min(view_.left + x2, MaxX());
  const int top = std::max(view_.top + y1, 0), bottom = std::min(view_.top + y2, MaxY());
  for (int sy = top; sy <= bottom; ++sy)
    for (int sx = left; sx <= right; ++sx) Plot(sx, sy, FillBit(sx, sy) ? fillColour_ : 0);
}

void Canvas::PieSlice(int cx, int cy, int startAngle, int endAngle, int radius) {
  const int r = std::clamp(radius, 0, kMaxRadius);
  const int ry = std::clamp(static_cast<int>(static_cast<long>(r) * Xasp() / Yasp()), 0, kMaxRadius);
  // Decided before the angles are reduced, since 0 and 360 both reduce to 0 and would look like an
  // empty sweep.
  const bool full = endAngle - startAngle >= 360;
  // % keeps the sign of its left operand, hence the second step: -90 becomes 270. A sweep through
  // 0 then gets an end above 360, so 270 to 45 runs from 270 to 405.
  int start = ((startAngle % 360) + 360) % 360;
  int end = ((endAngle % 360) + 360) % 360;
  if (end < start) end += 360;
  const int sx0 = view_.left + cx, sy0 = view_.top + cy;
  const double r2 = static_cast<double>(r) * r, ry2 = static_cast<double>(ry) * ry;
  // Only the part that can reach the screen is scanned.
  const int dyFrom = std::max(-ry, -sy0), dyTo = std::min(ry, MaxY() - sy0);
  const int dxFrom = std::max(-r, -sx0), dxTo = std::min(r, MaxX() - sx0);
  for (int dy = dyFrom; dy <= dyTo; ++dy) {
    for (int dx = dxFrom; dx <= dxTo; ++dx) {
      // The ellipse equation multiplied out, so there is no division and a zero radius keeps just
      // the centre.
      if (dx * dx * ry2 + dy * dy * r2 > r2 * ry2) continue;
      // The centre has no direction of its own, so it belongs to every slice.
      bool inside = full || (dx == 0 && dy == 0);
      if (!inside) {
        // dy is negated because screen y grows downwards, and scaled by r / ry so that the angle
        // is measured as on a circle.
        double a = std::atan2(-dy * static_cast<double>(r) / std::max(ry, 1), dx) * 180 / kPi;
        if (a < 0) a += 360;
        // The second test serves sweeps past 360: in 270 to 405, a pixel at 30 degrees fails the
        // first and passes as 390.
        inside = (a >= start && a <= end) || (a + 360 >= start && a + 360 <= end);
      }
      if (inside) Plot(sx0 + dx, sy0 + dy, FillBit(sx0 + dx, sy0 + dy) ? fillColour_ : 0);
    }
  }
  // The outline: the arc, then the two radii.
  if (full) end = start + 360;
  // Gives points relative to the viewport, since Line adds the corner itself; sx0 and sy0 would
  // add it twice.
  const auto point = [&](double deg, int& x, int& y) {
    x = cx + Round(r * std::cos(deg * kPi / 180));
    y = cy - Round(ry * std::sin(deg * kPi / 180));
  };
  // Keeps successive points less than a pixel apart along the arc: radius 100 steps by 0.45
  // degrees, about 0.79 pixels.
  const double step = r > 0 ? std::min(1.0, 45.0 / std::max(r, ry)) : 1.0;
  int px, py;
  point(start, px, py);
  const int firstX = px, firstY = py;
  const LineStyle savedStyle = lineStyle_;
  lineStyle_ = LineStyle::kSolid;
  for (double a = start + step;; a += step) {
    // The last step is cut to land exactly on the end angle, which also leaves px and py at the
    // point the second radius needs.
    if (a > end) a = end;
    int x, y;
    point(a, x, y);
    Line(px, py, x, y);
    px = x;
    py = y;
    if (a >= end) break;
  }
  if (!full) {
    Line(cx, cy, firstX, firstY);
    Line(cx, cy, px, py);
  }
  lineStyle_ = savedStyle;
}

// The midpoint method computes one eighth of the circle and mirrors it. For radius 3 it visits
// (3,0), (3,1) and (2,2); radius 0 gives the centre alone. Line style and thickness play no part.
void Canvas::Circle(int cx, int cy, int radius) {
  const int r = std::clamp(radius, 0, kMaxRadius);
  const int sx = view_.left + cx, sy = view_.top + cy;
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (const auto& p : pts) Plot(sx + p[0], sy + p[1], colour_);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void Canvas::OutTextXY(int x, int y, std::string_view text) {
  const int w = TextWidth(text), h = 8;
  const int sx = view_.left + x, sy = view_.top + y;
  if (direction_ == Direction::kHorizontal) {
    // Three characters are 24 pixels wide: centred text starts 12 to the left of the point,
    // right-justified text 24, ending just before it.
    const int left = sx - (hJustify_ == HorizontalJustify::kCentre ? w / 2
                           : hJustify_ == HorizontalJustify::kRight ? w
                                                                     : 0);
    const int top = sy - (vJustify_ == VerticalJustify::kBottom ? h
                          : vJustify_ == VerticalJustify::kCentre ? h / 2
                                                                  : 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Without the cast, bytes from 0x80 up would be negative indices where char is signed.
      const auto& glyph = kFont8x8[static_cast<std::uint8_t>(text[i])];
      for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < 8; ++gx)
          if ((glyph[static_cast<std::size_t>(gy)] & (0x80u >> gx)) != 0)
            Plot(left + 8 * static_cast<int>(i) + gx, top + gy, colour_);
    }
    return;
  }
  // Rotated a quarter turn counter-clockwise: the glyphs' tops face left
  // and the text reads upwards from its bottom end.
  const int left = sx - (hJustify_ == HorizontalJustify::kCentre ? h / 2
                         : hJustify_ == HorizontalJustify::kRight ? h
                                                                   : 0);
  // Once turned, the text's width is its height on the screen, so w and h change places in the
  // justification.
  const int top = sy - (vJustify_ == VerticalJustify::kBottom ? w
                        : vJustify_ == VerticalJustify::kCentre ? w / 2
                                                                : 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = kFont8x8[static_cast<std::uint8_t>(text[i])];
    // The first character sits lowest: with two characters and top at 100, their bottoms are at
    // 115 and 107. Glyph columns then run upwards and glyph rows to the right.
    const int charBottom = top + w - 8 * static_cast<int>(i) - 1;
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx)
        if ((glyph[static_cast<std::size_t>(gy)] & (0x80u >> gx)) != 0) Plot(left + gy, charBottom - gx, colour_);
  }
}

}  // namespace graphics
