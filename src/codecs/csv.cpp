#include "codecs/csv.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/cp866.h"
#include "sheet/format.h"

namespace codecs {

std::string CsvNumber(platform::Real value) { return sheet::ShortestText(value); }

namespace {

void AppendField(std::string& out, std::string_view cp866) {
  const std::string utf8 = platform::ToUtf8(cp866);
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
      if (rec->ErrorMark() || !platform::IsFinite(rec->Value())) continue;
      out += CsvNumber(rec->Value());
    }
    out += "\r\n";
  }
  return out;
}

namespace {

// One UTF-8 sequence at `pos`: its code point and the position after it,
// or false for a byte that starts no valid sequence.
bool NextUtf8(std::string_view bytes, std::size_t pos, char32_t& cp, std::size_t& next) {
  next = pos;
  cp = platform::DecodeUtf8(bytes, next);
  return !(cp == 0xFFFD && next == pos + 1);
}

bool AllUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    char32_t cp = 0;
    std::size_t next = 0;
    if (!NextUtf8(bytes, pos, cp, next)) return false;
    pos = next;
  }
  return true;
}

}  // namespace

std::string CsvBytesToCp866(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // A file that is UTF-8 throughout is read as UTF-8. In any other file a
  // sequence counts as UTF-8 only when it gives a character of CP866:
  // CP866 Cyrillic often forms valid UTF-8 by accident ("ра" is E0 A0),
  // but then of characters the program cannot hold.
  const bool utf8 = AllUtf8(bytes);
  std::string out;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[pos]);
    char32_t cp = 0;
    std::size_t next = 0;
    if (b < 0x80 || !NextUtf8(bytes, pos, cp, next)) {
      out += static_cast<char>(b);
      ++pos;
      continue;
    }
    const int code = platform::UnicodeToCp866(cp);
    if (code >= 0) {
      out += static_cast<char>(code);
      pos = next;
    } else if (utf8) {
      out += '?';
      pos = next;
    } else {
      out += static_cast<char>(b);
      ++pos;
    }
  }
  return out;
}

char DetectSeparator(std::string_view text) {
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\r' || c == '\n') break;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
  }
  // Decimal commas make ties common in semicolon files.
  return semicolons > 0 && semicolons >= commas ? ';' : ',';
}

CsvRecords ParseCsv(std::string_view text, char separator) {
  CsvRecords records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  bool any = false;  // the current record has begun
  std::size_t i = 0;
  auto endRecord = [&] {
    record.push_back(std::move(field));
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
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRecord();
    } else {
      field += c;  // a quote inside an unquoted field is taken as it is
      any = true;
    }
    ++i;
  }
  if (any || !field.empty() || !record.empty()) endRecord();
  return records;
}

}  // namespace codecs
