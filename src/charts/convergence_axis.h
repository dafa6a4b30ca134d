#pragma once
// The value axis of the convergence chart. A search's best value often
// falls over many decades, and on a linear axis everything after the first
// steps lies on the bottom line; so the axis is logarithmic when the values
// span more than two decades. Values that go below zero have no logarithm:
// they are shifted first, by a round number that brings the lowest to 1 or
// a little above, and the axis title names the shift. Zeros among positive
// values lie on the bottom of a logarithmic axis, which reaches a little
// below the smallest positive one, as every axis reaches a little below
// the lowest value and a little above the highest: neither the end of the
// best line nor its start is hidden in the frame.
//
// The axis is worked out in long double whatever the real type: it places
// pixels, it computes no result.
#include <string>

namespace charts {

enum class ValueAxisKind { kLinear, kLog, kShiftedLog };

struct ValueAxis {
  ValueAxisKind kind = ValueAxisKind::kLinear;
  long double shift = 0;  // added to a value before its logarithm (kShiftedLog)
  // The axis' range in its own units: values, or decades (up to a whole
  // one).
  long double low = 0;
  long double high = 0;
};

// For finite values from low to high; lowestPositive is the smallest one
// above zero (0 when there is none). A linear axis of equal ends is widened
// so that it has a height.
ValueAxis ChooseValueAxis(long double low, long double high, long double lowestPositive);
// A value's place on the axis, in the axis' units.
long double AxisPosition(const ValueAxis& axis, long double v);
// The shift as the value axis title writes it, e.g. "7" or "1.24E+07".
std::string ShiftText(long double shift);
// The step between labelled decades so that at most `most` intervals
// cover `decades` (1, 2, 5, 10, 20, 50, ...).
long double DecadeStep(long double decades, int most);

}  // namespace charts
