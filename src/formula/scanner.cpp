#include "formula/scanner.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>

#include "sheet/address.h"
#include "sheet/text_utils.h"

namespace formula {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

#ifndef KALDIMO_REAL48
// The terminal back end switches the process to the user's locale, whose
// decimal mark may be ","; formulas always use ".".
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}
#endif

}  // namespace

bool ConvertNumber(std::string_view text, Real& value) {
  // A number text is at most the whole formula; "0" may go in front.
  if (text.empty() || text.size() > kMaxFormulaText) return false;
  char buf[kMaxFormulaText + 2];
  std::size_t n = 0;
  if (text.front() == '.') buf[n++] = '0';
  std::memcpy(buf + n, text.data(), text.size());
  n += text.size();
  buf[n] = '\0';
  // The conversion accepts things the scanner never hands over (hex,
  // "INF"), so the text must be nothing but digits, ".", "E" and a sign.
  for (std::size_t i = 0; i < n; ++i) {
    const char c = buf[i];
    if (!IsDigit(c) && c != '.' && c != 'E' && c != '+' && c != '-') return false;
  }
#ifdef KALDIMO_REAL48
  // Rounded once, from the text itself: through an extended real first, a
  // text just beside a midpoint of two 6-byte reals could round twice to the
  // wrong one.
  return Real::Parse(std::string_view(buf, n), value);
#else
  char* end = nullptr;
  const locale_t c = CLocale();
  const Real v = c != static_cast<locale_t>(nullptr) ? strtold_l(buf, &end, c) : strtold(buf, &end);
  if (end != buf + n) return false;
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
#endif
}

Scanner::Scanner(std::string_view text)
    : text_(sheet::UpperCase(text.substr(0, std::min(text.size(), kMaxFormulaText)))) {}

Scanner::Scanner(std::string_view text, std::size_t from) : Scanner(text) {
  pos_ = std::min(from, text_.size());
}

Token Scanner::Next(EvalFlags& flags) {
  while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  const std::size_t start = pos_;
  Token t = Read(flags);
  t.start = static_cast<std::uint16_t>(start);
  t.length = static_cast<std::uint16_t>(pos_ - start);
  return t;
}

Token Scanner::Read(EvalFlags& flags) {
  Token t;
  if (pos_ >= text_.size()) return t;  // kEnd
  const char c = text_[pos_];
  if (IsDigit(c) || c == '.') return ReadNumber(flags);
  if (IsLetter(c)) return ReadWord(flags);
  ++pos_;
  switch (c) {
    case '+': t.kind = TokenKind::kPlus; break;
    case '-': t.kind = TokenKind::kMinus; break;
    case '*': t.kind = TokenKind::kTimes; break;
    case '/': t.kind = TokenKind::kDivide; break;
    case '^': t.kind = TokenKind::kPower; break;
    case ':': t.kind = TokenKind::kColon; break;
    case '(': t.kind = TokenKind::kOpen; break;
    case ')': t.kind = TokenKind::kClose; break;
    case ',': t.kind = TokenKind::kComma; break;
    default: t.kind = TokenKind::kOther; break;
  }
  return t;
}

Token Scanner::ReadNumber(EvalFlags& flags) {
  Token t;
  const std::size_t start = pos_;
  bool dot = false;
  while (pos_ < text_.size() && (IsDigit(text_[pos_]) || (text_[pos_] == '.' && !dot))) {
    if (text_[pos_] == '.') dot = true;
    ++pos_;
  }
  if (pos_ - start == 1 && text_[start] == '.') {
    t.kind = TokenKind::kOther;
    return t;
  }
  if (pos_ < text_.size() && text_[pos_] == 'E') {
    ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    for (int digits = 0; digits < 4 && pos_ < text_.size() && IsDigit(text_[pos_]); ++digits)
      ++pos_;
  }
  t.kind = TokenKind::kNumber;
  if (!ConvertNumber(std::string_view(text_).substr(start, pos_ - start), t.value)) {
    t.value = 0;
    flags.evalError = true;
  }
  return t;
}

Token Scanner::ReadWord(EvalFlags& flags) {
  const std::string_view rest = std::string_view(text_).substr(pos_);
  Token t;
  if (const FunctionEntry* f = MatchFunctionName(rest)) {
    switch (f->kind) {
      case FunctionKind::kScalar: t.kind = TokenKind::kScalarName; break;
      case FunctionKind::kBlock: t.kind = TokenKind::kBlockName; break;
      case FunctionKind::kWhole: t.kind = TokenKind::kWholeName; break;
    }
    t.function = f->number;
    pos_ += f->name.size();
    return t;
  }
  const sheet::ParsedAddress a = sheet::ParseAddress(rest, 1);
  if (!a.found) {
    t.kind = TokenKind::kOther;
    return t;
  }
  pos_ += a.used;
  flags.referenceSeen = true;
  t.kind = TokenKind::kReference;
  t.col = a.col;
  t.row = a.row;
  return t;
}

}  // namespace formula
