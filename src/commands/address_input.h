#pragma once
// Cell addresses and blocks as the user types them at a prompt: column
// letters in either case (one or two of them), then the row as a whole
// number, e.g. "b7" or "C5:A1". Formula texts use sheet::ParseAddress
// instead, which reads an address inside a longer text.
#include <optional>
#include <string_view>

#include "sheet/cell_pos.h"

namespace commands {

// The address a whole line names, when it lies in the sheet.
std::optional<sheet::CellPos> ParseTypedAddress(std::string_view text);
// "first:last", split at the first ":", each part a typed address;
// returned as typed (not normalised).
std::optional<sheet::CellBlock> ParseTypedBlock(std::string_view text);
// Exchanges the columns and/or rows so that `first` is the upper left.
sheet::CellBlock Normalise(sheet::CellBlock block);

}  // namespace commands
