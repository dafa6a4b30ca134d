/*
 * Calls ScalarFunction with a function number and one argument, then checks either the value or
 * that an error flag was raised. Two tables of cases, one common to both builds and one picked by
 * KALDIMO_REAL48, feed the same parameterised test body, which gives each case fresh flags. The
 * tests after them probe the build's own limits, and there one EvalFlags is shared by several
 * calls and read once after the last. Expected values come from long double arithmetic narrowed to
 * Real, so the table test compares with a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "formula/functions.h"
#include "support/real_check.h"

namespace formula {
namespace {

using kaldimo_test::AsDouble;

const Real kPi = std::numbers::pi_v<long double>;
const Real kNaN = std::numeric_limits<Real>::quiet_NaN();
const Real kInf = std::numeric_limits<Real>::infinity();
constexpr bool kError = true;

struct ScalarCase {
  const char* name;
  int number;
  Real x;
  Real expected;  // ignored for an error
  // Defaults to false so that rows expecting a value can leave the field out.
  bool error = false;
};

// The position of a name is the function number handed to ScalarFunction, counted from 1: SQR is 9
// and TANH is 25. Inserting or moving a name shifts all those after it. The table uses 0 and 26,
// the numbers just outside, as error cases.
enum {
  ABS = 1, ATAN, COSH, EXP, LN, ROUND, SINH, SQRT, SQR, TRUNC, ACOS, ASIN, LOG10,
  LT, LE, EQ, EQEPS, GE, GT, NEEPS, NOT, IF, SIN, COS, TANH
};

// Rows here must hold in both builds, so the only ties are ones where both rounding rules agree,
// such as 3.5 to 4; 2.5 belongs in the variant table. ROUND and TRUNC check their limit on the
// argument, not the result: TRUNC(1000000000.5) is an error although cutting it would give 1E9.
// The comparisons test the argument against 0, and the EPS forms still count a distance of exactly
// 1E-9 as equal.
const ScalarCase kCases[] = {
    {"ABS(-2.5)", ABS, -2.5L, 2.5L},
    {"ATAN(1)", ATAN, 1, kPi / 4},
    {"COSH(0)", COSH, 0, 1},
    {"SINH(1)", SINH, 1, (std::exp(1.0L) - std::exp(-1.0L)) / 2},
    {"TANH(-0.5)", TANH, -0.5L, -std::tanh(0.5L)},
    {"EXP(1)", EXP, 1, std::numbers::e_v<long double>},
    {"LN(0)", LN, 0, 0, kError},
    {"LN(-1)", LN, -1, 0, kError},
    {"LN(e)", LN, std::numbers::e_v<long double>, 1},
    {"ROUND(3.5)", ROUND, 3.5L, 4},
    {"ROUND(-3.5)", ROUND, -3.5L, -4},
    {"ROUND(2.4999)", ROUND, 2.4999L, 2},
    {"ROUND(-2.6)", ROUND, -2.6L, -3},
    {"ROUND(1E9)", ROUND, 1e9L, 1e9L},
    {"ROUND(-1E9)", ROUND, -1e9L, -1e9L},
    {"ROUND(999999999.5)", ROUND, 999999999.5L, 1e9L},
    {"ROUND(1.5E9)", ROUND, 1.5e9L, 0, kError},
    {"ROUND(-1000000000.5)", ROUND, -1000000000.5L, 0, kError},
    {"TRUNC(-2.7)", TRUNC, -2.7L, -2},
    {"TRUNC(2.7)", TRUNC, 2.7L, 2},
    {"TRUNC(1E9)", TRUNC, 1e9L, 1e9L},
    {"TRUNC(1000000000.5)", TRUNC, 1000000000.5L, 0, kError},
    {"SQRT(-1E-30)", SQRT, -1e-30L, 0, kError},
    {"SQRT(0)", SQRT, 0, 0},
    {"SQRT(2)", SQRT, 2, std::numbers::sqrt2_v<long double>},
    {"SQR(-3)", SQR, -3, 9},
    {"ACOS(0.5)", ACOS, 0.5L, kPi / 3},
    {"ACOS(0)", ACOS, 0, kPi / 2},
    {"ACOS(-1)", ACOS, -1, kPi},
    {"ACOS(1)", ACOS, 1, 0},
    {"ACOS(1.0000001)", ACOS, 1.0000001L, 0, kError},
    {"ACOS(-2)", ACOS, -2, 0, kError},
    {"ASIN(0.5)", ASIN, 0.5L, kPi / 6},
    {"ASIN(-1)", ASIN, -1, -kPi / 2},
    {"ASIN(1.5)", ASIN, 1.5L, 0, kError},
    {"LOG10(1000)", LOG10, 1000, 3},
    {"LOG10(0)", LOG10, 0, 0, kError},
    {"LOG10(-10)", LOG10, -10, 0, kError},
    {"LT(0)", LT, 0, 0},
    {"LE(0)", LE, 0, 1},
    {"EQ(0)", EQ, 0, 1},
    {"EQ(1E-12)", EQ, 1e-12L, 0},
    {"EQEPS(1E-12)", EQEPS, 1e-12L, 1},
    {"EQEPS(-1E-9)", EQEPS, -1e-9L, 1},
    {"EQEPS(1.1E-9)", EQEPS, 1.1e-9L, 0},
    {"GE(0)", GE, 0, 1},
    {"GT(0)", GT, 0, 0},
    {"NEEPS(1E-9)", NEEPS, 1e-9L, 0},
    {"NEEPS(-2E-9)", NEEPS, -2e-9L, 1},
    {"NOT(0.5)", NOT, 0.5L, 0},
    {"NOT(0.49)", NOT, 0.49L, 1},
    {"NOT(-7)", NOT, -7, 1},
    {"IF(3.25)", IF, 3.25L, 3.25L},
    {"SIN(pi/6)", SIN, kPi / 6, 0.5L},
    {"COS(pi)", COS, kPi, -1},
    {"ABS(inf)", ABS, kInf, 0, kError},
    {"LT(NaN)", LT, kNaN, 0, kError},
    {"function 0", 0, 1, 0, kError},
    {"function 26", 26, 1, 0, kError},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScalarCase; without it a failing case is printed as raw bytes.
void PrintTo(const ScalarCase& c, std::ostream* os) { *os << c.name; }

class ScalarTest : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(ScalarTest, GivesValueOrError) {
  const ScalarCase& c = GetParam();
  EvalFlags flags;
  const Real got = ScalarFunction(c.number, c.x, flags);
  // Either flag satisfies an error case, and the returned value is left unchecked.
  if (c.error) {
    EXPECT_TRUE(flags.evalError || flags.syntaxError) << c.name << " gave " << AsDouble(got);
    return;
  }
  EXPECT_FALSE(flags.evalError) << c.name;
  EXPECT_FALSE(flags.syntaxError) << c.name;
  // Four epsilons of Real, scaled by the expected size but never by less than 1. An expected 1E9
  // allows 4E9 epsilons, while an expected 0 still allows four instead of demanding an exact
  // match.
  const long double tolerance = 4 * platform::Wide(std::numeric_limits<Real>::epsilon()) *
                                std::fmax(1, std::fabs(platform::Wide(c.expected)));
  // The subtraction is done in Real and only the difference becomes a double. SQR(1E2465) is about
  // 1E4930, which no double can hold, so converting the two values first would lose the
  // comparison.
  EXPECT_NEAR(AsDouble(got - c.expected), 0.0, static_cast<double>(tolerance))
      << c.name << " gave " << AsDouble(got);
}

INSTANTIATE_TEST_SUITE_P(Table, ScalarTest, ::testing::ValuesIn(kCases));

// The build's own bounds (exponent bound 11356, SQR bound 1E2465; 88 and
// 1E18 in the 6-byte build), its rounding of halves and its range.
const ScalarCase kVariantCases[] = {
#ifdef KALDIMO_REAL48
    {"COSH(89)", COSH, 89, 0, kError},
    {"COSH(-89)", COSH, -89, 0, kError},
    {"SINH(-89)", SINH, -89, 0, kError},
    {"SINH(88)", SINH, 88, std::sinh(88.0L)},
    {"TANH(88)", TANH, 88, 1},
    {"TANH(88.0001)", TANH, 88.0001L, 0, kError},
    {"EXP(88)", EXP, 88, std::exp(88.0L)},
    {"EXP(-88)", EXP, -88, std::exp(-88.0L)},
    {"EXP(88.0001)", EXP, 88.0001L, 0, kError},
    {"EXP(-89)", EXP, -89, 0, kError},
    {"ROUND(2.5)", ROUND, 2.5L, 3},
    {"ROUND(0.5)", ROUND, 0.5L, 1},
    {"ROUND(-2.5)", ROUND, -2.5L, -3},
    {"ROUND(-0.5)", ROUND, -0.5L, -1},
    {"ROUND(1.4999999)", ROUND, 1.4999999L, 1},
    {"SQR(1E18)", SQR, 1e18L, 1e36L},
    {"SQR(1.0000001E18)", SQR, 1.0000001e18L, 0, kError},
    {"SQR(-1E19)", SQR, -1e19L, 0, kError},  // its square would be a real; the bound refuses it
    {"LOG10(1E-30)", LOG10, 1e-30L, -30},
    {"LT(-1E-30)", LT, -1e-30L, 1},
    {"LE(1E-30)", LE, 1e-30L, 0},
    {"GE(-1E-30)", GE, -1e-30L, 0},
    {"GT(1E-30)", GT, 1e-30L, 1},
#else
    {"COSH(11357)", COSH, 11357, 0, kError},
    {"COSH(-11357)", COSH, -11357, 0, kError},
    {"SINH(-11357)", SINH, -11357, 0, kError},
    {"TANH(11356)", TANH, 11356, 1},
    {"TANH(11357)", TANH, 11357, 0, kError},
    {"EXP(11357)", EXP, 11357, 0, kError},
    {"EXP(-11357)", EXP, -11357, 0, kError},
    {"ROUND(2.5)", ROUND, 2.5L, 2},
    {"ROUND(0.5)", ROUND, 0.5L, 0},
    {"ROUND(-2.5)", ROUND, -2.5L, -2},
    {"SQR(1E2465)", SQR, 1e2465L, 1e2465L * 1e2465L},
    {"SQR(1E2466)", SQR, 1e2466L, 0, kError},
    {"SQR(-1E2466)", SQR, -1e2466L, 0, kError},
    {"LOG10(1E-300)", LOG10, 1e-300L, -300},
    {"LT(-1E-300)", LT, -1e-300L, 1},
    {"LE(1E-300)", LE, 1e-300L, 0},
    {"GE(-1E-300)", GE, -1e-300L, 0},
    {"GT(1E-300)", GT, 1e-300L, 1},
#endif
};

// A second instantiation of the same suite needs a prefix different from Table.
INSTANTIATE_TEST_SUITE_P(Variant, ScalarTest, ::testing::ValuesIn(kVariantCases));

// The exact boundaries of the bounds are inside them.
TEST(ScalarBounds, BoundariesAreAccepted) {
  EvalFlags flags;
  const Real bound = platform::Variant::kExponentBound;
  // One below the bound leaves room for the halves in COSH and SINH: cosh(bound) is about
  // exp(bound) / 2, which is e / 2 or roughly 1.36 times this value.
  const Real big = std::exp(platform::Variant::kExponentBound - 1.0L);
  EXPECT_GT(ScalarFunction(EXP, bound, flags), big);
  // A result above 0 shows that the lowest accepted exponent does not underflow to zero.
  EXPECT_GT(ScalarFunction(EXP, -bound, flags), 0);
  EXPECT_GT(ScalarFunction(COSH, bound, flags), big);
  EXPECT_LT(ScalarFunction(SINH, -bound, flags), -big);
  EXPECT_EQ(ScalarFunction(SQR, SquareBound(), flags), SquareBound() * SquareBound());
  EXPECT_FALSE(flags.evalError);
}

// Rounding goes through a whole number, so huge-but-valid inputs stay exact.
TEST(ScalarBounds, RoundAndTruncYieldWholeNumbers) {
  EvalFlags flags;
  EXPECT_EQ(ScalarFunction(ROUND, 123456789.5L, flags), 123456790);  // even neighbour
  // Here the lower neighbour is the even one, so the two rules part: half-even goes down to
  // 123456788, half away from zero goes up to 123456789.
  EXPECT_EQ(ScalarFunction(ROUND, 123456788.5L, flags),
            platform::Variant::kRoundHalfEven ? 123456788 : 123456789);
  EXPECT_EQ(ScalarFunction(ROUND, -123456788.5L, flags),
            platform::Variant::kRoundHalfEven ? -123456788 : -123456789);
  // Truncation moves towards zero; rounding down would give -1000000000.
  EXPECT_EQ(ScalarFunction(TRUNC, -999999999.9L, flags), -999999999);
  EXPECT_FALSE(flags.evalError);
}

// LN and LOG10 accept the smallest positive reals.
TEST(ScalarBounds, LogarithmsOfTinyNumbers) {
  EvalFlags flags;
  // The extended real's smallest subnormal (ln about -11400), the 6-byte
  // real's 2^-128 (ln about -88.7).
  const Real tiny = std::numeric_limits<Real>::denorm_min();
  const long double ln = std::log(platform::Wide(tiny));
  // The logarithm is negative, so -ln turns the allowance positive and makes it relative: about
  // 1.1E-5 for an ln near -11400.
  EXPECT_NEAR(AsDouble(ScalarFunction(LN, tiny, flags)), static_cast<double>(ln), 1e-9 * -ln);
  EXPECT_NEAR(AsDouble(ScalarFunction(LOG10, tiny, flags)), static_cast<double>(ln / std::log(10.0L)),
              1e-9 * -ln);
  EXPECT_FALSE(flags.evalError);
}

}  // namespace
}  // namespace formula
