#include "charts/convergence_chart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "charts/convergence_axis.h"
#include "platform/variant.h"
#include "support/frame_checksum.h"
#include "support/keep_frame.h"
#include "ui/ui_fixture.h"

namespace charts {

namespace {

using kaldimo_test::UiRig;
using search::SearchEvent;

TEST(ConvergenceAxis, LinearLogOrShifted) {
  const struct {
    const char* name;
    long double low, high, lowestPositive;
    ValueAxisKind kind;
    long double shift, axisLow, axisHigh;
  } cases[] = {
      {"within two decades", 1, 50, 1, ValueAxisKind::kLinear, 0, -0.96L, 51.96L},
      {"exactly two decades", 1, 100, 1, ValueAxisKind::kLinear, 0, -2.96L, 103.96L},
      {"just over two decades", 1, 100.5L, 1, ValueAxisKind::kLog, 0, -0.12L, 3},
      {"down to 1E-8", 1e-8L, 3, 1e-8L, ValueAxisKind::kLog, 0, -8.36L, 1},
      {"a zero among positive values", 0, 1e3L, 1e-2L, ValueAxisKind::kLog, 0, -2.2L, 3.2L},
      {"zeros and small values", 0, 5, 1, ValueAxisKind::kLinear, 0, -0.2L, 5.2L},
      {"below zero, over many decades", -5, 1e6L, 3, ValueAxisKind::kShiftedLog, 6, -0.28L, 7},
      {"the shift is a whole number", -5.5L, 1e6L, 3, ValueAxisKind::kShiftedLog, 7,
       std::log10(1.5L) * 1.04L - 0.28L, 7},
      {"below zero, within two decades", -5.5L, 50, 3, ValueAxisKind::kLinear, 0, -7.72L, 52.22L},
      {"far below zero: three digits of shift", -1e10L, 1e12L, 1, ValueAxisKind::kShiftedLog,
       1.01e10L, 7.8L, 13},
      {"all below zero", -1e5L, -1, 0, ValueAxisKind::kShiftedLog, 100001, -0.2L, 5.2L},
      {"one value", 3, 3, 3, ValueAxisKind::kLinear, 0, 2.7L, 3.3L},
      {"only zeros", 0, 0, 0, ValueAxisKind::kLinear, 0, -1, 1},
      {"one value below zero", -2, -2, 0, ValueAxisKind::kLinear, 0, -2.2L, -1.8L},
  };
  for (const auto& c : cases) {
    const ValueAxis a = ChooseValueAxis(c.low, c.high, c.lowestPositive);
    EXPECT_EQ(a.kind, c.kind) << c.name;
    EXPECT_NEAR(static_cast<double>(a.shift), static_cast<double>(c.shift), 1e-6) << c.name;
    EXPECT_NEAR(static_cast<double>(a.low), static_cast<double>(c.axisLow), 1e-12) << c.name;
    // The lowest value lies above the bottom, the highest below the top:
    // the best line's end and its start are seen.
    if (c.high > c.low && c.low != 0) {
      EXPECT_GT(AxisPosition(a, c.low), a.low) << c.name;
    }
    if (c.high > c.low) {
      EXPECT_LT(AxisPosition(a, c.high), a.high) << c.name;
    }
    EXPECT_NEAR(static_cast<double>(a.high), static_cast<double>(c.axisHigh), 1e-12) << c.name;
    // Every value lies on the axis, the ends at its ends or within.
    for (long double v : {c.low, c.high}) {
      const long double p = AxisPosition(a, v);
      EXPECT_GE(p, a.low) << c.name;
      EXPECT_LE(p, a.high) << c.name;
    }
  }
}

TEST(ConvergenceAxis, PositionsAndTitles) {
  const ValueAxis log = ChooseValueAxis(0, 1e4L, 1e-3L);
  EXPECT_EQ(AxisPosition(log, 0), log.low);  // a zero lies on the bottom
  EXPECT_NEAR(static_cast<double>(AxisPosition(log, 100)), 2, 1e-15);
  const ValueAxis shifted = ChooseValueAxis(-5.5L, 1e6L, 3);
  EXPECT_NEAR(static_cast<double>(AxisPosition(shifted, 93)), 2, 1e-15);  // lg(93 + 7)
  EXPECT_EQ(ShiftText(7), "7");
  EXPECT_EQ(ShiftText(100001), "100001");
  EXPECT_EQ(ShiftText(1.01e10L), "1.01E+10");
  // decades, most intervals, step
  const struct {
    long double decades;
    int most;
    long double step;
  } steps[] = {{3, 9, 1},    {9, 9, 1},      {10, 9, 2}, {40, 9, 5},
               {100, 9, 20}, {4000, 9, 500}, {5, 0, 5}};
  for (const auto& s : steps)
    EXPECT_EQ(DecadeStep(s.decades, s.most), s.step) << static_cast<double>(s.decades);
}

using kaldimo_test::FrameChecksum;

struct CourseRig : UiRig {
  explicit CourseRig(std::string chartDir = "") { InitCharts(state, console, chartDir); }

  void Report(SearchEvent event, search::SearchCount evals, Real value, int start) {
    const search::SearchReport r{event, 2, evals, 0, 0, 0, start, value, nullptr};
    record.Note(r, runState);
  }
  // A descent whose reports carry values[k] after evals[k] evaluations.
  void Descent(int start, bool global, const std::vector<long double>& values,
               const std::vector<search::SearchCount>& evals) {
    runState.globalSearch = global;
    Report(SearchEvent::kDescentStart, 0, 0, start);
    Real best = static_cast<Real>(values.front());
    for (std::size_t k = 0; k < values.size(); ++k) {
      Report(SearchEvent::kProgress, evals[k], static_cast<Real>(values[k]), start);
      if (static_cast<Real>(values[k]) < best) best = static_cast<Real>(values[k]);
    }
    Report(SearchEvent::kNewMinimum, evals.back(), best, start);
  }
  // Shows the chart with one key to end it.
  void Show() {
    console.Push('x');
    EXPECT_TRUE(ShowConvergenceChart(ui, state, record));
  }
  void Keep(const char* name) {
    if (state.canvas) kaldimo_test::KeepFrame(*state.canvas, name);
  }
  const graphics::ChartOutput& Output() const { return *state.output; }

  ChartState state;
  search::ConvergenceRecord record;
  search::RunState runState;
};

// Three global descents falling from 1E+04 to 1E-07 over ten decades and a
// local one that stops at 0.5.
void ManyDecades(CourseRig& r) {
  r.Descent(0, true, {12000, 300, 2, 0.04L, 1e-5L, 3e-7L}, {0, 40, 120, 400, 900, 1500});
  r.Descent(1, true, {800, 90, 7, 0.3L, 0.002L}, {0, 60, 200, 700, 1200});
  r.Descent(2, true, {5000, 5000, 40, 1e-3L}, {0, 100, 300, 1800});
  r.Descent(3, false, {30, 4, 0.5L}, {0, 500, 2100});
}

TEST(ConvergenceChart, Golden) {
  // The 6-byte real places a few pixels of the linear chart's ticks a
  // little differently.
  const bool sixBytes = platform::Variant::kRealSize == 6;
  const struct {
    const char* name;
    void (*fill)(CourseRig&);
    std::uint64_t checksum;
  } cases[] = {
      // Made once and looked at: the value axis 10^-7 to 10^5 in decades,
      // every other one labelled, four stepped lines (blue, red dotted,
      // green centre, magenta) ending in their markers, the evaluations
      // 0.00..2.00 with 10^3, the legend of four rows.
      {"log", ManyDecades, 13604636438243442363ull},
      // Made once and looked at: a linear value axis 1.00..9.00, the first
      // line starting at 9 a little below the frame's top, two lines, the
      // evaluations 0.00..9.00 with 10^1.
      {"linear",
       [](CourseRig& r) {
         r.Descent(5, true, {9, 6, 4, 3.5L, 3.2L}, {0, 10, 25, 60, 80});
         r.Descent(6, false, {8, 5, 1}, {0, 30, 90});
       },
       sixBytes ? 11763721868325912050ull : 16401779429173197010ull},
      // Made once and looked at: values from -18 to 5E+05, the axis titled
      // with "+ 19" and its decades 10^0 to 10^6; ten descents, the eight
      // lowest kept and the line saying so.
      {"shifted",
       [](CourseRig& r) {
         for (int s = 0; s < 10; ++s)
           r.Descent(s, s % 2 == 0, {5e5L / (s + 1), 1000.0L - 100 * s, -2.0L * s},
                     {0, 50 + 10 * s, 400 + 100 * s});
       },
       13394955726204104038ull},
  };
  for (const auto& c : cases) {
    CourseRig r;
    c.fill(r);
    const std::size_t before = r.heap.Used();
    r.Show();
    r.Keep((std::string("convergence-") + c.name).c_str());
    EXPECT_EQ(r.state.lastError, ChartResult::kOk) << c.name;
    EXPECT_EQ(r.Output().Frames(), 1) << c.name;
    EXPECT_EQ(r.console.Pending(), 0u) << c.name;  // the key ended the chart
    EXPECT_EQ(r.heap.Used(), before) << c.name;    // nothing from the accounted heap
    EXPECT_EQ(r.Text(4, 9, 1), "A") << c.name;     // the sheet screen is back
    EXPECT_EQ(FrameChecksum(r.Output().LastFrame()), c.checksum) << c.name;
  }
}

TEST(ConvergenceChart, TheSameRecordGivesTheSameFrameAndIsSaved) {
  char dir[] = "/tmp/kaldimo-course-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  CourseRig r{std::string(dir)};
  ManyDecades(r);
  const std::string path = r.Output().NextPngPath();
  r.Show();
  const std::vector<std::uint8_t> first = r.Output().LastFrame();
  EXPECT_EQ(access(path.c_str(), R_OK), 0) << path;
  r.Show();
  EXPECT_EQ(r.Output().Frames(), 2);
  EXPECT_EQ(r.Output().LastFrame(), first);
  std::filesystem::remove_all(dir);
}

TEST(ConvergenceChart, NothingToDraw) {
  {
    CourseRig r;  // no search
    r.console.Push('x');
    EXPECT_FALSE(ShowConvergenceChart(r.ui, r.state, r.record));
    EXPECT_EQ(r.console.Pending(), 1u);
    EXPECT_EQ(r.Output().Frames(), 0);
  }
  {
    CourseRig r;  // a descent whose every evaluation failed
    r.Descent(0, true, {1e4000L * 1e4000L}, {0});
    r.console.Push('x');
    EXPECT_TRUE(ShowConvergenceChart(r.ui, r.state, r.record));
    EXPECT_EQ(r.state.lastError, ChartResult::kTooFewData);
    EXPECT_EQ(r.Output().Frames(), 0);
    EXPECT_EQ(r.Text(4, 9, 1), "A");  // the sheet screen is back
  }
}

// Values at the ends of the real type's range never crash the chart or
// hang it: it draws, or says the data cannot be drawn, and the sheet is back.
TEST(ConvergenceChart, ExtremeValuesDrawOrFailCleanly) {
  const std::vector<std::vector<long double>> descents = {
      {1e4000L, 1e-4000L}, {1e4932L, -1e4932L}, {-1.18e4932L, 5},
      {1e-4940L, 0},       {1e30L, -1e30L},     {5, 5},
      {0, -1e-4000L},      {1e4932L, 1e4931L},
  };
  for (std::size_t a = 0; a < descents.size(); ++a) {
    for (std::size_t b = 0; b < descents.size(); ++b) {
      CourseRig r;
      r.Descent(0, true, descents[a], {0, 10});
      r.Descent(1, false, descents[b], {0, 1000000000000LL});
      r.Show();
      const bool drawn = r.state.lastError == ChartResult::kOk;
      // (6-byte reals turn the largest into the invalid value: too few data.)
      EXPECT_TRUE(drawn || r.state.lastError == ChartResult::kInvalidData ||
                  r.state.lastError == ChartResult::kTooFewData)
          << a << " " << b;
      EXPECT_EQ(r.Output().Frames(), drawn ? 1 : 0) << a << " " << b;
      EXPECT_EQ(r.Text(4, 9, 1), "A") << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace charts
