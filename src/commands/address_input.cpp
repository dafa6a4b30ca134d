#include "commands/address_input.h"

#include <algorithm>

#include "sheet/sheet.h"

namespace commands {
namespace {

// Position in the alphabet of a Latin letter in either case, else 0.
unsigned LetterValue(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A') + 1;
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a') + 1;
  return 0;
}

}  // namespace

std::optional<sheet::CellPos> ParseTypedAddress(std::string_view text) {
  if (text.empty()) return std::nullopt;
  unsigned col = LetterValue(text[0]);
  if (col == 0) return std::nullopt;
  std::size_t pos = 1;
  if (pos < text.size() && LetterValue(text[pos]) != 0) {
    col = col * 26 + LetterValue(text[pos]);
    ++pos;
  }
  if (pos == text.size()) return std::nullopt;  // no row number at all
  // The row saturates instead of overflowing: any long number is out of
  // the sheet anyway.
  unsigned long row = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return std::nullopt;
    row = std::min<unsigned long>(row * 10 + static_cast<unsigned>(c - '0'), 100000UL);
  }
  if (col > sheet::kCols || row < 1 || row > sheet::kRows) return std::nullopt;
  return sheet::CellPos{static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)};
}

std::optional<sheet::CellBlock> ParseTypedBlock(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto first = ParseTypedAddress(text.substr(0, colon));
  const auto last = ParseTypedAddress(text.substr(colon + 1));
  if (!first || !last) return std::nullopt;
  return sheet::CellBlock{*first, *last};
}

sheet::CellBlock Normalise(sheet::CellBlock block) {
  if (block.first.col > block.last.col) std::swap(block.first.col, block.last.col);
  if (block.first.row > block.last.row) std::swap(block.first.row, block.last.row);
  return block;
}

}  // namespace commands
