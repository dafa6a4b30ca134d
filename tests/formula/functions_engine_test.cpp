// The functions reached through formula texts: the names map to the right
// numbers and the blocks arrive in the order they are written.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"

namespace formula::testing {
namespace {

struct TextCase {
  const char* text;
  EvalCode code;
  Real value;
};

const std::string kInverse = std::string(platform::Variant::kInverseName) + "(A1:B2,G5:G5,G1:G1)";
// The inverse's name in the other build is no name here.
const std::string kOtherInverse =
    std::string(platform::Variant::kRealSize == 6 ? "MATRM1" : "MATRM") + "(A1:B2,G5:G5,G1:G1)";

// A1:B2 = 4 7 / 2 6, C1:C2 = 1 2, D1:D3 = 0 1 2, E1:E3 = 0 1 0.
const TextCase kCases[] = {
    {"LOG10(1000)", kNumberCode, 3},
    {"ASIN(2)", kFailedNumberCode, 0},
    {"ROUND(2.5)+ROUND(3.5)", kNumberCode, platform::Variant::kRoundHalfEven ? 6 : 7},
    {"DET(A1:B2)*2", kFormulaCode, 20},
    {"DET(A1:C1)", kTextCode, 0},
    {"GAUSS(A1:B2,C1:C2,G1:G1)", kFormulaCode, 10},
    {kInverse.c_str(), kFormulaCode, 10},
    {kOtherInverse.c_str(), kTextCode, 0},
    {"INTRPL(D1:D3,E1:E3,F1:G1)", kFormulaCode, 0},  // F1 empty: the knot 0
    {"APPROX(D1:D3,E1:E3,G1:G1)", kFormulaCode, std::sqrt(2.0L) / 3},
    {"GAUSS(A1:B1,C1:C2,G1:G1)", kTextCode, 0},
    {"APPROX(D1:D3,E1:E3,G1:G4)", kTextCode, 0},
    {"2*GAUSS(A1:B2,C1:C2,G1:G1)", kTextCode, 0},
};

class FunctionTextTest : public EngineTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(FunctionTextTest, CodeAndValue) {
  Number("A1", 4);
  Number("B1", 7);
  Number("A2", 2);
  Number("B2", 6);
  Number("C1", 1);
  Number("C2", 2);
  for (int k = 0; k < 3; ++k) {
    Number(std::string("D") + char('1' + k), k);
    Number(std::string("E") + char('1' + k), k == 1 ? 1 : 0);
  }
  const EvalResult r = Eval(GetParam().text);
  EXPECT_EQ(CodeOf(r), GetParam().code) << GetParam().text;
  EXPECT_NEAR(AsDouble(r.value - GetParam().value), 0.0, Rounding(1e-15L)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, FunctionTextTest, ::testing::ValuesIn(kCases));

using FunctionEngineTest = EngineTest;

// GAUSS's solution lands at its third block's corner, and a recalculation
// reaching a formula below it in the same column uses it.
TEST_F(FunctionEngineTest, SolutionFeedsLaterFormulas) {
  Number("A1", 4);
  Number("B1", 7);
  Number("A2", 2);
  Number("B2", 6);
  Number("C1", 1);
  Number("C2", 2);
  Formula("F1", "GAUSS(A1:B2,C1:C2,G1:G1)");
  Formula("G3", "G1+G2");
  engine.RecalculateTable();
  EXPECT_NEAR(AsDouble(Value("G1") - -0.8L), 0.0, Rounding(1e-17L));
  EXPECT_NEAR(AsDouble(Value("G2") - 0.6L), 0.0, Rounding(1e-17L));
  EXPECT_NEAR(AsDouble(Value("G3") - -0.2L), 0.0, Rounding(1e-17L));
  EXPECT_NEAR(AsDouble(Value("F1") - 10), 0.0, Rounding(1e-16L));
  EXPECT_FALSE(Marked("F1"));
  ASSERT_FALSE(host.redraws.empty());
  EXPECT_FALSE(host.redraws.back()) << "a whole-formula function redraws everything";
}

// The inverse function reached by its name in each build (MATRM1 in the
// reference build, MATRM in the 6-byte one, where MATRM1 is no name): the
// inverse of A at the third block, the product A times the inverse at the
// second, det(A) as its own value. GAUSS with the same blocks would write
// its solution at G5 and leave G1:H2 alone, so a mixed-up function number
// shows here.
TEST_F(FunctionEngineTest, InverseByItsNameWritesTheInverseAndTheProduct) {
#ifdef KALDIMO_REAL48
  const std::string name = "MATRM";
#else
  const std::string name = "MATRM1";
#endif
  Number("A1", 4);
  Number("B1", 7);
  Number("A2", 2);
  Number("B2", 6);
  Formula("F1", name + "(A1:B2,G5:G5,G1:G1)");
  engine.RecalculateTable();
  EXPECT_FALSE(Marked("F1"));
  EXPECT_NEAR(AsDouble(Value("F1") - 10), 0.0, Rounding(1e-16L));
  const struct {
    const char* at;
    long double value;
  } written[] = {{"G1", 0.6L}, {"H1", -0.7L}, {"G2", -0.2L}, {"H2", 0.4L},  // the inverse
                 {"G5", 1},    {"H5", 0},     {"G6", 0},     {"H6", 1}};   // A times it
  for (const auto& w : written)
    EXPECT_NEAR(AsDouble(Value(w.at) - w.value), 0.0, Rounding(1e-16L)) << name << " " << w.at;
}

}  // namespace
}  // namespace formula::testing
