/*
 * Checks the 6-byte real against exact rational arithmetic from GMP, so the expected results carry
 * no rounding of their own. RandomReals supplies operands, Exact decodes their bytes without the
 * class's own conversion, and CorrectlyRounded decides whether a result is the nearest
 * representable value, using the half gaps that Around gives. The conversion, arithmetic and
 * decimal parsing tests share this judge, while square roots are checked by squaring the midpoints
 * and the library functions by comparison with long double. Generators use fixed seeds, and the
 * remaining cases pin limits, invalid results and text forms.
 */
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "platform/real48.h"

namespace {

using platform::Real48;

// The exact value of a finite 6-byte real.
mpq_class Exact(Real48 x) {
  const Real48::Bytes b = x.ToBytes();
  if (b[0] == 0) return 0;
  std::uint64_t fraction = 0;
  // Byte 5 holds the top bits and byte 1 the lowest, so the loop runs downwards to build a 40-bit
  // number whose bit 39 is the sign.
  for (int i = 5; i >= 1; --i) fraction = fraction << 8 | b[static_cast<std::size_t>(i)];
  const bool negative = (fraction >> 39) != 0;
  fraction &= (std::uint64_t{1} << 39) - 1;
  // The sign's place is reused for the leading 1 that the format leaves out. For 3, bytes 82 00 00
  // 00 00 40, the fraction is 2^38, the significand 2^39 + 2^38 and the power 130 - 129 - 39 =
  // -38, which gives 3.
  mpz_class significand(static_cast<unsigned long>(fraction | (std::uint64_t{1} << 39)));
  const int power = b[0] - 129 - 39;
  mpq_class v(significand);
  if (power >= 0) {
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 2, static_cast<unsigned long>(power));
    v *= scale;
  } else {
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 2, static_cast<unsigned long>(-power));
    v /= scale;
  }
  v.canonicalize();
  return negative ? mpq_class(-v) : v;
}

mpq_class Power2(int e) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 2, static_cast<unsigned long>(e < 0 ? -e : e));
  return e < 0 ? mpq_class(mpz_class(1), p) : mpq_class(p);
}

// The exact value of an extended real.
mpq_class ExactLd(long double v) {
  if (v == 0) return 0;
  int e = 0;
  const long double f = std::frexp(std::fabs(v), &e);
  // f lies in [0.5, 1), so scaling by 2^64 gives a number from 2^63 up to but not including 2^64,
  // which fits a 64-bit unsigned long. For 3, f is 0.75 and e is 2, so the magnitude is 0.75 *
  // 2^64 * 2^-62 = 3.
  const mpq_class m(mpz_class(static_cast<unsigned long>(std::ldexp(f, 64))));
  const mpq_class magnitude = m * Power2(e - 64);
  return v < 0 ? mpq_class(-magnitude) : magnitude;
}

// The format's values either side of |r| (r nonzero): half the gap to the
// next value up and down, and whether r's last fraction bit is 0.
struct Neighbourhood {
  mpq_class up, down;
  bool even;
};

// Gaps are measured on the magnitude, so up means away from zero for negative values too. For 1
// the unit is 2^(129 - 129 - 39) = 2^-39, so up is 2^-40; the values below a power of two lie
// twice as close, so down is 2^-41.
Neighbourhood Around(Real48 r) {
  const Real48::Bytes b = r.ToBytes();
  const mpq_class ulp = Power2(b[0] - 129 - 39);
  const bool power_of_two = b[1] == 0 && b[2] == 0 && b[3] == 0 && b[4] == 0 && (b[5] & 0x7F) == 0;
  return {ulp / 2, power_of_two ? mpq_class(ulp / 4) : mpq_class(ulp / 2), (b[1] & 1) == 0};
}

// Whether r is `exact` rounded to nearest, ties to even, in the format
// (with results below the format's smallest magnitude flushed to zero and
// those beyond its largest invalid).
::testing::AssertionResult CorrectlyRounded(const mpq_class& exact, Real48 r) {
  const mpq_class max = Exact(Real48::Max());
  // Max has every fraction bit set, so it is odd and a tie above it goes up, out of the range. The
  // limit is therefore 2^127 - 2^86, and a magnitude equal to it must already be invalid.
  const mpq_class overflow = max + Around(Real48::Max()).up;
  const mpq_class magnitude = abs(exact);
  if (magnitude > overflow || (magnitude == overflow)) {
    if (!r.IsFinite()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected invalid for " << exact.get_d();
  }
  if (!r.IsFinite()) return ::testing::AssertionFailure() << "invalid for " << exact.get_d();
  if (r.IsZero()) {
    // Zero is right for zero and for what rounds below 2^-128.
    const mpq_class smallest = Power2(-128);
    // Rounding comes before the flush to zero: a value within 2^-169 of 2^-128, half the gap just
    // below it, still rounds up to 2^-128, so zero is accepted only further down.
    if (magnitude < smallest - smallest / mpq_class(Power2(41))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "zero for " << exact.get_d();
  }
  const mpq_class value = Exact(r);
  if ((value < 0) != (exact < 0)) return ::testing::AssertionFailure() << "sign of " << exact.get_d();
  const Neighbourhood n = Around(r);
  // Comparing magnitudes is enough once the signs agree. With exact 1 + 2^-40 and r = 1 the error
  // equals n.up, and the tie passes because 1 is even; r = 1 + 2^-39 would have the error -2^-40,
  // matching its n.down, and fail as odd.
  const mpq_class error = abs(exact) - abs(value);
  const bool inside = error < n.up && -error < n.down;
  const bool tie = (error == n.up || -error == n.down) && n.even;
  if (inside || tie) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << r.ToString() << " is not " << exact.get_str() << " rounded";
}

// Random finite values with exponents in [129 - spread, 129 + spread].
class RandomReals {
 public:
  explicit RandomReals(std::uint32_t seed) : gen_(seed) {}
  Real48 Next(int spread) {
    Real48::Bytes b{};
    // The exponent is kept within 1 to 255: 0 would mean zero, which Around cannot handle and
    // which would be a divisor in the kDiv case. A spread of 128 covers the whole range.
    std::uniform_int_distribution<int> exponent(std::max(1, 129 - spread), std::min(255, 129 + spread));
    std::uniform_int_distribution<int> byte(0, 255);
    b[0] = static_cast<std::uint8_t>(exponent(gen_));
    for (std::size_t i = 1; i < 6; ++i) b[i] = static_cast<std::uint8_t>(byte(gen_));
    // Short fractions often, so that exact results and ties occur.
    if (byte(gen_) < 96) {
      // About 3 in 8 values keep only 7 or 11 fraction bits, from byte 5 and perhaps the top half
      // of byte 4.
      b[1] = b[2] = b[3] = 0;
      b[4] &= static_cast<std::uint8_t>(byte(gen_) < 128 ? 0x00 : 0xF0);
    }
    return Real48::FromBytes(b);
  }

 private:
  std::mt19937 gen_;
};

TEST(Real48Codec, KnownValuesByteForByte) {
  struct Case {
    long double value;
    Real48::Bytes bytes;
  };
  // The last byte holds the sign above the top fraction bits. -10 is -1.25 * 2^3: the exponent
  // byte is 129 + 3 = 0x84, the quarter is 0x20 and the sign 0x80, which makes 0xA0.
  const Case cases[] = {
      {2.0L, {0x82, 0, 0, 0, 0, 0}},
      {1.0L, {0x81, 0, 0, 0, 0, 0}},
      {-1.0L, {0x81, 0, 0, 0, 0, 0x80}},
      {0.5L, {0x80, 0, 0, 0, 0, 0}},
      {3.0L, {0x82, 0, 0, 0, 0, 0x40}},
      {-10.0L, {0x84, 0, 0, 0, 0, 0xA0}},
      {0.0L, {0, 0, 0, 0, 0, 0}},
      {0.1L, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},  // 0.1 rounded: last byte rounds up
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Real48(c.value).ToBytes(), c.bytes) << c.value;
    EXPECT_EQ(Real48::FromBytes(c.bytes).ToLongDouble(), Real48(c.value).ToLongDouble()) << c.value;
  }
}

TEST(Real48Codec, ZeroExponentIsZeroWhateverFollows) {
  const Real48 z = Real48::FromBytes({0, 0xFF, 0x12, 0, 0, 0x80});
  EXPECT_TRUE(z.IsZero());
  EXPECT_FALSE(z.IsNegative());
  EXPECT_EQ(z, Real48(0));
  EXPECT_EQ(z.ToBytes(), (Real48::Bytes{0, 0, 0, 0, 0, 0}));
}

TEST(Real48Codec, EveryPatternRoundTripsExactly) {
  RandomReals random(7);
  for (int i = 0; i < 20000; ++i) {
    const Real48 x = random.Next(128);
    const Real48 back = Real48::FromBytes(x.ToBytes());
    ASSERT_EQ(back.ToBytes(), x.ToBytes());
    ASSERT_EQ(Real48(x.ToLongDouble()).ToBytes(), x.ToBytes());
    ASSERT_EQ(ExactLd(x.ToLongDouble()), Exact(x));  // long double holds it exactly
  }
}

TEST(Real48Codec, LimitsOfTheFormat) {
  EXPECT_EQ(Real48::Max().ToBytes(), (Real48::Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
  EXPECT_EQ(Real48(std::ldexp(1.0L, -128)).ToBytes(), (Real48::Bytes{1, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(Real48(std::ldexp(1.0L, -130)).IsZero());
  EXPECT_FALSE(Real48(std::ldexp(1.0L, 127)).IsFinite());
  EXPECT_FALSE(Real48(std::numeric_limits<long double>::infinity()).IsFinite());
  EXPECT_FALSE(Real48(std::numeric_limits<long double>::quiet_NaN()).IsFinite());
}

TEST(Real48Convert, LongDoubleIsRoundedToNearestTiesToEven) {
  std::mt19937_64 gen(11);
  for (int i = 0; i < 20000; ++i) {
    // A 64-bit draw has up to 24 bits below the 40 that are kept, so rounding is really exercised.
    // The power runs from -164 to 35, which keeps magnitudes below 2^99, far from overflow.
    const long double v = std::ldexp(static_cast<long double>(gen()), static_cast<int>(gen() % 200) - 164);
    ASSERT_TRUE(CorrectlyRounded(ExactLd(v), Real48(v))) << v;
    ASSERT_TRUE(CorrectlyRounded(ExactLd(-v), Real48(-v))) << v;
  }
  // Exactly halfway between 1 and the next value: goes to the even one (1).
  EXPECT_EQ(Real48(1.0L + std::ldexp(1.0L, -40)), Real48(1));
  // Halfway between one and two units above 1; two units, 2^-38, is the even choice, so this tie
  // goes up while the one above goes down.
  EXPECT_EQ(Real48(1.0L + 3 * std::ldexp(1.0L, -40)), Real48(1.0L + std::ldexp(1.0L, -38)));
}

enum class Op { kAdd, kSub, kMul, kDiv };

struct OpCase {
  Op op;
  int spread;  // exponent spread of the operands
};

class Real48Arithmetic : public ::testing::TestWithParam<OpCase> {};

TEST_P(Real48Arithmetic, EveryResultIsCorrectlyRounded) {
  const OpCase c = GetParam();
  RandomReals random(static_cast<std::uint32_t>(c.spread * 4 + static_cast<int>(c.op)));
  for (int i = 0; i < 20000; ++i) {
    const Real48 a = random.Next(c.spread);
    const Real48 b = random.Next(c.spread);
    Real48 r;
    mpq_class exact;
    switch (c.op) {
      case Op::kAdd: r = a + b; exact = Exact(a) + Exact(b); break;
      case Op::kSub: r = a - b; exact = Exact(a) - Exact(b); break;
      case Op::kMul: r = a * b; exact = Exact(a) * Exact(b); break;
      // b is never zero here, as Next draws no zero exponent; GMP stops the program on division by
      // zero.
      case Op::kDiv: r = a / b; exact = Exact(a) / Exact(b); break;
    }
    ASSERT_TRUE(CorrectlyRounded(exact, r)) << a.ToString() << " op " << b.ToString();
  }
}

// Close exponents give cancellation and ties; wide ones sticky bits,
// overflow and flushing to zero.
INSTANTIATE_TEST_SUITE_P(Operations, Real48Arithmetic,
                         ::testing::Values(OpCase{Op::kAdd, 2}, OpCase{Op::kAdd, 50}, OpCase{Op::kAdd, 128},
                                           OpCase{Op::kSub, 1}, OpCase{Op::kSub, 45}, OpCase{Op::kSub, 128},
                                           OpCase{Op::kMul, 3}, OpCase{Op::kMul, 128},
                                           OpCase{Op::kDiv, 3}, OpCase{Op::kDiv, 128}));

TEST(Real48Arithmetic, SquareRootIsCorrectlyRounded) {
  RandomReals random(5);
  for (int i = 0; i < 20000; ++i) {
    const Real48 x = Abs(random.Next(128));
    const Real48 r = Sqrt(x);
    ASSERT_TRUE(r.IsFinite());
    // r is right when x lies between the squares of the midpoints around r.
    const Neighbourhood n = Around(r);
    const mpq_class up = Exact(r) + n.up, down = Exact(r) - n.down;
    // Squaring the midpoints avoids an irrational reference value. No tie can arise: a midpoint
    // needs at least 41 bits, so its square needs more than 80, while x has 40.
    ASSERT_LE(down * down, Exact(x)) << x.ToString();
    ASSERT_GE(up * up, Exact(x)) << x.ToString();
  }
  EXPECT_EQ(Sqrt(Real48(4)), Real48(2));
  EXPECT_TRUE(Sqrt(Real48(0)).IsZero());
  EXPECT_FALSE(Sqrt(Real48(-1)).IsFinite());
}

TEST(Real48Arithmetic, EdgeResults) {
  EXPECT_TRUE((Real48(3) - Real48(3)).IsZero());
  EXPECT_FALSE((Real48(3) - Real48(3)).IsNegative());
  EXPECT_FALSE((Real48(1) / Real48(0)).IsFinite());
  EXPECT_FALSE((Real48::Max() + Real48::Max()).IsFinite());
  EXPECT_FALSE((Real48::Max() * Real48(2)).IsFinite());
  const Real48 tiny(std::ldexp(1.0L, -100));
  EXPECT_TRUE((tiny * tiny).IsZero());
  // Invalid propagates and is unordered.
  const Real48 bad = Real48::Invalid();
  EXPECT_FALSE((bad + Real48(1)).IsFinite());
  // Zero times an invalid value must stay invalid, so multiplication may not return zero early
  // without looking at both operands.
  EXPECT_FALSE((Real48(0) * bad).IsFinite());
  EXPECT_FALSE(Sqrt(bad).IsFinite());
  EXPECT_FALSE(Exp(bad).IsFinite());
  EXPECT_FALSE(bad == bad);
  EXPECT_FALSE(bad < Real48(1) || bad > Real48(1) || bad <= Real48(1));
  EXPECT_TRUE(bad != Real48(1));
}

TEST(Real48Compare, NextAfterStepsOneUnitEitherWay) {
  const Real48 one(1);
  EXPECT_EQ(NextAfter(one, Real48(2)), Real48(1.0L + 0x1p-39L));
  EXPECT_EQ(NextAfter(one, Real48(0)), Real48(1.0L - 0x1p-40L));  // below a power of two, half the gap
  EXPECT_EQ(NextAfter(-one, Real48(-2)), Real48(-1.0L - 0x1p-39L));
  EXPECT_EQ(NextAfter(one, one), one);
  EXPECT_EQ(NextAfter(Real48(0), one).ToBytes(), (Real48::Bytes{1, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(NextAfter(Real48::FromBytes({1, 0, 0, 0, 0, 0}), Real48(0)).IsZero());
  EXPECT_EQ(NextAfter(-Real48::Max(), Real48(0)), -NextAfter(Real48::Max(), Real48(0)));
  EXPECT_FALSE(NextAfter(Real48::Invalid(), one).IsFinite());
}

TEST(Real48Compare, OrdersAsTheRealsTheyStandFor) {
  RandomReals random(9);
  for (int i = 0; i < 20000; ++i) {
    const Real48 a = random.Next(128) * Real48(i % 2 ? 1 : -1);
    const Real48 b = random.Next(128) * Real48(i % 3 ? 1 : -1);
    const mpq_class ea = Exact(a), eb = Exact(b);
    ASSERT_EQ(a < b, ea < eb);
    ASSERT_EQ(a == b, ea == eb);
    ASSERT_EQ(a > b, ea > eb);
  }
  EXPECT_EQ(Real48(0), -Real48(0));
  EXPECT_LT(Real48(-1), Real48(0));
}

// Exact value of a decimal text as the test spells it.
mpq_class ExactDecimal(const std::string& digits, int exponent) {
  mpq_class v(mpz_class(digits, 10));
  mpz_class scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
  v = exponent < 0 ? mpq_class(v / scale) : mpq_class(v * scale);
  v.canonicalize();
  return v;
}

TEST(Real48Text, ParsedDecimalsAreCorrectlyRounded) {
  std::mt19937 gen(3);
  for (int i = 0; i < 20000; ++i) {
    // Up to 16 digits with powers from -50 to 29 reach both beyond the largest value, about
    // 1.7E38, and below the smallest, about 2.9E-39.
    std::string digits = std::to_string(gen() % 1000000000u + 1) + std::to_string(gen() % 1000000u);
    digits.resize(1 + gen() % digits.size());
    const int exponent = static_cast<int>(gen() % 80) - 50;
    const std::string text = digits + "E" + std::to_string(exponent);
    const mpq_class exact = ExactDecimal(digits, exponent);
    Real48 r;
    if (!Real48::Parse(text, r)) {
      ASSERT_GT(exact, Exact(Real48::Max())) << text;  // refused only when too large
      continue;
    }
    ASSERT_TRUE(CorrectlyRounded(exact, r)) << text;
  }
  // The midpoint between 1 and its upper neighbour, 1 + 2^-40, written out.
  const std::string midpoint = "1.0000000000009094947017729282379150390625";
  Real48 r;
  ASSERT_TRUE(Real48::Parse(midpoint, r));
  EXPECT_EQ(r, Real48(1));
  // The extra digit adds only 10^-41, less than long double can hold next to 1. The parser must
  // still see it, or the text would look like a tie and round to 1.
  ASSERT_TRUE(Real48::Parse(midpoint + "1", r));
  EXPECT_GT(r, Real48(1));
}

TEST(Real48Text, Grammar) {
  struct Case {
    const char* text;
    bool ok;
    long double value;
  };
  const Case cases[] = {
      {"2", true, 2},        {"-2.5", true, -2.5L}, {"+.5", true, 0.5L},  {"5.", true, 5},
      {"1E3", true, 1000},   {"1e-2", true, 0.01L}, {"0", true, 0},       {"", false, 0},
      {".", false, 0},       {"1E", false, 0},      {"1E+", false, 0},    {"0x10", false, 0},
      {"INF", false, 0},     {"nan", false, 0},     {" 1", false, 0},     {"1 ", false, 0},
      {"1E39", false, 0},    {"1E-50", true, 0},    {"1,5", false, 0},
  };
  for (const Case& c : cases) {
    // A refused text must leave the output as it was, which the starting 7 shows.
    Real48 r(7);
    EXPECT_EQ(Real48::Parse(c.text, r), c.ok) << c.text;
    EXPECT_EQ(r, c.ok ? Real48(c.value) : Real48(7)) << c.text;
  }
}

TEST(Real48Text, ShortestTextParsesBack) {
  EXPECT_EQ(Real48(2).ToString(), "2");
  EXPECT_EQ(Real48(0.1L).ToString(), "0.1");
  EXPECT_EQ(Real48(-1234.5L).ToString(), "-1234.5");
  RandomReals random(13);
  for (int i = 0; i < 5000; ++i) {
    const Real48 x = random.Next(128);
    Real48 back;
    ASSERT_TRUE(Real48::Parse(x.ToString(), back)) << x.ToString();
    ASSERT_EQ(back.ToBytes(), x.ToBytes()) << x.ToString();
  }
}

// The library functions are computed in extended precision and rounded once:
// each result is within half a unit of the last place (plus a hair for the
// extended rounding) of the extended reference.
TEST(Real48Library, WithinHalfAUnitOfTheExtendedResult) {
  struct Fn {
    const char* name;
    Real48 (*f)(Real48);
    long double (*reference)(long double);
    long double low, high;
  };
  // The lambdas choose the long double overload of each standard function. The ranges keep results
  // finite: Exp(80) is about 5.5E34, below the limit of 1.7E38.
  const Fn fns[] = {
      {"Exp", platform::Exp, [](long double v) { return std::exp(v); }, -80, 80},
      {"Ln", platform::Ln, [](long double v) { return std::log(v); }, 1e-30L, 1e30L},
      {"Sin", platform::Sin, [](long double v) { return std::sin(v); }, -100, 100},
      {"Cos", platform::Cos, [](long double v) { return std::cos(v); }, -100, 100},
      {"ArcTan", platform::ArcTan, [](long double v) { return std::atan(v); }, -1e6L, 1e6L},
      {"Sqrt", platform::Sqrt, [](long double v) { return std::sqrt(v); }, 0, 1e30L},
      {"Tanh", platform::Tanh, [](long double v) { return std::tanh(v); }, -20, 20},
  };
  std::mt19937_64 gen(17);
  for (const Fn& fn : fns) {
    std::uniform_real_distribution<long double> arg(fn.low, fn.high);
    for (int i = 0; i < 5000; ++i) {
      const Real48 x(arg(gen));
      // The reference takes x after its own rounding, so only the function's error is measured.
      const long double want = fn.reference(x.ToLongDouble());
      const Real48 got = fn.f(x);
      ASSERT_TRUE(got.IsFinite()) << fn.name << " " << x.ToString();
      if (want == 0) continue;
      int e = 0;
      std::frexp(want, &e);
      // frexp puts the magnitude of want in [2^(e-1), 2^e), so the last of 40 bits is worth
      // 2^(e-40); for 1, e is 1 and the unit 2^-39.
      const long double ulp = std::ldexp(1.0L, e - 40);
      ASSERT_LE(std::fabs(got.ToLongDouble() - want), ulp * 0.5000001L) << fn.name << " " << x.ToString();
    }
  }
}

TEST(Real48Library, DomainAndRangeFaultsAreInvalid) {
  EXPECT_FALSE(Ln(Real48(0)).IsFinite());
  EXPECT_FALSE(Ln(Real48(-1)).IsFinite());
  // The limit lies near ln(2^127), about 88.03: 89 overflows and 87 does not.
  EXPECT_FALSE(Exp(Real48(89)).IsFinite());
  EXPECT_TRUE(Exp(Real48(87)).IsFinite());
  EXPECT_FALSE(ArcSin(Real48(2)).IsFinite());
  EXPECT_EQ(Trunc(Real48(-2.75L)), Real48(-2));
  EXPECT_EQ(Abs(Real48(-3)), Real48(3));
  EXPECT_EQ(Exp(Real48(0)), Real48(1));
  EXPECT_EQ(Ln(Real48(1)), Real48(0));
}

}  // namespace
