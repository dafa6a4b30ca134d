/*
 * Draws into, shifts and reads back a buffer of cells held row after row. Positions may lie partly
 * or wholly off the screen: each method limits its range before it indexes, since Index itself
 * checks nothing. WriteField, Frame and the clearing step of Scroll get their clipping from Write,
 * Fill and Clear.
 */
#include "platform/text_screen.h"

#include <algorithm>
#include <utility>

namespace platform {

// The part of the text that falls on the row is found once: every drawn
// cell of the sheet comes through here, and a test per character cost more
// than the copy.
void TextScreen::Write(int row, int col, std::string_view text, std::uint8_t attr) {
  if (row < 1 || row > kRows) return;
  const long long start = col;
  // Characters left of column 1 are dropped, not shifted: at col -2 skip is 3, so text[3] lands in
  // column 1.
  const long long skip = start < 1 ? 1 - start : 0;
  const long long end = std::min<long long>(start + static_cast<long long>(text.size()) - 1, kCols);
  // This also catches empty text, whose end is start - 1, before a cell pointer is formed.
  if (start + skip > end) return;
  ScreenCell* out = &cells_[Index(row, static_cast<int>(start + skip))];
  for (long long i = skip; start + i <= end; ++i)
    *out++ = {static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]), attr};
}

void TextScreen::Fill(int row, int col, int count, char ch, std::uint8_t attr) {
  if (row < 1 || row > kRows || count <= 0) return;
  const int first = std::max(col, 1);
  // The end is taken from the unclipped col, so cells cut on the left still count: col -1 with
  // count 4 fills columns 1 and 2.
  const long long last = std::min<long long>(static_cast<long long>(col) + count - 1, kCols);
  const ScreenCell cell{static_cast<std::uint8_t>(ch), attr};
  for (long long c = first; c <= last; ++c) cells_[Index(row, static_cast<int>(c))] = cell;
}

void TextScreen::WriteField(int row, int col, std::string_view text, int width, std::uint8_t attr) {
  if (width <= 0) return;
  const std::string_view shown = text.substr(0, static_cast<std::size_t>(width));
  Write(row, col, shown, attr);
  // The length before clipping, so the padding starts where the text ends even if Write cut it.
  // Text that fills the width leaves count 0, which Fill ignores.
  const int written = static_cast<int>(shown.size());
  Fill(row, col + written, width - written, ' ', attr);
}

void TextScreen::SetAttr(int row, int col, int count, std::uint8_t attr) {
  for (int c = col; c < col + count; ++c)
    if (Inside(row, c)) cells_[Index(row, c)].attr = attr;
}

void TextScreen::Clear(int left, int top, int right, int bottom, std::uint8_t attr) {
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, kCols);
  bottom = std::min(bottom, kRows);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cells_[Index(r, c)] = {' ', attr};
}

void TextScreen::Frame(int left, int top, int right, int bottom, std::uint8_t attr) {
  if (right - left < 1 || bottom - top < 1) return;
  const int inner = right - left - 1;
  for (const auto& [row, corners] : {std::pair{top, "\xD5\xB8"}, std::pair{bottom, "\xD4\xBE"}}) {
    Fill(row, left, 1, corners[0], attr);  // ╒ ╘
    Fill(row, left + 1, inner, '\xCD', attr);  // ═
    Fill(row, right, 1, corners[1], attr);  // ╕ ╛
  }
  // The top and bottom rows are left out, or the sides would overwrite the corners.
  for (int r = top + 1; r < bottom; ++r) {
    Fill(r, left, 1, '\xB3', attr);  // │
    Fill(r, right, 1, '\xB3', attr);
  }
}

void TextScreen::Scroll(int direction, int amount, int left, int top, int right,
                        int bottom, std::uint8_t attr) {
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, kCols);
  bottom = std::min(bottom, kRows);
  if (left > right || top > bottom) return;
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  // Must come before the moves: with an amount beyond the extent, the strips cleared below would
  // reach outside the rectangle.
  if (amount <= 0 || (direction <= 1 && amount >= width) ||
      (direction >= 2 && amount >= height)) {
    Clear(left, top, right, bottom, attr);
    return;
  }
  switch (direction) {
    case 0:  // left
      // Ascending columns read each source before it is overwritten: for columns 1..10 and amount
      // 3, 1..7 take 4..10, then 8..10 are cleared.
      for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right - amount; ++c)
          cells_[Index(r, c)] = cells_[Index(r, c + amount)];
      Clear(right - amount + 1, top, right, bottom, attr);
      break;
    case 1:  // right
      // Here the source lies to the left, so the columns must run downwards.
      for (int r = top; r <= bottom; ++r)
        for (int c = right; c >= left + amount; --c)
          cells_[Index(r, c)] = cells_[Index(r, c - amount)];
      Clear(left, top, left + amount - 1, bottom, attr);
      break;
    case 2:  // up
      for (int r = top; r <= bottom - amount; ++r)
        for (int c = left; c <= right; ++c)
          cells_[Index(r, c)] = cells_[Index(r + amount, c)];
      Clear(left, bottom - amount + 1, right, bottom, attr);
      break;
    default:  // down: far rows first so nothing is overwritten early
      for (int r = bottom; r >= top + amount; --r)
        for (int c = left; c <= right; ++c)
          cells_[Index(r, c)] = cells_[Index(r - amount, c)];
      Clear(left, top, right, top + amount - 1, attr);
      break;
  }
}

std::string TextScreen::RowText(int row) const { return Text(row, 1, kCols); }

// Cells off the screen are left out, so the result can be shorter than count, and is empty for a
// row outside 1..25.
std::string TextScreen::Text(int row, int col, int count) const {
  std::string out;
  for (int c = col; c < col + count && c <= kCols; ++c)
    if (Inside(row, c)) out.push_back(static_cast<char>(cells_[Index(row, c)].ch));
  return out;
}

}  // namespace platform
