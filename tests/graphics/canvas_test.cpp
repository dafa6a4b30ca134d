#include "graphics/canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/font8x8.h"

namespace graphics {
namespace {

// Pixels of `colour` in the screen rectangle (inclusive corners).
int Count(const Canvas& c, int colour, int x1 = 0, int y1 = 0, int x2 = Canvas::kWidth - 1,
          int y2 = Canvas::kHeight - 1) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += c.At(x, y) == colour;
  return n;
}

// The row y from x1 to x2 as '#' (colour set) and '.' (background).
std::string Row(const Canvas& c, int y, int x1, int x2) {
  std::string s;
  for (int x = x1; x <= x2; ++x) s += c.At(x, y) != 0 ? '#' : '.';
  return s;
}

TEST(Canvas, StartsBlackWithTheWholeScreenAsViewport) {
  Canvas c;
  EXPECT_EQ(Count(c, 0), Canvas::kWidth * Canvas::kHeight);
  EXPECT_EQ(c.MaxX(), 639);
  EXPECT_EQ(c.MaxY(), 479);
  EXPECT_EQ(c.MaxColour(), 15);
  EXPECT_EQ(c.GetColour(), 15);
  EXPECT_EQ(c.Xasp(), c.Yasp());
  EXPECT_EQ(c.GetViewport().right, 639);
  EXPECT_EQ(c.GetViewport().bottom, 479);
}

TEST(Canvas, PaletteIsTheDefaultVgaOne) {
  EXPECT_EQ(kPalette[1].b, 0xAA);
  EXPECT_EQ(kPalette[6].g, 0x55);  // brown, not dark yellow
  EXPECT_EQ(kPalette[9].r, 0x55);
  EXPECT_EQ(kPalette[15].r + kPalette[15].g + kPalette[15].b, 3 * 0xFF);
}

TEST(Canvas, LineStylesRepeatTheirSixteenPixelPatterns) {
  struct Case {
    LineStyle style;
    const char* pixels;  // 20 pixels from the start of the line
  };
  const Case cases[] = {
      {LineStyle::kSolid, "####################"},
      {LineStyle::kDotted, "##..##..##..##..##.."},
      {LineStyle::kCentre, "######...####...####"},
  };
  for (const Case& k : cases) {
    Canvas c;
    c.SetLineStyle(k.style, kNormalWidth);
    c.Line(10, 5, 29, 5);
    EXPECT_EQ(Row(c, 5, 10, 29), k.pixels);
    EXPECT_EQ(Row(c, 4, 10, 29), std::string(20, '.'));
  }
}

TEST(Canvas, LinesReachBothEndsInAnyDirection) {
  Canvas c;
  c.SetColour(4);
  c.Line(20, 30, 10, 10);  // steep, drawn backwards
  EXPECT_EQ(c.At(20, 30), 4);
  EXPECT_EQ(c.At(10, 10), 4);
  EXPECT_EQ(Count(c, 4), 21);  // one pixel per row
  Canvas d;
  d.Line(0, 0, 7, 7);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.At(i, i), 15) << i;
  EXPECT_EQ(Count(d, 15), 8);
}

TEST(Canvas, ThickLinesAreThreePixelsAcross) {
  Canvas c;
  c.SetLineStyle(LineStyle::kSolid, kThickWidth);
  c.Line(10, 10, 19, 10);
  EXPECT_EQ(Count(c, 15), 30);
  EXPECT_EQ(Row(c, 9, 10, 19), std::string(10, '#'));
  EXPECT_EQ(Row(c, 11, 10, 19), std::string(10, '#'));
}

TEST(Canvas, ViewportMovesTheOriginAndClips) {
  Canvas c;
  c.SetViewport(100, 50, 109, 59, true);
  c.Line(-5, 0, 20, 0);
  EXPECT_EQ(Row(c, 50, 95, 115), ".....##########......");
  c.PutPixel(0, 9, 2);
  EXPECT_EQ(c.At(100, 59), 2);
  c.PutPixel(0, 10, 2);  // just below
  EXPECT_EQ(c.At(100, 60), 0);

  c.SetViewport(100, 50, 109, 59, false);  // no clipping: only the screen clips
  c.Line(-5, 20, 20, 20);
  EXPECT_EQ(Row(c, 70, 95, 120), std::string(26, '#'));
  c.Line(-150, 0, -99, 0);
  EXPECT_EQ(c.At(0, 50), 15);
  EXPECT_EQ(c.At(1, 50), 15);
}

TEST(Canvas, ViewportCornersAreOrderedAndKeptOnScreen) {
  Canvas c;
  c.SetViewport(700, 500, -10, 20, true);
  EXPECT_EQ(c.GetViewport().left, 0);
  EXPECT_EQ(c.GetViewport().top, 20);
  EXPECT_EQ(c.GetViewport().right, 639);
  EXPECT_EQ(c.GetViewport().bottom, 479);
}

TEST(Canvas, RectangleIsAnOutline) {
  Canvas c;
  c.SetColour(14);
  c.Rectangle(10, 10, 14, 13);
  EXPECT_EQ(Row(c, 10, 9, 15), ".#####.");
  EXPECT_EQ(Row(c, 11, 9, 15), ".#...#.");
  EXPECT_EQ(Row(c, 13, 9, 15), ".#####.");
  EXPECT_EQ(Count(c, 14), 14);
}

TEST(Canvas, BarFillsWithThePatternAndTheBackground) {
  Canvas c;
  c.SetColour(7);
  c.PutPixel(3, 3, 7);
  c.SetFillStyle(1, 12);
  c.Bar(5, 3, 0, 0);  // corners in any order
  EXPECT_EQ(Count(c, 12), 24);
  EXPECT_EQ(Count(c, 7), 0);  // no outline, and the old pixel is covered

  Canvas p;
  p.SetFillStyle(3, 2);  // light slashes: one pixel per row, moving left
  p.Bar(0, 0, 7, 7);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(p.At(7 - y, y), 2) << y;
  EXPECT_EQ(Count(p, 2), 8);

  Canvas d;
  d.SetFillStyle(10, 5);  // widely spaced dots
  d.Bar(0, 0, 15, 15);
  EXPECT_EQ(Count(d, 5), 16);
  EXPECT_EQ(d.At(0, 0), 5);
  EXPECT_EQ(d.At(4, 2), 5);
}

TEST(Canvas, FillPatternsAreTheStandardTwelve) {
  EXPECT_EQ(FillPattern(0)[0], 0x00);
  EXPECT_EQ(FillPattern(1)[5], 0xFF);
  EXPECT_EQ(FillPattern(5)[0], 0xF0);
  EXPECT_EQ(FillPattern(8)[0], 0x81);
  EXPECT_EQ(FillPattern(12)[3], 0xFF);  // the user pattern, never set
  EXPECT_EQ(FillPattern(99)[3], 0xFF);  // out of range counts as solid
}

TEST(Canvas, PieSliceFillsItsSectorAndOutlinesIt) {
  Canvas c;
  c.SetColour(15);
  c.SetFillStyle(1, 9);
  c.PieSlice(50, 50, 0, 90, 10);  // the upper right quarter
  EXPECT_EQ(c.At(55, 45), 9);
  EXPECT_EQ(c.At(45, 45), 0);
  EXPECT_EQ(c.At(55, 55), 0);
  EXPECT_EQ(c.At(60, 50), 15);  // arc at 0 degrees
  EXPECT_EQ(c.At(50, 40), 15);  // arc at 90 degrees
  EXPECT_EQ(c.At(55, 50), 15);  // the radius along the x axis
  EXPECT_EQ(c.At(50, 45), 15);  // the radius along the y axis
  EXPECT_EQ(c.At(61, 50), 0);

  Canvas w;
  w.SetFillStyle(1, 3);
  w.PieSlice(50, 50, 270, 450, 10);  // wraps through 0: the right half
  EXPECT_EQ(w.At(55, 45), 3);
  EXPECT_EQ(w.At(55, 55), 3);
  EXPECT_EQ(w.At(45, 50), 0);
}

TEST(Canvas, FullPieIsADisc) {
  Canvas c;
  c.SetColour(15);
  c.SetFillStyle(1, 2);
  c.PieSlice(100, 100, 0, 360, 20);
  EXPECT_EQ(c.At(100, 100), 2);
  EXPECT_EQ(c.At(85, 100), 2);
  EXPECT_EQ(c.At(100, 115), 2);
  EXPECT_EQ(c.At(100, 80), 15);
  EXPECT_EQ(c.At(120, 100), 15);
  EXPECT_EQ(c.At(100, 121), 0);
  EXPECT_EQ(c.At(85, 85), 0);  // outside the circle, inside its square
}

TEST(Canvas, CircleIsSymmetricAndHollow) {
  Canvas c;
  c.SetColour(11);
  c.Circle(30, 30, 5);
  for (auto [x, y] : {std::pair{35, 30}, {25, 30}, {30, 35}, {30, 25}}) EXPECT_EQ(c.At(x, y), 11);
  EXPECT_EQ(c.At(30, 30), 0);
  EXPECT_EQ(Count(c, 11, 0, 0, 29, 29), Count(c, 11, 31, 31, 60, 60));
  EXPECT_EQ(Count(c, 11, 36, 0, 639, 479), 0);
}

// Draws the glyph of `code` as it must appear unrotated at (x, y).
void ExpectGlyph(const Canvas& c, std::uint8_t code, int x, int y) {
  const auto& g = kFont8x8[code];
  for (int gy = 0; gy < 8; ++gy)
    for (int gx = 0; gx < 8; ++gx)
      EXPECT_EQ(c.At(x + gx, y + gy) != 0, (g[gy] & (0x80 >> gx)) != 0) << int(code) << " " << gx << "," << gy;
}

TEST(Canvas, HorizontalTextFollowsItsJustification) {
  struct Case {
    HorizontalJustify h;
    VerticalJustify v;
    int left, top;  // where the text "AB" at (100, 100) starts
  };
  const Case cases[] = {
      {HorizontalJustify::kLeft, VerticalJustify::kTop, 100, 100},
      {HorizontalJustify::kCentre, VerticalJustify::kTop, 92, 100},
      {HorizontalJustify::kRight, VerticalJustify::kTop, 84, 100},
      {HorizontalJustify::kLeft, VerticalJustify::kCentre, 100, 96},
      {HorizontalJustify::kLeft, VerticalJustify::kBottom, 100, 92},
      {HorizontalJustify::kRight, VerticalJustify::kBottom, 84, 92},
  };
  for (const Case& k : cases) {
    Canvas c;
    c.SetTextJustify(k.h, k.v);
    c.OutTextXY(100, 100, "AB");
    ExpectGlyph(c, 'A', k.left, k.top);
    ExpectGlyph(c, 'B', k.left + 8, k.top);
    EXPECT_EQ(Count(c, 15, k.left, k.top, k.left + 15, k.top + 7), Count(c, 15));
  }
}

TEST(Canvas, TextInCp866UsesTheCyrillicGlyphs) {
  EXPECT_NE(kFont8x8[0x80], kFont8x8['A']);  // А is its own glyph in this font
  Canvas c;
  c.OutTextXY(0, 0, "\x8f");  // П
  ExpectGlyph(c, 0x8f, 0, 0);
  EXPECT_GT(Count(c, 15), 10);
}

TEST(Canvas, VerticalTextIsTurnedAQuarterAndReadsUpwards) {
  Canvas c;
  c.SetTextStyle(Direction::kVertical);
  c.SetTextJustify(HorizontalJustify::kLeft, VerticalJustify::kTop);
  c.OutTextXY(200, 100, "AB");  // occupies columns 200..207, rows 100..115
  const auto& a = kFont8x8['A'];
  const auto& b = kFont8x8['B'];
  for (int gy = 0; gy < 8; ++gy)
    for (int gx = 0; gx < 8; ++gx) {
      // The first character sits at the bottom end; its top faces left.
      EXPECT_EQ(c.At(200 + gy, 115 - gx) != 0, (a[gy] & (0x80 >> gx)) != 0);
      EXPECT_EQ(c.At(200 + gy, 107 - gx) != 0, (b[gy] & (0x80 >> gx)) != 0);
    }
  EXPECT_EQ(Count(c, 15, 200, 100, 207, 115), Count(c, 15));

  Canvas centred;
  centred.SetTextStyle(Direction::kVertical);
  centred.SetTextJustify(HorizontalJustify::kCentre, VerticalJustify::kBottom);
  centred.OutTextXY(200, 100, "AB");  // columns 196..203, rows 84..99
  EXPECT_EQ(Count(centred, 15, 196, 84, 203, 99), Count(c, 15));
}

TEST(Canvas, TextMeasures) {
  Canvas c;
  EXPECT_EQ(c.TextWidth("0"), 8);
  EXPECT_EQ(c.TextWidth("10 %"), 32);
  EXPECT_EQ(c.TextHeight("0"), 8);
}

TEST(Canvas, HugeCoordinatesAreClippedNotDrawnForever) {
  Canvas c;
  c.Line(-32767, 240, 32767, 240);
  EXPECT_EQ(Count(c, 15), 640);
  c.Circle(320, 240, 1000000);
  c.PieSlice(320, 240, 0, 45, 1000000);
  SUCCEED();
}

}  // namespace
}  // namespace graphics
