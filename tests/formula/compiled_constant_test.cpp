// Constants beside a cell or the running value: the compiled replay loads
// one that a double holds exactly from a double, and any other as the
// extended real it is. Every operator with such a constant on either side,
// squared and not, must leave the cells with the same bits as the plain
// replay, and so must constants that no double holds (more digits than a
// double has, beyond a double's range, below its smallest value).
#include <limits>
#include <string>
#include <vector>

#include "compiled_formulas.h"
#include "formula/internal/compiled_replay.h"

namespace formula::testing {
namespace {

TEST(CompiledConstant, SameBitsAsThePlainReplay) {
  CompiledAgainstPlain t({
      // a constant and a cell, either side
      "A1+2",
      "2-A1",
      "A1*0.5",
      "3/A2",
      "A1^2",
      "2^A2",
      "0.5+A2",
      "A2-0.75",
      "-3*A1",
      "A1/-8",
      // a constant and the running value, either side
      "(A1*A2)+2",
      "2-(A1*A2)",
      "(A1+A2)*100",
      "3/(A1-A2)",
      "(A1+A3)^2",
      "2^(A1*A2)",
      "100*(A1-A2)",
      "(A1-A2)/4",
      // more digits than a float has, and a power of two
      "A1*16777217",
      "SQR(16777217-A2)",
      "(A1-A2)*16777217",
      "16777217/(A1+A2)",
      "(A1+A3)*0.000030517578125",
      // squared
      "SQR(A1-1)",
      "SQR(1-A1)",
      "SQR(A1*A2-1)",
      "SQR(100*(A1+A2))",
      "SQR(A1/4)",
      "SQR(4/A2)",
      "SQR(A1^2)",
      "SQR(2^(A1*A2))",
      "SQR(A1+0.5)*SQR(0.25*A2)",
      // constants a double does not hold
      "A1+0.1",
      "0.1*A1",
      "A1*6.28318530717958648",
      "(A1+A2)*0.1",
      "SQR(A1-0.3)",
#ifdef KALDIMO_REAL48
      "1E30*A1",
      "A1-1E-30",
#else
      "1E4000*A1",
      "A1-1E-4000",
      "(A1+A2)*1E-310",
      "1E-320+A2",
#endif
  });
  ASSERT_TRUE(t.Compiled());
  const Real big = std::numeric_limits<Real>::max() / 4;
  for (const std::vector<Real>& x : std::vector<std::vector<Real>>{
           {1.5L, 0.25L, 2},
           {-3, 0, 0},          // divisions by zero, 0 ^ R
           {big, -0.125L, 7},   // products overflow, beyond SQR's bound
           {-0.0L, -0.0L, 0},   // zeros of both signs
           {1, 1, 1},           // 1 - 1 and the like: exact zeros
           {1E-300L, 3, 5000},  // powers beyond the exponent bound
           {std::numeric_limits<Real>::quiet_NaN(), std::numeric_limits<Real>::infinity(), 1},
       })
    t.ExpectSameAt(x);
}

// More distinct constants than are kept as doubles: the first ones are
// loaded from doubles, the rest as extended reals, the same values either way.
TEST(CompiledConstant, MoreConstantsThanTheDoublesKept) {
  std::vector<std::string> texts;
  for (std::size_t k = 1; k <= CompiledReplay::kDoubleConstants + 8; ++k) {
    std::string text = k % 2 == 0 ? "A1*" : "SQR(A2-";
    text += std::to_string(k);
    text += k % 2 == 0 ? "" : ")";
    texts.push_back(text);
  }
  std::vector<const char*> formulas;
  for (const std::string& text : texts) formulas.push_back(text.c_str());
  CompiledAgainstPlain t(formulas);
  ASSERT_TRUE(t.Compiled());
  t.ExpectSameAt({1.5L, 0.25L, 2});
  t.ExpectSameAt({-7, 1E-3L, 0});
}

}  // namespace
}  // namespace formula::testing
