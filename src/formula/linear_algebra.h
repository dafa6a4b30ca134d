#pragma once
// Dense numerics behind DET and the matrix functions, on matrices no larger
// than the sheet: LU factorisation with row equilibration and partial
// pivoting, Householder least squares for polynomial fits, and the natural
// cubic spline. Pure arithmetic in Real; nothing here knows about cells.
// Indices count from 0 here (the sheet's count from 1).
//
// Every matrix and vector has a fixed capacity that fits the sheet, and
// every function writes into storage its caller owns: a replay of a
// translation runs these thousands of times and must not allocate. The
// caller keeps that storage in a Workspace taken once per translation.
#include <array>
#include <cassert>
#include <cstddef>

#include "platform/real.h"
#include "platform/variant.h"

namespace formula::linalg {

using platform::Real;

// No block is longer than a column of the sheet (a row is shorter), so no
// dimension of anything built from blocks exceeds this.
constexpr int kMaxDim = platform::Variant::kRows;

// A vector of at most kMaxDim elements.
struct Vector {
  // The first n elements, set to 0.
  void Resize(int n) {
    assert(n >= 0 && n <= kMaxDim && "vector larger than the sheet");
    size = n < 0 ? 0 : (n > kMaxDim ? kMaxDim : n);
    for (int i = 0; i < size; ++i) v[i] = 0;
  }
  Real& operator[](int i) { return v[static_cast<std::size_t>(i)]; }
  Real operator[](int i) const { return v[static_cast<std::size_t>(i)]; }
  Real Back() const { return v[static_cast<std::size_t>(size - 1)]; }

  int size = 0;
  std::array<Real, kMaxDim> v{};
};

// Row-major dense matrix of at most kMaxDim x kMaxDim elements.
struct Matrix {
  // rows x cols elements, all 0.
  void Reshape(int r, int c) {
    assert(r >= 0 && c >= 0 && r <= kMaxDim && c <= kMaxDim && "matrix larger than the sheet");
    rows = r < 0 ? 0 : (r > kMaxDim ? kMaxDim : r);
    cols = c < 0 ? 0 : (c > kMaxDim ? kMaxDim : c);
    for (int k = 0; k < rows * cols; ++k) a[static_cast<std::size_t>(k)] = 0;
  }
  void CopyFrom(const Matrix& m) {
    rows = m.rows;
    cols = m.cols;
    for (int k = 0; k < rows * cols; ++k)
      a[static_cast<std::size_t>(k)] = m.a[static_cast<std::size_t>(k)];
  }
  Real& operator()(int i, int j) { return a[static_cast<std::size_t>(i * cols + j)]; }
  Real operator()(int i, int j) const { return a[static_cast<std::size_t>(i * cols + j)]; }

  int rows = 0;
  int cols = 0;
  std::array<Real, static_cast<std::size_t>(kMaxDim) * kMaxDim> a{};
};

// A square matrix factored as P D A = L U, D scaling each row by a power of
// two so that its largest element lies in [0.5, 1). Scaling by powers of two
// is exact, and it lets one relative tolerance decide singularity whatever
// the magnitude of each equation.
struct LuFactors {
  Matrix lu;                          // unit L below the diagonal, U on and above it
  std::array<int, kMaxDim> perm{};    // perm[k]: original row now at position k
  std::array<int, kMaxDim> rowExp{};  // row i of A was divided by 2^rowExp[i]
  bool singular = false;              // a pivot vanished (relative to the scaled rows)
  Real det = 0;                       // det(A); 0 when singular; may overflow to infinity
};

// Factors a square matrix into f; an empty matrix has determinant 1.
void Factor(const Matrix& a, LuFactors& f);

// X with A X = B for a factor that is not singular; B has A's row count.
void Solve(const LuFactors& f, const Matrix& b, Matrix& x);

// The determinant by Gaussian elimination; exactly 0 for a singular matrix.
inline Real Determinant(const Matrix& a, LuFactors& work) {
  Factor(a, work);
  return work.det;
}

// C = A B; the caller makes sure A's column count is B's row count.
void Multiply(const Matrix& a, const Matrix& b, Matrix& c);

bool AllFinite(const Vector& v);
bool AllFinite(const Matrix& m);

// The scratch of a least-squares fit.
struct FitScratch {
  Matrix v;  // the column-scaled Vandermonde matrix, reduced in place
  Vector colNorm, b;
  Vector t;  // the abscissas centred and scaled onto [-1, 1]
};

// Least-squares polynomial with `terms` coefficients (constant term first)
// through the points (x[i], y[i]), by Householder QR of the column-scaled
// Vandermonde matrix (the normal equations would square its condition), of
// the abscissas centred and scaled onto [-1, 1] first, the coefficients
// then expanded back into powers of x. False when there are fewer points than terms, when the points do not fix
// the coefficients (too few distinct abscissas) or on overflow.
bool FitPolynomial(const Vector& x, const Vector& y, int terms, Vector& coef, FitScratch& s);

// The polynomial with coefficients `coef` (constant term first) at t.
Real PolynomialValue(const Vector& coef, Real t);

// Natural cubic spline: second derivative 0 at both end knots.
struct Spline {
  Vector x, y;
  Vector m;              // second derivative at each knot
  Vector h, diag, rhs;   // scratch of its construction
};

// False when there are fewer than two knots, the abscissas are not strictly
// increasing, or the computation overflows.
bool MakeNaturalSpline(const Vector& x, const Vector& y, Spline& s);

// The spline at t; beyond the end knots it continues as the straight line
// its end pieces meet there (the natural spline's second derivative is 0 at
// the ends, so this keeps it twice differentiable).
Real SplineValue(const Spline& s, Real t);

// The storage DET and the matrix functions work in. About 60 KB: taken once
// for a translation (so a replay never allocates), or for one evaluation
// outside a translation.
struct Workspace {
  Matrix a, b, x, product;
  LuFactors factors;
  Vector u, v, t, values, coef;
  Spline spline;
  FitScratch fit;
};

}  // namespace formula::linalg
