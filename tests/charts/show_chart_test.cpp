/*
 * Draws whole charts through the UI rig and checks the result codes, the frames handed to the
 * output, the keys used up and the heap. A test fills columns, points series at them and picks a
 * kind; Show then queues a key and runs ShowChart, which waits for that key only when something
 * was drawn. Failures are read from lastCheck for the cells and lastError for the later steps,
 * both in the shared ChartState. The golden tests compare a checksum of the last frame, so a
 * change in the drawn pixels needs a fresh look and a new number.
 */
#include "charts/show_chart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "charts/prepare.h"
#include "platform/messages.h"
#include "sheet/sheet.h"
#include "support/frame_checksum.h"
#include "support/keep_frame.h"
#include "ui/ui_fixture.h"

namespace charts {

using platform::MessageUtf8;
using platform::Msg;
namespace {

using kaldimo_test::UiRig;

using kaldimo_test::FrameChecksum;

// The console, heap and sheet belong to the base class, so they exist before InitCharts is given
// the console and outlive the chart state.
struct ChartRig : UiRig {
  explicit ChartRig(std::size_t heapBudget = platform::Heap::kDefaultBudget, std::string chartDir = "")
      : UiRig(heapBudget) {
    InitCharts(state, console, chartDir);
  }
  void Column(std::uint16_t col, const std::vector<Real>& values) {
    for (std::size_t k = 0; k < values.size(); ++k)
      ASSERT_TRUE(sheet::CreateNumberCell(sheet, col, static_cast<std::uint16_t>(k + 1), values[k]));
  }
  // For bars and pies series 1 is the data; for an XY chart it holds the arguments and the
  // functions start at 2. Slot 0 is not filled.
  void Series(int i, std::uint16_t col, std::uint16_t rows, bool smooth = false) {
    state.definition.series[static_cast<std::size_t>(i)] = ChartSeries{1, col, rows, col, static_cast<std::uint8_t>(smooth)};
    state.definition.seriesCount = std::max(state.definition.seriesCount, i);
  }
  // Draws the chart with one key to end it; row 3 at every key read (none
  // when nothing was drawn).
  std::string Show() {
    std::string message;
    console.onRead = [&](int) { message = Row(3); };
    // Queued before the call, because ShowChart reads the key itself before it returns. When
    // nothing is drawn the key stays in the queue.
    console.Push('x');
    ShowChart(ui, state);
    return message;
  }
  // The charts show no message of their own: an error is left in the state
  // for the command.
  static bool NoMessage(const std::string& row3) {
    // An empty string passes too, which is what Show returns when no key was read.
    return row3.find_first_not_of(' ') == std::string::npos;
  }
  // Called after ShowChart has returned, so the canvas has to stay in the state beyond the
  // drawing. Without a canvas nothing is kept.
  void Keep(const char* name) {
    if (state.canvas) kaldimo_test::KeepFrame(*state.canvas, name);
  }
  const graphics::ChartOutput& Output() const { return *state.output; }

  ChartState state;
};

TEST(ShowChart, NothingWithoutAChart) {
  ChartRig r;
  // The key is a probe: if it is still pending afterwards, the call did not wait for the user.
  r.console.Push('x');
  ShowChart(r.ui, r.state);
  EXPECT_EQ(r.console.Pending(), 1u);
  EXPECT_EQ(r.Output().Frames(), 0);
}

TEST(ShowChart, NoPreparedChartDrawsNothingAndSaysNothing) {
  ChartRig r;
  r.console.Push('x');
  EXPECT_FALSE(DrawPreparedChart(r.ui, r.state));
  EXPECT_EQ(r.console.Pending(), 1u);
  EXPECT_EQ(r.Output().Frames(), 0);
  EXPECT_TRUE(ChartRig::NoMessage(r.Row(3)));
}

TEST(ShowChart, BarChartGolden) {
  ChartRig r;
  r.Column(1, {120, 450, 800});
  r.Series(1, 1, 3);
  r.state.definition.kind = ChartKind::kBarChart;
  // Taken after the cells are made, so that a difference at the end can only come from showing the
  // chart.
  const std::size_t before = r.heap.Used();
  r.Show();
  // Kept ahead of the checks, so the picture is there to look at when the checksum differs.
  r.Keep("bar");
  EXPECT_EQ(r.state.lastError, ChartResult::kOk);
  EXPECT_EQ(r.Output().Frames(), 1);
  EXPECT_EQ(r.console.Pending(), 0u);  // the key ended the chart
  // Made once and looked at: bars of 120, 450 and 800 over ticks 0.00..8.00 with 10^2.
  EXPECT_EQ(FrameChecksum(r.Output().LastFrame()), 10105585299579875935ull);
  // The sheet screen is back whole.
  EXPECT_EQ(r.Text(4, 9, 1), "A");
  EXPECT_EQ(r.heap.Used(), before);
}

TEST(ShowChart, PieChartGolden) {
  ChartRig r;
  r.Column(2, {1, 1, 2});
  // The series number and the column are independent: series 1 reads column 2 here.
  r.Series(1, 2, 3);
  r.state.definition.kind = ChartKind::kPieChart;
  r.Show();
  r.Keep("pie");
  EXPECT_EQ(r.state.lastError, ChartResult::kOk);
  // Made once and looked at: quarter, quarter, half, labelled 25 %, 25 %, 50 %.
  EXPECT_EQ(FrameChecksum(r.Output().LastFrame()), 17545248328399775444ull);
}

TEST(ShowChart, XYChartWithTwoSmoothedSeriesGolden) {
  ChartRig r;
  r.Column(1, {1, 2, 3, 4, 5, 6});
  r.Column(2, {1, 4, 2, 5, 3, 6});
  r.Column(3, {1000, 300, 200, 800, 500, -100});
  r.Series(1, 1, 6);
  r.Series(2, 2, 6, true);
  r.Series(3, 3, 6, true);
  r.state.definition.kind = ChartKind::kXYChart;
  const std::size_t before = r.heap.Used();
  r.Show();
  r.Keep("xy");
  EXPECT_EQ(r.state.lastError, ChartResult::kOk);
  EXPECT_EQ(r.heap.Used(), before);  // the chart buffers went back
  // Smoothing covers the arguments 2 to 5, where the data are 300, 200, 800 and 500, so 800 = 8 x
  // 10^2 sets the exponent. The 1000 at the first argument would call for 3.
  EXPECT_EQ(r.state.definition.series[3].exponent, 2);
  // Made once and looked at: two series with markers, their smoothed
  // curves between 2 and 5, the legend 10^0 and 10^2. The 6-byte build
  // resamples the curves at 25 points, which moves a few of their pixels.
  const std::uint64_t expected =
      kSmoothPoints == 24 ? 4063184727388249154ull : 7220500370220027479ull;
  EXPECT_EQ(FrameChecksum(r.Output().LastFrame()), expected);
}

TEST(ShowChart, TwoDrawingsGiveTheSameFrame) {
  ChartRig r;
  r.Column(1, {3, 1, 4, 1, 5, 9, 2, 6});
  r.Series(1, 1, 8);
  r.state.definition.kind = ChartKind::kBarChart;
  r.Show();
  // A copy, since the second drawing replaces the last frame. It would differ if the first drawing
  // left something behind in the canvas or the state.
  const std::vector<std::uint8_t> first = r.Output().LastFrame();
  r.Show();
  EXPECT_EQ(r.Output().Frames(), 2);
  EXPECT_EQ(r.Output().LastFrame(), first);
}

TEST(ShowChart, AnEmptiedCellIsReportedAndNothingIsShown) {
  ChartRig r;
  r.Column(1, {1, 2, 3});
  r.Series(1, 1, 3);
  r.state.definition.kind = ChartKind::kBarChart;
  // Freed after the series was defined, so the definition still covers row 2 and the gap is found
  // only when the cells are read.
  sheet::FreeCell(r.sheet, 1, 2);
  const std::string message = r.Show();
  EXPECT_EQ(r.Output().Frames(), 0);
  // A cell that holds no number is reported in lastCheck, apart from the codes that the
  // calculation leaves in lastError.
  EXPECT_EQ(r.state.lastCheck, SeriesCheckResult::kNotNumber);
  EXPECT_TRUE(ChartRig::NoMessage(message)) << message;
  EXPECT_EQ(r.state.definition.kind, ChartKind::kBarChart);  // still defined
}

TEST(ShowChart, ErrorsOfTheData) {
  // The first column becomes series 1 and needs no smoothing flag, so smooth[0] belongs to the
  // second column. The pie has one column and an empty list.
  struct Case {
    const char* name;
    ChartKind kind;
    std::vector<std::vector<Real>> columns;
    std::vector<bool> smooth;  // per function series
    ChartResult result;
  };
  const Case cases[] = {
      {"two-cell argument",
       ChartKind::kXYChart,
       {{1, 2}, {3, 4}},
       {false},
       ChartResult::kTooFewData},
      {"three points smoothed",
       ChartKind::kXYChart,
       {{1, 2, 3}, {3, 4, 1}},
       {true},
       ChartResult::kInvalidData},
      {"first argument above second",
       ChartKind::kXYChart,
       {{2, 1, 3, 4}, {3, 4, 1, 2}},
       {true},
       ChartResult::kNoSmoothing},
      {"equal function values",
       ChartKind::kXYChart,
       {{1, 2, 3}, {4, 4, 4}},
       {false},
       ChartResult::kInvalidData},
      {"pie of zeros", ChartKind::kPieChart, {{0, 0, 0}}, {}, ChartResult::kInvalidData},
  };
  for (const Case& k : cases) {
    ChartRig r;
    for (std::size_t c = 0; c < k.columns.size(); ++c) {
      r.Column(static_cast<std::uint16_t>(c + 1), k.columns[c]);
      // The test of c comes first, so that c - 1 is not formed for the first column and the pie's
      // empty list is not read.
      r.Series(static_cast<int>(c + 1), static_cast<std::uint16_t>(c + 1),
               static_cast<std::uint16_t>(k.columns[c].size()), c > 0 && k.smooth[c - 1]);
    }
    r.state.definition.kind = k.kind;
    const std::size_t before = r.heap.Used();
    const std::string message = r.Show();
    EXPECT_EQ(r.Output().Frames(), 0) << k.name;
    EXPECT_EQ(r.state.lastError, k.result) << k.name;
    EXPECT_TRUE(ChartRig::NoMessage(message)) << k.name << ": " << message;
    // Each failure stops at a different step, and the buffers taken up to that step must have gone
    // back.
    EXPECT_EQ(r.heap.Used(), before) << k.name;
  }
}

// The same numbers are refused with kNoSmoothing in the table above. Without the smoothing flag
// the order of the arguments does not matter.
TEST(ShowChart, UnsmoothedDataWithADecreasingStartAreDrawn) {
  ChartRig r;
  r.Column(1, {2, 1, 3, 4});
  r.Column(2, {3, 4, 1, 2});
  r.Series(1, 1, 4);
  r.Series(2, 2, 4);
  r.state.definition.kind = ChartKind::kXYChart;
  r.Show();
  EXPECT_EQ(r.state.lastError, ChartResult::kOk);
  EXPECT_EQ(r.Output().Frames(), 1);
}

TEST(ShowChart, HeapTooSmallForTheBuffers) {
  ChartRig r(400);  // room for the cells, not for the chart buffers
  r.Column(1, {1, 2, 3});
  r.Series(1, 1, 3);
  r.state.definition.kind = ChartKind::kBarChart;
  // The cells already count here. If the heap grants one buffer and refuses the next, the granted
  // one must be returned for the final comparison to hold.
  const std::size_t before = r.heap.Used();
  const std::string message = r.Show();
  EXPECT_EQ(r.state.lastError, ChartResult::kNoMemory);
  EXPECT_TRUE(ChartRig::NoMessage(message)) << message;
  EXPECT_EQ(r.heap.Used(), before);
  EXPECT_EQ(r.Output().Frames(), 0);
}

TEST(ShowChart, ChartDirectoryThatCannotBeWrittenIsAGraphicsError) {
  ChartRig r(platform::Heap::kDefaultBudget, "/nonexistent/charts");
  r.Column(1, {1, 2, 3});
  r.Series(1, 1, 3);
  r.state.definition.kind = ChartKind::kPieChart;
  std::string first, message;
  // Row 1 is taken at the first key read only, while the reason is on the screen; row 3 is taken
  // anew at each read, so the last one counts.
  r.console.onRead = [&](int) {
    if (first.empty()) first = r.Row(1);
    message = r.Row(3);
  };
  r.console.Push({'x', 'x'});
  ShowChart(r.ui, r.state);
  // Finding the prefix at position 0 means the line starts with it. What follows the directory is
  // the reason, which is not compared.
  EXPECT_EQ(
      first.rfind(std::string(MessageUtf8(Msg::kChartGraphicsReason)) + "/nonexistent/charts: ", 0),
      0u)
      << first;
  EXPECT_EQ(r.state.lastError, ChartResult::kGraphicsFailed);
  EXPECT_EQ(r.console.Pending(), 1u);  // the reason took one key, no error window the other
  EXPECT_TRUE(ChartRig::NoMessage(message)) << message;
}

}  // namespace
}  // namespace charts

namespace charts {
namespace {

// Values at the ends of the real type's range never crash a chart: each
// kind either draws or reports an error, and the buffers go back.
TEST(ShowChart, ExtremeValuesDrawOrFailCleanly) {
  // Three kinds with five choices for each of the first two columns make 75 charts. The third
  // column follows from the others: a = 3 and b = 4 give index 2.
  const std::vector<std::vector<Real>> columns = {
      {1e4000L, -1e4000L, 1e-4000L, 0, 5},
      {1e4932L, -1e4932L, 1, 2, 3},
      {1e-4940L, 2e-4940L, 3e-4940L, 4e-4940L, 5e-4940L},
      {0, 0, 0, 0, 1e-300L},
      {1, 2, 3, 4, 5},
  };
  for (ChartKind kind : {ChartKind::kBarChart, ChartKind::kPieChart, ChartKind::kXYChart}) {
    for (std::size_t a = 0; a < columns.size(); ++a) {
      for (std::size_t b = 0; b < columns.size(); ++b) {
        // A new rig for each combination, so the frame count starts at 0 and no code is left from
        // the chart before.
        ChartRig r;
        r.Column(1, columns[a]);
        r.Column(2, columns[b]);
        r.Column(3, columns[(a + b) % columns.size()]);
        r.Series(1, 1, 5);
        r.Series(2, 2, 5, true);
        r.Series(3, 3, 5, false);
        r.state.definition.kind = kind;
        const std::size_t before = r.heap.Used();
        r.Show();
        EXPECT_EQ(r.heap.Used(), before);
        // Both codes must be good, because a failed cell check does not have to show in lastError.
        // A frame without two good codes, or good codes without a frame, fails the test.
        const bool drawn =
            r.state.lastError == ChartResult::kOk && r.state.lastCheck == SeriesCheckResult::kOk;
        EXPECT_EQ(r.Output().Frames(), drawn ? 1 : 0);
        EXPECT_EQ(r.Text(4, 9, 1), "A");  // the sheet is back
      }
    }
  }
}

}  // namespace
}  // namespace charts
