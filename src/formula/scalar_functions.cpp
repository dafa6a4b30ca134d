// The 25 one-argument functions of a formula. Every domain error, and every
// result that is not a finite real, is an evaluation error: a cell must
// never hold an infinity or a NaN, which neither the display nor the table
// file could show faithfully.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "formula/function_table.h"
#include "formula/functions.h"
#include "platform/variant.h"

namespace formula {
namespace {

constexpr Real kExponentBound = platform::Variant::kExponentBound;
constexpr Real kIntegerBound = 1e9L;  // keeps ROUND and TRUNC inside a 32-bit integer
constexpr Real kEpsilon = 1e-9L;
constexpr Real kHalf = 0.5L;

bool ExponentInRange(Real x) { return x >= -kExponentBound && x <= kExponentBound; }
bool IntegerInRange(Real x) { return x >= -kIntegerBound && x <= kIntegerBound; }

// Nearest whole number; a half goes to the even neighbour when the variant
// says so, else away from zero. |x| is within the integer bound.
Real RoundWhole(Real x) {
  Real whole = std::trunc(x);
  const Real fraction = x - whole;  // exact in binary floating point
  const Real step = x < 0 ? -1 : 1;
  if (std::fabs(fraction) > kHalf) {
    whole += step;
  } else if (std::fabs(fraction) == kHalf) {
    const bool odd = static_cast<std::int32_t>(whole) % 2 != 0;
    if (!platform::Variant::kRoundHalfEven || odd) whole += step;
  }
  return static_cast<Real>(static_cast<std::int32_t>(whole));
}

Real Bool(bool b) { return b ? 1 : 0; }

// The function value, or NaN for a domain error.
Real Compute(Scalar function, Real x) {
  constexpr Real kBad = std::numeric_limits<Real>::quiet_NaN();
  switch (function) {
    case Scalar::kAbs: return std::fabs(x);
    case Scalar::kAtan: return std::atan(x);
    case Scalar::kCosh: return ExponentInRange(x) ? std::cosh(x) : kBad;
    case Scalar::kExp: return ExponentInRange(x) ? std::exp(x) : kBad;
    case Scalar::kLn: return x > 0 ? std::log(x) : kBad;
    case Scalar::kRound: return IntegerInRange(x) ? RoundWhole(x) : kBad;
    case Scalar::kSinh: return ExponentInRange(x) ? std::sinh(x) : kBad;
    case Scalar::kSqrt: return x >= 0 ? std::sqrt(x) : kBad;
    case Scalar::kSqr: return std::fabs(x) <= SquareBound() ? x * x : kBad;
    case Scalar::kTrunc:
      return IntegerInRange(x) ? static_cast<Real>(static_cast<std::int32_t>(std::trunc(x))) : kBad;
    case Scalar::kAcos: return std::fabs(x) <= 1 ? std::acos(x) : kBad;
    case Scalar::kAsin: return std::fabs(x) <= 1 ? std::asin(x) : kBad;
    case Scalar::kLog10: return x > 0 ? std::log10(x) : kBad;
    case Scalar::kLt: return Bool(x < 0);
    case Scalar::kLe: return Bool(x <= 0);
    case Scalar::kEq: return Bool(x == 0);
    case Scalar::kEqEps: return Bool(std::fabs(x) <= kEpsilon);
    case Scalar::kGe: return Bool(x >= 0);
    case Scalar::kGt: return Bool(x > 0);
    case Scalar::kNeEps: return Bool(std::fabs(x) > kEpsilon);
    case Scalar::kNot: return Bool(x < kHalf);
    case Scalar::kIf: return x;
    case Scalar::kSin: return std::sin(x);
    case Scalar::kCos: return std::cos(x);
    case Scalar::kTanh: return ExponentInRange(x) ? std::tanh(x) : kBad;
    default: return kBad;
  }
}

}  // namespace

Real SquareBound() {
  static const Real bound = std::strtold(platform::Variant::kSquareBound, nullptr);
  return bound;
}

Real ScalarFunction(int number, Real x, EvalFlags& flags) {
  if (number < 1 || number > FunctionCount(FunctionKind::kScalar)) {
    flags.syntaxError = true;
    return 0;
  }
  // A non-finite argument can only come from a damaged value; no function
  // gives it a meaning.
  const Real result =
      std::isfinite(x) ? Compute(static_cast<Scalar>(number), x) : std::numeric_limits<Real>::quiet_NaN();
  if (!std::isfinite(result)) {
    flags.evalError = true;
    return 0;
  }
  return result;
}

}  // namespace formula
