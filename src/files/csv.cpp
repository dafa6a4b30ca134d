/*
 * Converts between a sheet and CSV text. Writing walks the used area and puts out UTF-8, with
 * formulas reduced to their values. Reading is a chain of separate steps: CsvBytesToCp866 converts
 * the raw bytes, DetectSeparator looks at the first record, and ParseCsv splits the text with the
 * separator it is given.
 */
#include "files/csv.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/cp866.h"

namespace files {

std::string CsvNumber(platform::Real value) {
  char buf[64];
  // 21 significant digits always read back as the same extended real; most
  // values need far fewer.
  for (int digits = 1; digits <= 21; ++digits) {
    // Takes the shortest form that reads back equal: 1234 fails as 1E+03 and ends as 1234 at four
    // digits, while 1000 is already exact as 1E+03.
    std::snprintf(buf, sizeof buf, "%.*LG", digits, value);
    if (std::strtold(buf, nullptr) == value) break;
  }
  return buf;
}

namespace {

void AppendField(std::string& out, std::string_view cp866) {
  const std::string utf8 = platform::ToUtf8(cp866);
  // Testing the UTF-8 form is sound because these ASCII characters never occur inside a multibyte
  // sequence.
  if (utf8.find_first_of(",;\"\r\n") == std::string::npos) {
    out += utf8;
    return;
  }
  // Semicolons are quoted too, so a reader that splits on them also reads
  // the field whole.
  out += '"';
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string WriteCsv(const sheet::Sheet& s) {
  std::string out;
  for (std::uint16_t r = 1; r <= s.usedRows; ++r) {
    for (std::uint16_t c = 1; c <= s.usedCols; ++c) {
      if (c > 1) out += ',';
      const sheet::CellRecord* rec = sheet::CellAt(s, c, r);
      if (rec == nullptr) continue;
      if (rec->IsText()) {
        AppendField(out, rec->Text());
        continue;
      }
      // A failed value leaves its field empty. The comma is already written, so later columns keep
      // their place.
      if (rec->ErrorMark() || !std::isfinite(rec->Value())) continue;
      out += CsvNumber(rec->Value());
    }
    out += "\r\n";
  }
  return out;
}

std::string CsvBytesToCp866(std::string_view bytes) {
  std::string out;
  std::size_t pos = 0;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[pos]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++pos;
      continue;
    }
    std::size_t next = pos;
    const char32_t cp = platform::DecodeUtf8(bytes, next);
    // A bad byte is told from a real U+FFFD by the length read: the real one takes three bytes. A
    // lone 0x80 is therefore kept as the CP866 letter it is.
    const bool valid = !(cp == 0xFFFD && next == pos + 1);
    if (!valid) {
      out += static_cast<char>(b);  // not UTF-8: a CP866 byte
      pos += 1;
      continue;
    }
    const int code = platform::UnicodeToCp866(cp);
    out += code < 0 ? '?' : static_cast<char>(code);
    pos = next;
  }
  return out;
}

char DetectSeparator(std::string_view text) {
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : text) {
    // A doubled quote flips the state twice and changes nothing, so separators and line breaks
    // inside quotes are passed over. The line a;b;"c,d" counts two semicolons and no comma.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\r' || c == '\n') break;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
  }
  // A tie, including a line with neither character, goes to the comma.
  return semicolons > commas ? ';' : ',';
}

CsvRecords ParseCsv(std::string_view text, char separator) {
  CsvRecords records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  // Tells a record holding one empty quoted field from no record at all, which the other two tests
  // at the end cannot do.
  bool any = false;  // the current record has begun
  std::size_t i = 0;
  auto endRecord = [&] {
    record.push_back(std::move(field));
    // A moved-from string has no guaranteed contents, so it is cleared before reuse.
    field.clear();
    records.push_back(std::move(record));
    record.clear();
    any = false;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          i += 2;
          continue;
        }
        // Text after the closing quote is simply added to the field: "ab"c gives abc.
        quoted = false;
      } else {
        field += c;
      }
      ++i;
      continue;
    }
    if (c == '"' && field.empty()) {
      quoted = true;
      any = true;
    } else if (c == separator) {
      record.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (c == '\r' || c == '\n') {
      // CR LF counts as one line end, and a lone CR or LF also ends the record. A blank line gives
      // a record with one empty field, so row numbers are kept.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRecord();
    } else {
      field += c;  // a quote inside an unquoted field is taken as it is
      any = true;
    }
    ++i;
  }
  // Stores a last line without a line end, also one whose quote was never closed; after a final
  // line end nothing is pending and no extra record appears.
  if (any || !field.empty() || !record.empty()) endRecord();
  return records;
}

}  // namespace files
