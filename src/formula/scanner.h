#pragma once
// The formula scanner: reads tokens off the front of an upper-cased formula
// text. Numbers carry their value, cell references their position (columns
// and rows count from 1), function names their number within their kind
// (formula/function_table.h). Every token also says where it stands in the
// text, so a caller can rewrite it in place.
#include <cstdint>
#include <string>
#include <string_view>

#include "formula/function_table.h"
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
  kBlockName = 13,   // FunctionKind::kBlock: an operand over a row or column
  kComma = 15,
  kWholeName = 16,   // FunctionKind::kWhole: only as the whole formula
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  Real value = 0;             // kNumber
  std::uint16_t row = 0;      // kReference
  std::uint16_t col = 0;      // kReference
  std::uint16_t function = 0; // the three name kinds: number within its kind
  // Position of the first character in the text (from 0) and the
  // characters the token took; kEnd stands at the end with length 0, and so
  // does kOther for a word that is neither a name nor an address, which the
  // scanner leaves in place.
  std::uint16_t start = 0;
  std::uint16_t length = 0;
};

// Number of characters the scanner keeps of a formula text.
constexpr std::size_t kMaxFormulaText = 79;

class Scanner {
 public:
  // Keeps an upper-cased copy of `text`, cut to 79 characters.
  explicit Scanner(std::string_view text);

  // The same, reading from position `from` of the text on.
  Scanner(std::string_view text, std::size_t from);

  // Removes the next token from the front of the text. A number whose text
  // does not convert (1E, 1E+, one out of the real range) sets
  // `flags.evalError`; a cell reference sets `flags.referenceSeen`.
  Token Next(EvalFlags& flags);

  // Passes over one character without reading it: the way past a word that
  // is no token, for a caller that walks on where the parser would stop.
  void SkipOne() {
    if (pos_ < text_.size()) ++pos_;
  }

 private:
  Token Read(EvalFlags& flags);
  Token ReadNumber(EvalFlags& flags);
  Token ReadWord(EvalFlags& flags);

  std::string text_;
  std::size_t pos_ = 0;  // everything before it has been removed
};

// Converts a number text of digits, one optional ".", and an optional
// exponent; false when it does not convert or leaves the real range.
bool ConvertNumber(std::string_view text, Real& value);

}  // namespace formula
