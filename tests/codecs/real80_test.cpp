// The 80-bit codec against bytes worked out by hand, and against the
// machine's own long double layout where that is the x87 format.
#include "codecs/real80.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

using codecs::DecodeReal80;
using codecs::EncodeReal80;
using codecs::Real80;
using Real = long double;  // the codec is of the x87 format, in either build

struct Case {
  const char* name;
  Real value;
  // Least significant byte first: eight bytes of significand with an explicit integer bit at the
  // top, then the 15-bit exponent, biased by 0x3FFF, with the sign in the top bit. Three is 1.5 x
  // 2^1, so the significand ends in 0xC0 and the exponent is 0x4000.
  Real80 bytes;
};

const Case kCases[] = {
    {"zero", 0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}},
    {"negative zero", -0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}},
    {"one", 1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
    {"minus two", -2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
    {"three", 3.0L, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40}},
    {"one half", 0.5L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
    {"one tenth", 0.1L, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
    {"largest", LDBL_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}},
    {"smallest normal", LDBL_MIN, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}},
    {"largest denormal", LDBL_MIN - std::numeric_limits<Real>::denorm_min(),
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00}},
    {"smallest denormal", -std::numeric_limits<Real>::denorm_min(),
     {1, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}},
    {"huge", 1e4000L, {}},
    {"tiny", -1e-4000L, {}},
};

TEST(Real80, EncodesAndDecodesHandWorkedValues) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Real80 enc = EncodeReal80(c.value);
    // A case left with {} has no worked bytes and checks the round trip alone. Positive zero
    // really does encode as ten zero bytes, so the second condition keeps it from being skipped.
    if (c.bytes != Real80{} || c.value == 0) {
      EXPECT_EQ(enc, c.bytes);
    }
    bool finite = false;
    const Real back = DecodeReal80(enc.data(), finite);
    EXPECT_TRUE(finite);
    EXPECT_EQ(back, c.value);
    // Negative zero compares equal to zero, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
  }
}

TEST(Real80, MatchesTheMachineLayoutOnRandomValues) {
  // Stops the build where long double has another precision, since the memcpy below relies on the
  // x87 layout.
  static_assert(std::numeric_limits<Real>::digits == 64);
  std::mt19937_64 gen(20260101);
  for (int i = 0; i < 20000; ++i) {
    Real80 raw{};
    // The integer bit is forced on, because a nonzero exponent without it would be an unnormal,
    // which the decoder refuses.
    const std::uint64_t sig = gen() | (std::uint64_t{1} << 63);
    // The remainder runs from 0 to 0x7FFE, which leaves out 0x7FFF, the exponent of infinities and
    // NaNs.
    const unsigned exp = static_cast<unsigned>(gen() % 0x7FFF);  // finite exponents
    for (int k = 0; k < 8; ++k) raw[k] = static_cast<std::uint8_t>(sig >> (8 * k));
    // Exponent 0 becomes 1. With the integer bit set, 0 would be a pseudo-denormal, equal in value
    // to exponent 1, and encoding it again would not give back the same raw bytes.
    const unsigned top = (exp == 0 ? 1 : exp) | ((gen() & 1) << 15);
    raw[8] = static_cast<std::uint8_t>(top);
    raw[9] = static_cast<std::uint8_t>(top >> 8);
    Real native = 0;
    // Ten bytes carry the value; the rest of a long double is padding.
    std::memcpy(&native, raw.data(), 10);
    bool finite = false;
    ASSERT_EQ(DecodeReal80(raw.data(), finite), native) << i;
    ASSERT_TRUE(finite);
    ASSERT_EQ(EncodeReal80(native), raw) << i;
  }
}

TEST(Real80, InfinitiesAndNaNsAreWrittenButNotReadAsFinite) {
  const Real inf = std::numeric_limits<Real>::infinity();
  EXPECT_EQ(EncodeReal80(inf), (Real80{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}));
  EXPECT_EQ(EncodeReal80(-inf), (Real80{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}));
  const Real80 nan = EncodeReal80(std::numeric_limits<Real>::quiet_NaN());
  // The sign bit is masked off and the significand is not looked at, so the test accepts whichever
  // quiet NaN pattern the encoder writes.
  EXPECT_EQ(nan[9] & 0x7F, 0x7F);
  EXPECT_EQ(nan[8], 0xFF);
  for (const Real80& b : {EncodeReal80(inf), EncodeReal80(-inf), nan}) {
    bool finite = true;
    EXPECT_EQ(DecodeReal80(b.data(), finite), 0);
    EXPECT_FALSE(finite);
  }
}

TEST(Real80, UnnormalsAreRefusedAndPseudoDenormalsRead) {
  bool finite = true;
  const Real80 unnormal{0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};  // integer bit clear
  DecodeReal80(unnormal.data(), finite);
  EXPECT_FALSE(finite);
  const Real80 pseudoDenormal{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x00};
  // Exponent 0 is read with the same scale as exponent 1, so the set integer bit makes this the
  // smallest normal number. The flag is still false from the unnormal, so the next check shows
  // that the decoder sets it.
  EXPECT_EQ(DecodeReal80(pseudoDenormal.data(), finite), LDBL_MIN);
  EXPECT_TRUE(finite);
}

}  // namespace
