/*
 * Turns a sheet into the bytes of a table file and back. WriteTable builds the whole file in one
 * string: the header, the column widths, then an entry for each occupied cell of the used extent.
 * Reading takes two steps on one byte source: CheckTableHeader must return kOk before
 * ReadTableBody goes on from where it stopped, and ReadTable resets the sheet between them. An
 * entry's record is read into a fixed buffer, checked into a Decoded and only then made a cell.
 * Both directions must change together, since DecodeRecord demands exactly the lengths WriteTable
 * stores.
 */
#include "codecs/table_file.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "codecs/file_real.h"
#include "sheet/spill.h"

namespace codecs {

namespace {

using sheet::CellKind;
using sheet::CellRecord;

// Shifts rather than a memory copy keep the low byte first on any machine: 0x0118 goes out as
// 0x18, 0x01, and GetU16 rebuilds it as 0x18 | (0x01 << 8).
void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

std::uint16_t GetU16(const std::uint8_t* b) {
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

void PutValue(std::string& out, platform::Real v) { AppendFileReal(out, v); }

// Width bytes in the header: always 12 with extended reals, one per used
// column with 6-byte reals.
std::uint16_t WidthCount(std::uint16_t usedCols) {
  // Capped at kCols, since CheckTableHeader refuses a larger count.
  return platform::Variant::kWidthCountIsUsedColumns ? std::min(usedCols, sheet::kCols) : sheet::kCols;
}

// Reads exactly `n` bytes; false when the data ends first.
bool ReadExactly(platform::ByteSource& in, std::uint8_t* buffer, std::size_t n) {
  // Read may deliver fewer bytes than asked for, so the loop goes on from `done`. A result of 0
  // means the end or an error, which ShortRead tells apart.
  std::size_t done = 0;
  while (done < n) {
    const std::size_t got = in.Read(buffer + done, n - done);
    if (got == 0) return false;
    done += got;
  }
  return true;
}

// The outcome of data that ended before it should have.
TableReadResult ShortRead(const platform::ByteSource& in) {
  return in.Failed() ? TableReadResult::kReadError : TableReadResult::kDamaged;
}

// What a record read from a file says, once it has been checked.
struct Decoded {
  CellKind kind = CellKind::kText;
  bool error = false;
  platform::Real value = 0;
  // Points into the caller's record buffer, so the cell must be created before the next entry
  // overwrites it.
  std::string_view text;
};

// Checks a record against its kind and its length: the text length byte
// must account for the whole record, texts hold at most 79 characters and a
// value must be a finite real.
bool DecodeRecord(const std::uint8_t* rec, std::size_t len, Decoded& d) {
  // The error mark and the kind byte must both be there before they are looked at. When the result
  // is false, `d` may be half filled.
  if (len < 2) return false;
  d.error = rec[0] != 0;
  switch (rec[1]) {
    case 0: {
      if (len < 3) return false;
      // The size test also keeps the view inside the record: the text "abc" has l = 3 and needs a
      // record of 2 + 1 + 3 = 6 bytes; any other length is refused.
      const std::size_t l = rec[CellRecord::kTextOffset];
      if (l > sheet::kMaxCellText || CellRecord::TextSize(l) != len) return false;
      d.kind = CellKind::kText;
      d.text = {reinterpret_cast<const char*>(rec + CellRecord::kTextOffset + 1), l};
      return true;
    }
    case 1: {
      if (len != CellRecord::NumberSize()) return false;
      bool finite = false;
      d.value = DecodeFileReal(rec + CellRecord::kValueOffset, finite);
      d.kind = CellKind::kNumber;
      return finite;
    }
    case 2: {
      // The shortest formula record has an empty text. Without this test the length byte behind
      // the value could lie past the bytes read.
      if (len < CellRecord::FormulaSize(0)) return false;
      const std::size_t l = rec[CellRecord::kFormulaTextOffset];
      if (l > sheet::kMaxCellText || CellRecord::FormulaSize(l) != len) return false;
      bool finite = false;
      d.value = DecodeFileReal(rec + CellRecord::kValueOffset, finite);
      d.kind = CellKind::kFormula;
      d.text = {reinterpret_cast<const char*>(rec + CellRecord::kFormulaTextOffset + 1), l};
      return finite;
    }
    default:
      return false;
  }
}

bool Create(sheet::Sheet& s, std::uint16_t col, std::uint16_t row, const Decoded& d) {
  switch (d.kind) {
    case CellKind::kText: return sheet::CreateTextCell(s, col, row, d.text);
    case CellKind::kNumber: return sheet::CreateNumberCell(s, col, row, d.value);
    case CellKind::kFormula: return sheet::CreateFormulaCell(s, col, row, d.text, d.value);
  }
  return false;
}

}  // namespace

std::string WriteTable(const sheet::Sheet& s) {
  std::string out(kSignature);
  out.push_back(static_cast<char>(kEndOfText));
  out.push_back(static_cast<char>(platform::Variant::kRealSize));
  PutU16(out, s.usedCols);
  PutU16(out, s.usedRows);
  const std::uint16_t widthCount = WidthCount(s.usedCols);
  PutU16(out, widthCount);
  for (std::uint16_t c = 1; c <= widthCount; ++c) out.push_back(static_cast<char>(s.width[c]));

  for (std::uint16_t r = 1; r <= s.usedRows && r <= sheet::kRows; ++r) {
    // The unsigned counter stops the loop when it reaches 0, so it does not wrap.
    for (std::uint16_t c = std::min(s.usedCols, sheet::kCols); c >= 1; --c) {
      const CellRecord* rec = sheet::CellAt(s, c, r);
      if (rec == nullptr) continue;
      PutU16(out, c);
      PutU16(out, r);
      out.push_back(static_cast<char>(s.format[c][r]));
      // The stored length must equal the bytes appended below, or the file cannot be read back.
      // With 10-byte reals a number takes 2 + 10 = 12 bytes and a formula of 5 characters 2 + 10 +
      // 1 + 5 = 18.
      PutU16(out, static_cast<std::uint16_t>(rec->Size()));
      out.push_back(static_cast<char>(rec->Bytes()[0]));
      out.push_back(static_cast<char>(rec->Bytes()[1]));
      // A formula passes both tests and gets its value first, then its text; a text skips the
      // value and a number skips the text.
      if (!rec->IsText()) PutValue(out, rec->Value());
      if (!rec->IsNumber()) {
        const std::string_view text = rec->Text();
        out.push_back(static_cast<char>(text.size()));
        out.append(text);
      }
    }
  }
  return out;
}

TableReadResult CheckTableHeader(platform::ByteSource& in, TableExtent& extent) {
  std::array<std::uint8_t, 34> head{};
  // The header is read in stages so that a file ending inside the signature is told as no table,
  // while one ending later counts as damaged.
  if (!ReadExactly(in, head.data(), kSignature.size()))
    return in.Failed() ? TableReadResult::kReadError : TableReadResult::kNotATable;
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin(),
                  [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
    return TableReadResult::kNotATable;
  if (!ReadExactly(in, head.data() + kSignature.size(), 2)) return ShortRead(in);
  if (head[27] != platform::Variant::kRealSize) return TableReadResult::kOtherReal;
  if (!ReadExactly(in, head.data() + 28, 6)) return ShortRead(in);
  // Filled before the range test, so the caller may use `extent` only after kOk.
  extent.cols = GetU16(&head[28]);
  extent.rows = GetU16(&head[30]);
  extent.widthCount = GetU16(&head[32]);
  // A zero extent is as impossible as one past the sheet.
  if (extent.cols < 1 || extent.cols > sheet::kCols || extent.rows < 1 || extent.rows > sheet::kRows ||
      extent.widthCount > sheet::kCols)
    return TableReadResult::kHeaderOutOfRange;
  return TableReadResult::kOk;
}

TableReadResult ReadTableBody(sheet::Sheet& s, platform::ByteSource& in,
                              const TableExtent& extent) {
  // These follow finished cells only. If C2 and B5 are loaded and the next entry is refused, the
  // extent becomes 3 columns by 5 rows; with no cell loaded it is 1 by 1.
  std::uint16_t maxCol = 1;
  std::uint16_t maxRow = 1;
  // Every early end leaves the extent to the cells actually loaded.
  auto end = [&](TableReadResult outcome) {
    s.usedCols = maxCol;
    s.usedRows = maxRow;
    return outcome;
  };
  s.usedCols = extent.cols;
  s.usedRows = extent.rows;
  const std::uint16_t widthCount = extent.widthCount;

  std::array<std::uint8_t, sheet::kCols> widths{};
  // CheckTableHeader has limited widthCount to kCols, which keeps the read below inside `widths`.
  const std::size_t widthBytes = platform::Variant::kWidthCountIsUsedColumns ? widthCount : sheet::kCols;
  if (!ReadExactly(in, widths.data(), widthBytes)) return end(ShortRead(in));
  for (std::uint16_t c = 1; c <= sheet::kCols; ++c) {
    const std::uint8_t w = c <= widthBytes ? widths[c - 1] : sheet::kDefaultWidth;
    s.width[c] = (w >= kMinWidth && w <= kMaxWidth) ? w : sheet::kDefaultWidth;
  }

  std::array<std::uint8_t, kLargestRecord> record{};
  for (;;) {
    std::array<std::uint8_t, kEntryHeaderSize> head{};
    // The file may end cleanly only between entries, so the first byte is asked for alone. An end
    // after it is a cut entry.
    const std::size_t got = in.Read(head.data(), 1);
    if (got == 0) {
      if (in.Failed()) return end(TableReadResult::kReadError);
      return TableReadResult::kOk;  // the header's extent, or larger
    }
    if (!ReadExactly(in, head.data() + 1, 3)) return end(ShortRead(in));
    const std::uint16_t col = GetU16(&head[0]);
    const std::uint16_t row = GetU16(&head[2]);
    if (!sheet::InSheet(col, row)) return end(TableReadResult::kNoRoom);
    if (!ReadExactly(in, head.data() + 4, 3)) return end(ShortRead(in));
    const std::uint8_t format = head[4];
    const std::size_t len = GetU16(&head[5]);
    // The length comes from the file and may be up to 65535; this test keeps the read below inside
    // `record`.
    if (len > kLargestRecord) return end(TableReadResult::kDamaged);
    if (!ReadExactly(in, record.data(), len)) return end(ShortRead(in));
    Decoded d;
    if (!DecodeRecord(record.data(), len, d)) return end(TableReadResult::kDamaged);
    // The writer gives every position one entry at most; a second one
    // would have to overwrite a cell already loaded.
    if (sheet::CellAt(s, col, row) != nullptr) return end(TableReadResult::kDamaged);
    if (!Create(s, col, row, d)) {
      s.format[col][row] = sheet::kDefaultFormat;
      return end(TableReadResult::kNoRoom);
    }
    // Stored before FillUpkeep runs, which may still have to clear a bit of it.
    s.format[col][row] = format;
    s.cells[col][row]->SetErrorMark(d.error);
    // Also clears a spill bit the file may carry on a cell with contents.
    sheet::FillUpkeep(s, col, row, {});
    maxCol = std::max(maxCol, col);
    maxRow = std::max(maxRow, row);
  }
}

TableReadResult ReadTable(sheet::Sheet& s, platform::ByteSource& in) {
  TableExtent extent;
  const TableReadResult head = CheckTableHeader(in, extent);
  if (head != TableReadResult::kOk) return head;
  // `in` now stands behind the 34 header bytes, where ReadTableBody expects the widths.
  sheet::Reset(s);
  return ReadTableBody(s, in, extent);
}

}  // namespace codecs
