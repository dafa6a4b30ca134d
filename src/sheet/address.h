#pragma once
// Cell addresses in their written form: column letters immediately followed
// by the row digits (A1, L24), with no absolute-address mark.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/cell_pos.h"

namespace sheet {

struct ParsedAddress {
  bool found = false;
  std::uint16_t col = 0;
  std::uint16_t row = 0;
  std::size_t used = 0;  // characters taken: the letters plus the digits read
};

// Reads an address at position `start` of `text` (positions count from 1).
// One or two letters make the column (a second letter gives first * 26 +
// second, so "AB" is 28 and refused rather than read as "A" then "B1");
// lower-case letters give columns above 12 and are thereby refused. At most
// as many digits as the last row has are read; whatever follows is left to
// the caller.
ParsedAddress ParseAddress(std::string_view text, std::size_t start);

// "A".."Z" for columns up to 26, two letters beyond.
std::string ColumnLetters(unsigned col);
// The column letters centred in a field exactly `width` wide: (width -
// letters) div 2 spaces before, the rest after (cut when too narrow).
std::string ColumnHeader(unsigned col, unsigned width);
// Letters then row digits, e.g. "C12".
std::string AddressText(unsigned col, unsigned row);
std::string AddressText(CellPos pos);
// Both corners, e.g. "A1:B3".
std::string BlockText(const CellBlock& block);
// Decimal digits of a positive n (24 gives 2); 1 for 0.
int DigitCount(unsigned long n);

}  // namespace sheet
