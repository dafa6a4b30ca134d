/*
 * Converts between column and row numbers and written addresses such as "C12". Parsing takes
 * letters, then digits, and reports how many characters it used, while the text builders all get
 * their letters from ColumnLetters, so a change there shows in headers, cell addresses and block
 * corners alike.
 */
#include "sheet/address.h"

#include "sheet/sheet.h"

namespace sheet {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// 'A' gives 1 and 'Z' 26; 'a' gives 33, already past the last column.
unsigned LetterValue(char c) { return static_cast<unsigned char>(c) - 64u; }

}  // namespace

ParsedAddress ParseAddress(std::string_view text, std::size_t start) {
  ParsedAddress none;
  if (start < 1 || start > text.size()) return none;
  std::size_t i = start - 1;
  if (!IsLetter(text[i])) return none;
  unsigned col = LetterValue(text[i++]);
  if (i < text.size() && IsLetter(text[i])) col = col * 26 + LetterValue(text[i++]);
  if (col > kCols) return none;

  const std::size_t letters = i - (start - 1);
  // The cap on digits also keeps row small: with 24 rows "A123" is read as A12 with used = 3, and
  // "A005" stops at "00" and is refused.
  const int maxDigits = DigitCount(kRows);
  unsigned row = 0;
  int digits = 0;
  while (digits < maxDigits && i < text.size() && IsDigit(text[i])) {
    row = row * 10 + static_cast<unsigned>(text[i++] - '0');
    ++digits;
  }
  if (digits == 0 || row == 0 || row > kRows) return none;
  return {true, static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row),
          letters + static_cast<std::size_t>(digits)};
}

std::string ColumnLetters(unsigned col) {
  if (col <= 26) return std::string(1, static_cast<char>(col + 64));
  // Letters have no zero, hence col - 1: 28 gives 27 / 26 = 1 and 27 % 26 = 1, "AB"; 52 gives 1
  // and 25, "AZ".
  return {static_cast<char>((col - 1) / 26 + 64), static_cast<char>((col - 1) % 26 + 65)};
}

std::string ColumnHeader(unsigned col, unsigned width) {
  const std::string letters = ColumnLetters(col);
  if (letters.size() >= width) return letters.substr(0, width);
  const std::size_t before = (width - letters.size()) / 2;
  std::string out(before, ' ');
  out += letters;
  out.append(width - out.size(), ' ');
  return out;
}

std::string AddressText(unsigned col, unsigned row) {
  return ColumnLetters(col) + std::to_string(row);
}

std::string AddressText(CellPos pos) { return AddressText(pos.col, pos.row); }

std::string BlockText(const CellBlock& block) {
  return AddressText(block.first) + ":" + AddressText(block.last);
}

// Counted on integers: the logarithm form of the definition can land just
// below a power of ten in floating point and miss a digit.
int DigitCount(unsigned long n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace sheet
