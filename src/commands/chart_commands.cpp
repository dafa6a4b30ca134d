/*
 * Collects the series of a chart from the user, has the chart drawn and reports what went wrong.
 * The commands share one ChartState: they clear its definition, fill it through AskSeries and set
 * the kind last, so a definition given up halfway keeps kNoChart. Drawing leaves its outcome in
 * lastCheck and lastError, which ShowErrors turns into messages after the drawing call has
 * returned.
 */
#include "commands/chart_commands.h"

#include <array>
#include <string>

#include "charts/convergence_chart.h"
#include "charts/series.h"
#include "commands/point.h"
#include "platform/messages.h"
#include "ui/prompts.h"

namespace commands {

using platform::Message;
using platform::Msg;
namespace {

using charts::ChartKind;

// Bar and Pie: one series, then the chart.
void OneSeriesChart(ui::Ui& ui, charts::ChartState& state, ChartKind kind) {
  // The previous definition is dropped before the first question, so cancelling here does not
  // bring it back.
  charts::ChartDefinition& def = state.definition;
  def.kind = ChartKind::kNoChart;
  def.seriesCount = 0;
  if (!AskSeries(ui, def, Message(Msg::kChartArgument))) return;
  def.series[1].smooth = 0;
  def.kind = kind;
  ShowChartOrErrors(ui, state);
}

void ShowErrors(ui::Ui& ui, const charts::ChartState& state) {
  // The two results are independent: a failed series check and a drawing error are shown one after
  // the other, the check first.
  if (state.lastCheck != charts::SeriesCheckResult::kOk)
    ui::ShowError(ui, SeriesCheckMessage(state.lastCheck));
  const std::string message = ChartResultMessage(state.lastError);
  if (!message.empty()) ui::ShowError(ui, message);
}

}  // namespace

std::string SeriesCheckMessage(charts::SeriesCheckResult check) {
  switch (check) {
    case charts::SeriesCheckResult::kOk: return {};
    case charts::SeriesCheckResult::kNotRowOrColumn: return Message(Msg::kSeriesNotRowOrColumn);
    case charts::SeriesCheckResult::kLengthsDiffer: return Message(Msg::kSeriesLengthsDiffer);
    case charts::SeriesCheckResult::kNotNumber: return Message(Msg::kSeriesNotNumber);
  }
  return {};
}

std::string ChartResultMessage(charts::ChartResult result) {
  switch (result) {
    case charts::ChartResult::kOk:
    case charts::ChartResult::kNoSuchKind: return {};
    case charts::ChartResult::kGraphicsFailed: return Message(Msg::kChartGraphicsFailed);
    case charts::ChartResult::kTooFewData: return Message(Msg::kChartTooFewData);
    case charts::ChartResult::kNoSmoothing: return Message(Msg::kChartNoSmoothing);
    case charts::ChartResult::kInvalidData: return Message(Msg::kChartInvalidData);
    case charts::ChartResult::kNoMemory: return Message(Msg::kNoMemory);
  }
  return {};
}

void ShowChartOrErrors(ui::Ui& ui, charts::ChartState& state) {
  charts::ShowChart(ui, state);
  ShowErrors(ui, state);
}

bool ShowPreparedChart(ui::Ui& ui, charts::ChartState& state) {
  // Returns before ShowErrors, so results left by an earlier chart are not reported again.
  if (!charts::DrawPreparedChart(ui, state)) return false;
  ShowErrors(ui, state);
  return true;
}

void ShowConvergence(ui::Ui& ui, charts::ChartState& state, const search::ConvergenceRecord& record) {
  if (!charts::ShowConvergenceChart(ui, state, record)) {
    ui::ShowError(ui, Message(Msg::kNoChartData));
    return;
  }
  ShowErrors(ui, state);
}

bool AskSeries(ui::Ui& ui, charts::ChartDefinition& def, std::string_view title) {
  sheet::CellBlock block;
  if (!PointBlock(ui, title, block)) return false;
  if (def.seriesCount >= charts::kMaxSeries) return false;
  // The count is raised first and then used as the index, so series run from 1 to kMaxSeries and
  // the test above keeps the index in range.
  ++def.seriesCount;
  charts::ChartSeries& s = def.series[static_cast<std::size_t>(def.seriesCount)];
  s.firstRow = block.first.row;
  s.firstColumn = block.first.col;
  s.lastRow = block.last.row;
  s.lastColumn = block.last.col;
  // Only the outcome of the check matters here: the values fetched are discarded and the
  // definition keeps just the corners of the block.
  std::array<charts::Real, charts::kValueBufferSize> values{};
  int n = 0;
  const charts::SeriesCheckResult check =
      charts::FetchSeries(ui.sheet, def, def.seriesCount, values.data(), n);
  if (check == charts::SeriesCheckResult::kOk) return true;
  ui::ShowError(ui, SeriesCheckMessage(check));
  return false;
}

void BarCommand(ui::Ui& ui, charts::ChartState& state) { OneSeriesChart(ui, state, ChartKind::kBarChart); }

void PieCommand(ui::Ui& ui, charts::ChartState& state) { OneSeriesChart(ui, state, ChartKind::kPieChart); }

void XYCommand(ui::Ui& ui, charts::ChartState& state) {
  charts::ChartDefinition& def = state.definition;
  def.kind = ChartKind::kNoChart;
  def.seriesCount = 0;
  if (!AskSeries(ui, def, Message(Msg::kChartArgument))) return;
  def.series[1].smooth = 0;
  // Series 1 is the argument and each pass adds one function. A cancelled question or a failed
  // check in any pass gives up the whole chart, including functions already accepted.
  for (;;) {
    if (!AskSeries(ui, def, Message(Msg::kChartFunction))) return;
    charts::ChartSeries& s = def.series[static_cast<std::size_t>(def.seriesCount)];
    s.smooth = 0;
    char answer = 'N';
    if (!ui::AskYesNo(ui, Message(Msg::kChartSmooth), answer)) return;
    if (answer == 'Y') s.smooth = 1;
    // Reset because a 'Y' to smoothing would otherwise count as a wish for another function. When
    // the series are full the question is skipped, 'N' stands and the chart is drawn.
    answer = 'N';
    if (def.seriesCount < charts::kMaxSeries &&
        !ui::AskYesNo(ui, Message(Msg::kChartAnother), answer))
      return;
    if (answer != 'Y') break;
  }
  def.kind = ChartKind::kXYChart;
  ShowChartOrErrors(ui, state);
}

void ShowCommand(ui::Ui& ui, charts::ChartState& state) {
  if (!ShowPreparedChart(ui, state)) ui::ShowError(ui, Message(Msg::kNoChartData));
}

}  // namespace commands
