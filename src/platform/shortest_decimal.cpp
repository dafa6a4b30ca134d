#include "platform/shortest_decimal.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// A decimal of n significant digits: digits d1..dn, the first of weight
// 10^exponent.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The nearest decimal of n digits, from the C library's exact conversion.
Decimal Nearest(long double v, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*LE", n - 1, v);
  Decimal d;
  const char* p = buf;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p != 'E'; ++p)
    if (*p != '.') d.digits.push_back(*p);
  d.exponent = std::atoi(p + 1);
  return d;
}

// One unit of the last digit more (up) or less in magnitude, keeping n
// digits: 999 up is 100 of the next decade, 100 down is 999 of the one below.
Decimal Step(Decimal d, bool up) {
  std::string& s = d.digits;
  std::size_t i = s.size();
  if (up) {
    while (i > 0 && s[i - 1] == '9') s[--i] = '0';
    if (i == 0) {
      s.insert(s.begin(), '1');
      s.pop_back();
      ++d.exponent;
    } else {
      ++s[i - 1];
    }
  } else {
    while (i > 0 && s[i - 1] == '0') s[--i] = '9';
    if (i > 0) --s[i - 1];
    if (s[0] == '0') {
      s.erase(s.begin());
      s.push_back('9');
      --d.exponent;
    }
  }
  return d;
}

// As "%.*G" with precision n writes the decimal: trailing zeros dropped,
// fixed notation for exponents from -4 to n - 1, else d.dddE+XX.
std::string GText(Decimal d) {
  const int n = static_cast<int>(d.digits.size());
  std::string s = d.digits;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  std::string out = d.negative ? "-" : "";
  const int e = d.exponent;
  if (e < -4 || e >= n) {
    out += s[0];
    if (s.size() > 1) out += "." + s.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return out + exp;
  }
  if (e < 0) return out + "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + s;
  const std::size_t whole = static_cast<std::size_t>(e) + 1;
  if (s.size() <= whole) return out + s + std::string(whole - s.size(), '0');
  return out + s.substr(0, whole) + "." + s.substr(whole);
}

}  // namespace

std::string ShortestDecimal(long double v, int maxDigits, ReadsBack readsBack, const void* target) {
  std::string text;
  for (int n = 1; n <= maxDigits; ++n) {
    const Decimal nearest = Nearest(v, n);
    text = GText(nearest);
    if (readsBack(text, target)) return text;
    if (v == 0) continue;
    // Which side of v the nearest lies on. The extended conversion of a text
    // that does not read back is never v itself: a text that near to v would
    // read back in either build, so the comparison is strict.
    const bool below = std::strtold(text.c_str(), nullptr) < v;
    const std::string other = GText(Step(nearest, below != nearest.negative));
    if (readsBack(other, target)) return other;
  }
  return text;
}

}  // namespace platform
