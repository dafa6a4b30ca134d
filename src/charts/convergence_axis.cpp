#include "charts/convergence_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace charts {
namespace {

constexpr long double kDecades = 100;  // "more than two decades"
// The lowest value, where the best line ends, lies this share of the axis
// above its bottom rather than on the frame, and the highest, where the
// first line starts, at least as far below its top.
constexpr long double kMargin = 0.04L;
// Below it the shift is a whole number; above it three significant digits
// say it (a whole number of 30 digits is no title).
constexpr long double kWholeShift = 1e6L;

// The least round number not below 1 - low.
long double ShiftFor(long double low) {
  const long double t = 1 - low;
  if (t < kWholeShift) return std::ceil(t);
  const long double unit = std::pow(10.0L, std::floor(std::log10(t)) - 2);
  long double c = std::ceil(t / unit) * unit;
  if (c < t) c += unit;
  return c;
}

// Low and top are the lowest and highest value's places, high the axis'
// end the kind chose (a whole decade may leave room above top already).
ValueAxis WithMargins(ValueAxisKind kind, long double shift, long double low, long double top,
                      long double high) {
  const long double margin = kMargin * (high - low);
  return {kind, shift, low - margin, std::max(high, top + margin)};
}

// Up to the whole decade above the values (a power of ten is its own
// decade end, whatever the last bit of its logarithm says).
ValueAxis LogAxis(ValueAxisKind kind, long double shift, long double low, long double high) {
  constexpr long double kSlack = 1e-12L;
  const long double top = std::log10(high);
  return WithMargins(kind, shift, std::log10(low), top, std::ceil(top - kSlack));
}

}  // namespace

ValueAxis ChooseValueAxis(long double low, long double high, long double lowestPositive) {
  if (low < 0) {
    const long double c = ShiftFor(low);
    if (high + c > kDecades * (low + c))
      return LogAxis(ValueAxisKind::kShiftedLog, c, low + c, high + c);
  } else if (lowestPositive > 0 && high > kDecades * lowestPositive) {
    return LogAxis(ValueAxisKind::kLog, 0, lowestPositive, high);
  }
  if (high > low) return WithMargins(ValueAxisKind::kLinear, 0, low, high, high);
  const long double pad = low != 0 ? std::fabs(low) / 10 : 1;
  return {ValueAxisKind::kLinear, 0, low - pad, high + pad};
}

long double AxisPosition(const ValueAxis& axis, long double v) {
  switch (axis.kind) {
    case ValueAxisKind::kLinear: return v;
    case ValueAxisKind::kShiftedLog: v += axis.shift; break;
    case ValueAxisKind::kLog: break;
  }
  if (!(v > 0)) return axis.low;
  const long double p = std::log10(v);
  return p < axis.low ? axis.low : p > axis.high ? axis.high : p;
}

std::string ShiftText(long double shift) {
  char text[32];
  if (shift < kWholeShift)
    std::snprintf(text, sizeof text, "%.0Lf", shift);
  else
    std::snprintf(text, sizeof text, "%.2LE", shift);
  return text;
}

long double DecadeStep(long double decades, int most) {
  if (most < 1) most = 1;
  for (long double unit = 1;; unit *= 10)
    for (long double f : {1.0L, 2.0L, 5.0L})
      if (decades / (f * unit) <= most || unit > 1e30L) return f * unit;
}

}  // namespace charts
