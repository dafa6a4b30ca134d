#include "formula/linear_algebra.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace formula::linalg {
namespace {

// Not constexpr: the 6-byte real has no constant expressions.
const Real kEpsilon = std::numeric_limits<Real>::epsilon();

// Pivots (after row scaling) or Householder diagonals at or below this,
// times the dimension, count as zero: they are within the rounding noise of
// the elimination itself.
const Real kSingularFactor = 8 * kEpsilon;

// Euclidean norm without overflow for entries near the top of the range.
Real ScaledNorm(const Matrix& m, int fromRow, int col) {
  Real big = 0;
  for (int i = fromRow; i < m.rows; ++i) big = std::max(big, platform::Abs(m(i, col)));
  if (big == 0 || !platform::IsFinite(big)) return big;
  Real sum = 0;
  for (int i = fromRow; i < m.rows; ++i) {
    Real q = m(i, col) / big;
    sum += q * q;
  }
  return big * platform::Sqrt(sum);
}

}  // namespace

void Factor(const Matrix& a, LuFactors& f) {
  const int n = a.rows;
  f.lu.CopyFrom(a);
  f.singular = false;
  f.det = 0;
  for (int i = 0; i < n; ++i) {
    f.perm[i] = i;
    f.rowExp[i] = 0;
  }

  for (int i = 0; i < n; ++i) {
    Real big = 0;
    for (int j = 0; j < n; ++j) big = std::max(big, platform::Abs(f.lu(i, j)));
    if (big == 0) {
      f.singular = true;
      return;
    }
    platform::Frexp(big, &f.rowExp[i]);  // the exponent alone
    for (int j = 0; j < n; ++j) f.lu(i, j) = platform::Ldexp(f.lu(i, j), -f.rowExp[i]);
  }

  const Real tolerance = kSingularFactor * n;
  Real mantissa = 1;
  long exponent = 0;
  for (int i = 0; i < n; ++i) exponent += f.rowExp[i];

  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int i = k + 1; i < n; ++i)
      if (platform::Abs(f.lu(i, k)) > platform::Abs(f.lu(p, k))) p = i;
    if (!(platform::Abs(f.lu(p, k)) > tolerance)) {
      f.singular = true;
      f.det = 0;
      return;
    }
    if (p != k) {
      for (int j = 0; j < n; ++j) std::swap(f.lu(p, j), f.lu(k, j));
      std::swap(f.perm[p], f.perm[k]);
      mantissa = -mantissa;
    }
    const Real pivot = f.lu(k, k);
    for (int i = k + 1; i < n; ++i) {
      const Real l = f.lu(i, k) / pivot;
      f.lu(i, k) = l;
      for (int j = k + 1; j < n; ++j) f.lu(i, j) -= l * f.lu(k, j);
    }
    // Keep the running product normalised so that only the final scaling
    // can overflow or underflow.
    int e = 0;
    mantissa = platform::Frexp(mantissa * pivot, &e);
    exponent += e;
  }
  const long limit = std::numeric_limits<int>::max() / 2;
  exponent = std::clamp(exponent, -limit, limit);
  f.det = platform::Ldexp(mantissa, static_cast<int>(exponent));
}

// Column by column, each solved in place in X's column.
void Solve(const LuFactors& f, const Matrix& b, Matrix& x) {
  const int n = f.lu.rows;
  x.Reshape(n, b.cols);
  for (int j = 0; j < b.cols; ++j) {
    for (int k = 0; k < n; ++k) {
      const int src = f.perm[k];
      x(k, j) = platform::Ldexp(b(src, j), -f.rowExp[src]);
    }
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < k; ++i) x(k, j) -= f.lu(k, i) * x(i, j);
    for (int k = n - 1; k >= 0; --k) {
      for (int i = k + 1; i < n; ++i) x(k, j) -= f.lu(k, i) * x(i, j);
      x(k, j) /= f.lu(k, k);
    }
  }
}

void Multiply(const Matrix& a, const Matrix& b, Matrix& c) {
  c.Reshape(a.rows, b.cols);
  for (int i = 0; i < a.rows; ++i)
    for (int j = 0; j < b.cols; ++j) {
      Real s = 0;
      for (int k = 0; k < a.cols; ++k) s += a(i, k) * b(k, j);
      c(i, j) = s;
    }
}

bool AllFinite(const Vector& v) {
  for (int i = 0; i < v.size; ++i)
    if (!platform::IsFinite(v[i])) return false;
  return true;
}

bool AllFinite(const Matrix& m) {
  for (int k = 0; k < m.rows * m.cols; ++k)
    if (!platform::IsFinite(m.a[static_cast<std::size_t>(k)])) return false;
  return true;
}

namespace {

// The least-squares fit itself, on abscissas already centred and scaled.
bool FitCentred(const Vector& x, const Vector& y, int terms, Vector& coef, FitScratch& s) {
  const int m = x.size;

  Matrix& v = s.v;
  v.Reshape(m, terms);
  for (int i = 0; i < m; ++i) {
    v(i, 0) = 1;
    for (int j = 1; j < terms; ++j) v(i, j) = v(i, j - 1) * x[i];
  }
  if (!AllFinite(v) || !AllFinite(y)) return false;

  // Unit columns, so that the rank test below compares like with like.
  Vector& colNorm = s.colNorm;
  colNorm.Resize(terms);
  for (int j = 0; j < terms; ++j) {
    colNorm[j] = ScaledNorm(v, 0, j);
    if (!(colNorm[j] > 0) || !platform::IsFinite(colNorm[j])) return false;
    for (int i = 0; i < m; ++i) v(i, j) /= colNorm[j];
  }

  Vector& b = s.b;
  b = y;
  const Real tolerance = kSingularFactor * std::max(m, terms);
  for (int j = 0; j < terms; ++j) {
    const Real norm = ScaledNorm(v, j, j);
    if (!(norm > tolerance)) return false;
    const Real alpha = v(j, j) > 0 ? -norm : norm;
    // Householder vector u = column j from row j, with u[0] = v(j,j) - alpha;
    // its squared length is 2 * norm * |u[0]|, which avoids cancellation.
    const Real u0 = v(j, j) - alpha;
    const Real beta = norm * platform::Abs(u0);
    auto reflect = [&](auto get) {
      Real sum = u0 * get(j);
      for (int i = j + 1; i < m; ++i) sum += v(i, j) * get(i);
      return sum / beta;
    };
    for (int l = j + 1; l < terms; ++l) {
      const Real r = reflect([&](int i) { return v(i, l); });
      v(j, l) -= r * u0;
      for (int i = j + 1; i < m; ++i) v(i, l) -= r * v(i, j);
    }
    const Real r = reflect([&](int i) { return b[i]; });
    b[j] -= r * u0;
    for (int i = j + 1; i < m; ++i) b[i] -= r * v(i, j);
    v(j, j) = alpha;
  }

  coef.Resize(terms);
  for (int j = terms - 1; j >= 0; --j) {
    Real sum = b[j];
    for (int l = j + 1; l < terms; ++l) sum -= v(j, l) * coef[l];
    coef[j] = sum / v(j, j);
  }
  for (int j = 0; j < terms; ++j) coef[j] /= colNorm[j];
  return AllFinite(coef);
}

}  // namespace

bool FitPolynomial(const Vector& x, const Vector& y, int terms, Vector& coef, FitScratch& s) {
  const int m = x.size;
  if (terms < 1 || m < terms || y.size != x.size || !AllFinite(x)) return false;
  // Far from 0 the powers of the abscissas agree in their leading digits
  // and the Vandermonde columns are nearly parallel: fit in t = (x - c) / h
  // on [-1, 1], then expand back into powers of x.
  Real lo = x[0], hi = x[0];
  for (int i = 1; i < m; ++i) {
    lo = std::min(lo, x[i]);
    hi = std::max(hi, x[i]);
  }
  const Real c = lo / 2 + hi / 2;
  Real h = hi / 2 - lo / 2;
  if (!(h > 0) || !platform::IsFinite(h)) h = 1;
  Vector& t = s.t;
  t.Resize(m);
  for (int i = 0; i < m; ++i) t[i] = (x[i] - c) / h;
  if (!FitCentred(t, y, terms, coef, s)) return false;
  // q(t) = sum d_k t^k = sum (d_k / h^k) (x - c)^k ...
  Real scale = 1;
  for (int k = 1; k < terms; ++k) {
    scale *= h;
    coef[k] /= scale;
  }
  // ... and the Taylor shift by c turns powers of (x - c) into powers of x.
  for (int i = 0; i < terms; ++i)
    for (int j = terms - 2; j >= i; --j) coef[j] -= c * coef[j + 1];
  return AllFinite(coef);
}

Real PolynomialValue(const Vector& coef, Real t) {
  Real p = 0;
  for (int k = coef.size - 1; k >= 0; --k) p = p * t + coef[k];
  return p;
}

bool MakeNaturalSpline(const Vector& x, const Vector& y, Spline& s) {
  const int n = x.size;
  if (n < 2 || y.size != x.size || !AllFinite(x) || !AllFinite(y)) return false;
  Vector& h = s.h;
  h.Resize(n - 1);
  for (int i = 0; i + 1 < n; ++i) {
    h[i] = x[i + 1] - x[i];
    if (!(h[i] > 0) || !platform::IsFinite(h[i])) return false;
  }

  // Tridiagonal system for the interior second derivatives, solved by
  // elimination without pivoting: it is strictly diagonally dominant.
  Vector &m = s.m, &diag = s.diag, &rhs = s.rhs;
  m.Resize(n);
  diag.Resize(n);
  rhs.Resize(n);
  for (int i = 1; i + 1 < n; ++i) {
    diag[i] = 2 * (h[i - 1] + h[i]);
    rhs[i] = 6 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]);
  }
  for (int i = 2; i + 1 < n; ++i) {
    const Real w = h[i - 1] / diag[i - 1];
    diag[i] -= w * h[i - 1];
    rhs[i] -= w * rhs[i - 1];
  }
  for (int i = n - 2; i >= 1; --i) m[i] = (rhs[i] - (i + 2 < n ? h[i] * m[i + 1] : 0)) / diag[i];
  if (!AllFinite(m)) return false;

  s.x = x;
  s.y = y;
  return true;
}

Real SplineValue(const Spline& s, Real t) {
  const int n = s.x.size;
  if (t < s.x[0]) {
    const Real h = s.x[1] - s.x[0];
    const Real slope = (s.y[1] - s.y[0]) / h - h * (2 * s.m[0] + s.m[1]) / 6;
    return s.y[0] + slope * (t - s.x[0]);
  }
  if (t > s.x[n - 1]) {
    const Real h = s.x[n - 1] - s.x[n - 2];
    const Real slope = (s.y[n - 1] - s.y[n - 2]) / h + h * (s.m[n - 2] + 2 * s.m[n - 1]) / 6;
    return s.y[n - 1] + slope * (t - s.x[n - 1]);
  }
  // The piece [x[i], x[i+1]] holding t.
  const Real* knots = s.x.v.data();
  const Real* it = std::upper_bound(knots, knots + n, t);
  const int i = std::clamp(static_cast<int>(it - knots) - 1, 0, n - 2);
  const Real h = s.x[i + 1] - s.x[i];
  const Real a = s.x[i + 1] - t;
  const Real b = t - s.x[i];
  return s.m[i] * a * a * a / (6 * h) + s.m[i + 1] * b * b * b / (6 * h) +
         (s.y[i] / h - s.m[i] * h / 6) * a + (s.y[i + 1] / h - s.m[i + 1] * h / 6) * b;
}

}  // namespace formula::linalg
