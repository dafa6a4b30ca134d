#include "platform/terminal_style.h"

namespace platform {

CellStyle StyleFor(std::uint8_t attr, ColourDepth depth) {
  static constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  CellStyle s;
  s.blink = (attr & 0x80) != 0;
  if (depth == ColourDepth::kMono) {
    // As a monochrome adapter shows it: background 7 with a black
    // foreground is inverse, foreground 1 is underlined, bit 3 is bright.
    s.reverse = bg == 7 && (fg & 7) == 0;
    s.underline = !s.reverse && (fg & 7) == 1;
    s.bold = (fg & 8) != 0;
    return s;
  }
  s.bg = kPcToAnsi[bg];
  if (depth == ColourDepth::kColour16) {
    s.fg = kPcToAnsi[fg & 7] + (fg & 8);
  } else {
    s.fg = kPcToAnsi[fg & 7];
    s.bold = (fg & 8) != 0;
  }
  return s;
}

CursorLook CursorLookFor(std::uint16_t shape) {
  if ((shape & 0x2000) != 0) return CursorLook::kHidden;
  const int start = (shape >> 8) & 0x1F;
  const int end = shape & 0x1F;
  // Replace shapes span two scan lines (6-7 colour, 11-12 mono), insert
  // shapes three or four (5-7, 9-12).
  return end - start >= 2 ? CursorLook::kBlock : CursorLook::kUnderline;
}

bool RateLimiter::Due(Clock::time_point now) {
  if (any_ && now - last_ < interval_) return false;
  Mark(now);
  return true;
}

}  // namespace platform
