// The convergence chart: which value axis, and whole drawings pinned by the
// checksum of their frames as the other charts are.
#include "charts/course_chart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "graphics/png_file.h"
#include "platform/messages.h"
#include "ui/ui_fixture.h"

namespace charts {
namespace {

using kaldimo_test::UiRig;

std::uint64_t Checksum(const std::vector<std::uint8_t>& pixels) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t p : pixels) {
    h ^= p;
    h *= 1099511628211ull;
  }
  return h;
}

TEST(CourseScale, LogarithmicBeyondTwoDecadesAndShiftedBelowZero) {
  struct Case {
    Real low, high;
    CourseScale scale;
  };
  const Case cases[] = {
      {1, 100, CourseScale::kLinear},       {1, 101, CourseScale::kLog},
      {2E-6L, 5, CourseScale::kLog},        {0.5L, 0.9L, CourseScale::kLinear},
      {0, 10, CourseScale::kShiftedLog},    {-3, -2.5L, CourseScale::kShiftedLog},
      {-1, -1, CourseScale::kLinear},       {4, 4, CourseScale::kLinear},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseCourseScale(c.low, c.high), c.scale)
        << platform::Wide(c.low) << " " << platform::Wide(c.high);
}

// Descents as (evaluations, best value) lists.
struct Descent {
  int start;
  std::vector<std::int32_t> evals;
  std::vector<Real> values;
};

struct CourseRig : UiRig {
  CourseRig() { InitCharts(state, console, ""); }
  void Show(const std::vector<Descent>& descents) {
    std::vector<CourseLine> lines;
    for (const Descent& d : descents)
      lines.push_back({d.start, d.evals.data(), d.values.data(), static_cast<int>(d.evals.size())});
    console.Push('x');
    ShowCourse(ui, state, lines.data(), static_cast<int>(lines.size()));
  }
  void Keep(const char* name) {
    const char* dir = std::getenv("KALDIMO_CHART_PNG_DIR");
    if (dir == nullptr || !state.canvas) return;
    std::string error;
    graphics::WritePng(*state.canvas, std::string(dir) + "/" + name + ".png", error);
  }
  ChartState state;
};

const Real kFailed = std::numeric_limits<Real>::has_infinity
                         ? std::numeric_limits<Real>::infinity()
                         : std::numeric_limits<Real>::max();

// Made once and looked at (KALDIMO_CHART_PNG_DIR keeps the PNGs): two
// descents on a linear axis; three over 36 decades on a log axis, the
// first point of one a failed evaluation that is left out; two going below
// zero on the shifted log axis, "lg(F+1.04)".
TEST(CourseChart, Golden) {
  struct Case {
    const char* name;
    std::vector<Descent> descents;
    std::uint64_t extended, sixByte;
  };
  const std::vector<Case> cases = {
      {"course-linear",
       {{0, {1, 20, 60, 120, 200}, {9, 7.5L, 6, 5.2L, 5}},
        {1, {1, 30, 90, 150}, {8, 6.5L, 5.5L, 5.1L}}},
       12154405599562499637ull, 12154405599562499637ull},
      {"course-log",
       {{0, {1, 50, 100, 300, 396}, {24.2L, 3.1L, 0.02L, 1E-6L, 1.3E-9L}},
        {1, {1, 40, 415}, {kFailed, 4.04L, 2.6E-36L}},
        {2, {1, 200, 510}, {30, 1, 0.0271L}}},
       8684745669180220491ull, 14063618353798683068ull},
      {"course-shifted",
       {{1, {1, 10, 40, 80}, {3, -0.5L, -1.02L, -1.0316L}},
        {2, {1, 25, 60}, {2.1L, 0.4L, -0.2155L}}},
       8122917116141203162ull, 8122917116141203162ull},
  };
  for (const Case& c : cases) {
    CourseRig r;
    r.Show(c.descents);
    r.Keep(c.name);
    ASSERT_EQ(r.state.output->Frames(), 1) << c.name;
    EXPECT_EQ(r.console.Pending(), 0u) << c.name;
    const std::uint64_t want = platform::Variant::kRealSize == 10 ? c.extended : c.sixByte;
    EXPECT_EQ(Checksum(r.state.output->LastFrame()), want) << c.name;
  }
}

TEST(CourseChart, NothingToDrawSaysSo) {
  CourseRig r;
  std::string message;
  r.console.onRead = [&](int) { message = r.Row(3); };
  r.Show({{0, {1, 2}, {kFailed, kFailed}}});
  EXPECT_EQ(r.state.output->Frames(), 0);
  EXPECT_EQ(message.rfind(platform::MessageUtf8(platform::Msg::kNoChartData), 0), 0u);
}

}  // namespace
}  // namespace charts
