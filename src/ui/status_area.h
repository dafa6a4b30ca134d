#pragma once
// The screen as a whole (its set-up at start and the full redraw) and the
// status area around the sheet window: the status line's cell information,
// free memory and indicators, the key line, the message and progress line,
// and the text cursor's shapes.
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

void ShowCellInfo(Ui& ui);
void ShowFreeMemory(Ui& ui);
// Switching AutoCalc on while it was off recalculates the table first.
void ShowAutoCalc(Ui& ui, bool on);
void ShowFormDisplay(Ui& ui, bool on);
void ShowEditModes(Ui& ui, bool insert, bool pseudo, bool editing);
void ShowKeyLine(Ui& ui, std::string_view text);  // CP866
void ClearMessageLine(Ui& ui);
// A notice on the message line, in colour table entry `colour`: what undo
// or redo did, the end of a search. The key loop leaves it standing until
// it has read the next key, and that key finds the line cleared.
void ShowNotice(Ui& ui, std::string text, int colour);  // CP866
// A progress text on row 3 ("Сохранение..."), the cursor just behind it;
// cleared again in the edit-line colour when the work is done.
void ShowProgress(Ui& ui, std::string_view text);  // CP866
void ClearProgress(Ui& ui);

void SetCursorShape(Ui& ui, std::uint16_t shape);
std::uint16_t GetCursorShape(const Ui& ui);
void SetEditCursor(Ui& ui, bool insert);

}  // namespace ui
