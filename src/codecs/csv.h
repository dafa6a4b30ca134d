#pragma once
// Tables as CSV (RFC 4180): what Export writes and Import reads.
//
// Writing: the used extent, one record per row and one field per column,
// in UTF-8 with CR LF line ends. Numbers and formula values are written
// with the fewest digits that read back as the same real; texts are quoted
// when they hold a comma, a semicolon or a quote; control codes are written
// as the characters the screen shows for them; empty cells and
// cells whose value is an error are empty fields.
//
// Reading: fields separated by commas or semicolons (whichever the first
// record holds more of outside quotes; a tie goes to the semicolon), quoted fields with "" for a quote,
// CR LF, LF or CR line ends. The bytes are UTF-8 where they form UTF-8 and
// CP866 where they do not (see CsvBytesToCp866); a leading byte-order mark
// is skipped.
#include <string>
#include <string_view>
#include <vector>

#include "platform/real.h"
#include "sheet/sheet.h"

namespace codecs {

std::string WriteCsv(const sheet::Sheet& s);

// The shortest decimal text that reads back as `value` (finite only).
std::string CsvNumber(platform::Real value);

// The CP866 form of CSV bytes. A file that is valid UTF-8 throughout is
// decoded as UTF-8, characters without a CP866 form becoming "?". In any
// other file a UTF-8 sequence is taken only when it gives a CP866
// character; every other byte is a CP866 byte as it is.
std::string CsvBytesToCp866(std::string_view bytes);

// The separator of CP866 CSV text: ';' when the first record holds at
// least one semicolon and no fewer semicolons than commas outside quotes,
// else ','.
char DetectSeparator(std::string_view text);

using CsvRecords = std::vector<std::vector<std::string>>;
// Splits CP866 CSV text into records of fields. A final line end does not
// start another record; a quote left open runs to the end of the text.
CsvRecords ParseCsv(std::string_view text, char separator);

}  // namespace codecs
