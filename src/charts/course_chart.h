#pragma once
// The course of a search as a chart: the best value of each descent
// against its evaluation count, one line per descent, drawn on the chart
// canvas with the axes, ticks and power-of-ten marks of the X-Y chart.
#include <cstdint>

#include "charts/show_chart.h"
#include "graphics/canvas.h"
#include "platform/real.h"
#include "ui/ui.h"

namespace charts {

using platform::Real;

// One descent: its start number and its points (evaluations rising).
struct CourseLine {
  int startNumber = 0;
  const std::int32_t* evals = nullptr;
  const Real* values = nullptr;
  int count = 0;
};

// How the value axis is drawn.
enum class CourseScale { kLinear, kLog, kShiftedLog };

// The value axis for values from `low` to `high` (finite): logarithmic when
// they span more than two decades, and when some are zero or below after a
// shift that puts the lowest three decades under the range (v - low +
// (high - low) / 1000); linear otherwise.
CourseScale ChooseCourseScale(Real low, Real high);

// Draws the lines on `canvas` (cleared first); values that are not finite
// (failed evaluations) are left out. False, with nothing drawn, when no
// line has a finite point.
bool DrawCourse(graphics::Canvas& canvas, const CourseLine* lines, int count);

// Shows the course chart as every chart is shown (the session's output,
// saved as a frame where frames go), waits for a key, rebuilds the sheet
// screen. "Нет данных для графика. " when there is nothing to draw.
void ShowCourse(ui::Ui& ui, ChartState& state, const CourseLine* lines, int count);

}  // namespace charts
