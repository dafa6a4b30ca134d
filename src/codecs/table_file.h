#pragma once
// The table file: one sheet as a binary file, all integers little-endian.
//
//   offset  size  field
//   0       26    signature "KALDIMORET - 2 Spreadsheet", no length byte
//   26      1     0x1A (not checked on reading)
//   27      1     real size: 10 (6 with 6-byte reals)
//   28      2     used columns, 1..12
//   30      2     used rows, 1..24 (1..25 with 6-byte reals)
//   32      2     width count: 12 (with 6-byte reals: the used columns)
//   34      12    the column widths, columns 1..12 (with 6-byte reals: as many
//                 as the width count, columns 1 upwards)
//   46      ...   cell entries up to the end of the file (34 + width count)
//
// A cell entry: column (2), row (2), format byte (1), record length (2),
// then the cell record byte for byte as the sheet holds it (see
// sheet/cell_record.h), its value in the 80-bit form of codecs/real80.h
// (the 6-byte form of platform/real48.h with 6-byte reals; codecs/file_real.h).
// Entries run through rows ascending and, within a row, columns descending,
// so that a text's spill over the empty cells to its right can be marked
// when it is read: those cells are already in.
//
// The reader trusts nothing: it never takes more than the largest record,
// checks every record against its kind and length, and ends at the first
// entry it cannot take, keeping the cells read before it.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "platform/variant.h"
#include "sheet/cell_record.h"
#include "sheet/sheet.h"

namespace codecs {

inline constexpr std::string_view kSignature = "KALDIMORET - 2 Spreadsheet";
constexpr std::uint8_t kEndOfText = 0x1A;
constexpr std::size_t kHeaderSize = 46;
constexpr std::size_t kEntryHeaderSize = 7;
constexpr std::size_t kLargestRecord = sheet::kMaxCellText + platform::Variant::kFormulaExtra;  // 92; 88 with 6-byte reals
constexpr std::uint8_t kMinWidth = sheet::kMinWidth;  // a width outside is read as 12
constexpr std::uint8_t kMaxWidth = sheet::kMaxWidth;

// The whole file for the sheet's used extent. A value that is not finite
// (which no cell should hold) is written as 0, so that every file written
// can be read back.
std::string WriteTable(const sheet::Sheet& s);

enum class TableReadResult {
  kOk,
  kNotATable,         // the signature differs (or the file is shorter than it)
  kOtherReal,         // the real-size byte is not 10
  kHeaderOutOfRange,  // used extent or width count beyond the sheet: told as not a table
  kNoRoom,            // an entry outside the sheet, or no heap for a cell
  kDamaged,           // an entry that is cut short, too long, of no known kind, or inconsistent
  kReadError,         // the system reported an error while reading
};

// The fields of the header after the real size, once they are checked.
struct TableExtent {
  std::uint16_t cols = 1;
  std::uint16_t rows = 1;
  std::uint16_t widthCount = 0;
};

// Reads and checks the header up to the column widths: the signature, the
// end-of-text byte, the real size and the extent; touches no sheet, so a
// file with a damaged header costs the user nothing. kOk when the rest may
// be read with ReadTableBody.
TableReadResult CheckTableHeader(platform::ByteSource& in, TableExtent& extent);

// Reads the rest of the file into a sheet that has just been cleared. When
// an entry ends the load, the cells before it stay and the used extent
// becomes the largest column and row loaded (at least 1). Spill marks are
// kept up.
TableReadResult ReadTableBody(sheet::Sheet& s, platform::ByteSource& in, const TableExtent& extent);

// Both steps on a sheet that is reset in between (when the header passes).
TableReadResult ReadTable(sheet::Sheet& s, platform::ByteSource& in);

}  // namespace codecs
