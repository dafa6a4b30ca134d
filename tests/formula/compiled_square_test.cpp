// SQR at the edge of its domain: the compiled replay tests a squared
// operation's bound on the square it has computed, with no finiteness test
// between the operation and the square. Every squaring form must leave the
// cells with the same bits as the plain replay when the squared value is
// the bound itself, the next real above or below it, either sign, a value
// whose square overflows, and an infinite or NaN operand.
#include <limits>
#include <vector>

#include "compiled_formulas.h"
#include "formula/functions.h"

namespace formula::testing {
namespace {

TEST(CompiledSquare, SameBitsAsThePlainReplayAtTheBound) {
  // The squared value is A1 in each (A2 = 0 and A3 = 1 at the points
  // below), reached through every form of operand.
  CompiledAgainstPlain t({
      "SQR(A1)",     // a cell loaded and squared
      "SQR(A1-A2)",  // cell and cell
      "SQR(A1*A3)",
      "SQR(A1/A3)",
      "SQR(A1+A2)",
      "SQR(A1*A3+A2)",            // acc and cell
      "SQR(A2+A1*A3)",            // cell and acc
      "SQR(A1*A3*1)",             // acc and constant
      "SQR(1*(A1*A3))",           // constant and acc
      "SQR(A1*A3*0.1*10)",        // acc and a constant no double holds
      "SQR(0-A2+A1)",             // constant and cell, then acc and cell
      "SQR((A1*A3)-(A2+A2))",     // the held left operand and acc
      "SQR((A1*A3-A2)+(A2*A3))",  // acc and the right operand held first
      "SQR(-A1)",                 // a square of its own after the operation
      "SQR(SQR(A1))",
      "SQR(A1^A3)",                     // a squared power, run with the function calls
      "SQR(A3*COS(A2)*A1)+SQR(A1-A2)",  // the held value across a function call
  // a constant at the bound (above it, the formula would fail when translated)
#ifdef KALDIMO_REAL48
      "SQR(1E18)+A2",
#else
      "SQR(1E2465)+A2",
#endif
  });
  ASSERT_TRUE(t.Compiled());
  const Real bound = SquareBound();
  const Real inf = std::numeric_limits<Real>::infinity();
  const Real above = platform::NextAfter(bound, std::numeric_limits<Real>::max());
  const Real below = platform::NextAfter(bound, Real(0));
#ifndef KALDIMO_REAL48
  // The square of the next real above the bound lies above the bound's
  // square, which is what makes the test on the square exact.
  EXPECT_GT(above * above, bound * bound);
#endif
  for (const Real v :
       {bound, above, below, -bound, -above, -below, std::numeric_limits<Real>::max(), inf, -inf,
        std::numeric_limits<Real>::quiet_NaN(), Real(1.5L), Real(-0.0L)})
    t.ExpectSameAt({v, 0, 1});
  // The points do reach both sides of the bound.
  const Real at[] = {bound, 0, 1}, over[] = {above, 0, 1};
  t.RunCompiled(at);
  EXPECT_NE(sheet::RawValue(t.CompiledSheet(), 2, 1), 0);
  t.RunCompiled(over);
  EXPECT_EQ(sheet::RawValue(t.CompiledSheet(), 2, 1), 0);
}

}  // namespace
}  // namespace formula::testing
