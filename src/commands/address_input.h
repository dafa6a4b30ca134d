#pragma once
// Cell addresses and blocks as the user types them at a prompt: column
// letters in either case (one or two of them), then the row as a whole
// number, e.g. "b7" or "C5:A1". Formula texts use sheet::ParseAddress
// instead, which reads an address inside a longer text.
#include <cstdint>
#include <optional>
#include <string_view>

namespace commands {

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

// The address a whole line names, when it lies in the sheet.
std::optional<CellPos> ParseTypedAddress(std::string_view text);
// "first:last", split at the first ":", each part a typed address;
// returned as typed (not normalised).
std::optional<CellBlock> ParseTypedBlock(std::string_view text);
// Exchanges the columns and/or rows so that `first` is the upper left.
CellBlock Normalise(CellBlock block);

}  // namespace commands
