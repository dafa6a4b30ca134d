#include "platform/text_screen.h"

#include <algorithm>

namespace platform {

void TextScreen::Write(int row, int col, std::string_view text, std::uint8_t attr) {
  if (row < 1 || row > kRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c > kCols) break;
    if (c < 1) continue;
    cells_[Index(row, c)] = {static_cast<std::uint8_t>(text[i]), attr};
  }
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
  const std::string horizontal(static_cast<std::size_t>(right - left - 1), '\xCD');  // ═
  Write(top, left, "\xD5" + horizontal + "\xB8", attr);     // ╒ ╕
  Write(bottom, left, "\xD4" + horizontal + "\xBE", attr);  // ╘ ╛
  for (int r = top + 1; r < bottom; ++r) {
    Write(r, left, "\xB3", attr);  // │
    Write(r, right, "\xB3", attr);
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
  if (amount <= 0 || (direction <= 1 && amount >= width) ||
      (direction >= 2 && amount >= height)) {
    Clear(left, top, right, bottom, attr);
    return;
  }
  switch (direction) {
    case 0:  // left
      for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right - amount; ++c)
          cells_[Index(r, c)] = cells_[Index(r, c + amount)];
      Clear(right - amount + 1, top, right, bottom, attr);
      break;
    case 1:  // right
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

std::string TextScreen::Text(int row, int col, int count) const {
  std::string out;
  for (int c = col; c < col + count && c <= kCols; ++c)
    if (Inside(row, c)) out.push_back(static_cast<char>(cells_[Index(row, c)].ch));
  return out;
}

}  // namespace platform
