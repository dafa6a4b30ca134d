#include "charts/prepare.h"

#include <cmath>
#include <cstdlib>

namespace charts {

namespace {

// The scaled range and exponent of a function series.
struct Scaled {
  Real min, max;
};

// Starts from entry 2, the first function series, and widens over the others; it reads the scaled
// ranges stored in the definition.
Scaled CommonRange(const ChartDefinition& def) {
  Scaled r{def.series[2].scaledMin, def.series[2].scaledMax};
  for (int i = 3; i <= def.seriesCount; ++i) {
    const ChartSeries& s = def.series[static_cast<std::size_t>(i)];
    if (s.scaledMin < r.min) r.min = s.scaledMin;
    if (s.scaledMax > r.max) r.max = s.scaledMax;
  }
  return r;
}

}  // namespace

void ValueRange(ChartWork& w, const ChartPoint* points, int n, int mode) {
  n = std::abs(n);
  if (n < 2) {
    w.error = ChartResult::kTooFewData;
    return;
  }
  Real low = mode == 1 ? points[0].x : points[0].y;
  Real high = low;
  bool finite = true;
  for (int k = 0; k < n; ++k) {
    const Real v = mode == 1 ? points[k].x : points[k].y;
    finite = finite && platform::IsFinite(v);
    if (v < low) low = v;
    if (v > high) high = v;
  }
  if (mode == 1) {
    w.xMin = low;
    w.xMax = high;
  }
  w.yMin = low;
  w.yMax = high;
  // A value that is not a finite number has no place on an axis.
  if (!finite || w.xMin == w.xMax || w.yMin == w.yMax) w.error = ChartResult::kInvalidData;
}

// The power of ten of the leading digit: 250 gives 2. Below one the logarithm is negative, so its
// size is raised by one before cutting: 0.05 has 1.3, becomes 2.3 and gives -2. Zero has no
// logarithm and gets 0.
int DecimalExponent(Real v) {
  if (v == 0 || !platform::IsFinite(v)) return 0;
  const Real a = platform::Abs(v);
  const Real l = platform::Ln(a) / platform::Ln(static_cast<Real>(10));
  if (a >= 1) return static_cast<int>(platform::Wide(platform::Trunc(l)));
  return -static_cast<int>(platform::Wide(platform::Trunc(platform::Abs(l) + 1)));
}

// Computed in extended precision and rounded once to the real, as the
// 6-byte real's library functions are; the reference real is extended.
Real PowerOfTen(Real e) { return platform::Narrow(std::pow(10.0L, platform::Wide(e))); }

// With a negative e it multiplies, so passing -e undoes an earlier scaling.
Real ScaleDown(Real v, Real e) { return e > 0 ? v / PowerOfTen(e) : v * PowerOfTen(-e); }

bool PrepareXYSeries(ChartWork& w, const sheet::Sheet& sheet, ChartDefinition& def) {
  for (int i = 2; i <= def.seriesCount; ++i) {
    ChartSeries& s = def.series[static_cast<std::size_t>(i)];
    w.check = FetchSeries(sheet, def, i, w.values, w.n);
    if (w.check != SeriesCheckResult::kOk) return false;
    const int n = w.n;
    for (int k = 0; k < n; ++k) w.points[k].y = w.values[k];
    if (s.smooth != 0) {
      SplineFit(w, w.points, n, w.points[1].x, w.points[n - 2].x, w.smoothed, kSmoothPoints);
      if (w.error == ChartResult::kOk) ValueRange(w, w.smoothed, kSmoothPoints, i);
    } else {
      ValueRange(w, w.points, n, i);
    }
    if (w.error != ChartResult::kOk) return false;
    const int e = DecimalExponent(platform::Abs(w.yMin) >= platform::Abs(w.yMax) ? w.yMin : w.yMax);
    s.exponent = e;
    s.scaledMin = ScaleDown(w.yMin, e);
    s.scaledMax = ScaleDown(w.yMax, e);
  }
  Scaled common = CommonRange(def);
  if (def.seriesCount > 2) {
    for (int i = 2; i <= def.seriesCount; ++i) {
      ChartSeries& s = def.series[static_cast<std::size_t>(i)];
      const Real own = platform::Abs(s.scaledMax - s.scaledMin);
      if (own == 0 || platform::Abs(common.max - common.min) / own <= 3.5L) continue;
      s.scaledMin *= 10;
      s.scaledMax *= 10;
      s.exponent -= 1;
    }
    common = CommonRange(def);
    if (platform::Abs(common.max) > 10 || platform::Abs(common.min) > 10) {
      for (int i = 2; i <= def.seriesCount; ++i) def.series[static_cast<std::size_t>(i)].exponent += 1;
      common.min /= 10;
      common.max /= 10;
    }
  }
  w.yMin = common.min;
  w.yMax = common.max;
  return true;
}

bool ScaleSeries(ChartWork& w, const sheet::Sheet& sheet, const ChartDefinition& def, int i) {
  w.check = FetchSeries(sheet, def, i, w.values, w.n);
  if (w.check != SeriesCheckResult::kOk) return false;
  const Real e = def.series[static_cast<std::size_t>(i)].exponent;
  for (int k = 0; k < w.n; ++k) w.points[k].y = ScaleDown(w.values[k], e);
  return true;
}

namespace {

// The cubic spline through n points: its coefficients b, c and d in the
// chart work's arrays (values, c, d), viewed one-based as the method is
// written, and its value between two of the points.
class Spline {
 public:
  Spline(ChartWork& w, const ChartPoint* points)
      : b_(w.values - 1), c_(w.c - 1), d_(w.d - 1), points_(points) {}

  // The coefficients for n points (2 or more; fewer leave them as they
  // are). False when argument values that are not increasing have made a
  // divisor zero: such data cannot be smoothed.
  bool Fit(int n) {
    if (n >= 3) {
      System(n);
      Solve(n);
    } else if (n == 2) {
      b_[1] = Div(y(2) - y(1), x(2) - x(1));
      c_[1] = d_[1] = 0;
      b_[2] = b_[1];
      c_[2] = d_[2] = 0;
    }
    return ok_;
  }

  // The interval [x(j), x(j + 1)] holding u: `j` itself when it still
  // does, else found by halving from the whole range.
  int Interval(int n, Real u, int j) const {
    if (j >= n) j = 1;
    if (u < x(j) || u > x(j + 1)) {
      j = 1;
      int k = n + 1;
      // Halving; bounded, so a value that compares with nothing cannot loop.
      for (int guard = 0; guard < 64; ++guard) {
        const int h = (j + k) / 2;
        if (x(h) > u) k = h;
        if (x(h) <= u) j = h;
        if (j + 1 >= k) break;
      }
    }
    return j;
  }

  // The spline's value at u in interval j.
  Real At(int j, Real u) const {
    const Real wv = u - x(j);
    return ((d_[j] * wv + c_[j]) * wv + b_[j]) * wv + y(j);
  }

  Real x(int i) const { return points_[i - 1].x; }

 private:
  Real y(int i) const { return points_[i - 1].y; }
  Real Div(Real a, Real q) {
    if (q == 0) {
      ok_ = false;
      return static_cast<Real>(0);
    }
    return a / q;
  }

  // The tridiagonal system of the second derivatives, with the end
  // conditions of the cubics through the first and the last four points.
  void System(int n) {
    Real* b = b_;
    Real* c = c_;
    Real* d = d_;
    d[1] = x(2) - x(1);
    c[2] = Div(y(2) - y(1), d[1]);
    for (int i = 2; i <= n - 1; ++i) {
      d[i] = x(i + 1) - x(i);
      b[i] = 2 * (d[i - 1] + d[i]);
      c[i + 1] = Div(y(i + 1) - y(i), d[i]);
      c[i] = c[i + 1] - c[i];
    }
    b[1] = -d[1];
    b[n] = -d[n - 1];
    c[1] = 0;
    c[n] = 0;
    if (n > 3) {
      c[1] = Div(c[3], x(4) - x(2)) - Div(c[2], x(3) - x(1));
      c[n] = Div(c[n - 1], x(n) - x(n - 2)) - Div(c[n - 2], x(n - 1) - x(n - 3));
      c[1] = Div(c[1] * d[1] * d[1], x(4) - x(1));
      c[n] = Div(-c[n] * d[n - 1] * d[n - 1], x(n) - x(n - 3));
    }
  }

  // Elimination and back substitution, then the polynomial coefficients.
  void Solve(int n) {
    Real* b = b_;
    Real* c = c_;
    Real* d = d_;
    for (int i = 2; i <= n; ++i) {
      const Real t = Div(d[i - 1], b[i - 1]);
      b[i] = b[i] - t * d[i - 1];
      c[i] = c[i] - t * c[i - 1];
    }
    c[n] = Div(c[n], b[n]);
    for (int i = n - 1; i >= 1; --i) c[i] = Div(c[i] - d[i] * c[i + 1], b[i]);
    b[n] = Div(y(n) - y(n - 1), d[n - 1]) + d[n - 1] * (c[n - 1] + 2 * c[n]);
    for (int i = 1; i <= n - 1; ++i) {
      b[i] = Div(y(i + 1) - y(i), d[i]) - d[i] * (c[i + 1] + 2 * c[i]);
      d[i] = Div(c[i + 1] - c[i], d[i]);
      c[i] = 3 * c[i];
    }
    c[n] = 3 * c[n];
    d[n] = d[n - 1];
  }

  Real* b_;
  Real* c_;
  Real* d_;
  const ChartPoint* points_;
  bool ok_ = true;
};

}  // namespace

void SplineFit(ChartWork& w, const ChartPoint* points, int n, Real xStart, Real xEnd,
               ChartPoint* out, int m) {
  if (n > kCoefficients) n = kCoefficients;
  Spline spline(w, points);
  if (!spline.Fit(n)) {
    w.error = ChartResult::kNoSmoothing;
    return;
  }
  if (m < 2 || n < 2) {
    w.error = ChartResult::kTooFewData;
    return;
  }
  if (!(spline.x(1) <= xStart && xEnd <= spline.x(n))) {
    w.error = ChartResult::kNoSmoothing;
    return;
  }
  const Real step = (xEnd - xStart) / (m - 1);
  int j = 1;
  for (int r = 1; r <= m; ++r) {
    const Real u = (r - 1) * step + xStart;
    j = spline.Interval(n, u, j);
    out[r - 1] = {u, spline.At(j, u)};
  }
}

}  // namespace charts
