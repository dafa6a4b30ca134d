#pragma once
// Spill upkeep: a text longer than its column runs on over the empty cells
// to its right. Bit 7 of the format byte (the spill mark) is set exactly on
// the empty cells of the unbroken run right of a text cell that its text
// still reaches; it is clear on every cell with contents. Only that bit is
// ever changed here, and a spill never runs past the last column.
//
// The sheet cannot draw, so every routine takes a redraw callback, called
// for each cell whose look changed; an empty callback means no redrawing.
// The callback decides whether the cell is on view.
#include <cstdint>
#include <functional>

#include "sheet/sheet.h"

namespace sheet {

using RedrawCell = std::function<void(std::uint16_t col, std::uint16_t row)>;

// Marks the empty cells the text of (col, row) runs over; returns the first
// column not covered. A position that is not a text cell covers nothing.
std::uint16_t SpillText(Sheet& s, std::uint16_t col, std::uint16_t row, const RedrawCell& redraw);
// Clears the marks of the run of marked empty cells from `fromCol` on.
void ClearSpill(Sheet& s, std::uint16_t fromCol, std::uint16_t row, const RedrawCell& redraw);
// Lets the nearest non-empty cell at or left of `col` spill again when it is
// a text cell.
void RespillLeft(Sheet& s, std::uint16_t col, std::uint16_t row, const RedrawCell& redraw);
// For a cell that has just received contents: clears its own mark, takes
// back the spill that ran over it, and spills its text when it is one.
void FillUpkeep(Sheet& s, std::uint16_t col, std::uint16_t row, const RedrawCell& redraw);
// Deletes the cell at (col, row) with all upkeep: its spill, its mark, its
// record, the used extent, the texts left of it running on, the modified
// flag. An empty position (or one outside the sheet) is left alone.
void RemoveCell(Sheet& s, std::uint16_t col, std::uint16_t row, const RedrawCell& redraw);

}  // namespace sheet
