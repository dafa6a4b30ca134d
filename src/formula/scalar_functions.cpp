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
#include "formula/scanner.h"
#include "platform/variant.h"

namespace formula {
namespace {

// Constants of the 6-byte real cannot be constexpr; in the reference build
// these fold as constants just the same.
const Real kExponentBound = platform::Variant::kExponentBound;
const Real kIntegerBound = 1e9L;  // keeps ROUND and TRUNC inside a 32-bit integer
const Real kEpsilon = 1e-9L;
const Real kHalf = 0.5L;

bool ExponentInRange(Real x) { return x >= -kExponentBound && x <= kExponentBound; }
bool IntegerInRange(Real x) { return x >= -kIntegerBound && x <= kIntegerBound; }

// A whole number within the integer bound, through a 32-bit integer (which
// also makes a negative zero plain 0).
std::int32_t ToInt(Real whole) { return static_cast<std::int32_t>(platform::Wide(whole)); }
Real WholeReal(Real whole) { return static_cast<Real>(ToInt(whole)); }

// Nearest whole number; a half goes to the even neighbour when the variant
// says so, else away from zero. |x| is within the integer bound.
Real RoundWhole(Real x) {
  Real whole = platform::Trunc(x);
  const Real fraction = x - whole;  // exact in binary floating point
  const Real step = x < 0 ? -1 : 1;
  if (platform::Abs(fraction) > kHalf) {
    whole += step;
  } else if (platform::Abs(fraction) == kHalf) {
    const bool odd = ToInt(whole) % 2 != 0;
    if (!platform::Variant::kRoundHalfEven || odd) whole += step;
  }
  return WholeReal(whole);
}

Real Bool(bool b) { return b ? 1 : 0; }

// The function value, or NaN (the invalid value) for a domain error.
Real Compute(Scalar function, Real x) {
  using namespace platform;
  const Real kBad = std::numeric_limits<Real>::quiet_NaN();
  switch (function) {
    case Scalar::kAbs: return Abs(x);
    case Scalar::kAtan: return ArcTan(x);
    case Scalar::kCosh: return ExponentInRange(x) ? Cosh(x) : kBad;
    case Scalar::kExp: return ExponentInRange(x) ? Exp(x) : kBad;
    case Scalar::kLn: return x > 0 ? Ln(x) : kBad;
    case Scalar::kRound: return IntegerInRange(x) ? RoundWhole(x) : kBad;
    case Scalar::kSinh: return ExponentInRange(x) ? Sinh(x) : kBad;
    case Scalar::kSqrt: return x >= 0 ? Sqrt(x) : kBad;
    case Scalar::kSqr: return Abs(x) <= SquareBound() ? x * x : kBad;
    case Scalar::kTrunc: return IntegerInRange(x) ? WholeReal(Trunc(x)) : kBad;
    case Scalar::kAcos: return Abs(x) <= 1 ? ArcCos(x) : kBad;
    case Scalar::kAsin: return Abs(x) <= 1 ? ArcSin(x) : kBad;
    case Scalar::kLog10: return x > 0 ? Log10(x) : kBad;
    case Scalar::kLt: return Bool(x < 0);
    case Scalar::kLe: return Bool(x <= 0);
    case Scalar::kEq: return Bool(x == 0);
    case Scalar::kEqEps: return Bool(Abs(x) <= kEpsilon);
    case Scalar::kGe: return Bool(x >= 0);
    case Scalar::kGt: return Bool(x > 0);
    case Scalar::kNeEps: return Bool(Abs(x) > kEpsilon);
    case Scalar::kNot: return Bool(x < kHalf);
    case Scalar::kIf: return x;
    case Scalar::kSin: return Sin(x);
    case Scalar::kCos: return Cos(x);
    case Scalar::kTanh: return ExponentInRange(x) ? Tanh(x) : kBad;
    default: return kBad;
  }
}

}  // namespace

Real SquareBound() {
  // Converted as a formula's number text is, so it is the value "1E18"
  // typed into a cell would have.
  static const Real bound = [] {
    Real v = 0;
    ConvertNumber(platform::Variant::kSquareBound, v);
    return v;
  }();
  return bound;
}

Real ScalarFunction(int number, Real x, EvalFlags& flags) {
  if (number < 1 || number > FunctionCount(FunctionKind::kScalar)) {
    flags.syntaxError = true;
    return 0;
  }
  // A non-finite argument can only come from a damaged value; no function
  // gives it a meaning.
  const Real result = platform::IsFinite(x) ? Compute(static_cast<Scalar>(number), x)
                                            : std::numeric_limits<Real>::quiet_NaN();
  if (!platform::IsFinite(result)) {
    flags.evalError = true;
    return 0;
  }
  return result;
}

}  // namespace formula
