// The translator on one formula at a time: what a text is (text, number,
// formula, failed) and the value it computes.
#include <cmath>
#include <string>

#include "engine_fixture.h"
#include "platform/messages.h"

namespace formula::testing {
namespace {

using platform::MessageUtf8;
using platform::Msg;

constexpr EvalCode T = kTextCode;
constexpr EvalCode N = kNumberCode;
constexpr EvalCode F = kFormulaCode;
constexpr EvalCode NF = kFailedNumberCode;
constexpr EvalCode FF = kFailedFormulaCode;

struct Case {
  const char* text;
  EvalCode code;
  long double value;
};

// The sheet every case sees: A1..A3 = 2, 3, 4; B1 text; B2 a number with
// the error mark; C1..C5 empty; D1:E2 = 1, 2 / 3, 4.
class TranslatorTest : public EngineTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    Number("A1", 2);
    Number("A2", 3);
    Number("A3", 4);
    Text("B1", "ABC");
    Number("B2", 7, true);
    Number("D1", 1);
    Number("E1", 2);
    Number("D2", 3);
    Number("E2", 4);
  }
};

TEST_P(TranslatorTest, CodeAndValue) {
  const Case& c = GetParam();
  const EvalResult r = Eval(c.text);
  EXPECT_EQ(CodeOf(r), c.code) << c.text;
  if (c.value == 0)
    EXPECT_EQ(r.value, 0) << c.text;
  else
    EXPECT_NEAR(AsDouble(r.value / c.value), 1.0, Rounding(1e-15L)) << c.text;
  EXPECT_EQ(host.stackOverflows, 0) << c.text;
}

const Case kCases[] = {
    // numbers and formulas
    {"2+3", N, 5},
    {"A1+0", F, 2},
    {"a1*2", F, 4},
    {"C1*3", F, 0},
    {"L24", F, 0},
    {"A1 + A2", F, 5},
    {"  7  ", N, 7},
    // precedence and associativity
    {"2+3*4", N, 14},
    {"(2+3)*4", N, 20},
    {"10-4-3", N, 3},
    {"12/3/2", N, 2},
    {"2^3^2", N, 512},
    {"2^-2", N, 0.25},
    {"2*-3", N, -6},
    {"-A1", F, -2},
    {"-(2+1)*2", N, -6},
    {"(((1)))", N, 1},
    {"3--2", N, 5},
    {"2^0.5", N, 1.41421356237309504880L},
    // unary minus binds tighter than ^: (-2)^2 is a domain error
    {"-2^2", NF, 0},
    {"0^0", NF, 0},
    {"0^2", NF, 0},
    {"10^4932", NF, 0},
    {"--2", T, 0},
    {"-(-2)", N, 2},
    {"+2", T, 0},
    // number texts
    {".5+1", N, 1.5},
    {"1E5", N, 100000},
    {"1e5", N, 100000},
    {"1E-5", N, 1E-5L},
    {"1.5E+2", N, 150},
    {"1E", NF, 0},
    {"1E+", NF, 0},
    {"1E9999", NF, 0},
    {"1E12345", T, 0},
    {"1.2.3", T, 0},
    {".", T, 0},
    // overflow and other non-finite results fail
    {"1/0", NF, 0},
    // names, including those that begin others
    {"EQEPS(1E-12)", N, 1},
    {"EQ(1E-12)", N, 0},
    {"SQRT(16)+SQR(3)", N, 13},
    {"COSH(0)", N, 1},
    {"SIN(0)+COS(0)", N, 1},
    {"ABS(-A1)", F, 2},
    {"SQRT(-1)", NF, 0},
    {"SINX", T, 0},
    {"SIN(X)", T, 0},
    {"SIN 0", T, 0},
    // addresses
    {"A 1", T, 0},
    {"M1", T, 0},
    {"A0", T, 0},
    {"AB1", T, 0},
    {"B123", T, 0},
    {"A1:A2", T, 0},
    // references to unfit cells
    {"B1", FF, 0},
    {"B2+1", FF, 0},
    // blocks
    {"SUM(A1:A3)*2", F, 18},
    {"SUM(A1:C1)", FF, 0},  // B1 is text
    {"COUNT(C1:C5)", F, 5},
    {"MAX(A1:A3)-MIN(A1:A3)", F, 2},
    {"SUM(A1:B2)", T, 0},
    {"SUM(A3:A1)", T, 0},
    {"SUM(A1,A3)", T, 0},
    {"SUM(A1:A3", T, 0},
    {"SUM A1:A3", T, 0},
    {"SUM(A1:3)", T, 0},
    // IF reads only the chosen cell
    {"IF(A1,A2,A3)", F, 3},
    {"IF(0.4999,B1,A3)", F, 4},
    {"IF(0.5,B1,A3)", FF, 0},
    {"IF(A1-2,A2,A3)", F, 4},
    {"IF(A1)", F, 2},
    {"IF(A1,A2,2)", T, 0},
    {"IF(A1,A2)", T, 0},
    {"IF(A1,A2,A3", T, 0},
    {"SIN(A1,A2,A3)", T, 0},
    // whole-formula functions only as the whole formula
    {"TRANSM(A1:B2,D1:E2)+1", T, 0},
    {"2*MULMAT(D1:E2,A1:A2,F1:F1)", T, 0},
    {"MULMAT(D1:E2,A1:A2)", T, 0},
    {"TRANSM(A1:A2,D1:E2,F1:F2)", T, 0},
    {"MULMAT(D1:E2,A1:A2,F1:F1", T, 0},
    // malformed
    {"", T, 0},
    {"(", T, 0},
    {"2)", T, 0},
    {"2 3", T, 0},
    {"(2", T, 0},
    {"2+", T, 0},
    {"2#", T, 0},
    {"()", T, 0},
};

INSTANTIATE_TEST_SUITE_P(Formulas, TranslatorTest, ::testing::ValuesIn(kCases));

// The ends of the build's range and of its rows.
const Case kRangeCases[] = {
#ifdef KALDIMO_REAL48
    {"1/1E-38", N, 1E38L},
    {"1E39", NF, 0},
    // numbers as long as a formula may be, rounded once from all their digits
    {"100000000000000000000000000000000000000", N, 1E38L},
    {".00000000000000000000000000000000000001", N, 1E-38L},
    {"0000000000000000000000000000000000000000000000000000000000000000000000000002.5", N, 2.5L},
    {"1.00000000000000000000000000000000000000000000000000000000000000000000000000001", N, 1},
    // overflow fails
    {"1E30*1E30", NF, 0},
    {"1.7E38*10", NF, 0},
    {"1.7E38+1.7E38", NF, 0},
    {"-1.7E38-1.7E38", NF, 0},
    {"1E38/1E-10", NF, 0},
    {"A25", F, 0},
    {"A26", T, 0},
    // the exponent bound 88 of ^ and EXP, and halves away from zero
    {"2^126", N, 0x1p126L},
    {"2^127", NF, 0},
    {"0.5^126", N, 0x1p-126L},
    {"0.5^127", NF, 0},
    {"EXP(88)*3", NF, 0},
    {"ROUND(2.5)+ROUND(-0.5)*10", N, -7},
#else
    {"1/1E-4000", N, 1E4000L},
    // a number as long as a formula may be
    {"1000000000000000000000000000000000000000000000000000000000000000000000000000000", N, 1E78L},
    {".000000000000000000000000000000000000000000000000000000000000000000000000000001", N, 1E-78L},
    // overflow and other non-finite results fail
    {"1E4000*1E4000", NF, 0},
    {"1E4932*10", NF, 0},
    {"1E4932+1E4932", NF, 0},
    {"-1E4932-1E4932", NF, 0},
    {"1E4932/1E-10", NF, 0},
    {"A25", T, 0},
    // the exponent bound 11356 of ^ and EXP, and halves to the even neighbour
    {"2^16383", N, 0x1p16383L},
    {"2^16384", NF, 0},
    {"0.5^16000", N, 0x1p-16000L},
    {"0.5^16384", NF, 0},
    {"EXP(11356)*3", NF, 0},
    {"ROUND(2.5)+ROUND(-0.5)*10", N, 2},
#endif
};

INSTANTIATE_TEST_SUITE_P(Range, TranslatorTest, ::testing::ValuesIn(kRangeCases));

TEST_F(EngineTest, CyrillicTextIsText) {
  EXPECT_EQ(CodeOf(Eval(platform::FromUtf8("Итого"))), kTextCode);
}

TEST_F(EngineTest, OnlySeventyNineCharactersAreRead) {
  // 79 characters parse; the 80th ("+") would make it a syntax error.
  std::string text = "1";
  while (text.size() < 79) text += "+1";
  ASSERT_EQ(text.size(), 79u);
  EXPECT_EQ(Eval(text).value, 40);
  const EvalResult cut = Eval(text + "+");
  EXPECT_EQ(CodeOf(cut), kNumberCode);
  EXPECT_EQ(cut.value, 40);
}

std::string Nested(int depth) {
  return std::string(depth, '(') + "1" + std::string(depth, ')');
}

TEST_F(EngineTest, SeventeenParenthesesFitTheStack) {
  const EvalResult r = Eval(Nested(17));
  EXPECT_EQ(CodeOf(r), kNumberCode);
  EXPECT_EQ(r.value, 1);
  EXPECT_EQ(host.stackOverflows, 0);
}

TEST_F(EngineTest, EighteenParenthesesOverflowTheStackOnce) {
  const EvalResult r = Eval(Nested(18));
  EXPECT_EQ(CodeOf(r), kTextCode);
  EXPECT_EQ(r.value, 0);
  EXPECT_EQ(host.stackOverflows, 1);
}

TEST_F(EngineTest, OverflowInsideABlockFunctionIsReported) {
  // The bottom entry, 16 "(", the name and both references make 20.
  const std::string deep = std::string(16, '(') + "SUM(A1:A2)" + std::string(16, ')');
  EXPECT_EQ(CodeOf(Eval(deep)), kFormulaCode);
  EXPECT_EQ(host.stackOverflows, 0);
  // The second reference of the block is the 21st entry.
  std::string over = std::string(17, '(') + "SUM(A1:A2)" + std::string(17, ')');
  EXPECT_EQ(CodeOf(Eval(over)), kTextCode);
  EXPECT_EQ(host.stackOverflows, 1);
}

struct WholeCase {
  const char* text;
  bool whole;
};

TEST_F(EngineTest, WholeFormulaFlagOnlyForALeadingWholeName) {
  const WholeCase cases[] = {
      {"TRANSM(A1:B2,D1:E2)", true},
      {"MULMAT(A1:B2,C1:C2,E1:E1)", true},
      {"TRANSM(A1:B2,D1:E2)+1", true},  // the name was read first, then refused
      {"SUM(A1:A2)", false},
      {"2*MULMAT(A1:B2,C1:C2,E1:E1)", false},
      {"A1", false},
  };
  for (const WholeCase& c : cases) EXPECT_EQ(Eval(c.text).wholeFormula, c.whole) << c.text;
}

TEST_F(EngineTest, WholeFormulaIsAFormulaAndWritesItsResults) {
  Number("A1", 1);
  Number("B1", 2);
  Number("A2", 3);
  Number("B2", 4);
  Number("C1", 5);
  Number("C2", 6);
  const EvalResult r = Eval("MULMAT(A1:B2,C1:C2,E1:E1)");
  EXPECT_EQ(CodeOf(r), kFormulaCode);
  EXPECT_EQ(r.value, 39);
  EXPECT_EQ(Value("E1"), 17);
  EXPECT_EQ(Value("E2"), 39);
}

}  // namespace
}  // namespace formula::testing
