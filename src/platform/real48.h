#pragma once
// The 6-byte real, computed in software.
//
// Byte layout (least significant byte first, as table files hold it):
//   byte 0      exponent biased by 129; 0 means the value zero, whatever
//               the other bytes hold
//   bytes 1..5  a 39-bit fraction, least significant byte first; the top
//               bit of byte 5 is the sign
//   value = (-1)^sign * (1 + fraction / 2^39) * 2^(exponent - 129)
// So 2.0 is 0x82 0 0 0 0 0. The format has no subnormals, infinities or
// NaNs: magnitudes run from 2^-128 to just under 2^127.
//
// Every operation rounds its exact result to the format, to nearest with
// ties to even. A result too large for the format (and any operation on such
// a result) gives the invalid value: it is no number of the format, compares
// unordered with everything (as a NaN does), propagates through arithmetic,
// and has no byte form; IsFinite() tells it, and the formula engine turns it
// into its evaluation error. A nonzero result below 2^-128 in magnitude
// becomes zero.
#include <array>
#include <compare>
#include <limits>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

__extension__ typedef unsigned __int128 Uint128;  // exact products and quotients

class Real48 {
 public:
  using Bytes = std::array<std::uint8_t, 6>;

  constexpr Real48() = default;  // zero
  // From any built-in number, as the built-in reals convert among
  // themselves: rounded to nearest, ties to even; NaN and infinities give
  // the invalid value.
  template <class T>
    requires std::is_arithmetic_v<T>
  Real48(T v) : Real48(static_cast<long double>(v), FromWide{}) {}

  static Real48 FromBytes(const Bytes& b);
  // The byte form; the invalid value has none (gives zero's bytes).
  Bytes ToBytes() const;
  // Exact: every 6-byte real is an extended real.
  long double ToLongDouble() const;
  explicit operator long double() const { return ToLongDouble(); }

  static Real48 Invalid();
  static Real48 Max();  // largest finite magnitude
  bool IsFinite() const { return (bits_ & kInvalidBit) == 0; }
  bool IsZero() const { return IsFinite() && Exponent() == 0; }
  bool IsNegative() const { return !IsZero() && IsFinite() && (bits_ & kSignBit) != 0; }

  friend Real48 operator+(Real48 a, Real48 b);
  friend Real48 operator-(Real48 a, Real48 b) { return a + (-b); }
  friend Real48 operator*(Real48 a, Real48 b);
  friend Real48 operator/(Real48 a, Real48 b);
  Real48 operator-() const;
  Real48& operator+=(Real48 b) { return *this = *this + b; }
  Real48& operator-=(Real48 b) { return *this = *this - b; }
  Real48& operator*=(Real48 b) { return *this = *this * b; }
  Real48& operator/=(Real48 b) { return *this = *this / b; }

  friend bool operator==(Real48 a, Real48 b);
  friend std::partial_ordering operator<=>(Real48 a, Real48 b);

  // Decimal text: optional sign, digits with an optional ".", an optional
  // exponent "E" or "e" with an optional sign. Correctly rounded. Returns
  // false (and leaves `out` alone) for anything else or a value too large.
  static bool Parse(std::string_view text, Real48& out);
  // The shortest decimal text (at most 14 significant digits, "%G" style)
  // that parses back to the same value.
  std::string ToString() const;

  // Internal form, for the arithmetic: the 48-bit pattern, bit 63 the marker.
  std::uint64_t RawBits() const { return bits_; }

 private:
  static constexpr std::uint64_t kSignBit = std::uint64_t{1} << 47;
  static constexpr std::uint64_t kInvalidBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39) - 1;
  struct FromWide {};
  Real48(long double v, FromWide);
  explicit constexpr Real48(std::uint64_t bits, bool) : bits_(bits) {}
  int Exponent() const { return static_cast<int>(bits_ & 0xFF); }
  // The 40-bit significand with its hidden bit.
  std::uint64_t Significand() const { return ((bits_ >> 8) & kFractionMask) | (std::uint64_t{1} << 39); }
  // m * 2^lsb (plus less than one unit when `sticky`), rounded to the format.
  static Real48 Round(bool negative, int lsb, Uint128 m, bool sticky);
  friend Real48 Sqrt(Real48 x);
  friend Real48 Abs(Real48 x);
  friend Real48 NextAfter(Real48 x, Real48 toward);

  std::uint64_t bits_ = 0;  // the six bytes as a little-endian integer; bit 63: invalid
};

// Library functions: Sqrt is correctly rounded; the others are computed in
// extended precision and rounded once to the format (see docs/real48.md).
Real48 Sqrt(Real48 x);
Real48 Abs(Real48 x);
Real48 Trunc(Real48 x);  // toward zero, exact
// The neighbour of x in the direction of `toward` (as std::nextafter).
Real48 NextAfter(Real48 x, Real48 toward);
Real48 Exp(Real48 x);
Real48 Ln(Real48 x);
Real48 Log10(Real48 x);
Real48 Sin(Real48 x);
Real48 Cos(Real48 x);
Real48 ArcTan(Real48 x);
Real48 ArcSin(Real48 x);
Real48 ArcCos(Real48 x);
Real48 Sinh(Real48 x);
Real48 Cosh(Real48 x);
Real48 Tanh(Real48 x);

}  // namespace platform

template <>
struct std::numeric_limits<platform::Real48> {
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = false;
  static constexpr bool has_quiet_NaN = false;
  static constexpr int radix = 2;
  static constexpr int digits = 40;
  static constexpr int digits10 = 11;
  static constexpr int max_digits10 = 14;
  static constexpr int min_exponent = -127;
  static constexpr int max_exponent = 127;
  static platform::Real48 max() { return platform::Real48::Max(); }
  static platform::Real48 lowest() { return -platform::Real48::Max(); }
  static platform::Real48 min() { return platform::Real48(1.0L / 0x1p128L); }
  static platform::Real48 denorm_min() { return min(); }  // no subnormals
  static platform::Real48 epsilon() { return platform::Real48(0x1p-39L); }
  // The format has neither: both give the invalid value, which is what a
  // non-finite result becomes.
  static platform::Real48 infinity() { return platform::Real48::Invalid(); }
  static platform::Real48 quiet_NaN() { return platform::Real48::Invalid(); }
};
