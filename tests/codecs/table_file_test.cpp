// The table file codec on a plain sheet: byte-exact writing, round trips,
// and every way a file can be refused or cut short.
#include "codecs/table_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "codecs/file_real.h"
#include "platform/cp866.h"
#include "platform/heap.h"
#include "platform/variant.h"
#include "sheet/sheet.h"
#include "sheet/spill.h"

namespace {

using codecs::TableReadResult;
using sheet::Sheet;

// Takes ints so that bytes of 0x80 and above need no cast at the call. The length is kept in the
// string, so zero bytes do not end it as they would in a literal.
std::string Hex(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

constexpr bool kSixByte = platform::Variant::kRealSize == 6;
constexpr int kOtherRealSize = kSixByte ? 10 : 6;
// Record lengths of a number, and of a formula with an empty text.
constexpr int kNumber = static_cast<int>(platform::Variant::kNumberRecord);
// A formula record is the error mark, the kind, the value, a length byte and the text. With
// 10-byte reals that is 13 bytes before the text, with 6-byte reals 9. A text of n characters adds
// n, hence kFormula + 1 for one letter.
constexpr int kFormula = static_cast<int>(platform::Variant::kFormulaExtra);
constexpr int kRowPastTheSheet = sheet::kRows + 1;

// The header of the build's layout: the width count is 12 with extended
// reals and, unless given, the used columns with 6-byte reals, which then
// write that many widths (the first of `widths`).
std::string Header(int cols, int rows, std::string widths = std::string(12, '\x0C'), int count = -1) {
  if (count < 0) count = platform::Variant::kWidthCountIsUsedColumns ? cols : 12;
  // The count field and the number of width bytes can differ. Header(2, 1, widths, 4) has 4 in the
  // field in both builds, followed by 4 widths with 6-byte reals but by 12 with extended ones.
  const std::size_t widthBytes = platform::Variant::kWidthCountIsUsedColumns ? count : 12;
  return std::string(codecs::kSignature) +
         Hex({0x1A, platform::Variant::kRealSize, cols, 0, rows, 0, count, 0}) + widths.substr(0, widthBytes);
}

// Value fields spelt out in each build's layout.
struct ValueBytes {
  std::string one, two, ten;
  std::string infinite;  // empty: every pattern of the layout is a number
};

// Built on the first call and not at program start, so the strings are ready whichever initializer
// or test asks first.
const ValueBytes& Values() {
  static const ValueBytes extended{Hex({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}),
                                   Hex({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x40}),
                                   Hex({0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40}),
                                   Hex({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})};
  static const ValueBytes sixByte{Hex({0x81, 0, 0, 0, 0, 0}), Hex({0x82, 0, 0, 0, 0, 0}),
                                  Hex({0x84, 0, 0, 0, 0, 0x20}), ""};
  return kSixByte ? sixByte : extended;
}

TableReadResult Read(Sheet& s, const std::string& bytes) {
  platform::MemorySource in(bytes);
  return codecs::ReadTable(s, in);
}

// A fixture with a populated sheet: one of each kind, an error mark, formats
// on full and empty cells, widths, and a text spilling to the right.
class TableFileTest : public ::testing::Test {
 protected:
  // Both sheets draw on the one heap, which is declared ahead of them and so is built first and
  // destroyed last.
  TableFileTest() : sheet(heap), other(heap) {}

  void Populate(Sheet& s) {
    // 3 and 77 are the narrowest and widest widths a load accepts, so the round trip covers both
    // limits.
    s.width[1] = 3;
    s.width[2] = 20;
    s.width[12] = 77;
    ASSERT_TRUE(sheet::CreateTextCell(s, 1, 1, platform::FromUtf8("Длинный текст, что бежит вправо")));
    // Run after the widths are set, since they decide how far the text reaches. Its 31 characters
    // do not fit in 3 + 20 but do in 3 + 20 + 12, so B1 and C1 are marked and D1 is not.
    sheet::FillUpkeep(s, 1, 1, {});
    ASSERT_TRUE(sheet::CreateNumberCell(s, 4, 1, -12.5L));
    ASSERT_TRUE(sheet::CreateFormulaCell(s, 3, 2, "D1*2+SIN(A3)", 0.1L));
    ASSERT_TRUE(sheet::CreateFormulaCell(s, 12, 24, "1/0", 0));
    s.cells[12][24]->SetErrorMark(true);
    ASSERT_TRUE(sheet::CreateTextCell(s, 2, 3, ""));
    ASSERT_TRUE(sheet::CreateNumberCell(s, 5, 7, std::numeric_limits<platform::Real>::denorm_min()));
    s.format[4][1] = 0x25;  // left, scientific, 5 decimals
    s.format[3][2] = 0x5F;
    s.format[6][6] = 0x12;  // an empty cell: not kept by the file
  }

  platform::Heap heap;
  Sheet sheet;
  Sheet other;
};

TEST_F(TableFileTest, WritesASmallTableByteForByte) {
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, 1.0L));
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 2, 1, "AB"));
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 1, 2, "A1*2", 2.0L));
  sheet.width[1] = 10;
  const std::string extent =
      kSixByte ? Hex({0x1A, 0x06, 0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x0A, 0x0C})  // a width per used column
               : Hex({0x1A, 0x0A, 0x02, 0x00, 0x02, 0x00, 0x0C, 0x00,  // always 12 widths
                      0x0A, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C});
  // An entry is the column and the row in two bytes each, low byte first, then a format byte, the
  // record length in two bytes and the record. A record starts with the error mark and the kind: 0
  // for text, 1 for a number, 2 for a formula. Rows ascend, so A2 comes last.
  const std::string expected =
      std::string("KALDIMORET - 2 Spreadsheet") + extent +
      // B1 before A1: columns descend within a row
      Hex({0x02, 0x00, 0x01, 0x00, 0x43, 0x05, 0x00, 0x00, 0x00, 0x02, 'A', 'B'}) +
      Hex({0x01, 0x00, 0x01, 0x00, 0x43, kSixByte ? 0x08 : 0x0C, 0x00, 0x00, 0x01}) + Values().one +
      Hex({0x01, 0x00, 0x02, 0x00, 0x43, kSixByte ? 0x0D : 0x11, 0x00, 0x00, 0x02}) + Values().two +
      Hex({0x04, 'A', '1', '*', '2'});
  EXPECT_EQ(codecs::WriteTable(sheet), expected);

  // The reader is given the bytes spelt out above and not the writer's output, so a mistake shared
  // by both sides would still show.
  EXPECT_EQ(Read(other, expected), TableReadResult::kOk);
  EXPECT_EQ(codecs::WriteTable(other), expected);
}

TEST_F(TableFileTest, AnEmptySheetIsTheHeaderAlone) {
  const std::string bytes = codecs::WriteTable(sheet);
  // An empty sheet counts as one column by one row. The fields before the widths take 34 bytes, so
  // one width makes 35 and twelve make 46.
  EXPECT_EQ(bytes, Header(1, 1));
  EXPECT_EQ(bytes.size(), kSixByte ? 35u : 46u);
  // Something to lose: the load must clear this cell although the file has no entries.
  ASSERT_TRUE(sheet::CreateNumberCell(other, 3, 3, 1));
  EXPECT_EQ(Read(other, bytes), TableReadResult::kOk);
  for (int c = 1; c <= sheet::kCols; ++c)
    for (int r = 1; r <= sheet::kRows; ++r) EXPECT_EQ(other.cells[c][r], nullptr);
  for (int c = 1; c <= sheet::kCols; ++c) EXPECT_EQ(other.width[c], 12);
  EXPECT_EQ(other.usedCols, 1);
  EXPECT_EQ(other.usedRows, 1);
}

TEST_F(TableFileTest, RoundTripKeepsCellsFormatsWidthsMarksAndSpill) {
  Populate(sheet);
  // Both switches are set opposite to what a load leaves, so the checks at the end show that it
  // sets them.
  other.autoCalc = false;
  other.formDisplay = true;
  ASSERT_EQ(Read(other, codecs::WriteTable(sheet)), TableReadResult::kOk);
  for (int c = 1; c <= sheet::kCols; ++c) {
    EXPECT_EQ(other.width[c], sheet.width[c]) << c;
    for (int r = 1; r <= sheet::kRows; ++r) {
      SCOPED_TRACE(testing::Message() << "col " << c << " row " << r);
      const sheet::CellRecord* a = sheet.cells[c][r];
      const sheet::CellRecord* b = other.cells[c][r];
      ASSERT_EQ(a == nullptr, b == nullptr);
      if (a != nullptr) {
        ASSERT_EQ(a->Size(), b->Size());
        // Compares the whole record, so the error mark and the exact bits of the value count, down
        // to the smallest real in E7.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->Bytes()), a->Size()),
                  std::string(reinterpret_cast<const char*>(b->Bytes()), b->Size()));
        EXPECT_EQ(other.format[c][r], sheet.format[c][r]);
      } else if (c == 6 && r == 6) {
        EXPECT_EQ(other.format[c][r], sheet::kDefaultFormat);  // empty cells lose their format
      } else {
        EXPECT_EQ(other.format[c][r], sheet.format[c][r]);  // the spill marks come back
      }
    }
  }
  // The file has entries only for cells with contents, so B1 and C1 are not in it. Their marks
  // must be worked out again from the text in A1 and the loaded widths.
  EXPECT_NE(other.format[2][1] & sheet::kSpillBit, 0);
  EXPECT_NE(other.format[3][1] & sheet::kSpillBit, 0);
  EXPECT_EQ(other.format[4][1] & sheet::kSpillBit, 0);
  EXPECT_EQ(other.usedCols, 12);
  EXPECT_EQ(other.usedRows, 24);
  EXPECT_TRUE(other.cells[12][24]->ErrorMark());
  EXPECT_TRUE(other.autoCalc);
  EXPECT_FALSE(other.formDisplay);
}

TEST_F(TableFileTest, ANonFiniteValueIsWrittenAsZero) {
  // The value cannot be stored as it is, so after loading only the error mark tells that the
  // formula failed.
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 1, 1, "A2", std::numeric_limits<platform::Real>::infinity()));
  sheet.cells[1][1]->SetErrorMark(true);
  ASSERT_EQ(Read(other, codecs::WriteTable(sheet)), TableReadResult::kOk);
  EXPECT_EQ(other.cells[1][1]->Value(), 0);
  EXPECT_TRUE(other.cells[1][1]->ErrorMark());
}

TEST_F(TableFileTest, TheHeaderExtentStandsWhenTheCellsAreSmaller) {
  // The one entry is an empty text in A1: three record bytes, for the mark, the kind and a length
  // of 0.
  const std::string bytes = Header(9, 20) + Hex({1, 0, 1, 0, 0x43, 3, 0, 0, 0, 0});
  ASSERT_EQ(Read(other, bytes), TableReadResult::kOk);
  EXPECT_EQ(other.usedCols, 9);
  EXPECT_EQ(other.usedRows, 20);
  ASSERT_NE(other.cells[1][1], nullptr);
  EXPECT_EQ(other.cells[1][1]->Text(), "");
}

TEST_F(TableFileTest, WidthsOutsideTheAllowedRangeBecomeTwelve) {
  const std::string widths = Hex({0, 2, 3, 77, 78, 255, 12, 40, 1, 4, 76, 100});
  const int expected[] = {12, 12, 3, 77, 12, 12, 12, 40, 12, 4, 76, 12};
  ASSERT_EQ(Read(other, Header(12, 1, widths)), TableReadResult::kOk);
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(other.width[c], expected[c - 1]) << c;
  // With 6-byte reals the count tells the widths there are: the columns
  // beyond have 12, however wide they were.
  other.width[5] = 40;
  // Extended reals read twelve widths whatever the count says, so the first list holds again. With
  // 6-byte reals the file has four, and column 5 must lose the 40 set above instead of keeping it.
  ASSERT_EQ(Read(other, Header(2, 1, widths, 4)), TableReadResult::kOk);
  const int four[] = {12, 12, 3, 77, 12, 12, 12, 12, 12, 12, 12, 12};
  for (int c = 1; c <= 12; ++c)
    EXPECT_EQ(other.width[c], (platform::Variant::kWidthCountIsUsedColumns ? four : expected)[c - 1]) << c;
}

// Two good entries (B1 then A1), then a bad one in row 2.
std::string FileValue(platform::Real v) {
  std::string out;
  codecs::AppendFileReal(out, v);
  return out;
}

// The formats 0x41 and 0x42 differ from 0x43, the byte written for a cell whose format was not
// touched, and A1 carries an error mark. The checks can thus tell that format and mark were loaded
// along with the contents.
const std::string kGoodEntries = Hex({2, 0, 1, 0, 0x41, 4, 0, 0, 0, 1, 'X'}) +
                                 Hex({1, 0, 1, 0, 0x42, kNumber, 0, 1, 1}) + FileValue(7);

struct Refusal {
  const char* name;
  std::string bytes;
  TableReadResult outcome;
  bool untouched;   // the sheet is as it was (else it was cleared and holds the good entries)
  int cellsKept;    // cells expected afterwards when not untouched
};

// The signature fills bytes 0 to 25 and the end-of-text byte is at 26. The real size is at 27, the
// columns at 28, the rows at 30 and the width count at 32, the last three with their low byte
// first. The string comes by value, so the good file stays as it is.
std::string WithByte(std::string s, std::size_t at, int value) {
  s[at] = static_cast<char>(value);
  return s;
}


// A fault in the header is found before the sheet is cleared, so the old contents stay. A fault in
// an entry comes too late for that: the old cells are gone and the entries read so far remain.
TEST_F(TableFileTest, RefusesBadFilesWithTheRightOutcome) {
  const std::string good = Header(2, 2) + kGoodEntries;
  const std::string ten = Values().ten;
  // A position outside the sheet is kNoRoom, while a record that contradicts itself is kDamaged.
  // Where possible only one thing is wrong: the text of 80 characters has the matching record
  // length 83, so it is refused for the text length alone.
  std::vector<Refusal> cases = {
      {"empty file", "", TableReadResult::kNotATable, true, 0},
      {"shorter than the signature", "KALDIMORET - 2", TableReadResult::kNotATable, true, 0},
      {"signature differs", WithByte(good, 11, 'r'), TableReadResult::kNotATable, true, 0},
      {"the other build's reals", WithByte(good, 27, kOtherRealSize), TableReadResult::kOtherReal,
       true, 0},
      {"no real-size byte", good.substr(0, 27), TableReadResult::kDamaged, true, 0},
      {"header ends before the extent", good.substr(0, 31), TableReadResult::kDamaged, true, 0},
      {"end-of-text byte is not checked", WithByte(good, 26, 0), TableReadResult::kOk, false, 2},
      {"13 columns", WithByte(good, 28, 13), TableReadResult::kHeaderOutOfRange, true, 0},
      {"no columns", WithByte(good, 28, 0), TableReadResult::kHeaderOutOfRange, true, 0},
      {"a row past the sheet", WithByte(good, 30, kRowPastTheSheet),
       TableReadResult::kHeaderOutOfRange, true, 0},
      {"row count high byte", WithByte(good, 31, 1), TableReadResult::kHeaderOutOfRange, true, 0},
      {"13 widths", WithByte(good, 32, 13), TableReadResult::kHeaderOutOfRange, true, 0},
      {"fewer widths counted", Header(2, 2, std::string(12, '\x0C'), 1) + kGoodEntries,
       TableReadResult::kOk, false, 2},
      {"more widths counted", Header(2, 2, std::string(12, '\x0C'), 5) + kGoodEntries,
       TableReadResult::kOk, false, 2},
      {"entry in column 13", good + Hex({13, 0, 2, 0, 0x43, 3, 0, 0, 0, 0}),
       TableReadResult::kNoRoom, false, 2},
      {"entry in row 0", good + Hex({1, 0, 0, 0, 0x43, 3, 0, 0, 0, 0}), TableReadResult::kNoRoom,
       false, 2},
      {"entry in the row past the sheet",
       good + Hex({1, 0, kRowPastTheSheet, 0, 0x43, 3, 0, 0, 0, 0}), TableReadResult::kNoRoom,
       false, 2},
      {"record longer than the largest",
       good + Hex({1, 0, 2, 0, 0x43, int{codecs::kLargestRecord} + 1, 0}) +
           std::string(codecs::kLargestRecord + 1, '\0'),
       TableReadResult::kDamaged, false, 2},
      {"record length 0xFFFF", good + Hex({1, 0, 2, 0, 0x43, 0xFF, 0xFF}) + std::string(200, '\0'),
       TableReadResult::kDamaged, false, 2},
      {"record of one byte", good + Hex({1, 0, 2, 0, 0x43, 1, 0, 0}), TableReadResult::kDamaged,
       false, 2},
      {"kind 3", good + Hex({1, 0, 2, 0, 0x43, 3, 0, 0, 3, 0}), TableReadResult::kDamaged, false,
       2},
      {"text longer than its record", good + Hex({1, 0, 2, 0, 0x43, 4, 0, 0, 0, 2, 'A'}),
       TableReadResult::kDamaged, false, 2},
      {"text shorter than its record", good + Hex({1, 0, 2, 0, 0x43, 5, 0, 0, 0, 1, 'A', 'B'}),
       TableReadResult::kDamaged, false, 2},
      {"text of 80 characters",
       good + Hex({1, 0, 2, 0, 0x43, 83, 0, 0, 0, 80}) + std::string(80, 'x'),
       TableReadResult::kDamaged, false, 2},
      {"number a byte short",
       good + Hex({1, 0, 2, 0, 0x43, kNumber - 1, 0, 0, 1}) + ten.substr(0, ten.size() - 1),
       TableReadResult::kDamaged, false, 2},
      {"formula text length wrong",
       good + Hex({1, 0, 2, 0, 0x43, kFormula + 1, 0, 0, 2}) + ten + Hex({2, 'A'}),
       TableReadResult::kDamaged, false, 2},
      {"second entry for A1", good + Hex({1, 0, 1, 0, 0x43, 3, 0, 0, 0, 0}),
       TableReadResult::kDamaged, false, 2},
  };
  // Only the extended layout has patterns of no number.
  if (!Values().infinite.empty()) {
    const std::string inf = Values().infinite;
    cases.push_back({"number that is infinite",
                     good + Hex({1, 0, 2, 0, 0x43, kNumber, 0, 0, 1}) + inf,
                     TableReadResult::kDamaged, false, 2});
    // The record length is right for a text of one letter, so the value is the only reason left to
    // refuse it.
    cases.push_back({"formula value infinite",
                     good + Hex({1, 0, 2, 0, 0x43, kFormula + 1, 0, 0, 2}) + inf + Hex({1, 'A'}),
                     TableReadResult::kDamaged, false, 2});
  }
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet s(heap);
    // A cell that none of the files contains: if it is still there the sheet was not cleared, if
    // it is gone it was.
    ASSERT_TRUE(sheet::CreateNumberCell(s, 9, 9, 99));
    s.autoCalc = false;
    s.modified = true;
    const std::string before = codecs::WriteTable(s);
    EXPECT_EQ(Read(s, c.bytes), c.outcome);
    if (c.untouched) {
      EXPECT_EQ(codecs::WriteTable(s), before);
      // These two are not part of the file bytes, so the comparison above would not notice a
      // change in them.
      EXPECT_FALSE(s.autoCalc);
      EXPECT_TRUE(s.modified);
      continue;
    }
    EXPECT_EQ(s.cells[9][9], nullptr);
    int cells = 0;
    for (int col = 1; col <= 12; ++col)
      for (int row = 1; row <= sheet::kRows; ++row) cells += s.cells[col][row] != nullptr;
    EXPECT_EQ(cells, c.cellsKept);
    if (c.cellsKept == 2) {
      EXPECT_EQ(s.cells[2][1]->Text(), "X");
      EXPECT_EQ(s.cells[1][1]->Value(), 7);
      EXPECT_TRUE(s.cells[1][1]->ErrorMark());
      EXPECT_EQ(s.format[1][1], 0x42);
    }
    if (c.outcome != TableReadResult::kOk) {
      // The extent is what was loaded, and the refused entry left no format.
      EXPECT_EQ(s.usedCols, c.cellsKept ? 2 : 1);
      EXPECT_EQ(s.usedRows, 1);
      EXPECT_EQ(s.format[1][2], sheet::kDefaultFormat);
      EXPECT_EQ(s.format[13 - 12][25 - 24], c.cellsKept ? 0x42 : sheet::kDefaultFormat);
    }
  }
}

TEST_F(TableFileTest, TruncationAtEveryByteKeepsOnlyWholeEntries) {
  Populate(sheet);
  const std::string bytes = codecs::WriteTable(sheet);
  // Where each entry ends, from the record lengths in the file.
  std::vector<std::size_t> ends;
  // The record length is at offsets 5 and 6 of an entry, low byte first; the casts keep bytes of
  // 0x80 and above from turning negative. Populate uses column 12, so the header has twelve widths
  // in both builds and the entries start at kHeaderSize.
  for (std::size_t at = codecs::kHeaderSize; at < bytes.size();) {
    const std::size_t len = static_cast<std::uint8_t>(bytes[at + 5]) |
                            (static_cast<std::uint8_t>(bytes[at + 6]) << 8);
    at += codecs::kEntryHeaderSize + len;
    ends.push_back(at);
  }
  // Landing exactly on the end shows that the walk read the lengths correctly; the expectations
  // below depend on it.
  ASSERT_EQ(ends.back(), bytes.size());
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    Sheet s(heap);
    ASSERT_TRUE(sheet::CreateNumberCell(s, 9, 9, 99));
    const TableReadResult got = Read(s, bytes.substr(0, n));
    if (n < codecs::kSignature.size()) {
      ASSERT_EQ(got, TableReadResult::kNotATable);
      ASSERT_NE(s.cells[9][9], nullptr);
      continue;
    }
    // The signature, two single bytes and three two-byte fields end at 34. From there on the sheet
    // has been cleared, even when the widths are cut short.
    if (n < 34) {  // cut before the end of the extent: the sheet is not cleared
      ASSERT_EQ(got, TableReadResult::kDamaged);
      ASSERT_NE(s.cells[9][9], nullptr);
      continue;
    }
    std::size_t whole = 0;
    while (whole < ends.size() && ends[whole] <= n) ++whole;
    // The file holds no count of its entries, so a cut between two of them looks like a shorter
    // complete table and loads as kOk.
    const bool atBoundary = n == codecs::kHeaderSize || (whole > 0 && ends[whole - 1] == n);
    ASSERT_EQ(got, atBoundary ? TableReadResult::kOk : TableReadResult::kDamaged);
    std::size_t cells = 0;
    for (int col = 1; col <= 12; ++col)
      for (int row = 1; row <= 24; ++row) cells += s.cells[col][row] != nullptr;
    ASSERT_EQ(cells, n < codecs::kHeaderSize ? 0 : whole);
  }
}

TEST_F(TableFileTest, ACellTheHeapRefusesEndsTheLoadWithTheCellsBefore) {
  // Room for the number record only: the formula after it is refused.
  platform::Heap small(kNumber + 5);
  Sheet s(small);
  // C1 comes first and takes kNumber bytes, which leaves at most 5. The formula for A2 needs
  // kFormula + 1, 14 or 10 bytes depending on the build.
  const std::string bytes = Header(3, 2) + Hex({3, 0, 1, 0, 0x41, kNumber, 0, 0, 1}) + Values().ten +
                            Hex({1, 0, 2, 0, 0x21, kFormula + 1, 0, 0, 2}) + Values().ten + Hex({1, 'C'});
  EXPECT_EQ(Read(s, bytes), TableReadResult::kNoRoom);
  ASSERT_NE(s.cells[3][1], nullptr);
  EXPECT_EQ(s.cells[3][1]->Value(), 10);
  EXPECT_EQ(s.cells[1][2], nullptr);
  // The entry's own format, 0x21, must not stay on a cell that was not created.
  EXPECT_EQ(s.format[1][2], sheet::kDefaultFormat);
  EXPECT_EQ(s.format[3][1], 0x41);
  EXPECT_EQ(s.usedCols, 3);
  EXPECT_EQ(s.usedRows, 1);
}

TEST_F(TableFileTest, ASpillMarkInTheFileIsNotKeptOnACellWithContents) {
  // 0xC3 is 0x43 with the spill bit set. The bit marks a cell that a neighbour's text runs across,
  // which a cell with its own number is not.
  const std::string bytes = Header(1, 1) + Hex({1, 0, 1, 0, 0xC3, kNumber, 0, 0, 1}) + Values().ten;
  ASSERT_EQ(Read(other, bytes), TableReadResult::kOk);
  EXPECT_EQ(other.format[1][1], 0x43);
}

TEST_F(TableFileTest, AnErrorMarkByteOtherThanZeroIsReadAndWrittenAsOne) {
  const std::string bytes = Header(1, 1) + Hex({1, 0, 1, 0, 0x43, kNumber, 0, 5, 1}) + Values().ten;
  ASSERT_EQ(Read(other, bytes), TableReadResult::kOk);
  ASSERT_NE(other.cells[1][1], nullptr);
  EXPECT_TRUE(other.cells[1][1]->ErrorMark());
  // The mark becomes 1 in memory already during the load, so writing the table again gives 1
  // without special care.
  EXPECT_EQ(other.cells[1][1]->Bytes()[0], 1);
  EXPECT_EQ(codecs::WriteTable(other),
            Header(1, 1) + Hex({1, 0, 1, 0, 0x43, kNumber, 0, 1, 1}) + Values().ten);
}

// A source that reports a read error after a number of bytes.
class FailingSource : public platform::ByteSource {
 public:
  FailingSource(std::string data, std::size_t failAt) : data_(std::move(data)), failAt_(failAt) {}
  // Bytes ahead of the failure point are still delivered, so the caller gets a short count, as it
  // would at the end of the data.
  std::size_t Read(std::uint8_t* buffer, std::size_t n) override {
    std::size_t count = 0;
    while (count < n && pos_ < failAt_ && pos_ < data_.size()) buffer[count++] = data_[pos_++];
    // The error appears only when more is asked for than lies before the failure point. A read
    // that stops exactly there succeeds and the next one fails.
    if (count < n && pos_ == failAt_) failed_ = true;
    return count;
  }
  // A short count alone does not tell an error from the end of the data, so the reader has to ask
  // here.
  bool Failed() const override { return failed_; }

 private:
  std::string data_;
  std::size_t failAt_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

TEST_F(TableFileTest, AReadErrorIsAFailedLoadNotAStop) {
  Populate(sheet);
  const std::string bytes = codecs::WriteTable(sheet);
  // The points lie in the signature, at the real size, in the widths, between header and first
  // entry, inside an entry header and before the last byte. A file that merely ended there would
  // give kNotATable, kDamaged or, at kHeaderSize, even kOk; a read error must win over these.
  for (std::size_t at : {std::size_t{0}, std::size_t{20}, std::size_t{27}, std::size_t{40},
                         codecs::kHeaderSize, codecs::kHeaderSize + 3, bytes.size() - 1}) {
    SCOPED_TRACE(at);
    Sheet s(heap);
    FailingSource in(bytes, at);
    EXPECT_EQ(codecs::ReadTable(s, in), TableReadResult::kReadError);
  }
}

}  // namespace
