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
