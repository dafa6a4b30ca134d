#pragma once
// Tables as CSV (RFC 4180): what Export writes and Import reads.
//
// Writing: the used extent, one record per row and one field per column,
// in UTF-8 with CR LF line ends. Numbers and formula values are written
// with the fewest digits that read back as the same real; texts are quoted
// when they hold the separator, a quote or a line end; empty cells and
// cells whose value is an error are empty fields.
//
// Reading: fields separated by commas or semicolons (whichever the first
// record holds more of outside quotes), quoted fields with "" for a quote,
// CR LF, LF or CR line ends. The bytes are UTF-8 where they form UTF-8 and
// CP866 where they do not; a leading byte-order mark is skipped.
#include <string>
#include <string_view>
#include <vector>

#include "platform/real.h"
#include "sheet/sheet.h"

namespace files {

std::string WriteCsv(const sheet::Sheet& s);

// The shortest decimal text that reads back as `value` (finite only).
std::string CsvNumber(platform::Real value);

// The CP866 form of CSV bytes: UTF-8 sequences as their characters (those
// without a CP866 form as "?"), any other byte taken as CP866 as it is.
std::string CsvBytesToCp866(std::string_view bytes);

// The separator of CP866 CSV text: ';' when the first record holds more
// semicolons than commas outside quotes, else ','.
char DetectSeparator(std::string_view text);

using CsvRecords = std::vector<std::vector<std::string>>;
// Splits CP866 CSV text into records of fields. A final line end does not
// start another record; a quote left open runs to the end of the text.
CsvRecords ParseCsv(std::string_view text, char separator);

}  // namespace files
