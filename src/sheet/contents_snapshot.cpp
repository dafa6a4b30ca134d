// The table's contents as one text, for the comparisons that tell whether a
// command changed anything and for the undo history's images. Taken around
// every command, so it is sized once and written in place.
#include <algorithm>

#include "sheet/sheet.h"

namespace sheet {

std::string ContentsSnapshot(const Sheet& s, std::size_t room) {
  std::size_t records = 0;
  for (std::uint16_t c = 1; c <= kCols; ++c)
    for (std::uint16_t r = 1; r <= kRows; ++r)
      if (s.cells[c][r] != nullptr) records += s.cells[c][r]->Size();
  std::string out;
  const std::size_t size = std::size_t{kCols} * (1 + 2 * std::size_t{kRows}) + records;
  out.reserve(size + room);
  out.resize(size);
  char* at = out.data();
  for (std::uint16_t c = 1; c <= kCols; ++c) {
    *at++ = static_cast<char>(s.width[c]);
    for (std::uint16_t r = 1; r <= kRows; ++r) {
      *at++ = static_cast<char>(s.format[c][r]);
      const CellRecord* rec = s.cells[c][r];
      // The length keeps an empty position apart from any record.
      const std::size_t length = rec == nullptr ? 0 : rec->Size();
      *at++ = static_cast<char>(length);
      if (rec != nullptr) at = std::copy_n(reinterpret_cast<const char*>(rec->Bytes()), length, at);
    }
  }
  return out;
}

}  // namespace sheet
