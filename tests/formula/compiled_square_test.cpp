// SQR at the edge of its domain: the compiled replay tests a squared
// operation's bound on the square it has computed, with no finiteness test
// between the operation and the square. Every squaring form must leave the
// cells with the same bits as the plain replay when the squared value is
// the bound itself, the next real above or below it, either sign, a value
// whose square overflows, and an infinite or NaN operand.
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "formula/functions.h"

namespace formula::testing {
namespace {

// Over the arguments A1:A3; the squared value is A1 in each (A2 = 0 and
// A3 = 1 at the points below), reached through every form of operand.
const char* const kFormulas[] = {
    "SQR(A1)",                          // a cell loaded and squared
    "SQR(A1-A2)",                       // cell and cell
    "SQR(A1*A3)",
    "SQR(A1/A3)",
    "SQR(A1+A2)",
    "SQR(A1*A3+A2)",                    // acc and cell
    "SQR(A2+A1*A3)",                    // cell and acc
    "SQR(A1*A3*1)",                     // acc and constant
    "SQR(1*(A1*A3))",                   // constant and acc
    "SQR(0-A2+A1)",                     // constant and cell, then acc and cell
    "SQR((A1*A3)-(A2+A2))",             // the held left operand and acc
    "SQR((A1*A3-A2)+(A2*A3))",          // acc and the right operand held first
    "SQR(-A1)",                         // a square of its own after the operation
    "SQR(SQR(A1))",
    "SQR(A1^A3)",                       // a squared power, run with the function calls
    "SQR(A3*COS(A2)*A1)+SQR(A1-A2)",    // the held value across a function call
#ifdef KALDIMO_REAL48
    "SQR(1E18)+A2",                     // a constant at the bound (above it, the
#else                                   // formula would fail when translated)
    "SQR(1E2465)+A2",
#endif
};

using Table = ReplayTable;

void Build(Table& t) {
  const Real args[] = {1.5L, 0.25L, 2};
  for (std::uint16_t r = 1; r <= 3; ++r)
    ASSERT_TRUE(sheet::CreateNumberCell(t.sheet, 1, r, args[r - 1]));
  std::uint16_t row = 1;
  for (const char* text : kFormulas)
    ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, 2, row++, text, 0)) << text;
  std::string sum = "SUM(B1:B";
  sum += std::to_string(std::size(kFormulas));
  sum += ")";
  ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, 3, 1, sum, 0));
  ASSERT_TRUE(t.engine.BeginTranslation());
  ASSERT_EQ(t.engine.Translate().status, TranslationStatus::kDone);
  ASSERT_TRUE(t.engine.ReplayCheck());
  t.engine.SetReplayBinding({1, 1, 1, 3, 3, 1});
}

TEST(CompiledSquare, SameBitsAsThePlainReplayAtTheBound) {
  Table compiled, plain;
  Build(compiled);
  Build(plain);
  plain.engine.ReleaseCompiledReplay();
  ASSERT_TRUE(compiled.engine.ReplayCompiled());
  const Real bound = SquareBound();
  const Real inf = std::numeric_limits<Real>::infinity();
  const Real above = platform::NextAfter(bound, inf);
  const Real below = platform::NextAfter(bound, Real(0));
  const std::vector<Real> values = {bound,  above, below, -bound, -above, -below,
                                    std::numeric_limits<Real>::max(), inf, -inf,
                                    std::numeric_limits<Real>::quiet_NaN(), 1.5L, -0.0L};
  for (const Real v : values) {
    const Real x[] = {v, 0, 1};
    const Real a = compiled.engine.ReplayRun(x);
    const Real b = plain.engine.ReplayRun(x);
    EXPECT_EQ(std::memcmp(&a, &b, platform::Variant::kValueSize), 0)
        << "objective at x1 = " << AsDouble(v);
    for (std::uint16_t row = 1; row <= std::size(kFormulas); ++row)
      EXPECT_EQ(ValueBytes(compiled.sheet, 2, row), ValueBytes(plain.sheet, 2, row))
          << kFormulas[row - 1] << " at x1 = " << AsDouble(v);
  }
  // The points do reach both sides of the bound.
  const Real at[] = {bound, 0, 1}, over[] = {above, 0, 1};
  compiled.engine.ReplayRun(at);
  EXPECT_NE(sheet::RawValue(compiled.sheet, 2, 1), 0);
  compiled.engine.ReplayRun(over);
  EXPECT_EQ(sheet::RawValue(compiled.sheet, 2, 1), 0);
}

}  // namespace
}  // namespace formula::testing
