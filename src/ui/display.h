#pragma once
// The screen and the sheet display: layout of rows 1-25, the view
// arithmetic, cell drawing with the cell cursor, scrolling, the status
// indicators, the key line and the message line.
#include <cstdint>
#include <string_view>

#include "ui/ui.h"

namespace ui {

// Once at start: cursor shapes (saving the one in force), 20 rows on view.
void InitScreenState(Ui& ui);
// Once at start: fills the colour table and the menu and help colours from
// the colour or the monochrome scheme (by the console's colour support).
void ChooseVideoMode(Ui& ui);
// Rebuilds the whole screen from the view state.
void DrawScreen(Ui& ui);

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

void ShowCellInfo(Ui& ui);
void ShowFreeMemory(Ui& ui);
// Switching AutoCalc on while it was off recalculates the table first.
void ShowAutoCalc(Ui& ui, bool on);
void ShowFormDisplay(Ui& ui, bool on);
void ShowEditModes(Ui& ui, bool insert, bool pseudo, bool editing);
void ShowKeyLine(Ui& ui, std::string_view text);  // CP866
void ClearMessageLine(Ui& ui);
// A progress text on row 3 ("Сохранение..."), the cursor just behind it;
// cleared again in the edit-line colour when the work is done.
void ShowProgress(Ui& ui, std::string_view text);  // CP866
void ClearProgress(Ui& ui);

void SetCursorShape(Ui& ui, std::uint16_t shape);
std::uint16_t GetCursorShape(const Ui& ui);
void SetEditCursor(Ui& ui, bool insert);

}  // namespace ui
