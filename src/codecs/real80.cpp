#include "codecs/real80.h"

#include <cmath>
#include <limits>

namespace codecs {
namespace {

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

Real80 Pack(std::uint64_t significand, int exponent, bool negative) {
  Real80 b{};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  const unsigned top = static_cast<unsigned>(exponent) | (negative ? 0x8000u : 0u);
  b[8] = static_cast<std::uint8_t>(top);
  b[9] = static_cast<std::uint8_t>(top >> 8);
  return b;
}

}  // namespace

Real80 EncodeReal80(long double value) {
  const bool negative = std::signbit(value);
  if (std::isnan(value)) return Pack(kIntegerBit | (kIntegerBit >> 1), kMaxExponent, negative);
  if (std::isinf(value)) return Pack(kIntegerBit, kMaxExponent, negative);
  const long double magnitude = std::fabs(value);
  if (magnitude == 0) return Pack(0, 0, negative);

  int e = 0;
  const long double m = std::frexp(magnitude, &e);  // magnitude = m * 2^e, m in [0.5, 1)
  int biased = e - 1 + kBias;
  long double scaled;
  if (biased <= 0) {
    // Denormal: the significand is the value in units of 2^(1 - bias - 63).
    scaled = std::ldexp(magnitude, kBias - 1 + 63);
    biased = 0;
  } else {
    scaled = std::ldexp(m, 64);
  }
  // `scaled` is a whole number below 2^64: the real type has 64 significand
  // bits, so nothing is rounded here.
  const auto significand = static_cast<std::uint64_t>(scaled);
  return Pack(significand, biased, negative);
}

long double DecodeReal80(const std::uint8_t* bytes, bool& finite) {
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
  const unsigned top = bytes[8] | (static_cast<unsigned>(bytes[9]) << 8);
  const bool negative = (top & 0x8000u) != 0;
  const int exponent = static_cast<int>(top & 0x7FFFu);

  finite = false;
  if (exponent == kMaxExponent) return 0;
  // An unnormal (integer bit clear with a non-zero exponent) is no number.
  if (exponent != 0 && (significand & kIntegerBit) == 0) return 0;
  finite = true;

  // Exponent 0 scales like exponent 1 (denormals and pseudo-denormals).
  const int scale = (exponent == 0 ? 1 : exponent) - kBias - 63;
  long double v = std::ldexp(static_cast<long double>(significand), scale);
  return negative ? -v : v;
}

}  // namespace codecs
