#pragma once
// Dense numerics behind DET and the matrix functions, on matrices no larger
// than the sheet: LU factorisation with row equilibration and partial
// pivoting, Householder least squares for polynomial fits, and the natural
// cubic spline. Pure arithmetic in Real; nothing here knows about cells.
// Indices count from 0 here (the sheet's count from 1).
#include <vector>

#include "platform/real.h"

namespace formula::linalg {

using platform::Real;

// Row-major dense matrix.
struct Matrix {
  Matrix() = default;
  Matrix(int r, int c) : rows(r), cols(c), a(static_cast<std::size_t>(r) * c, Real(0)) {}
  Real& operator()(int i, int j) { return a[static_cast<std::size_t>(i) * cols + j]; }
  Real operator()(int i, int j) const { return a[static_cast<std::size_t>(i) * cols + j]; }

  int rows = 0;
  int cols = 0;
  std::vector<Real> a;
};

// A square matrix factored as P D A = L U, D scaling each row by a power of
// two so that its largest element lies in [0.5, 1). Scaling by powers of two
// is exact, and it lets one relative tolerance decide singularity whatever
// the magnitude of each equation.
struct LuFactors {
  Matrix lu;               // unit L below the diagonal, U on and above it
  std::vector<int> perm;   // perm[k]: original row now at position k
  std::vector<int> rowExp; // row i of A was divided by 2^rowExp[i]
  bool singular = false;   // a pivot vanished (relative to the scaled rows)
  Real det = 0;            // det(A); 0 when singular; may overflow to infinity
};

// Factors a square matrix; an empty matrix has determinant 1.
LuFactors Factor(const Matrix& a);

// X with A X = B for a factor that is not singular; B has A's row count.
Matrix Solve(const LuFactors& f, const Matrix& b);

// The determinant by Gaussian elimination; exactly 0 for a singular matrix.
inline Real Determinant(const Matrix& a) { return Factor(a).det; }

// A B; the caller makes sure A's column count is B's row count.
Matrix Multiply(const Matrix& a, const Matrix& b);

bool AllFinite(const std::vector<Real>& v);

// Least-squares polynomial with `terms` coefficients (constant term first)
// through the points (x[i], y[i]), by Householder QR of the column-scaled
// Vandermonde matrix (the normal equations would square its condition).
// False when there are fewer points than terms, when the points do not fix
// the coefficients (too few distinct abscissas) or on overflow.
bool FitPolynomial(const std::vector<Real>& x, const std::vector<Real>& y, int terms,
                   std::vector<Real>& coef);

// The polynomial with coefficients `coef` (constant term first) at t.
Real PolynomialValue(const std::vector<Real>& coef, Real t);

// Natural cubic spline: second derivative 0 at both end knots.
struct Spline {
  std::vector<Real> x, y;
  std::vector<Real> m;  // second derivative at each knot
};

// False when there are fewer than two knots, the abscissas are not strictly
// increasing, or the computation overflows.
bool MakeNaturalSpline(const std::vector<Real>& x, const std::vector<Real>& y, Spline& s);

// The spline at t; beyond the end knots it continues as the straight line
// its end pieces meet there (the natural spline's second derivative is 0 at
// the ends, so this keeps it twice differentiable).
Real SplineValue(const Spline& s, Real t);

}  // namespace formula::linalg
