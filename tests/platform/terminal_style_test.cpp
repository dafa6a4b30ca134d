/*
 * Checks how a PC screen attribute becomes a terminal style at three colour depths, how a cursor
 * shape word becomes a look, and how the rate limiter spaces out flushes. The limiter tests pass
 * in made-up times, so they need no waiting.
 */
#include "platform/terminal_style.h"

#include <gtest/gtest.h>

namespace {

using platform::CellStyle;
using platform::ColourDepth;
using platform::CursorLook;

struct StyleCase {
  const char* name;
  unsigned attr;
  ColourDepth depth;
  CellStyle style;  // fg, bg, bold, blink, reverse, underline
};

class Style : public ::testing::TestWithParam<StyleCase> {};

TEST_P(Style, ForAttribute) {
  const StyleCase& c = GetParam();
  EXPECT_EQ(platform::StyleFor(static_cast<std::uint8_t>(c.attr), c.depth), c.style) << c.name;
}

constexpr auto k16 = ColourDepth::kColour16;
constexpr auto k8 = ColourDepth::kColour8;
constexpr auto kMono = ColourDepth::kMono;

// In the attribute the low four bits are the foreground, the next three the background and the top
// bit blinking. Red and blue trade places between the PC and ANSI numbers: 0x9C is foreground 12,
// so 4 becomes 1 plus 8 for bright, 9, on background 1, which becomes 4, and it blinks. With 8
// colours the bright bit becomes bold instead; mono drops colours, shown as -1.
INSTANTIATE_TEST_SUITE_P(
    Attributes, Style,
    ::testing::Values(
        // PC blue (1) is ANSI 4, PC red (4) ANSI 1, brown (6) ANSI yellow (3).
        StyleCase{"yellow on blue", 0x1E, k16, {11, 4, false, false, false, false}},
        StyleCase{"light cyan on blue", 0x1B, k16, {14, 4, false, false, false, false}},
        StyleCase{"black on cyan", 0x30, k16, {0, 6, false, false, false, false}},
        StyleCase{"white on grey", 0x7F, k16, {15, 7, false, false, false, false}},
        StyleCase{"brown on red", 0x46, k16, {3, 1, false, false, false, false}},
        StyleCase{"blinking light red on blue", 0x9C, k16, {9, 4, false, true, false, false}},
        StyleCase{"blinking light red on grey", 0xFC, k16, {9, 7, false, true, false, false}},
        StyleCase{"8 colours: bright through bold", 0x1E, k8, {3, 4, true, false, false, false}},
        StyleCase{"8 colours: dark stays plain", 0x07, k8, {7, 0, false, false, false, false}},
        StyleCase{"mono normal", 0x07, kMono, {-1, -1, false, false, false, false}},
        StyleCase{"mono bright", 0x0F, kMono, {-1, -1, true, false, false, false}},
        StyleCase{"mono inverse", 0x70, kMono, {-1, -1, false, false, true, false}},
        StyleCase{"mono underline", 0x01, kMono, {-1, -1, false, false, false, true}},
        StyleCase{"mono header 1F is bright", 0x1F, kMono, {-1, -1, true, false, false, false}},
        StyleCase{"mono error 9F", 0x9F, kMono, {-1, -1, true, true, false, false}}));

TEST(CursorLook, InsertShapesAreBlocksReplaceShapesUnderlines) {
  // The high byte is the first scan line and the low byte the last, and 0x20 in the high byte
  // hides the cursor. 0x0507 covers three lines and is a block; 0x0607 covers two and is an
  // underline.
  EXPECT_EQ(platform::CursorLookFor(0x2000), CursorLook::kHidden);
  EXPECT_EQ(platform::CursorLookFor(0x2607), CursorLook::kHidden);
  EXPECT_EQ(platform::CursorLookFor(0x0507), CursorLook::kBlock);      // colour insert
  EXPECT_EQ(platform::CursorLookFor(0x0607), CursorLook::kUnderline);  // colour replace
  EXPECT_EQ(platform::CursorLookFor(0x090C), CursorLook::kBlock);      // mono insert
  EXPECT_EQ(platform::CursorLookFor(0x0B0C), CursorLook::kUnderline);  // mono replace
}

TEST(RateLimiter, LetsOneFlushThroughPerInterval) {
  using namespace std::chrono_literals;
  platform::RateLimiter limiter(33ms);
  const auto t0 = platform::RateLimiter::Clock::time_point{} + 1h;
  EXPECT_TRUE(limiter.Due(t0));
  EXPECT_FALSE(limiter.Due(t0 + 10ms));
  EXPECT_FALSE(limiter.Due(t0 + 32ms));
  EXPECT_TRUE(limiter.Due(t0 + 33ms));
  // Mark starts the interval again at 50 ms. Without it, 70 ms would be due, being 37 ms after the
  // last flush at 33 ms.
  limiter.Mark(t0 + 50ms);  // a flush before a key read
  EXPECT_FALSE(limiter.Due(t0 + 70ms));
  EXPECT_TRUE(limiter.Due(t0 + 90ms));
}

}  // namespace

namespace {

// Ready answers as Due would, without using up the interval.
TEST(RateLimiter, ReadyPeeksWithoutCountingAFlush) {
  using namespace std::chrono_literals;
  platform::RateLimiter limiter(33ms);
  const auto t0 = platform::RateLimiter::Clock::time_point{} + 1h;
  EXPECT_TRUE(limiter.Ready(t0));
  EXPECT_TRUE(limiter.Ready(t0));
  EXPECT_TRUE(limiter.Due(t0));
  EXPECT_FALSE(limiter.Ready(t0 + 32ms));
  EXPECT_TRUE(limiter.Ready(t0 + 33ms));
  EXPECT_TRUE(limiter.Ready(t0 + 33ms));
  EXPECT_TRUE(limiter.Due(t0 + 33ms));
}

}  // namespace
