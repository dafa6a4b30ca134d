/*
 * Computes with 6-byte reals by integer arithmetic: the 40-bit significands are widened to 128
 * bits, the result is formed with its lost bits noted in a sticky flag, and Round packs it. Sums,
 * products, quotients, roots, parsed decimals and conversions from long double take that path, so
 * the rounding and range rules live in one place. The elementary functions instead compute in long
 * double and round the result through the constructor. An invalid value stands for overflow and
 * undefined results; arithmetic passes it on, and it compares unordered.
 */
#include "platform/real48.h"

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "platform/shortest_decimal.h"

namespace platform {
namespace {

// 1.0 has exponent 129 and significand 2^39, which kScale = 168 turns into 2^39 * 2^(129 - 168) =
// 1.
constexpr int kBias = 129;
constexpr int kFractionBits = 39;
// A value is Significand() * 2^(exponent - kScale).
constexpr int kScale = kBias + kFractionBits;

// Index of the highest set bit. m must not be zero, for which __builtin_clzll is undefined; Round
// returns before the call in that case.
int TopBit(Uint128 m) {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  if (high != 0) return 127 - __builtin_clzll(high);
  return 63 - __builtin_clzll(static_cast<std::uint64_t>(m));
}

// Integer square root of n; `rest` gets n - root^2.
Uint128 IntegerSqrt(Uint128 n, Uint128& rest) {
  Uint128 root = 0;
  // The highest power of four in 128 bits. For n = 10, bit 4 leaves n = 6 and root = 4, then bit 1
  // leaves n = 1 and root = 3.
  Uint128 bit = Uint128{1} << 126;
  while (bit > n) bit >>= 2;
  while (bit != 0) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  rest = n;
  return root;
}

locale_t CLocale() {
  // Created once and kept, so that a locale with a decimal comma does not change how "1.5" is
  // read; if newlocale fails, Convert falls back on the current locale.
  static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// The unsigned decimal `text` converted with the given rounding direction.
long double Convert(const char* text, int direction) {
  // The rounding direction outlives the call, so it is put back before returning; otherwise later
  // floating-point work would round the wrong way.
  const int saved = std::fegetround();
  std::fesetround(direction);
  const locale_t c = CLocale();
  const long double v = c != static_cast<locale_t>(nullptr) ? strtold_l(text, nullptr, c)
                                                            : std::strtold(text, nullptr);
  std::fesetround(saved);
  return v;
}

// Whether `text` is [sign] digits [. digits] [E [sign] digits] with at least
// one mantissa digit.
bool IsDecimal(std::string_view text) {
  // strtold alone would also take leading blanks, "inf", "nan" and hexadecimal, and stop quietly
  // at trailing text. "5." and ".5" pass here, "." and "1E" do not.
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

}  // namespace

// The exact value is m * 2^lsb, plus something less than one unit of m when sticky is set. Sticky
// counts only when bits are dropped, so callers that pass it supply well over 40 bits.
Real48 Real48::Round(bool negative, int lsb, Uint128 m, bool sticky) {
  if (m == 0) return Real48();
  int shift = TopBit(m) - kFractionBits;
  Uint128 q = m;
  if (shift > 0) {
    const Uint128 rest = m & ((Uint128{1} << shift) - 1);
    const Uint128 half = Uint128{1} << (shift - 1);
    q = m >> shift;
    // A tie goes to the even neighbour unless sticky shows the value lies above it: m = 2^40 + 1
    // gives q = 2^39, but 2^39 + 1 with sticky.
    if (rest > half || (rest == half && (sticky || (q & 1) != 0))) ++q;
  } else {
    q = m << -shift;
  }
  // Rounding up forty one-bits carries to 2^40, one bit too many; halving it loses nothing.
  if ((q >> (kFractionBits + 1)) != 0) {
    q >>= 1;
    ++shift;
  }
  // For 1.0 from long double, m = 2^63 and lsb = -63, so shift = 24 and the exponent is -63 + 24 +
  // 168 = 129. Exponent 0 is kept for zero, so smaller results become zero.
  const int exponent = lsb + shift + kScale;
  if (exponent > 255) return Invalid();
  if (exponent < 1) return Real48();
  const std::uint64_t fraction = static_cast<std::uint64_t>(q) & kFractionMask;
  return Real48(static_cast<std::uint64_t>(exponent) | (fraction << 8) | (negative ? kSignBit : 0), true);
}

Real48::Real48(long double v, FromWide) {
  if (!std::isfinite(v)) {
    bits_ = kInvalidBit;
    return;
  }
  if (v == 0) return;
  int e = 0;
  const long double f = std::frexp(std::fabs(v), &e);  // [0.5, 1)
  // f is below 1, so the scaled value fits 64 bits, and an x87 significand has no more than that
  // to lose.
  const auto m = static_cast<std::uint64_t>(std::ldexp(f, 64));
  *this = Round(v < 0, e - 64, m, false);
}

Real48 Real48::FromBytes(const Bytes& b) {
  // A zero exponent byte means zero whatever the other bytes hold.
  if (b[0] == 0) return Real48();
  std::uint64_t bits = 0;
  for (int i = 5; i >= 0; --i) bits = bits << 8 | b[static_cast<std::size_t>(i)];
  return Real48(bits, true);
}

Real48::Bytes Real48::ToBytes() const {
  Bytes b{};
  // The bytes have no code of their own for an invalid value: it is written as zeros and reads
  // back as zero.
  if (!IsFinite() || IsZero()) return b;
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(bits_ >> (8 * i));
  return b;
}

long double Real48::ToLongDouble() const {
  if (!IsFinite()) return std::numeric_limits<long double>::quiet_NaN();
  if (IsZero()) return 0;
  const long double magnitude = std::ldexp(static_cast<long double>(Significand()), Exponent() - kScale);
  return IsNegative() ? -magnitude : magnitude;
}

Real48 Real48::Invalid() { return Real48(kInvalidBit, true); }

Real48 Real48::Max() { return Real48(0xFF | (kFractionMask << 8), true); }

Real48 Real48::operator-() const {
  // Zero keeps its single unsigned form.
  if (!IsFinite() || IsZero()) return *this;
  return Real48(bits_ ^ kSignBit, true);
}

Real48 operator+(Real48 a, Real48 b) {
  if (!a.IsFinite() || !b.IsFinite()) return Real48::Invalid();
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  if (a.Exponent() < b.Exponent()) std::swap(a, b);
  const int d = a.Exponent() - b.Exponent();
  // 64 guard bits below the significands: the smaller operand is shifted
  // right, and what falls off is kept as a sticky bit.
  const Uint128 ma = Uint128{a.Significand()} << 64;
  Uint128 mb = Uint128{b.Significand()} << 64;
  bool sticky = false;
  // mb is below 2^104, so such a shift would leave nothing of it; this also keeps the shift count
  // below 128.
  if (d >= 104) {
    mb = 0;
    sticky = true;
  } else if (d > 0) {
    sticky = (mb & ((Uint128{1} << d) - 1)) != 0;
    mb >>= d;
  }
  const int lsb = a.Exponent() - kScale - 64;
  if (a.IsNegative() == b.IsNegative()) return Real48::Round(a.IsNegative(), lsb, ma + mb, sticky);
  // ma < mb is possible only with equal exponents. Equal magnitudes give 0, which Round returns as
  // plain zero.
  if (ma >= mb) {
    // The lost bits belong to b, so the exact difference is just below
    // ma - mb: one unit less, plus a sticky remainder.
    const Uint128 diff = sticky ? ma - mb - 1 : ma - mb;
    return Real48::Round(a.IsNegative(), lsb, diff, sticky);
  }
  return Real48::Round(b.IsNegative(), lsb, mb - ma, false);  // d == 0: nothing was lost
}

Real48 operator*(Real48 a, Real48 b) {
  if (!a.IsFinite() || !b.IsFinite()) return Real48::Invalid();
  if (a.IsZero() || b.IsZero()) return Real48();
  // Two 40-bit factors need at most 80 bits, so the product is exact and needs no sticky bit.
  const Uint128 product = Uint128{a.Significand()} * b.Significand();
  return Real48::Round(a.IsNegative() != b.IsNegative(), a.Exponent() + b.Exponent() - 2 * kScale,
                       product, false);
}

Real48 operator/(Real48 a, Real48 b) {
  if (!a.IsFinite() || !b.IsFinite() || b.IsZero()) return Real48::Invalid();
  if (a.IsZero()) return Real48();
  const Uint128 numerator = Uint128{a.Significand()} << 64;
  const Uint128 quotient = numerator / b.Significand();  // at least 2^63
  const bool sticky = numerator % b.Significand() != 0;
  return Real48::Round(a.IsNegative() != b.IsNegative(), a.Exponent() - b.Exponent() - 64, quotient,
                       sticky);
}

namespace {

// A signed integer that orders finite values as the reals they stand for.
std::int64_t OrderKey(std::uint64_t bits, bool zero, bool negative) {
  if (zero) return 0;
  // With the exponent above the fraction, a larger magnitude gives a larger integer; the smallest
  // nonzero value still lies above zero's key of 0.
  const auto magnitude = static_cast<std::int64_t>(((bits & 0xFF) << 39) | ((bits >> 8) & ((std::uint64_t{1} << 39) - 1)));
  return negative ? -magnitude : magnitude;
}

}  // namespace

bool operator==(Real48 a, Real48 b) { return (a <=> b) == std::partial_ordering::equivalent; }

std::partial_ordering operator<=>(Real48 a, Real48 b) {
  // An invalid value is therefore not equal even to itself.
  if (!a.IsFinite() || !b.IsFinite()) return std::partial_ordering::unordered;
  return OrderKey(a.bits_, a.IsZero(), a.IsNegative()) <=> OrderKey(b.bits_, b.IsZero(), b.IsNegative());
}

bool Real48::Parse(std::string_view text, Real48& out) {
  if (!IsDecimal(text)) return false;
  const bool negative = text.front() == '-';
  // The sign comes off before conversion so that downward and upward rounding act on the
  // magnitude.
  if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
  const std::string digits(text);
  // The two extended reals either side of the exact value: when they
  // differ the exact value lies strictly between, so the lower one with a
  // sticky bit rounds as the exact value does.
  const long double low = Convert(digits.c_str(), FE_DOWNWARD);
  const long double high = Convert(digits.c_str(), FE_UPWARD);
  if (!std::isfinite(low)) return false;
  Real48 v;
  if (low != 0) {
    int e = 0;
    const long double f = std::frexp(low, &e);
    const auto m = static_cast<std::uint64_t>(std::ldexp(f, 64));
    v = Round(negative, e - 64, m, low != high);
  } else if (high != 0) {
    v = Real48();  // below every extended real, far below the format
  }
  // "1E39" overflows the format and is refused with out untouched, while "1E-40" is accepted as
  // zero.
  if (!v.IsFinite()) return false;
  out = v;
  return true;
}

std::string Real48::ToString() const {
  if (!IsFinite()) return "NaN";
  return ShortestDecimal(
      ToLongDouble(), 14,
      [](const std::string& text, const void* target) {
        // A candidate text counts only if Parse brings back this very value.
        Real48 back;
        return Parse(text, back) && back == *static_cast<const Real48*>(target);
      },
      this);
}

Real48 Sqrt(Real48 x) {
  if (!x.IsFinite() || x.IsNegative()) return Real48::Invalid();
  if (x.IsZero()) return x;
  Uint128 m = x.Significand();
  int e = x.Exponent() - kScale;
  // The exponent must be even to be halved. For 4, m = 2^39 and e = -37 become 2^40 and -38; the
  // root 2^60 times 2^-59 is 2.
  if (e % 2 != 0) {
    m <<= 1;
    --e;
  }
  Uint128 rest = 0;
  const Uint128 root = IntegerSqrt(m << 80, rest);  // about 2^60
  return Real48::Round(false, (e - 80) / 2, root, rest != 0);
}

Real48 NextAfter(Real48 x, Real48 toward) {
  if (!x.IsFinite() || !toward.IsFinite()) return Real48::Invalid();
  if (x == toward) return toward;
  if (x.IsZero()) {
    const Real48 smallest = Real48::FromBytes({1, 0, 0, 0, 0, 0});
    return toward > x ? smallest : -smallest;
  }
  // Magnitudes in order: exponent above the fraction, one step of this key
  // is one step of the format (across a power of two too).
  std::uint64_t key = (x.bits_ & 0xFF) << 39 | ((x.bits_ >> 8) & Real48::kFractionMask);
  // Whether the magnitude grows: from -2 toward 0 the target is greater but x is negative, so the
  // key goes down.
  const bool away = (toward > x) != x.IsNegative();
  key = away ? key + 1 : key - 1;
  const std::uint64_t exponent = key >> 39;
  if (exponent > 255) return Real48::Invalid();
  // One step below the smallest magnitude is zero, since there are no denormals.
  if (exponent == 0) return Real48();
  return Real48(exponent | (key & Real48::kFractionMask) << 8 | (x.bits_ & Real48::kSignBit), true);
}

Real48 Abs(Real48 x) {
  if (!x.IsFinite()) return x;
  return Real48(x.bits_ & ~Real48::kSignBit, true);
}

namespace {

Real48 Apply(long double (*f)(long double), Real48 x) {
  if (!x.IsFinite()) return x;
  // The argument converts exactly; a NaN or infinity from f, as from Ln(0) or ArcSin(2), becomes
  // the invalid value in the constructor.
  return Real48(f(x.ToLongDouble()));
}

}  // namespace

// The lambdas' long double parameter selects the extended-precision overload of each <cmath>
// function.
Real48 Trunc(Real48 x) { return Apply([](long double v) { return std::trunc(v); }, x); }
Real48 Exp(Real48 x) { return Apply([](long double v) { return std::exp(v); }, x); }
Real48 Ln(Real48 x) { return Apply([](long double v) { return std::log(v); }, x); }
Real48 Log10(Real48 x) { return Apply([](long double v) { return std::log10(v); }, x); }
Real48 Sin(Real48 x) { return Apply([](long double v) { return std::sin(v); }, x); }
Real48 Cos(Real48 x) { return Apply([](long double v) { return std::cos(v); }, x); }
Real48 ArcTan(Real48 x) { return Apply([](long double v) { return std::atan(v); }, x); }
Real48 ArcSin(Real48 x) { return Apply([](long double v) { return std::asin(v); }, x); }
Real48 ArcCos(Real48 x) { return Apply([](long double v) { return std::acos(v); }, x); }
Real48 Sinh(Real48 x) { return Apply([](long double v) { return std::sinh(v); }, x); }
Real48 Cosh(Real48 x) { return Apply([](long double v) { return std::cosh(v); }, x); }
Real48 Tanh(Real48 x) { return Apply([](long double v) { return std::tanh(v); }, x); }

}  // namespace platform
