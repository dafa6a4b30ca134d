#pragma once
// The program's number type, chosen at build time: the x87 80-bit extended
// real in the reference build, the 6-byte software real when KALDIMO_REAL48
// is defined (the kaldimo6 program). Table files encode either explicitly.
//
// Code that must work with either type uses the functions below rather than
// <cmath> or memcpy, which know only the built-in type.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef KALDIMO_REAL48
#include "platform/real48.h"
#endif

namespace platform {

#ifdef KALDIMO_REAL48
using Real = Real48;

inline bool IsFinite(Real x) { return x.IsFinite(); }
inline long double Wide(Real x) { return x.ToLongDouble(); }  // exact
inline Real Narrow(long double x) { return Real48(x); }       // rounded to nearest
// x = f * 2^e with 0.5 <= |f| < 1 (0 and e = 0 for zero), and x * 2^e: exact
// while the result lies in the format's range (beyond it, the invalid value
// or zero, as any result).
inline Real Frexp(Real x, int* e) { return Real48(std::frexp(x.ToLongDouble(), e)); }
inline Real Ldexp(Real x, int e) { return Real48(std::ldexp(x.ToLongDouble(), e)); }
// The value field of a cell record: Variant::kValueSize bytes.
inline void StoreReal(Real x, std::uint8_t* out) {
  const Real48::Bytes b = x.ToBytes();
  std::memcpy(out, b.data(), b.size());
}
inline Real LoadReal(const std::uint8_t* in) {
  Real48::Bytes b;
  std::memcpy(b.data(), in, b.size());
  return Real48::FromBytes(b);
}
#else
using Real = long double;

inline bool IsFinite(Real x) { return std::isfinite(x); }
inline Real Abs(Real x) { return std::fabs(x); }
inline Real NextAfter(Real x, Real toward) { return std::nextafter(x, toward); }
// The library functions under the names the 6-byte real gives them, so that
// code written once computes with either type: each is the extended-precision
// C library function itself.
inline Real Trunc(Real x) { return std::trunc(x); }
inline Real Frexp(Real x, int* e) { return std::frexp(x, e); }
inline Real Ldexp(Real x, int e) { return std::ldexp(x, e); }
inline Real Sqrt(Real x) { return std::sqrt(x); }
inline Real Exp(Real x) { return std::exp(x); }
inline Real Ln(Real x) { return std::log(x); }
inline Real Log10(Real x) { return std::log10(x); }
inline Real Sin(Real x) { return std::sin(x); }
inline Real Cos(Real x) { return std::cos(x); }
inline Real ArcTan(Real x) { return std::atan(x); }
inline Real ArcSin(Real x) { return std::asin(x); }
inline Real ArcCos(Real x) { return std::acos(x); }
inline Real Sinh(Real x) { return std::sinh(x); }
inline Real Cosh(Real x) { return std::cosh(x); }
inline Real Tanh(Real x) { return std::tanh(x); }
inline long double Wide(Real x) { return x; }
inline Real Narrow(long double x) { return x; }
// The x87 value itself: its ten significant bytes, as cell records hold it.
inline void StoreReal(Real x, std::uint8_t* out) { std::memcpy(out, &x, 10); }
inline Real LoadReal(const std::uint8_t* in) {
  Real x = 0;
  std::memcpy(&x, in, 10);
  return x;
}
#endif

}  // namespace platform
