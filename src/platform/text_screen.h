#pragma once
// The 80x25 text screen: one (CP866 character, attribute) pair per cell plus
// the hardware cursor. Rows and columns count from 1, as on the PC screen;
// every drawing routine of the program writes only here, and a back end
// shows the buffer. Writes that run past column 80 are clipped.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct ScreenCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // background * 16 + foreground, +128 blink
  bool operator==(const ScreenCell&) const = default;
};

// Cursor shape word: start scan line in the high byte, end in the low byte;
// 0x2000 means hidden.
constexpr std::uint16_t kCursorHidden = 0x2000;

class TextScreen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  TextScreen() { Clear(1, 1, kCols, kRows, 0x07); }

  // Writes CP866 `text` starting at (row, col) in `attr`.
  void Write(int row, int col, std::string_view text, std::uint8_t attr);
  // Writes `count` copies of the character `ch` from (row, col).
  void Fill(int row, int col, int count, char ch, std::uint8_t attr);
  // Writes `text` as a field of `width` cells: cut at the width, or padded
  // with blanks to it.
  void WriteField(int row, int col, std::string_view text, int width, std::uint8_t attr);
  // Sets the attribute of `count` cells from (row, col), keeping characters.
  void SetAttr(int row, int col, int count, std::uint8_t attr);
  // Fills the rectangle with spaces in `attr` (inclusive bounds).
  void Clear(int left, int top, int right, int bottom, std::uint8_t attr);
  // Draws the frame of the program's windows ("╒═╕│╘═╛") on the rectangle's
  // edge (inclusive bounds), leaving the inside as it is.
  void Frame(int left, int top, int right, int bottom, std::uint8_t attr);
  // Moves the rectangle's contents: direction 0 left, 1 right, 2 up, 3 down,
  // by `amount`, then clears what was uncovered; amount 0 clears it all.
  void Scroll(int direction, int amount, int left, int top, int right,
              int bottom, std::uint8_t attr);

  const ScreenCell& At(int row, int col) const { return cells_[Index(row, col)]; }
  ScreenCell& At(int row, int col) { return cells_[Index(row, col)]; }

  // The CP866 characters of one row (80 bytes).
  std::string RowText(int row) const;
  // The characters of `count` cells from (row, col).
  std::string Text(int row, int col, int count) const;

  void PlaceCursor(int row, int col) { cursorRow_ = row; cursorCol_ = col; }
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  void SetCursorShape(std::uint16_t shape) { cursorShape_ = shape; }
  std::uint16_t CursorShape() const { return cursorShape_; }
  bool CursorVisible() const { return (cursorShape_ & 0x2000) == 0; }

  bool operator==(const TextScreen&) const = default;

 private:
  static int Index(int row, int col) { return (row - 1) * kCols + (col - 1); }
  static bool Inside(int row, int col) {
    return row >= 1 && row <= kRows && col >= 1 && col <= kCols;
  }

  std::array<ScreenCell, kCols * kRows> cells_{};
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  std::uint16_t cursorShape_ = kCursorHidden;
};

}  // namespace platform
