#pragma once
// The chart canvas: a 640x480 frame of 16 palette colours and the drawing
// operations of the charts. Pure code: the outputs (terminal pixels, the
// text rendering, PNG) show a finished frame.
//
// Coordinates: pixels with (0, 0) at the top left of the screen, x to the
// right and y downwards. Drawing operations take coordinates relative to
// the current viewport's top-left corner and clip to the viewport (when its
// clipping is on) and always to the screen. Corners and ends are inclusive.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace graphics {

struct Rgb {
  std::uint8_t r, g, b;
};

// The default VGA palette.
extern const std::array<Rgb, 16> kPalette;

enum class LineStyle { kSolid, kDotted, kCentre };
enum class Direction { kHorizontal, kVertical };  // vertical: a quarter turn, read upwards
enum class HorizontalJustify { kLeft, kCentre, kRight };
enum class VerticalJustify { kBottom, kCentre, kTop };

constexpr int kNormalWidth = 1;
constexpr int kThickWidth = 3;

struct Viewport {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool clip = true;
};

class Canvas {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kMaxColour = 15;
  static constexpr int kFillPatterns = 12;  // 1..12; 0 is the empty pattern

  Canvas();

  // Back to the state of a freshly opened mode: black frame, whole-screen
  // viewport, colour kMaxColour, solid thin lines, solid fill in
  // kMaxColour, horizontal text justified left and top.
  void Reset();

  int MaxX() const { return kWidth - 1; }
  int MaxY() const { return kHeight - 1; }
  int MaxColour() const { return kMaxColour; }
  // The pixel aspect ratio: square pixels.
  int Xasp() const { return 10000; }
  int Yasp() const { return 10000; }

  // Screen coordinates; the corners are put in order and kept on screen.
  void SetViewport(int left, int top, int right, int bottom, bool clip);
  const Viewport& GetViewport() const { return view_; }

  void SetColour(int colour) { colour_ = colour & 15; }
  int GetColour() const { return colour_; }
  void SetLineStyle(LineStyle style, int thickness);
  // Pattern 0..12 (others count as solid), colour 0..15.
  void SetFillStyle(int pattern, int colour);
  void SetTextStyle(Direction direction) { direction_ = direction; }
  void SetTextJustify(HorizontalJustify h, VerticalJustify v) {
    hJustify_ = h;
    vJustify_ = v;
  }

  void PutPixel(int x, int y, int colour);
  void Line(int x1, int y1, int x2, int y2);
  void Rectangle(int x1, int y1, int x2, int y2);
  // Filled with the fill style, no outline.
  void Bar(int x1, int y1, int x2, int y2);
  // Angles in degrees counter-clockwise from the positive x axis; the
  // vertical radius is corrected by the aspect ratio. Filled with the fill
  // style and outlined in the drawing colour.
  void PieSlice(int cx, int cy, int startAngle, int endAngle, int radius);
  void Circle(int cx, int cy, int radius);
  // CP866 text in the 8x8 font at the point, by the justification.
  void OutTextXY(int x, int y, std::string_view text);
  int TextWidth(std::string_view text) const { return 8 * static_cast<int>(text.size()); }
  int TextHeight(std::string_view) const { return 8; }

  // Screen coordinates, unclipped; 0 off the screen.
  std::uint8_t At(int x, int y) const;
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  // Plots in screen coordinates, clipped.
  void Plot(int sx, int sy, int colour);
  void PlotThick(int sx, int sy, bool steep);
  void StyledLine(int sx1, int sy1, int sx2, int sy2, std::uint16_t pattern, int thickness);
  bool FillBit(int sx, int sy) const;

  std::vector<std::uint8_t> pixels_;
  Viewport view_;
  int colour_ = kMaxColour;
  LineStyle lineStyle_ = LineStyle::kSolid;
  int thickness_ = kNormalWidth;
  int fillPattern_ = 1;
  int fillColour_ = kMaxColour;
  Direction direction_ = Direction::kHorizontal;
  HorizontalJustify hJustify_ = HorizontalJustify::kLeft;
  VerticalJustify vJustify_ = VerticalJustify::kTop;
};

// The 16-bit pixel pattern of a line style, its high bit the first pixel.
std::uint16_t LinePattern(LineStyle style);
// The 8x8 fill pattern, row 0 first, bit 0x80 the leftmost pixel.
const std::array<std::uint8_t, 8>& FillPattern(int pattern);

}  // namespace graphics
