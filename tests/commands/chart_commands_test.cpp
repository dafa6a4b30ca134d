/*
 * Runs the chart commands against a scripted console and checks the prompts, the messages, the
 * stored chart definition and the number of frames drawn. Keys are queued before a command is
 * called, in the order it will ask for them, and the console's onRead hook looks at the screen at
 * the moment a key is read, since a prompt or error window may be gone once the command returns.
 * The bar, pie and X-Y commands fill state.definition, which ShowCommand draws from; the
 * convergence chart takes its data from a search record instead.
 */
#include "commands/chart_commands.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "commands/commands_fixture.h"
#include "platform/messages.h"
#include "search/convergence.h"
#include "sheet/sheet.h"

namespace kaldimo_test {

using platform::MessageUtf8;
using platform::Msg;
namespace {

namespace key = platform::key;
using charts::ChartKind;

class ChartCommandsTest : public CommandsTest {
 protected:
  ChartCommandsTest() { charts::InitCharts(state, console, ""); }

  void Column(std::uint16_t col, const std::vector<double>& values) {
    // Values go down from row 1, so a vector of three fills rows 1 to 3. A failed assertion in
    // here leaves only this helper, and the test body goes on.
    for (std::size_t k = 0; k < values.size(); ++k)
      ASSERT_TRUE(sheet::CreateNumberCell(sheet, col, static_cast<std::uint16_t>(k + 1), values[k]));
  }
  // Records every prompt and message shown on rows 2 and 3 while keys are read.
  void RecordRows() {
    // A text is stored only when it differs from the last one, so several reads under one prompt
    // leave one entry. Assigning onRead again, as some tests do, ends this recording.
    console.onRead = [this](int) {
      const std::string row2 = Row(2), row3 = Row(3);
      if (rows2.empty() || rows2.back() != row2) rows2.push_back(row2);
      if (rows3.empty() || rows3.back() != row3) rows3.push_back(row3);
    };
  }
  bool Shown(const std::vector<std::string>& rows, const std::string& start) const {
    // A row counts when it begins with the text; whatever follows it on the row is ignored.
    for (const std::string& r : rows)
      if (r.rfind(start, 0) == 0) return true;
    return false;
  }
  // Only queues the answer to a block prompt, so it must come before the command that reads it.
  void Block(const char* text) {
    Type(text);
    Keys({key::kEnter});
  }
  // A running total over the life of state: a test that draws more than once must expect the sum
  // or take a difference.
  int Frames() const { return state.output->Frames(); }

  charts::ChartState state;
  std::vector<std::string> rows2, rows3;
};

TEST_F(ChartCommandsTest, BarAsksForTheArgumentSeriesAndDraws) {
  Column(1, {1, 2, 3});
  RecordRows();
  Block("a1:a3");
  Keys({'x'});  // ends the chart
  commands::BarCommand(ui, state);
  EXPECT_TRUE(Shown(rows2, MessageUtf8(Msg::kChartArgument)));
  EXPECT_EQ(state.definition.kind, ChartKind::kBarChart);
  EXPECT_EQ(state.definition.seriesCount, 1);
  // Series are numbered from 1 and the first is the argument, so a1:a3 ends at row 3 in series[1].
  EXPECT_EQ(state.definition.series[1].lastRow, 3);
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(console.Pending(), 0u);
}

TEST_F(ChartCommandsTest, SeriesChecks) {
  struct Case {
    const char* first;   // the argument block
    const char* second;  // a function block, or null for a bar chart
    const char* message;
  };
  // A single cell and a 2 by 2 square both fail as neither row nor column. The row b1:d1 also
  // holds the text in c1, yet the lengths message is expected: the shape of a function series is
  // judged before its cells.
  const Case cases[] = {
      {"a1:a1", nullptr, MessageUtf8(Msg::kSeriesNotRowOrColumn)},
      {"a1:b2", nullptr, MessageUtf8(Msg::kSeriesNotRowOrColumn)},
      {"a1:a4", nullptr, MessageUtf8(Msg::kSeriesNotNumber)},  // a4 is empty
      {"a1:c1", nullptr, MessageUtf8(Msg::kSeriesNotNumber)},  // c1 holds a text
      {"a1:a3", "b1:d1",
       MessageUtf8(Msg::kSeriesLengthsDiffer)},  // a row against a column, 3 cells each
      {"a1:a3", "b1:b2", MessageUtf8(Msg::kSeriesLengthsDiffer)},
  };
  for (const Case& k : cases) {
    rows3.clear();
    rows2.clear();
    state.definition = {};
    sheet::Reset(sheet);
    Column(1, {1, 2, 3});
    Column(2, {4, 5, 6});
    ASSERT_TRUE(sheet::CreateTextCell(sheet, 3, 1, "t"));
    ASSERT_TRUE(sheet::CreateNumberCell(sheet, 4, 1, 1));
    RecordRows();
    Block(k.first);
    if (k.second != nullptr) Block(k.second);
    Keys({'x'});  // the error window's key
    if (k.second != nullptr)
      commands::XYCommand(ui, state);
    else
      commands::BarCommand(ui, state);
    // Passing the message through FromUtf8 and back compares it in the form the conversion leaves,
    // should a character not survive it unchanged.
    EXPECT_TRUE(Shown(rows3, platform::ToUtf8(platform::FromUtf8(k.message)))) << k.first << " " << k.message;
    EXPECT_EQ(state.definition.kind, ChartKind::kNoChart) << k.first;
    // No case here may draw, so the running total stays at zero through the whole loop.
    EXPECT_EQ(Frames(), 0);
    EXPECT_EQ(console.Pending(), 0u) << k.first;
  }
}

TEST_F(ChartCommandsTest, FormulaCellCountsWithItsValue) {
  Column(1, {1, 2});
  // The last argument is the stored value, 1 + 2 = 3, so the cell has its number without a
  // recalculation.
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 1, 3, "A1+A2", 3));
  sheet::CellAt(sheet, 1, 3)->SetErrorMark(true);  // counts whatever its error flag
  Block("a1:a3");
  Keys({'x'});
  commands::PieCommand(ui, state);
  EXPECT_EQ(state.definition.kind, ChartKind::kPieChart);
  EXPECT_EQ(Frames(), 1);
}

TEST_F(ChartCommandsTest, XYWithThreeFunctionSeriesAsksNoMore) {
  Column(1, {1, 2, 3, 4});
  Column(2, {1, 4, 9, 16});
  Column(3, {2, 3, 2, 3});
  Column(4, {5, 1, 5, 1});
  RecordRows();
  Block("a1:a4");
  Block("b1:b4");
  Keys({'Y', 'Y'});  // smooth, another
  Block("c1:c4");
  Keys({'N', 'Y'});
  Block("d1:d4");
  Keys({'N'});  // smooth? no; then drawn at once
  Keys({'x'});
  int anotherAsked = 0;
  // The hook runs at each key read and the question takes one key, so each asking adds one.
  // Testing both rows in one condition keeps a single read from counting twice.
  console.onRead = [&](int) {
    if (Row(2).rfind(MessageUtf8(Msg::kChartAnother), 0) == 0 ||
        Row(3).rfind(MessageUtf8(Msg::kChartAnother), 0) == 0)
      ++anotherAsked;
  };
  commands::XYCommand(ui, state);
  // Asked after the first and the second function series only; the third takes the last place, so
  // its smoothing answer leads straight to the drawing.
  EXPECT_EQ(anotherAsked, 2);
  EXPECT_EQ(state.definition.kind, ChartKind::kXYChart);
  // The argument and three functions make four. The smoothing answers Y and N for the b and c
  // blocks land in series[2] and series[3].
  EXPECT_EQ(state.definition.seriesCount, 4);
  EXPECT_EQ(state.definition.series[2].smooth, 1);
  EXPECT_EQ(state.definition.series[3].smooth, 0);
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(console.Pending(), 0u);
}

TEST_F(ChartCommandsTest, CancelledStepsLeaveNoChart) {
  Column(1, {1, 2, 3});
  Column(2, {3, 1, 2});
  // A bar chart first, then an X-Y chart cancelled at the smoothing question.
  Block("a1:a3");
  Keys({'x'});
  commands::BarCommand(ui, state);
  // A chart must be defined at this point, or the kNoChart below would prove nothing about the
  // cancelled command.
  ASSERT_EQ(state.definition.kind, ChartKind::kBarChart);
  Block("a1:a3");
  Block("b1:b3");
  Keys({key::kEsc});
  commands::XYCommand(ui, state);
  EXPECT_EQ(state.definition.kind, ChartKind::kNoChart);

  std::string message;
  console.onRead = [&](int) { message = Row(3); };
  Keys({'x'});
  commands::ShowCommand(ui, state);
  EXPECT_EQ(message.rfind(MessageUtf8(Msg::kNoChartData), 0), 0u);
  // The one frame is the bar chart's; Show added none.
  EXPECT_EQ(Frames(), 1);
}

TEST_F(ChartCommandsTest, ShowDrawsTheNewValues) {
  Column(1, {1, 2, 3});
  Block("a1:a3");
  Keys({'x'});
  commands::BarCommand(ui, state);
  // Taken as a copy, to be compared after the second drawing has replaced the last frame.
  const std::vector<std::uint8_t> first = state.output->LastFrame();
  sheet::FreeCell(sheet, 1, 2);
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 2, 7));
  Keys({'x'});
  commands::ShowCommand(ui, state);
  EXPECT_EQ(Frames(), 2);
  // The definition keeps the block, not the values: A2 going from 2 to 7 must change the picture
  // without the chart being defined anew.
  EXPECT_NE(state.output->LastFrame(), first);
}

// What went wrong in a drawing is shown by the command, on the rebuilt sheet
// screen: Show with data the chart cannot take.
TEST_F(ChartCommandsTest, ShowTellsWhatWentWrongInTheChart) {
  struct Case {
    const char* name;
    ChartKind kind;
    // Each inner vector fills one sheet column, from A on, and becomes one series, the argument
    // first.
    std::vector<std::vector<double>> columns;
    bool emptied;  // the argument's second cell freed after the definition
    Msg message;
  };
  const Case cases[] = {
      {"two-cell argument", ChartKind::kXYChart, {{1, 2}, {3, 4}}, false, Msg::kChartTooFewData},
      {"pie of zeros", ChartKind::kPieChart, {{0, 0, 0}}, false, Msg::kChartInvalidData},
      {"emptied cell", ChartKind::kBarChart, {{1, 2, 3}}, true, Msg::kSeriesNotNumber},
  };
  for (const Case& k : cases) {
    sheet::Reset(sheet);
    state.definition = {};
    for (std::size_t c = 0; c < k.columns.size(); ++c) {
      const auto col = static_cast<std::uint16_t>(c + 1);
      Column(col, k.columns[c]);
      // The definition is written directly, so there are no block prompts to answer. The second
      // column of the two-cell case gives {1, 2, 2, 2, 0}: rows 1 to 2 of column 2, without
      // smoothing.
      state.definition.series[c + 1] =
          charts::ChartSeries{1, col, static_cast<std::uint16_t>(k.columns[c].size()), col, 0};
    }
    state.definition.seriesCount = static_cast<int>(k.columns.size());
    state.definition.kind = k.kind;
    if (k.emptied) sheet::FreeCell(sheet, 1, 2);
    std::string message;
    console.onRead = [&](int) { message = Row(3); };
    Keys({'x'});  // the error window's key
    commands::ShowCommand(ui, state);
    EXPECT_EQ(message.rfind(MessageUtf8(k.message), 0), 0u) << k.name << ": " << message;
    EXPECT_EQ(Row(1).rfind("A1 ", 0), 0u) << k.name;  // the sheet screen is back
    EXPECT_EQ(console.Pending(), 0u) << k.name;
  }
}

// The convergence chart's messages: none after a search it can draw, "no
// data" without a search, "too few data" when every evaluation failed.
TEST_F(ChartCommandsTest, ConvergenceChartTellsWhatWentWrong) {
  using platform::Real;
  // Infinity is the value noted here for an evaluation that failed.
  const Real failed = std::numeric_limits<Real>::infinity();
  const struct {
    const char* name;
    std::vector<Real> values;  // the progress of one descent; none: no search
    const char* message;       // row 3 while the key is read, or empty
    int frames;
  } cases[] = {
      {"no search", {}, MessageUtf8(Msg::kNoChartData), 0},
      {"every evaluation failed", {failed}, MessageUtf8(Msg::kChartTooFewData), 0},
      {"a descent", {40, 3, 0.5}, "", 1},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so that the first one, which notes no event, leaves the record without
    // a search.
    search::ConvergenceRecord record;
    search::RunState run;
    if (!c.values.empty()) {
      record.Note({search::SearchEvent::kDescentStart, 2, 0, 0, 0, 0, 1, 0, nullptr}, run);
      // The count advances by 10 per value: 40, 3 and 0.5 are noted at 0, 10 and 20, and the
      // minimum follows at 30 with the last value.
      for (std::size_t k = 0; k < c.values.size(); ++k)
        record.Note({search::SearchEvent::kProgress, 2, static_cast<search::SearchCount>(10 * k), 0, 0, 0, 1,
                     c.values[k], nullptr},
                    run);
      record.Note({search::SearchEvent::kNewMinimum, 2, 30, 0, 0, 0, 1, c.values.back(), nullptr}, run);
    }
    // The cases share one state, so only the frames added by this case are counted.
    const int framesBefore = Frames();
    std::string message;
    console.onRead = [&](int) { message = Row(3); };
    Keys({'x'});  // the error window's key, or the chart's
    commands::ShowConvergence(ui, state, record);
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.name << ": " << message;
    // An empty expected text matches any row in the check above, so the missing key prompt is what
    // shows that no error window was up.
    if (*c.message == 0) {
      EXPECT_EQ(message.find(MessageUtf8(Msg::kPressAnyKey)), std::string::npos) << c.name << ": " << message;
    }
    EXPECT_EQ(Frames() - framesBefore, c.frames) << c.name;
    if (!c.values.empty()) {
      EXPECT_EQ(Row(1).rfind("A1 ", 0), 0u) << c.name;  // the sheet screen is back
    }
    EXPECT_EQ(console.Pending(), 0u) << c.name;
  }
}

struct MessageCase {
  charts::ChartResult result;
  const char* message;  // UTF-8, or empty
};

class ChartResultMessages : public ::testing::TestWithParam<MessageCase> {};

// ChartResultMessage gives its text in the program's own encoding, hence the conversion before
// comparing.
TEST_P(ChartResultMessages, OneMessagePerResult) {
  EXPECT_EQ(platform::ToUtf8(commands::ChartResultMessage(GetParam().result)), GetParam().message);
}

// kNoSuchKind and kOk expect an empty text, which leaves the command nothing to show.
INSTANTIATE_TEST_SUITE_P(
    Charts, ChartResultMessages,
    ::testing::Values(
        MessageCase{charts::ChartResult::kGraphicsFailed, MessageUtf8(Msg::kChartGraphicsFailed)},
        MessageCase{charts::ChartResult::kTooFewData, MessageUtf8(Msg::kChartTooFewData)},
        MessageCase{charts::ChartResult::kNoSmoothing, MessageUtf8(Msg::kChartNoSmoothing)},
        MessageCase{charts::ChartResult::kInvalidData, MessageUtf8(Msg::kChartInvalidData)},
        MessageCase{charts::ChartResult::kNoMemory, MessageUtf8(Msg::kNoMemory)},
        MessageCase{charts::ChartResult::kNoSuchKind, ""},
        MessageCase{charts::ChartResult::kOk, ""}));

}  // namespace
}  // namespace kaldimo_test
