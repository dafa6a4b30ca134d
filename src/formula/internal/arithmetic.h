#pragma once
// The arithmetic of the operator rules (1 +, 2 -, 4 *, 5 /, 7 ^), shared by
// the parser's actions and the compiled replay so that both compute the
// same bits. A domain error yields NaN; the caller turns every result that
// is not a finite real into an evaluation error (value 0).
//
// Internal to the formula layer: only its own sources and tests include it
// (the build defines KALDIMO_LAYER_FORMULA for them alone).
#ifndef KALDIMO_LAYER_FORMULA
#error "formula/internal/ is for the formula layer's own sources and tests"
#endif

#include <limits>

#include "platform/real.h"
#include "platform/variant.h"

namespace formula::arith {

using platform::Real;

// A NaN in the reference build, the invalid value in the 6-byte build
// (const, not constexpr, for the 6-byte real; the same code for the other).
inline const Real kDomainError = std::numeric_limits<Real>::quiet_NaN();
inline const Real kExponentBound = platform::Variant::kExponentBound;

inline Real Divide(Real l, Real r) { return r == 0 ? kDomainError : l / r; }

// L ^ R through the logarithm, so any L <= 0 is a domain error, whole
// exponents included; so is an exponent t = ln(L) * R beyond the bound,
// tested before the exponential is taken.
inline Real Power(Real l, Real r) {
  if (l <= 0) return kDomainError;
  const Real t = platform::Ln(l) * r;
  if (!(t <= kExponentBound && t >= -kExponentBound)) return kDomainError;
  return platform::Exp(t);
}

// What a result becomes on the evaluation stack of a replay, which ignores
// the evaluation error: an infinity or NaN becomes 0.
inline Real Finite(Real v) { return platform::IsFinite(v) ? v : 0; }

}  // namespace formula::arith
