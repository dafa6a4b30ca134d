#pragma once
// Turning series values into points: ranges and their checks, the decimal
// exponents that bring the function series of an X-Y chart to a common
// scale, and the cubic spline that smooths a series.
//
// Points and arrays count from 1 in the comments, as the algorithms do;
// in memory element k is [k - 1].
#include <string>

#include "charts/definition.h"
#include "charts/series.h"
#include "platform/variant.h"
#include "sheet/sheet.h"

namespace charts {

struct ChartPoint {
  Real x = 0;
  Real y = 0;
};

// The data points hold the longest series and one point more (the origin
// of a bar chart); the smoothed points are the spline's resampling.
constexpr int kDataPoints = platform::Variant::kRows + 1;
constexpr int kSmoothPoints = platform::Variant::kSplinePoints;
constexpr int kCoefficients = platform::Variant::kRows;

enum class ChartResult : int {
  kOk = 0,
  kGraphicsFailed = 1,
  kTooFewData = 2,
  kNoSmoothing = 3,
  kInvalidData = 4,
  kNoSuchKind = 5,
  kNoMemory = 99,
};

// The buffers and results of one drawing. The arrays are the chart
// buffers taken from the heap: values (kValueBufferSize, also the spline's
// b), points (kDataPoints), and for an X-Y chart smoothed (kSmoothPoints),
// c and d (kCoefficients each); null when not taken.
struct ChartWork {
  Real* values = nullptr;
  ChartPoint* points = nullptr;
  ChartPoint* smoothed = nullptr;
  Real* c = nullptr;
  Real* d = nullptr;
  int n = 0;  // values fetched last
  Real xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  ChartResult error = ChartResult::kOk;
  SeriesCheckResult check = SeriesCheckResult::kOk;  // the failed series check, if one failed
};

// Ranges of the first |n| points: mode 1 sets both ranges from the x
// values, any other mode the y range from the y values.
void ValueRange(ChartWork& w, const ChartPoint* points, int n, int mode);
int DecimalExponent(Real v);
// 10 to the power e, as the scaling uses it.
Real PowerOfTen(Real e);
// v x 10^(-e), rounded once: divided by the (exact) power when e > 0, so
// that 1000 at exponent 3 gives exactly 1.
Real ScaleDown(Real v, Real e);
// Exponents, scaled ranges and the common y range of the function series;
// the data points hold the argument values in x. False when a series check
// or a range failed (w.check or w.error says which).
bool PrepareXYSeries(ChartWork& w, const sheet::Sheet& sheet, ChartDefinition& def);
// Fetches function series i and stores its values, scaled by its
// exponent, as the y of the data points. False when the check failed.
bool ScaleSeries(ChartWork& w, const sheet::Sheet& sheet, const ChartDefinition& def, int i);
// Fits the spline through the first n points (b = w.values, c, d) and
// fills m points resampled evenly from xStart to xEnd.
void SplineFit(ChartWork& w, const ChartPoint* points, int n, Real xStart, Real xEnd, ChartPoint* out, int m);

}  // namespace charts
