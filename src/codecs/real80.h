#pragma once
// The x87 80-bit extended real as table files store it, encoded and decoded
// by arithmetic so the file bytes do not depend on how the compiler lays out
// `long double`:
//
//   bytes 0-7  the 64-bit significand with its explicit integer bit, least
//              significant byte first
//   bytes 8-9  the 15-bit exponent biased by 16383, little-endian, with the
//              sign in the top bit of byte 9
//
// Exponent 0 holds zero and the denormals (integer bit clear); exponent
// 0x7FFF holds the infinities (significand 0x8000000000000000) and NaNs.
#include <array>
#include <cstdint>

#include "platform/real.h"

namespace codecs {

using Real80 = std::array<std::uint8_t, 10>;

Real80 EncodeReal80(long double value);

// The value of ten file bytes. `finite` is set false for infinities, NaNs
// and the encodings no x87 produces (unnormals, pseudo-infinities,
// pseudo-NaNs); the value returned is then 0.
long double DecodeReal80(const std::uint8_t* bytes, bool& finite);

}  // namespace codecs
