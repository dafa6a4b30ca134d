/*
 * Fixed-width and upper-case text building on byte strings; each function returns a new string and
 * leaves its argument alone.
 */
#include "sheet/text_utils.h"

namespace sheet {

std::string IntegerText(long long n, std::size_t minWidth) {
  std::string digits = std::to_string(n);
  // A longer number is kept whole: 12345 with minWidth 3 stays "12345".
  if (digits.size() >= minWidth) return digits;
  return std::string(minWidth - digits.size(), ' ') + digits;
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  // The cut above keeps this subtraction from wrapping below zero.
  out.append(width - out.size(), ' ');
  return out;
}

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace sheet
