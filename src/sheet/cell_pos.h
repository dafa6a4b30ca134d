#pragma once
// A cell's place in the sheet and a rectangle of cells, column first as an
// address is written ("C5" is column 3, row 5); both count from 1.
#include <cstdint>

namespace sheet {

struct CellPos {
  std::uint16_t col = 1;
  std::uint16_t row = 1;
  bool operator==(const CellPos&) const = default;
};

// Two corners; after normalisation `first` is the upper-left one.
struct CellBlock {
  CellPos first;
  CellPos last;
  bool operator==(const CellBlock&) const = default;
};

}  // namespace sheet
