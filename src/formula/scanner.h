#pragma once
// The formula scanner: reads tokens off the front of an upper-cased formula
// text. Numbers carry their value, cell references their position (columns
// and rows count from 1), function names their number in their table.
#include <cstdint>
#include <string>
#include <string_view>

#include "formula/functions.h"

namespace formula {

// Token codes as the parser tables number them (14 is unused).
enum class TokenKind : std::uint8_t {
  kPlus = 0,
  kMinus = 1,
  kTimes = 2,
  kDivide = 3,
  kPower = 4,
  kColon = 5,
  kOpen = 6,
  kClose = 7,
  kNumber = 8,
  kReference = 9,
  kScalarName = 10,
  kEnd = 11,
  kOther = 12,       // starts no token: a stray character, an unknown word, a lone "."
  kBlockName = 13,   // SUM .. DET: an operand over a row or column
  kComma = 15,
  kWholeName = 16,   // TRANSM .. APPROX: only as the whole formula
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  Real value = 0;             // kNumber
  std::uint16_t row = 0;      // kReference
  std::uint16_t col = 0;      // kReference
  std::uint16_t function = 0; // the three name kinds: number within its table
};

// Number of characters the scanner keeps of a formula text.
constexpr std::size_t kMaxFormulaText = 79;

class Scanner {
 public:
  // Keeps an upper-cased copy of `text`, cut to 79 characters.
  explicit Scanner(std::string_view text);

  // Removes the next token from the front of the text. A number whose text
  // does not convert (1E, 1E+, one out of the real range) sets
  // `flags.evalError`; a cell reference sets `flags.referenceSeen`.
  Token Next(EvalFlags& flags);

 private:
  Token ReadNumber(EvalFlags& flags);
  Token ReadWord(EvalFlags& flags);

  std::string text_;
  std::size_t pos_ = 0;  // everything before it has been removed
};

// The name tables, in table order; a function's number is its index + 1.
extern const char* const kScalarNames[25];
extern const char* const kBlockNames[6];
extern const char* const kWholeNames[6];

// Converts a number text of digits, one optional ".", and an optional
// exponent; false when it does not convert or leaves the real range.
bool ConvertNumber(std::string_view text, Real& value);

}  // namespace formula
