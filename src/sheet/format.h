#pragma once
// Turns a sheet position into the text its screen field, the contents line
// or the printed report shows, with the colour table entry to draw it in.
//
// Field mode (fieldMode = true) gives exactly the column's width, laid out
// by the format byte; plain mode gives the unpadded text of the contents
// line (numbers with 8 decimals).
#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/sheet.h"

namespace sheet {

// Colour table entries the formatter chooses.
constexpr int kColourText = 6;     // text cells and spilled text
constexpr int kColourError = 7;    // "ОШИБКА" and numbers too wide ("*")
constexpr int kColourNumber = 8;
constexpr int kColourFormula = 9;  // formula text while FormDisplay is on
constexpr int kColourEmpty = 10;

constexpr char kBarChar = static_cast<char>(179);  // "│" in CP866

struct DisplayText {
  std::string text;  // CP866
  int colour = kColourEmpty;
};

// The display text of (col, row); `formDisplay` decides whether formula
// cells show their text or their value (the sheet's own mode by default).
DisplayText CellDisplayText(const Sheet& s, std::uint16_t col, std::uint16_t row, bool fieldMode);
DisplayText CellDisplayText(const Sheet& s, std::uint16_t col, std::uint16_t row, bool fieldMode,
                            bool formDisplay);

// A value in a field `width` wide under `format`: fixed or scientific with
// the format's decimals, aligned, with the bar, or `width` "*" in colour 7
// when it does not fit. Plain mode: 8 decimals, colour 8.
DisplayText NumberText(Real value, unsigned width, std::uint8_t format, bool fieldMode);
// The same for a cell of column `col` (its width).
DisplayText NumberText(const Sheet& s, Real value, std::uint16_t col, std::uint8_t format,
                       bool fieldMode);

// A text in a field `width` wide: right-aligned (format bit 6) or left,
// padded or cut; plain mode returns it unchanged.
std::string TextLayout(std::string_view text, unsigned width, std::uint8_t format, bool fieldMode);

// The standard fixed-point conversion with `decimals` decimals (0 gives no
// point); safe for every finite magnitude of Real.
std::string FixedText(Real value, int decimals);
// The shortest "%G" text (at most 21 significant digits, 14 for the 6-byte
// real; "1E+100") that the number conversion of a typed entry reads back as
// exactly `value`.
std::string ShortestText(Real value);

}  // namespace sheet
