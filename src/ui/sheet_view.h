#pragma once
// The sheet window (screen rows 4-24, ui/screen_layout.h): the view
// arithmetic, column headers and row numbers, cell drawing with the cell
// cursor, scrolling, and the spill upkeep with redrawing of what is on view.
#include <cstdint>

#include "ui/ui.h"

namespace ui {

// View arithmetic; each redraws the headers it changes.
void LayoutFromLeft(Ui& ui);
void LayoutFromRight(Ui& ui);
void RowsFromTop(Ui& ui);
void RowsFromBottom(Ui& ui);
// Row 4 (letters of the columns on view) and the row numbers of rows 5-24.
void DrawColumnHeaders(Ui& ui);
void DrawRowNumbers(Ui& ui);
// Screen position of a cell on view.
int ScreenRow(const Ui& ui, std::uint16_t row);
int ScreenCol(const Ui& ui, std::uint16_t col);

bool OnView(const Ui& ui, std::uint16_t col, std::uint16_t row);
void DrawCell(Ui& ui, std::uint16_t col, std::uint16_t row, bool highlight, bool formulasOnly);
void MarkHeaders(Ui& ui, std::uint16_t col, std::uint16_t row, bool on);
void RedrawColumn(Ui& ui, std::uint16_t col, bool formulasOnly);
void RedrawRow(Ui& ui, std::uint16_t row, bool formulasOnly);
void RedrawSheet(Ui& ui, bool formulasOnly);
void ClearRightOfColumns(Ui& ui);
// direction 0 left, 1 right, 2 up, 3 down; amount 0 clears the rectangle.
void ScrollArea(Ui& ui, int direction, int amount, int left, int top, int right, int bottom,
                std::uint8_t attr);
// The cell cursor: the current cell highlighted and its headers marked.
void ShowCellCursor(Ui& ui);

// Spill upkeep and cell removal with redrawing of what is on view.
void RemoveCell(Ui& ui, std::uint16_t col, std::uint16_t row, bool redraw);
void FillUpkeep(Ui& ui, std::uint16_t col, std::uint16_t row, bool redraw);
std::uint16_t SpillText(Ui& ui, std::uint16_t col, std::uint16_t row, bool redraw);
void ClearSpill(Ui& ui, std::uint16_t fromCol, std::uint16_t row, bool redraw);
void RespillLeft(Ui& ui, std::uint16_t col, std::uint16_t row, bool redraw);

}  // namespace ui
