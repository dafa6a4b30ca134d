// GAUSS, MATRM1, INTRPL and APPROX on systems with known answers, their
// block checks, and their refusal to write anything for a singular system
// or bad knots.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "blocks_fixture.h"

namespace formula::testing {
namespace {

// The 3x3 system used throughout: det(A) = -1.
const Real kA[3][3] = {{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}};

class SolverTest : public SheetTest {
 protected:
  // A at A1:C3.
  void PutA() {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) Num(Name(j, i), kA[i][j]);
  }
  // "A1"-style name of column index j, row index i (both from 0).
  static std::string Name(int j, int i) {
    return std::string(1, static_cast<char>('A' + j)) + std::to_string(i + 1);
  }
  void ExpectNear(std::string_view cell, Real expected, long double tolerance) {
    EXPECT_NEAR(AsDouble(Val(cell) - expected), 0.0, static_cast<double>(tolerance))
        << cell << " holds " << AsDouble(Val(cell)) << ", expected "
        << AsDouble(expected);
  }
};

using GaussTest = SolverTest;

// Two right-hand sides, solutions at odd values; B made from them, so the
// solver must give them back.
TEST_F(GaussTest, SolvesForEveryColumnOfB) {
  const Real x[2][3] = {{1.25L, -3.5L, 7.125L}, {-0.3L, 11, 0.001L}};
  PutA();
  for (int col = 0; col < 2; ++col)
    for (int i = 0; i < 3; ++i) {
      Real b = 0;
      for (int k = 0; k < 3; ++k) b += kA[i][k] * x[col][k];
      Num(Name(3 + col, i), b);  // D1:E3
    }
  const Real det = Whole(GAUSS, {"A1:C3", "D1:E3", "G1:G1"});
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_FALSE(flags.evalError);
  EXPECT_NEAR(AsDouble(det - (-1.0)), 0.0, Rounding(1e-17L));
  for (int col = 0; col < 2; ++col)
    for (int i = 0; i < 3; ++i) ExpectNear(Name(6 + col, i), x[col][i], Rounding(1e-16L));
  EXPECT_TRUE(Empty("I1"));
  EXPECT_TRUE(Empty("G4"));
  EXPECT_TRUE(s.modified);
}

// A tiny leading element: without row exchanges the answer is lost.
TEST_F(GaussTest, PivotsOnTheLargestElement) {
  Fill("A1=1e-20 B1=1 A2=1 B2=1 C1=1 C2=2");
  Whole(GAUSS, {"A1:B2", "C1:C2", "E1:E1"});
  EXPECT_FALSE(flags.evalError);
  ExpectNear("E1", 1, Rounding(1e-17L));
  ExpectNear("E2", 1, Rounding(1e-17L));
}

TEST_F(GaussTest, SingularSystemIsAnErrorAndWritesNothing) {
  Fill("A1=1 B1=2 A2=2 B2=4 C1=1 C2=2 E1='keep");
  Whole(GAUSS, {"A1:B2", "C1:C2", "E1:E1"});
  EXPECT_TRUE(flags.evalError);
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_TRUE(IsText("E1"));
  EXPECT_TRUE(Empty("E2"));
}

TEST_F(GaussTest, EmptyCellsOfTheMatrixAreZeros) {
  Fill("A1=2 B2=4 C1=1 C2=1");  // A = diag(2, 4)
  Whole(GAUSS, {"A1:B2", "C1:C2", "E1:E1"});
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_TRUE(IsNumber("B1"));
  EXPECT_EQ(Val("E1"), 0.5L);
  EXPECT_EQ(Val("E2"), 0.25L);
}

TEST_F(GaussTest, UnfitBlocksAreSyntaxErrors) {
  const char* const cases[][3] = {
      {"A1:C2", "D1:D2", "G1:G1"},  // A not square
      {"A1:B2", "D1:D3", "G1:G1"},  // B rows differ from A's
      {"B2:A1", "D1:D2", "G1:G1"},
      {"A1:B2", "D2:D1", "G1:G1"},
      {"A1:B2", "D1:D2", "G2:G1"},
  };
  for (const auto& c : cases) {
    flags = {};
    Fill("A1=1 B1=2 A2=3 B2=5 C1=1 C2=1 D1=1 D2=1");
    Whole(GAUSS, {c[0], c[1], c[2]});
    EXPECT_TRUE(flags.syntaxError) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_TRUE(Empty("G1")) << c[0] << " " << c[1] << " " << c[2];
  }
  flags = {};
  Fill("B1='x");
  Whole(GAUSS, {"A1:B2", "D1:D2", "G1:G1"});
  EXPECT_TRUE(flags.syntaxError);
}

TEST_F(GaussTest, SolutionBelowTheSheetIsAnErrorOthersWritten) {
  Fill("A1=1 B2=1 C1=3 C2=4");
  Whole(GAUSS, {"A1:B2", "C1:C2", One(Bottom('F'))});
  EXPECT_TRUE(flags.evalError);
  EXPECT_EQ(Val(Bottom('F')), 3);
}

using Matrm1Test = SolverTest;

TEST_F(Matrm1Test, WritesInverseAndProduct) {
  Fill("A1=4 B1=7 A2=2 B2=6");
  const Real det = Whole(MATRM1, {"A1:B2", "G1:G1", "D1:D1"});
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_FALSE(flags.evalError);
  EXPECT_NEAR(AsDouble(det - (10.0)), 0.0, Rounding(1e-16L));
  ExpectNear("D1", 0.6L, Rounding(1e-18L));
  ExpectNear("E1", -0.7L, Rounding(1e-18L));
  ExpectNear("D2", -0.2L, Rounding(1e-18L));
  ExpectNear("E2", 0.4L, Rounding(1e-18L));
  ExpectNear("G1", 1, Rounding(1e-18L));
  ExpectNear("H1", 0, Rounding(1e-18L));
  ExpectNear("G2", 0, Rounding(1e-18L));
  ExpectNear("H2", 1, Rounding(1e-18L));
  EXPECT_TRUE(s.modified);
}

TEST_F(Matrm1Test, InverseTimesMatrixIsTheIdentity) {
  PutA();
  const Real det = Whole(MATRM1, {"A1:C3", "A5:A5", "E1:E1"});
  EXPECT_NEAR(AsDouble(det - (-1.0)), 0.0, Rounding(1e-17L));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Real sum = 0;
      for (int k = 0; k < 3; ++k) sum += Val(Name(4 + k, i)) * kA[k][j];
      EXPECT_NEAR(AsDouble(sum - (i == j ? 1.0 : 0.0)), 0.0, Rounding(1e-17L)) << i << "," << j;
      ExpectNear(Name(j, 4 + i), i == j ? 1 : 0, Rounding(1e-17L));
    }
}

// All of A is read before anything is written, so the inverse may replace A
// and the product is still that of the original A.
TEST_F(Matrm1Test, InverseMayReplaceTheMatrix) {
  Fill("A1=4 B1=7 A2=2 B2=6");
  Whole(MATRM1, {"A1:B2", "G1:G1", "A1:A1"});
  ExpectNear("A1", 0.6L, Rounding(1e-18L));
  ExpectNear("B2", 0.4L, Rounding(1e-18L));
  ExpectNear("G1", 1, Rounding(1e-18L));
  ExpectNear("H1", 0, Rounding(1e-18L));
}

TEST_F(Matrm1Test, SingularMatrixIsAnErrorAndWritesNothing) {
  Fill("A1=1 B1=2 C1=3 A2=4 B2=5 C2=6 A3=7 B3=8 C3=9");
  Whole(MATRM1, {"A1:C3", "E5:E5", "E1:E1"});
  EXPECT_TRUE(flags.evalError);
  EXPECT_TRUE(Empty("E1"));
  EXPECT_TRUE(Empty("E5"));
}

TEST_F(Matrm1Test, UnfitBlocksAreSyntaxErrors) {
  const char* const cases[][3] = {
      {"A1:B1", "G1:G1", "D1:D1"},
      {"B2:A1", "G1:G1", "D1:D1"},
      {"A1:B2", "G2:G1", "D1:D1"},
      {"A1:B2", "G1:G1", "D2:D1"},
  };
  for (const auto& c : cases) {
    flags = {};
    Fill("A1=4 B1=7 A2=2 B2=6");
    Whole(MATRM1, {c[0], c[1], c[2]});
    EXPECT_TRUE(flags.syntaxError) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_TRUE(Empty("D1"));
    EXPECT_TRUE(Empty("G1"));
  }
}

// The product block would reach column M: error, but the inverse and the
// product cells inside the sheet are written.
TEST_F(Matrm1Test, ResultsOutsideTheSheetAreErrorsOthersWritten) {
  Fill("A1=4 B1=7 A2=2 B2=6");
  Whole(MATRM1, {"A1:B2", "L1:L1", "D1:D1"});
  EXPECT_TRUE(flags.evalError);
  ExpectNear("D1", 0.6L, Rounding(1e-18L));
  ExpectNear("L1", 1, Rounding(1e-18L));
  ExpectNear("L2", 0, Rounding(1e-18L));
}

using IntrplTest = SolverTest;

// Knots (0,0), (1,1), (2,0): the natural spline is -t^3/2 + 3t/2 on [0,1],
// mirrored on [1,2], and continues with slope 1.5 and -1.5 beyond the ends.
TEST_F(IntrplTest, NaturalSplineThroughThreeKnots) {
  Fill("A1=0 A2=1 A3=2 B1=0 B2=1 B3=0 "
        "D1=0.5 D2=1.5 D3=1 D4=-1 D5=3");
  const Real own = Whole(INTRPL, {"A1:A3", "B1:B3", "D1:E5"});
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_FALSE(flags.evalError);
  ExpectNear("E1", 0.6875L, Rounding(1e-18L));
  ExpectNear("E2", 0.6875L, Rounding(1e-18L));
  ExpectNear("E3", 1, Rounding(1e-18L));
  ExpectNear("E4", -1.5L, Rounding(1e-18L));
  ExpectNear("E5", -1.5L, Rounding(1e-18L));
  EXPECT_NEAR(AsDouble(own - (-1.5)), 0.0, Rounding(1e-17L));
  EXPECT_TRUE(Empty("E6"));
  EXPECT_TRUE(s.modified);
}

// Unevenly spaced knots in a row, values in a column: a straight line is
// reproduced everywhere, inside and beyond the knots.
TEST_F(IntrplTest, StraightLineIsReproduced) {
  const Real kx[] = {-2, 0.5L, 1, 7.25L};
  for (int k = 0; k < 4; ++k) {
    Num(Name(k, 5), kx[k]);             // A6:D6
    Num(Name(5, k), 2 * kx[k] + 1);     // F1:F4
  }
  Fill("H1=-5 H2=3.3 H3=10 H4=0.5");
  Whole(INTRPL, {"A6:D6", "F1:F4", "H1:I4"});
  EXPECT_FALSE(flags.evalError);
  ExpectNear("I1", -9, Rounding(1e-17L));
  ExpectNear("I2", 7.6L, Rounding(1e-17L));
  ExpectNear("I3", 21, Rounding(1e-17L));
  ExpectNear("I4", 2, Rounding(1e-17L));
}

// sin has zero second derivative at 0 and pi, so the natural spline through
// eleven knots follows it to within the O(h^4) interpolation error.
TEST_F(IntrplTest, FollowsASmoothFunction) {
  const Real pi = std::numbers::pi_v<long double>;
  for (int k = 0; k <= 10; ++k) {
    Num(Name(0, k), pi * k / 10);
    Num(Name(1, k), platform::Sin(pi * k / 10));
  }
  for (int k = 0; k < 10; ++k) Num(Name(3, k), pi * (k + 0.5L) / 10);
  Whole(INTRPL, {"A1:A11", "B1:B11", "D1:E10"});
  EXPECT_FALSE(flags.evalError);
  for (int k = 0; k < 10; ++k) ExpectNear(Name(4, k), platform::Sin(pi * (k + 0.5L) / 10), 2e-4L);
}

// With two knots the spline is the straight line through them.
TEST_F(IntrplTest, TwoKnotsGiveTheChord) {
  Fill("A1=1 B1=3 A2=5 B2=-1 D1=2 D2=0 D3=4");
  const Real own = Whole(INTRPL, {"A1:B1", "A2:B2", "D1:E3"});
  EXPECT_FALSE(flags.evalError);
  ExpectNear("E1", 2, Rounding(1e-17L));
  ExpectNear("E2", 8, Rounding(1e-17L));
  ExpectNear("E3", -4, Rounding(1e-17L));
  EXPECT_NEAR(AsDouble(own + 4), 0.0, Rounding(1e-17L));
}

TEST_F(IntrplTest, RepeatedOrFallingKnotsAreErrorsAndWriteNothing) {
  for (const char* knots : {"A1=0 A2=1 A3=1", "A1=0 A2=2 A3=1", "A1=2 A2=1 A3=0"}) {
    flags = {};
    Fill(knots);
    Fill("B1=1 B2=2 B3=3 D1=0.5 E1='keep");
    Whole(INTRPL, {"A1:A3", "B1:B3", "D1:E2"});
    EXPECT_TRUE(flags.evalError) << knots;
    EXPECT_FALSE(flags.syntaxError) << knots;
    EXPECT_TRUE(IsText("E1")) << knots;
    EXPECT_TRUE(Empty("E2")) << knots;
  }
}

TEST_F(IntrplTest, UnfitBlocksAreSyntaxErrors) {
  const char* const cases[][3] = {
      {"A1:A3", "B1:B2", "D1:E2"},  // lengths differ
      {"A1:A1", "B1:B1", "D1:E2"},  // a single knot
      {"A1:B3", "B1:B3", "D1:E2"},  // knots not a line
      {"A3:A1", "B1:B3", "D1:E2"},
      {"A1:A3", "B1:B3", "D1:D2"},  // T one column wide
      {"A1:A3", "B1:B3", "D1:F2"},  // T three columns wide
      {"A1:A3", "B1:B3", "E2:D1"},
  };
  for (const auto& c : cases) {
    flags = {};
    Fill("A1=0 A2=1 A3=2 B1=0 B2=1 B3=0 D1=0.5 D2=1.5");
    Whole(INTRPL, {c[0], c[1], c[2]});
    EXPECT_TRUE(flags.syntaxError) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_TRUE(Empty("E1")) << c[0] << " " << c[1] << " " << c[2];
  }
  flags = {};
  Fill("D2='x");
  Whole(INTRPL, {"A1:A3", "B1:B3", "D1:E2"});
  EXPECT_TRUE(flags.syntaxError);
}

using ApproxTest = SolverTest;

// Points exactly on 1.5 - 2.25x + 0.75x^2, coefficients into a row.
TEST_F(ApproxTest, RecoversAnExactQuadratic) {
  for (int k = 0; k < 6; ++k) {
    const Real x = k - 1;
    Num(Name(0, k), x);
    Num(Name(1, k), 1.5L - 2.25L * x + 0.75L * x * x);
  }
  const Real rms = Whole(APPROX, {"A1:A6", "B1:B6", "D1:F1"});
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_FALSE(flags.evalError);
  ExpectNear("D1", 1.5L, Rounding(1e-16L));
  ExpectNear("E1", -2.25L, Rounding(1e-16L));
  ExpectNear("F1", 0.75L, Rounding(1e-16L));
  EXPECT_LT(rms, Rounding(1e-16L));
  EXPECT_TRUE(Empty("G1"));
  EXPECT_TRUE(s.modified);
}

// (0,0), (1,1), (2,1), (3,2): the least-squares line is 0.1 + 0.6x with
// residuals -0.1, 0.3, -0.3, 0.1, so the RMS residual is sqrt(0.05).
TEST_F(ApproxTest, LeastSquaresLineAndItsResidual) {
  Fill("A1=0 B1=1 C1=2 D1=3 A2=0 B2=1 C2=1 D2=2");
  const Real rms = Whole(APPROX, {"A1:D1", "A2:D2", "F1:F2"});
  EXPECT_FALSE(flags.evalError);
  ExpectNear("F1", 0.1L, Rounding(1e-17L));
  ExpectNear("F2", 0.6L, Rounding(1e-17L));
  EXPECT_NEAR(AsDouble(rms - (std::sqrt(0.05L))), 0.0, Rounding(1e-15L));
}

TEST_F(ApproxTest, OneCoefficientIsTheMean) {
  Fill("A1=1 A2=2 A3=4 B1=3 B2=5 B3=13");
  const Real rms = Whole(APPROX, {"A1:A3", "B1:B3", "D1:D1"});
  ExpectNear("D1", 7, Rounding(1e-17L));
  EXPECT_NEAR(AsDouble(rms - (std::sqrt((16.0L + 4 + 36) / 3))), 0.0, Rounding(1e-15L));
}

// Abscissas far from 0 make the Vandermonde matrix ill conditioned; an
// orthogonal factorisation still recovers the cubic. Its coefficients at
// x = 0, from points between 100 and 110, are fixed to about 8 digits fewer
// than the values hold: of the 6-byte real's 12, 4 are left.
TEST_F(ApproxTest, StaysAccurateAwayFromTheOrigin) {
  const long double relative = platform::Variant::kRealSize == 6 ? 1e-3L : 1e-7L;
  const Real c[] = {2, -3, 0.5L, 0.001L};
  for (int k = 0; k < 11; ++k) {
    const Real x = 100 + k;
    Num(Name(0, k), x);
    Num(Name(1, k), c[0] + x * (c[1] + x * (c[2] + x * c[3])));
  }
  Whole(APPROX, {"A1:A11", "B1:B11", "D1:D4"});
  EXPECT_FALSE(flags.evalError);
  for (int k = 0; k < 4; ++k) ExpectNear(Name(3, k), c[k], relative * std::fabs(platform::Wide(c[k])));
}

// Abscissas 1000000 to 1000004: fitted as they are, the powers of x agree
// in their leading digits; centred and scaled first, the fit reaches
// working precision in the coefficients of the powers of x themselves.
TEST_F(ApproxTest, FarFromTheOriginTheCoefficientsReachWorkingPrecision) {
  const Real c = 1000002;
  const auto y = [c](Real x) { return 2 + 3 * (x - c) + 0.5L * (x - c) * (x - c); };
  for (int k = 0; k < 5; ++k) {
    Num(Name(0, k), 1000000 + k);
    Num(Name(1, k), y(1000000 + k));
  }
  const Real rms = Whole(APPROX, {"A1:A5", "B1:B5", "D1:D3"});
  EXPECT_FALSE(flags.evalError);
  const Real expected[] = {2 - 3 * c + 0.5L * c * c, 3 - c, 0.5L};
  for (int k = 0; k < 3; ++k)
    ExpectNear(Name(3, k), expected[k], Rounding(1e-17L) * std::fabs(platform::Wide(expected[k])));
  EXPECT_LT(rms, 1e-12L);

  // A line through two points far out, and a cubic there, are fitted too.
  flags = {};
  Fill("F1=1000000 F2=1000001 G1=5 G2=7");
  Whole(APPROX, {"F1:F2", "G1:G2", "H1:H2"});
  EXPECT_FALSE(flags.evalError);
  ExpectNear("H1", 5 - 2 * 1000000.0L, Rounding(1e-17L) * 2e6L);
  ExpectNear("H2", 2, Rounding(1e-17L));
  flags = {};
  Whole(APPROX, {"A1:A5", "B1:B5", "J1:J4"});
  EXPECT_FALSE(flags.evalError);
  ExpectNear("J4", 0, Rounding(1e-17L));
}

TEST_F(ApproxTest, TooFewDistinctAbscissasIsAnErrorAndWritesNothing) {
  Fill("A1=2 A2=2 A3=2 B1=1 B2=2 B3=3 D1='keep");
  Whole(APPROX, {"A1:A3", "B1:B3", "D1:D2"});
  EXPECT_TRUE(flags.evalError);
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_TRUE(IsText("D1"));
  EXPECT_TRUE(Empty("D2"));
}

TEST_F(ApproxTest, UnfitBlocksAreSyntaxErrors) {
  const char* const cases[][3] = {
      {"A1:A3", "B1:B3", "D1:D4"},  // more coefficients than points
      {"A1:A3", "B1:B2", "D1:D2"},
      {"A1:B3", "B1:B3", "D1:D2"},
      {"A1:A3", "B1:B3", "D1:E2"},  // C not a line
      {"A1:A3", "B1:B3", "D2:D1"},
  };
  for (const auto& c : cases) {
    flags = {};
    Fill("A1=0 A2=1 A3=2 B1=0 B2=1 B3=0");
    Whole(APPROX, {c[0], c[1], c[2]});
    EXPECT_TRUE(flags.syntaxError) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_TRUE(Empty("D1")) << c[0] << " " << c[1] << " " << c[2];
  }
}

// While recording the numeric check is skipped (empty cells are read as 0
// and not created), but blocks a solver cannot work on, and text cells, are
// still refused as the unrecorded pass refused them, and nothing is written.
TEST_F(SolverTest, RecordingRefusesWhatTheUnrecordedPassRefused) {
  const struct {
    int number;
    const char* blocks[3];
  } cases[] = {
      {GAUSS, {"A1:C2", "D1:D2", "G1:G1"}},
      {GAUSS, {"A1:B2", "C1:C2", "G1:G1"}},  // C1 holds a text
      {MATRM1, {"A1:B1", "G1:G1", "G5:G5"}},
      {INTRPL, {"A1:A3", "B1:B2", "G1:H2"}},
      {APPROX, {"A1:A3", "B1:B3", "G1:G4"}},
  };
  for (const auto& c : cases) {
    flags = {};
    Fill("A1=0 A2=1 A3=2 B1=0 B2=1 B3=0 C1='x");
    Whole(c.number, {c.blocks[0], c.blocks[1], c.blocks[2]}, /*recording=*/true);
    EXPECT_TRUE(flags.syntaxError) << c.number;
    EXPECT_FALSE(flags.evalError) << c.number;
    EXPECT_TRUE(Empty("G1")) << c.number;
    EXPECT_TRUE(Empty("H1")) << c.number;
  }
}

TEST_F(SolverTest, RecordingReadsEmptyCellsAsZeroWithoutCreatingThem) {
  Fill("A1=2 B2=4 C1=1 C2=1");
  Whole(GAUSS, {"A1:B2", "C1:C2", "E1:E1"}, /*recording=*/true);
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_TRUE(Empty("B1"));
  EXPECT_EQ(Val("E1"), 0.5L);
  EXPECT_EQ(Val("E2"), 0.25L);
}

}  // namespace
}  // namespace formula::testing
