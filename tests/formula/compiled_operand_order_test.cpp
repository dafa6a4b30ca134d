// A binary operation whose right operand is one operation on two leaves
// and whose left operand is longer: the compiled replay computes the right
// operand first and holds it. The cells must hold the same bits as after
// the plain replay, for every operator, squared and not, nested inside a
// parked operand, and at points where either side fails.
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace formula::testing {
namespace {

// Over the arguments A1:A3; every one evaluates at (1.5, 0.25, 2).
const char* const kFormulas[] = {
    "(A1*A2+A3)+(A3-A2)",
    "(A1*A2+A3)-SQR(A3-2)",
    "(A1-A2*A3)*(2/A3)",
    "SQR(A1+A2*A3)/(A3-A2)",
    "(A1+A2*A3)^(A2+1)",
    "SQR((A1+A2)*A3-A1)+SQR(1-A1)",
    "100*SQR(A2-SQR(A1))+SQR(1-A1)",
    "SQR(A1*A2+A3)*SQR(A1*A3)",
    "((A1+A2)*A3+(A3-A1))*((A2-A1)*A3-SQR(A1*A2))",  // the inner one while parked
    "(A1+A2)*A3-(A1*A2)/A3*(A3-A1)",
    "EXP(A1*A3)*A2-(A2*A3)*A3",  // overflows on either side at some points
};

using Table = ReplayTable;

void Build(Table& t) {
  const Real args[] = {1.5L, 0.25L, 2};
  for (std::uint16_t r = 1; r <= 3; ++r)
    ASSERT_TRUE(sheet::CreateNumberCell(t.sheet, 1, r, args[r - 1]));
  std::uint16_t row = 1;
  for (const char* text : kFormulas)
    ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, 2, row++, text, 0)) << text;
  ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, 3, 1, "SUM(B1:B11)", 0));
  ASSERT_TRUE(t.engine.BeginTranslation());
  ASSERT_EQ(t.engine.Translate().result, TranslationResult::kDone);
  ASSERT_TRUE(t.engine.ReplayCheck());
  t.engine.SetReplayBinding({1, 1, 1, 3, 3, 1});
}

TEST(CompiledOperandOrder, SameBitsAsThePlainReplay) {
  Table compiled, plain;
  Build(compiled);
  Build(plain);
  plain.engine.ReleaseCompiledReplay();
  ASSERT_TRUE(compiled.engine.ReplayCompiled());
  // Within either build's range: the largest reals divided down a little.
  const Real big = std::numeric_limits<Real>::max() / 4;
  const std::vector<std::vector<Real>> points = {
      {1.5L, 0.25L, 2},
      {-3, 0.75L, 0},      // divisions by zero
      {big, -0.125L, 7},   // beyond SQR's bound, products overflow
      {1, big, 3},         // overflows on the right only
      {5000, 1, 2},        // EXP out of range
      {0.5L, 0.5L, 0.5L},
      {-0.0L, 0, -0.0L},
      {std::numeric_limits<Real>::quiet_NaN(), std::numeric_limits<Real>::infinity(), 1},
  };
  for (const auto& x : points) {
    const Real a = compiled.engine.ReplayRun(x.data());
    const Real b = plain.engine.ReplayRun(x.data());
    EXPECT_EQ(std::memcmp(&a, &b, platform::Variant::kValueSize), 0)
        << "objective at x1 = " << AsDouble(x[0]);
    for (std::uint16_t row = 1; row <= std::size(kFormulas); ++row)
      EXPECT_EQ(ValueBytes(compiled.sheet, 2, row), ValueBytes(plain.sheet, 2, row))
          << kFormulas[row - 1] << " at x1 = " << AsDouble(x[0]);
  }
}

}  // namespace
}  // namespace formula::testing
