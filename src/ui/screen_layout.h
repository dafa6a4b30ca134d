#pragma once
// Where everything sits on the 80-column text screen, rows and columns
// counting from 1, in one place so that the sheet window, the cursor's
// scrolling, the prompts and the menu agree:
//
//   row 1       status line: cell information, free memory, indicators
//   row 2       menu bar; prompt line (a prompt replaces the bar); the
//               cursor cell's contents
//   row 3       pull-downs hang from here; message line; line editor
//   row 4       column headers
//   rows 5-24   the 20 sheet rows on view: row numbers in columns 1-3,
//               cells from column 4 to the right edge
//   row 25      key line
#include "platform/text_screen.h"

namespace ui::layout {

inline constexpr int kScreenCols = platform::TextScreen::kCols;

inline constexpr int kStatusRow = 1;
inline constexpr int kMenuBarRow = 2;
inline constexpr int kPromptRow = 2;
inline constexpr int kContentsRow = 2;
inline constexpr int kPullDownRow = 3;
inline constexpr int kMessageRow = 3;
inline constexpr int kEditRow = 3;
inline constexpr int kHeaderRow = 4;
// The view shows these rows whatever the sheet's row count.
inline constexpr int kFirstSheetRow = 5;
inline constexpr int kLastSheetRow = 24;
inline constexpr int kViewRows = kLastSheetRow - kFirstSheetRow + 1;
inline constexpr int kKeyLineRow = 25;

inline constexpr int kRowNumberWidth = 3;
inline constexpr int kFirstCellCol = kRowNumberWidth + 1;

// The status line's fields.
inline constexpr int kInfoCol = 1;
inline constexpr int kInfoWidth = 15;
inline constexpr int kMemoryLabelCol = 26;
inline constexpr int kMemoryCol = 43;
inline constexpr int kIndicatorA = 56;  // FormDisplay, pseudographic input
inline constexpr int kIndicatorB = 70;  // AutoCalc, insert/replace
inline constexpr int kIndicatorField = 24;

}  // namespace ui::layout
