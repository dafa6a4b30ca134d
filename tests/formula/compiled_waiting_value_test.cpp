// A value that waits for a second computed operand while that operand
// calls a function (a scalar function, a power, a block function): the
// compiled replay parks it in memory instead of holding it in a register,
// and holds again once the calls are over. The cells must hold the same
// bits as after the plain replay, with the waiting value on either side,
// first or deeper, and at points where the call or the operation fails.
#include <limits>
#include <vector>

#include "compiled_formulas.h"

namespace formula::testing {
namespace {

TEST(CompiledWaitingValue, SameBitsAsThePlainReplayAcrossCalls) {
  CompiledAgainstPlain t({
      "(A1*A2+A3)-COS(A1*A3)",  // the left operand waits across COS
      "EXP(A1*A3)*A2-(A2*A3)*A3",
      "COS(A1*A3)*A2-(A2*A3)",  // the right one would be held first
      "(A1+SQRT(A3))*A2/SQR(A1*A3)",
      "(A1-A2)*(A3+A1)^A2",             // across a power
      "(A1+A2)^(A3*A1)",                // a power consuming the waiting value
      "SQR(A1*A2-A3)/(SUM(A1:A3)+A2)",  // across the block functions
      "(A1-A3)*AVERAGE(A1:A3)-(A2+A3)*MIN(A1:A3)", "(A3*A3-A1)+(MAX(A1:A3)*A2)",
      "(A1*A3+A2)*DET(A1:A1)",
      "(A1+A2)*((A2-A3)*(SIN(A1)+A3))",  // one waiting deeper than the other
      "((A1*A2)-(A3*LN(A1)))*((A1-A3)*(A2+SQRT(A3)))",
      "(A1*A2+A3)*(A1-A3)+(A2*A2-A1)*TANH(A3)",  // held, then parked, in one formula
      "(A1-A2)*(A1+A3)+SQR(A2-A3)",              // and no call at all: held as before
  });
  ASSERT_TRUE(t.Compiled());
  const Real big = std::numeric_limits<Real>::max() / 4;
  for (const std::vector<Real>& x : std::vector<std::vector<Real>>{
           {1.5L, 0.25L, 2},
           {-3, 0.75L, 0},     // LN and SQRT out of their domains, divisions by zero
           {big, -0.125L, 7},  // products overflow
           {5000, 1, 2},       // EXP and the power out of range
           {-0.0L, 0, -0.0L},
           {std::numeric_limits<Real>::quiet_NaN(), std::numeric_limits<Real>::infinity(), 1},
       })
    t.ExpectSameAt(x);
}

}  // namespace
}  // namespace formula::testing
