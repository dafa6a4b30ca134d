/*
 * Shows what a search found and can copy a chosen point back into the argument cells.
 * ResultsCommand runs a key loop around a Window, which holds the selected row and the first
 * argument column on view and is redrawn in full before each key. The upper part of the window
 * reads the sheet as it is now, while the list below comes from the search record. Enter passes
 * the selected row's point to PutPoint, which writes the cells and recalculates. SearchSummary
 * builds the separate one-line message from the first kept minimum.
 */
#include "optimize/results_window.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "formula/engine.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "search/trace.h"
#include "sheet/address.h"
#include "sheet/sheet.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"
#include "ui/prompts.h"
#include "ui/screen_layout.h"

namespace optimize {

using platform::Message;
using platform::Msg;
using search::Real;

namespace {

namespace key = platform::key;

constexpr int kTopRow = 4;      // the frame
constexpr int kBottomRow = 24;
constexpr int kLeftCol = 1;
constexpr int kRightCol = 80;
constexpr int kFunctionRow = 5;
constexpr int kFirstBlockRow = 6;  // five rows: arguments, bounds, start, bits
constexpr int kHeaderRow = 12;
constexpr int kFirstListRow = 13;  // the values before the search, then the minima
constexpr int kArgCol = 40;        // the first argument column
constexpr int kArgWidth = 13;      // a real of 12 and a space
constexpr int kArgsShown = 3;
constexpr int kValueWidth = 12;
constexpr int kHelpTopic = 74;

// The result has exactly `width` characters, cut or filled with spaces, so that a shorter text
// overwrites all of a longer one and no text runs into the next column.
std::string Padded(std::string s, std::size_t width) {
  if (s.size() > width) s.resize(width);
  s.append(width - s.size(), ' ');
  return s;
}

std::string RealText(Real v, int width) {
  std::string s;
  search::AppendReal(s, v, width);
  return s;
}

std::string IntText(long long v, int width) {
  std::string s;
  search::AppendInt(s, v, width);
  return s;
}

// Holds references only, so it must not outlive the call that made it. Row i of the list is
// minimum i - 1 of the record, because row 0 is taken by the values before the search.
struct Window {
  ui::Ui& ui;
  const ProblemBinding& problem;
  const search::SearchRecord& record;
  int selected = 0;  // 0: the values before the search; i: minimum i
  int firstArg = 0;  // the first argument column on view

  int Rows() const { return 1 + record.Count(); }
  int Args() const { return record.ArgCount(); }
  std::uint8_t Body() const { return ui.colours.menu[2]; }
  std::uint8_t Chosen() const { return ui.colours.menu[3]; }

  // Arguments firstArg.. as far as they fit, from column kArgCol.
  template <class ValueOf>
  void WriteArgs(int row, std::uint8_t attr, ValueOf value) const {
    std::string line;
    // Three arguments of 12 characters and a space make 39, one less than the padded width of 80 -
    // 40 = 40.
    for (int k = firstArg; k < std::min(Args(), firstArg + kArgsShown); ++k)
      line += RealText(value(k), kValueWidth) + " ";
    ui.screen.Write(row, kArgCol, Padded(line, kRightCol - kArgCol), attr);
    // The marks go on after the line, since its padding reaches column 79 and would wipe out the
    // ">". They tell that arguments are hidden on that side: with 5 arguments and firstArg 1, both
    // show, as 1 > 0 and 1 + 3 < 5.
    ui.screen.Write(row, kArgCol - 1, firstArg > 0 ? "<" : " ", attr);
    ui.screen.Write(row, kRightCol - 1, firstArg + kArgsShown < Args() ? ">" : " ", attr);
  }

  void DrawFrame() const {
    ui.screen.Clear(kLeftCol, kTopRow, kRightCol, kBottomRow, Body());
    ui.screen.Frame(kLeftCol, kTopRow, kRightCol, kBottomRow, ui.colours.menu[0]);
    const std::string& title = Message(Msg::kResultsTitle);
    // Centred over 80 columns: a title of 20 characters starts at (80 - 20) / 2 + 1 = 31 and ends
    // at 50.
    ui.screen.Write(kTopRow, (kRightCol - static_cast<int>(title.size())) / 2 + 1, title,
                    ui.colours.menu[1]);
    const std::string& keys = Message(Msg::kResultsKeys);
    ui.screen.Write(kBottomRow, (kRightCol - static_cast<int>(keys.size())) / 2 + 1, keys,
                    ui.colours.menu[1]);
  }

  // Everything but the Nelder-Mead accuracy and the labels is read from the sheet at drawing time,
  // so cells edited after the search show their new contents here.
  void DrawProblem() const {
    const sheet::Sheet& s = ui.sheet;
    const sheet::CellPos f = problem.functionCell;
    std::string line = " " + Message(Msg::kResultsFunction) + sheet::AddressText(f) + "=" +
                       RealText(sheet::CellValue(s, f), kValueWidth) + "   " +
                       Message(Msg::kResultsAccuracy) + RealText(problem.nmAccuracy, kValueWidth);
    ui.screen.Write(kFunctionRow, kLeftCol + 1, Padded(line, kRightCol - kLeftCol - 1), Body());
    const struct {
      Msg label;
      const sheet::CellBlock* block;
    } rows[] = {{Msg::kResultsArgs, &problem.argBlock},
                {Msg::kResultsLower, &problem.lowerBlock},
                {Msg::kResultsStart, &problem.startBlock},
                {Msg::kResultsUpper, &problem.upperBlock},
                {Msg::kResultsBits, &problem.accuracyBlock}};
    int row = kFirstBlockRow;
    for (const auto& r : rows) {
      const std::string text = " " + Padded(Message(r.label), 17) + sheet::BlockText(*r.block);
      // A width of 40 - 1 - 2 = 37 fills columns 2 to 38 and leaves column 39 to the "<" mark of
      // WriteArgs.
      ui.screen.Write(row, kLeftCol + 1, Padded(text, kArgCol - kLeftCol - 2), Body());
      const sheet::CellBlock block = *r.block;
      // Arguments count from 0 in the window but from 1 in BlockCell, hence k + 1.
      WriteArgs(row, Body(), [&](int k) { return sheet::CellValue(s, BlockCell(block, k + 1)); });
      ++row;
    }
  }

  void DrawHeader() const {
    // Padding to 38 characters from column 2 makes the first heading start at column 40, right
    // above the argument values.
    std::string heads = Padded(Message(Msg::kResultsHeader), kArgCol - kLeftCol - 1);
    for (int k = firstArg; k < std::min(Args(), firstArg + kArgsShown); ++k)
      heads += Padded("    x" + std::to_string(k + 1), kArgWidth);
    ui.screen.Write(kHeaderRow, kLeftCol + 1, Padded(heads, kRightCol - kLeftCol - 1),
                    ui.colours.menu[1]);
  }

  void DrawRow(int i) const {
    const int row = kFirstListRow + i;
    const std::uint8_t attr = i == selected ? Chosen() : Body();
    std::string left;
    if (i == 0) {
      left = Message(Msg::kResultsBefore);
      WriteArgs(row, attr, [&](int k) { return record.Before()[k]; });
    } else {
      const search::KeptMinimum& m = record.Minimum(i - 1);
      // The numbers and their spaces take 2+1+12+1+5+1+8+1 = 31 characters, so 6 of the 37 written
      // below remain for the method's name; a longer name is cut.
      left = IntText(i, 2) + " " + RealText(m.value, kValueWidth) + " " +
             IntText(m.startNumber, 5) + " " + IntText(m.evalCount, 8) + " " +
             Message(m.global ? Msg::kResultsGlobal : Msg::kResultsLocal);
      WriteArgs(row, attr, [&](int k) { return m.point[k]; });
    }
    ui.screen.Write(row, kLeftCol + 1, Padded(left, kArgCol - kLeftCol - 2), attr);
  }

  void Draw() const {
    DrawFrame();
    DrawProblem();
    DrawHeader();
    for (int i = 0; i < Rows(); ++i) DrawRow(i);
    ui.screen.PlaceCursor(kFirstListRow + selected, kLeftCol + 1);
  }

  const Real* PointOf(int i) const {
    return i == 0 ? record.Before().data() : record.Minimum(i - 1).point.data();
  }
};

}  // namespace

// Relies on the record keeping its lowest minimum at index 0. The line is cut to the screen's
// width, as the numbers make its length vary.
std::string SearchSummary(const search::SearchRecord& record) {
  if (record.Count() == 0) return Message(Msg::kSummaryNothing);
  const search::KeptMinimum& best = record.Minimum(0);
  std::string s = Message(Msg::kSummaryFound);
  search::AppendReal(s, best.value, kValueWidth);
  s += Message(Msg::kSummaryDescent) + std::to_string(best.startNumber) +
       Message(Msg::kSummaryEvals) + std::to_string(best.evalCount) + Message(Msg::kSummaryMore);
  if (s.size() > static_cast<std::size_t>(ui::layout::kScreenCols)) s.resize(ui::layout::kScreenCols);
  return s;
}

void ShowSearchSummary(ui::Ui& ui, const search::SearchRecord& record) {
  ui::ShowNotice(ui, SearchSummary(record), 6);
}

// The result tells whether the cells differ from before, not whether a point was written: putting
// the same point twice gives false the second time. The recalculation runs in either case.
bool PutPoint(ui::Ui& ui, const ProblemBinding& problem, const Real* point) {
  sheet::Sheet& s = ui.sheet;
  bool changed = false;
  for (int i = 1; i <= problem.argCount; ++i) {
    const sheet::CellPos pos = BlockCell(problem.argBlock, i);
    sheet::CellRecord* rec = sheet::CellAt(s, pos.col, pos.row);
    const Real v = point[i - 1];
    if (rec == nullptr) {
      // The call stands left of the ||, so the cell is created even when an earlier one has
      // already set `changed`.
      changed = sheet::CreateNumberCell(s, pos.col, pos.row, v) || changed;
    } else if (!rec->IsText()) {
      const Real old = rec->Value();
      // Comparing bytes counts 0 against -0 as a change, and a not-a-number equal to itself bit
      // for bit as none, where == would say the opposite.
      if (std::memcmp(&old, &v, platform::Variant::kValueSize) != 0) changed = true;
      rec->SetValue(v);
    }
  }
  ui.engine.RecalculateTable();
  return changed;
}

// The help topic is switched for as long as the window is open and put back at the end, so a new
// way out of the loop must go through `open` and not return directly.
bool ResultsCommand(ui::Ui& ui, const ProblemBinding& problem,
                    const search::SearchRecord& record, const CourseChart& chart) {
  if (!record.Present()) {
    ui::ShowError(ui, Message(Msg::kResultsNone));
    return false;
  }
  const int savedContext = ui.helpContext;
  ui.helpContext = kHelpTopic;
  Window w{ui, problem, record};
  // Starts on the first minimum, or on the values before the search when nothing was kept.
  w.selected = record.Count() > 0 ? 1 : 0;
  bool changed = false;
  for (bool open = true; open;) {
    w.Draw();
    const int k = ui::GetKey(ui);
    switch (k) {
      case key::kUp: w.selected = std::max(0, w.selected - 1); break;
      case key::kDown: w.selected = std::min(w.Rows() - 1, w.selected + 1); break;
      case key::kHome: w.selected = 0; break;
      case key::kEnd: w.selected = w.Rows() - 1; break;
      case key::kLeft: w.firstArg = std::max(0, w.firstArg - 1); break;
      case key::kRight:
        // The last useful firstArg is Args() - 3: with 5 arguments it stops at 2. With fewer than
        // 3 the difference is negative, and the inner max holds it at 0.
        w.firstArg = std::min(std::max(0, w.Args() - kArgsShown), w.firstArg + 1);
        break;
      case 'G':
      case 'g':
        // The chart function may be empty, as it is by default, and calling an empty std::function
        // throws.
        if (chart) chart(ui, record);
        break;
      case key::kEnter:
        changed = PutPoint(ui, problem, w.PointOf(w.selected));
        open = false;
        break;
      case key::kEsc: open = false; break;
      default: break;
    }
  }
  ui.helpContext = savedContext;
  // Redraws the sheet over the window, with the values just put if Enter closed it.
  ui::DrawScreen(ui);
  return changed;
}

}  // namespace optimize
