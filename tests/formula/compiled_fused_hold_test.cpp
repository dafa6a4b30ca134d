// An operation on two leaves whose value is then held leaves it in the
// held register itself (the hold fused in). Every operator, squared and
// not, with every pair of leaf kinds (cells, constants a double holds,
// other constants), held first while the longer operand is computed or
// held while the other one is: the cells must hold the same bits as after
// the plain replay, also where the held operation or the one after fails.
#include <limits>
#include <string>
#include <vector>

#include "compiled_formulas.h"

namespace formula::testing {
namespace {

std::vector<std::string> Formulas() {
  // A cell and a cell, a constant no double holds and a cell, the reverse,
  // two such constants, a constant a double holds and a cell, the reverse.
  const char* const pairs[][2] = {{"A2", "A3"},   {"0.1", "A3"}, {"A3", "0.1"},
                                  {"0.1", "0.3"}, {"2", "A3"},   {"A3", "4"}};
  std::vector<std::string> out;
  for (const char* op : {"+", "-", "*", "/", "^"})
    for (const auto& [l, r] : pairs) {
      std::string leaf = "(";
      leaf += l;
      leaf += op;
      leaf += r;
      leaf += ")";
      out.push_back("(A1*A2+A3)+" + leaf);     // held first
      out.push_back("(A1*A2+A3)-SQR" + leaf);  // held first, squared
      out.push_back(leaf + "*(A1+A2*A3)");     // held while the right one is computed
    }
  return out;
}

TEST(CompiledFusedHold, SameBitsAsThePlainReplay) {
  const std::vector<std::string> texts = Formulas();
  std::vector<const char*> formulas;
  for (const std::string& text : texts) formulas.push_back(text.c_str());
  CompiledAgainstPlain t(formulas);
  ASSERT_TRUE(t.Compiled());
  const Real big = std::numeric_limits<Real>::max() / 4;
  for (const std::vector<Real>& x : std::vector<std::vector<Real>>{
           {1.5L, 0.25L, 2},
           {1.5L, 0, 0},      // divisions by zero, powers of 0
           {-3, -0.75L, -2},  // powers of negative bases
           {big, 3, big},     // overflows, beyond SQR's bound
           {5000, 1, 5000},   // powers beyond the exponent bound
           {-0.0L, -0.0L, -0.0L},
           {std::numeric_limits<Real>::quiet_NaN(), std::numeric_limits<Real>::infinity(), 1},
       })
    t.ExpectSameAt(x);
}

}  // namespace
}  // namespace formula::testing
