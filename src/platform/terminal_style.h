#pragma once
// How the terminal shows a PC text attribute and the cursor shape: the pure
// half of the ncurses back end, kept apart so it can be tested without a
// terminal.
#include <chrono>
#include <cstdint>

namespace platform {

// What the terminal can show.
enum class ColourDepth {
  kMono,     // no colours (or NO_COLOR, or --mono): bold, underline, reverse
  kColour8,  // 8 colours: bright foregrounds through bold
  kColour16  // 16 colours or more: bright foregrounds as colours 8..15
};

struct CellStyle {
  int fg = -1;  // ANSI colour number (0 black, 1 red, ... 7 white, +8 bright), -1 in mono
  int bg = -1;  // ANSI colour number 0..7, -1 in mono
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const CellStyle&) const = default;
};

// PC attribute byte: background * 16 + foreground, + 128 for blinking. The
// PC numbers its colours blue = 1, red = 4; ANSI the other way round.
CellStyle StyleFor(std::uint8_t attr, ColourDepth depth);

enum class CursorLook { kHidden, kBlock, kUnderline };
// The insert cursor is the taller shape (more scan lines): it shows as a
// block, the replace cursor as an underline.
CursorLook CursorLookFor(std::uint16_t shape);

// Lets at most one flush through per interval; the first is always due.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimiter(Clock::duration interval) : interval_(interval) {}
  bool Due(Clock::time_point now);
  // Whether Due would answer true now, without counting it as a flush.
  bool Ready(Clock::time_point now) const { return !any_ || now - last_ >= interval_; }
  // A flush that happened anyway (before a key read) restarts the interval.
  void Mark(Clock::time_point now) { last_ = now, any_ = true; }

 private:
  Clock::duration interval_;
  Clock::time_point last_{};
  bool any_ = false;
};

}  // namespace platform
