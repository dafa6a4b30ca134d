#include "sheet/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/messages.h"
#include "platform/shortest_decimal.h"
#include "sheet/text_utils.h"

namespace sheet {

using platform::Message;
using platform::Msg;
namespace {

const std::string& ErrorText() {
  static const std::string text = Message(Msg::kCellError);
  return text;
}

// Mantissa of the scientific form: when rounding made it "10.x", it becomes
// "1.0x" (one digit fewer) and the caller moves the exponent by one.
bool CorrectTenMantissa(std::string& mantissa) {
  if (mantissa.size() < 3 || mantissa[2] != '.') return false;
  mantissa.erase(2, 1);
  mantissa.pop_back();
  mantissa.insert(1, 1, '.');
  return true;
}

// The "%.*Lf" text of an extended real: one conversion into this buffer is
// enough for the 4933 digits before the point of the largest real and the
// decimals the program uses; only a longer text is converted a second time
// at its measured length.
std::string WideFixedText(long double value, int decimals) {
  char buffer[5120];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
  if (length <= 0) return {};
  if (static_cast<std::size_t>(length) < sizeof buffer)
    return std::string(buffer, static_cast<std::size_t>(length));
  std::string out(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(out.data(), out.size(), "%.*Lf", decimals, value);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

// The mantissa is scaled by tens in the extended real whatever the build's
// real (in the reference build they are one type): each step rounds, and in
// 6-byte reals the 38 steps of the widest exponents would reach the 11th
// significant digit, so that 1E30 showed as +9.99999999997e+29. Scaled in
// the extended real, the digits are those of the value, as in fixed notation.
std::string ScientificText(Real value, int decimals) {
  long double m = std::fabs(platform::Wide(value));
  int e = 0;
  std::string mantissa;
  std::string mark;
  if (m >= 1) {
    while (m >= 10) {
      m /= 10;
      ++e;
    }
    mantissa = WideFixedText(m, decimals);
    if (CorrectTenMantissa(mantissa)) ++e;
    mark = "e+";
  } else if (m > 0) {
    while (m <= 1) {
      m *= 10;
      ++e;
    }
    mantissa = WideFixedText(m, decimals);
    if (CorrectTenMantissa(mantissa)) --e;
    mark = "e-";
  } else {
    mantissa = WideFixedText(0, decimals);
    mark = "e+";
  }
  std::string exponent = std::to_string(e);
  if (exponent.size() < 2) exponent.insert(0, 1, '0');
  return (value >= 0 ? "+" : "-") + mantissa + mark + exponent;
}

// True when the integer part of `value` alone has more digits than `width`,
// so that its fixed-notation text cannot fit a field of that width whatever
// the decimals, sign or bar: such a value always shows as a row of "*", and
// building its digits (thousands for the largest reals) is wasted work.
// |value| >= 2^(e-1) gives at least floor((e-1) * log10 2) + 1 digits;
// 30102 / 100000 lies just below log10 2, so the count never exceeds the truth.
bool IntegerPartWiderThan(Real value, unsigned width) {
  int e = 0;
  std::frexp(platform::Wide(value), &e);
  if (e <= 1) return false;
  const long digits = (static_cast<long>(e) - 1) * 30102 / 100000 + 1;
  return digits > static_cast<long>(width);
}

}  // namespace

std::string FixedText(Real value, int decimals) {
  return WideFixedText(platform::Wide(value), decimals);
}

std::string ShortestText(Real value) {
#ifdef KALDIMO_REAL48
  // Read back as a typed number is, rounded once from the text: through an
  // extended real first, a text beside a midpoint could round twice.
  return value.ToString();
#else
  // 21 significant digits always read back as the same extended real; most
  // values need far fewer.
  return platform::ShortestDecimal(
      value, 21,
      [](const std::string& text, const void* target) {
        return std::strtold(text.c_str(), nullptr) == *static_cast<const Real*>(target);
      },
      &value);
#endif
}

std::string TextLayout(std::string_view text, unsigned width, std::uint8_t format, bool fieldMode) {
  if (!fieldMode) return std::string(text);
  if ((format & kRightBit) == 0 || text.size() >= width) return PadRight(text, width);
  return Spaces(width - text.size()) + std::string(text);
}

DisplayText NumberText(Real value, unsigned width, std::uint8_t format, bool fieldMode) {
  if (!fieldMode) return {FixedText(value, 8), kColourNumber};
  // An infinity or NaN has no digits to show (and would never leave the
  // scientific scaling loop).
  if (!platform::IsFinite(value)) return {std::string(width, '*'), kColourError};

  const int decimals = format & kDecimalsMask;
  const bool scientific = (format & kScientificBit) != 0;
  if (!scientific && IntegerPartWiderThan(value, width))
    return {std::string(width, '*'), kColourError};
  std::string text = scientific ? ScientificText(value, decimals) : FixedText(value, decimals);
  const bool bar = (format & kBarBit) != 0;
  const std::size_t field = bar && width > 0 ? width - 1 : width;
  if (text.size() < field) {
    const std::string fill(field - text.size(), ' ');
    text = (format & kRightBit) != 0 ? fill + text : text + fill;
  }
  if (bar) text.insert(0, 1, kBarChar);
  if (text.size() > width) return {std::string(width, '*'), kColourError};
  return {text, kColourNumber};
}

DisplayText NumberText(const Sheet& s, Real value, std::uint16_t col, std::uint8_t format,
                       bool fieldMode) {
  return NumberText(value, s.width[col], format, fieldMode);
}

DisplayText CellDisplayText(const Sheet& s, std::uint16_t col, std::uint16_t row, bool fieldMode) {
  return CellDisplayText(s, col, row, fieldMode, s.formDisplay);
}

DisplayText CellDisplayText(const Sheet& s, std::uint16_t col, std::uint16_t row, bool fieldMode,
                            bool formDisplay) {
  if (!InSheet(col, row)) return {};
  const unsigned width = s.width[col];
  const std::uint8_t format = s.format[col][row];
  const CellRecord* rec = s.cells[col][row];

  if (rec == nullptr) {
    if (fieldMode && (format & kSpillBit) != 0) {
      // The piece of the spilling text that falls into this column.
      std::size_t offset = 0;
      for (std::uint16_t c = col - 1; c >= 1; --c) {
        offset += s.width[c];
        const CellRecord* left = s.cells[c][row];
        if (left == nullptr) continue;
        if (!left->IsText()) break;
        const std::string_view text = left->Text();
        const std::string_view piece = offset < text.size() ? text.substr(offset, width) : "";
        return {PadRight(piece, width), kColourText};
      }
    }
    return {Spaces(width), kColourEmpty};
  }

  if (rec->ErrorMark() && (rec->IsNumber() || fieldMode))
    return {PadRight(ErrorText(), width), kColourError};
  if (rec->IsText()) return {TextLayout(rec->Text(), width, format, fieldMode), kColourText};
  if (rec->IsFormula() && formDisplay)
    return {TextLayout(rec->Text(), width, format, fieldMode), kColourFormula};
  return NumberText(rec->Value(), width, format, fieldMode);
}

}  // namespace sheet
