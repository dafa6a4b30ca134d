// Whole searches through the real session: the model typed into cells,
// Data, a search command with its questions, and the run-time menu driven
// by keys that wait (or, behind {Idle}, do not) at the search's reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/variant.h"
#include "app/session_state.h"
#include "search/convergence.h"
#include "search/search_state.h"
#include "support/keep_frame.h"
#include "session_fixture.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

namespace key = platform::key;
using kaldimo_test::SessionTest;

constexpr int kIdle = platform::HeadlessConsole::kIdle;

class SearchSession : public SessionTest {
 protected:
  SearchSession() {
    trace_ = ScratchPath("ks", "trs");
    std::remove(trace_.c_str());
    Keys({'x'});  // past the title screen
  }
  ~SearchSession() override { std::remove(trace_.c_str()); }


  // f = (x - 3)^2 + (y + 1)^2 on [-5, 5]^2 from (1, 1), 10 bits each.
  void TypeModel() {
    PutTwoArguments("-5", "1", "5", "10", "SQR(A1-3)+SQR(A2+1)");
    Keys({key::kHome});
  }
  // The search command (`letter` G or L) up to the last question: a trace
  // with or without steps to trace_, the given start point, `last` the
  // last start number.
  void StartSearch(char letter, bool steps, int last = 0) {
    Type(std::string("/O") + letter);
    Keys({'Y', steps ? 'Y' : 'N'});
    for (int i = 0; i < 80; ++i) Keys({key::kBackspace});
    Answer(trace_);
    Keys({'Y'});
    Answer(std::to_string(last));
  }
  std::vector<std::string> TraceLines() const {
    std::ifstream in(trace_, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> lines;
    std::string text = all.str(), line;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos) {
        lines.push_back("<no CR LF>" + text.substr(at));
        break;
      }
      lines.push_back(platform::ToUtf8(text.substr(at, end - at)));
      at = end + 2;
    }
    return lines;
  }
  static int Count(const std::vector<std::string>& lines, std::string_view what) {
    int n = 0;
    for (const std::string& l : lines) n += l == what ? 1 : 0;
    return n;
  }
  // The value shown in a cell of the first rows and columns (default widths).
  double Shown(int col, int row) const { return std::stod(Text(4 + row, 4 + 12 * (col - 1), 12)); }

  std::string trace_;
};

TEST_F(SearchSession, LocalSearchFindsTheMinimumAndWritesItsTrace) {
  TypeModel();
  BindFirstTwoRows();
  StartSearch('L', false);
  Keys({kIdle});
  Run();
  EXPECT_NEAR(Shown(1, 1), 3, 0.01);
  EXPECT_NEAR(Shown(1, 2), -1, 0.01);
  const std::vector<std::string> lines = TraceLines();
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], MessageUtf8(Msg::kTraceLocalTitle));
  EXPECT_EQ(lines[3], MessageUtf8(Msg::kTraceLocalStart));
  EXPECT_EQ(lines[4], "Число переменных минимизируемой функции = 2");
  EXPECT_EQ(Count(lines, "Локальным  поиском найден новый минимум:"), 1);
  EXPECT_EQ(lines.back(), MessageUtf8(Msg::kTraceSearchEnd));
  EXPECT_EQ(console.Bells(), 0);
}

// An accuracy finer than the camel's values resolve near the bottom of a
// basin: the simplex can no longer contract, and the descent ends when its
// best has stopped falling. The keys have run out, so nobody could end it.
TEST_F(SearchSession, LocalSearchBelowTheResolutionOfTheValuesEnds) {
  const bool six = platform::Variant::kRealSize == 6;
  for (const char* accuracy : six ? std::vector<const char*>{"0.001", "1E-9"}
                                  : std::vector<const char*>{"1E-9"}) {
    SCOPED_TRACE(accuracy);
    std::remove(trace_.c_str());
    Put("A1", "0");
    Put("A2", "0");
    Put("B1", "-3");
    Put("B2", "-2");
    Put("C1", "1.5");
    Put("C2", "1");
    Put("D1", "3");
    Put("D2", "2");
    Put("E1", "12");
    Put("E2", "12");
    Put("F1", "(4-2.1*SQR(A1)+SQR(SQR(A1))/3)*SQR(A1)+A1*A2+(4*SQR(A2)-4)*SQR(A2)");
    Keys({key::kHome});
    BindFirstTwoRows(accuracy);
    StartSearch('L', false);
    Keys({kIdle});
    Run();
    EXPECT_NEAR(Shown(1, 1), 1.60711, 1e-3);
    EXPECT_NEAR(Shown(1, 2), 0.56865, 1e-3);
    const std::vector<std::string> lines = TraceLines();
    EXPECT_EQ(Count(lines, "Локальным  поиском найден новый минимум:"), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Поиск из заданных начальных точек завершен");
  }
}

TEST_F(SearchSession, GlobalSearchFindsTheGridPointNearestTheMinimum) {
  TypeModel();
  BindFirstTwoRows();
  StartSearch('G', true);
  Keys({kIdle});
  Run();
  // The grid step is 10 / 1023.
  EXPECT_NEAR(Shown(1, 1), 3, 0.01);
  EXPECT_NEAR(Shown(1, 2), -1, 0.01);
  const std::vector<std::string> lines = TraceLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], MessageUtf8(Msg::kTraceGlobalTitle));
  EXPECT_EQ(lines[3], "Начало спуска из конкретной начальной точки номер = 0");
  EXPECT_EQ(Count(lines, "Глобальным поиском найден новый минимум:"), 1);
  EXPECT_GT(Count(lines, MessageUtf8(Msg::kTraceEvalTitle)), 1);  // step records
  EXPECT_EQ(lines.back(), MessageUtf8(Msg::kTraceSearchEnd));
}

TEST_F(SearchSession, LocalSearchChosenMidDescentNamesTheMethodThatEnded) {
  TypeModel();
  BindFirstTwoRows();
  StartSearch('G', false);
  std::string status;
  CaptureRowAt('L', 2, status);
  // A waiting key opens the menu at the descent's start; Esc leaves it, and
  // the next key opens it again at the report after the first evaluation.
  Keys({key::kEsc, 'L', kIdle});
  Run();
  // That report: the grid point below the start, nothing counted yet.
  // Five digits after the point and two of exponent with 6-byte reals.
  const std::string value = platform::Variant::kRealSize == 10 ? "8.000E+0000" : "8.00012E+00";
  EXPECT_EQ(status,
            Pad("Функция=  " + value + " Вычисл. функции всего=        0 и до улучш.=        0     ", 80));
  const std::vector<std::string> lines = TraceLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], MessageUtf8(Msg::kTraceGlobalTitle));
  EXPECT_EQ(Count(lines, "Локальным  поиском найден новый минимум:"), 1);
  EXPECT_NEAR(Shown(1, 1), 3, 0.01);
}

TEST_F(SearchSession, EndOfSearchAnsweredNoThenYesEndsAfterTheFirstDescent) {
  TypeModel();
  BindFirstTwoRows();
  StartSearch('G', false, 5);
  std::string question;
  CaptureRowAt('N', 2, question);
  Keys({'E', 'N', 'E', 'Y', kIdle});
  Run();
  EXPECT_EQ(question, Pad("Завершить поиск ? ", 80));
  const std::vector<std::string> lines = TraceLines();
  EXPECT_EQ(Count(lines, MessageUtf8(Msg::kTraceGlobalTitle)),
            1);  // start numbers 1 to 5 never ran
  EXPECT_EQ(Count(lines, "Глобальным поиском найден новый минимум:"), 1);
  EXPECT_EQ(lines.back(), MessageUtf8(Msg::kTraceSearchEnd));
}

// End of search at the first descent's start, then Global search in the
// menu at its result: the request is withdrawn and all start numbers run.
TEST_F(SearchSession, MethodChoiceAtTheResultWithdrawsTheEnd) {
  TypeModel();
  BindFirstTwoRows();
  StartSearch('G', false, 3);
  Keys({'E', 'Y', 'G', kIdle});
  Run();
  const std::vector<std::string> lines = TraceLines();
  EXPECT_EQ(Count(lines, MessageUtf8(Msg::kTraceGlobalTitle)), 4);
  EXPECT_EQ(lines.back(), MessageUtf8(Msg::kTraceSearchEnd));
}

TEST_F(SearchSession, NewValuesAreClampedIntoTheArgumentsAndTakeNumbersOnly) {
  TypeModel();
  BindFirstTwoRows();
  StartSearch('L', false);
  bool onFirstArgument = false, clamped = false;
  std::string entered, refused;
  console.onRead = [&](int k) {
    if (k == key::kF9 && !onFirstArgument) {
      onFirstArgument = Attr(5, 4) == Colour(12);
    } else if (k == key::kF8) {
      clamped = Attr(6, 4) == Colour(12) && Attr(6, 16) != Colour(12);
    } else if (k == key::kF6) {
      entered = Text(6, 4, 12);
    } else if (k == key::kF3) {
      refused = Row(3);
    }
  };
  Keys({'N', key::kF9, key::kRight, key::kDown, key::kDown, key::kF8});
  Type("7.5");
  Keys({key::kEnter, key::kF6});
  Type("1+A1");  // a formula: refused
  Keys({key::kEnter, key::kF3, key::kSlash, key::kEsc, kIdle});
  Run();
  EXPECT_TRUE(onFirstArgument);
  EXPECT_TRUE(clamped);
  EXPECT_EQ(entered, "       7.500");
  EXPECT_EQ(refused, Pad("Введено не вещественное число.  Нажмите любую клавишу.", 80));
  // The search went on from its own points and still found the minimum.
  EXPECT_NEAR(Shown(1, 1), 3, 0.01);
  EXPECT_NEAR(Shown(1, 2), -1, 0.01);
}

TEST_F(SearchSession, MoveSpreadsheetCursorLooksAroundAndComesBack) {
  TypeModel();
  BindFirstTwoRows();
  StartSearch('L', false);
  bool moved = false;
  console.onRead = [&](int k) {
    if (k == key::kF9) moved = Attr(7, 28) == Colour(12);  // C3
  };
  Keys({'M', key::kDown, key::kDown, key::kRight, key::kRight, key::kF9, key::kF10, key::kEsc, kIdle});
  Run();
  EXPECT_TRUE(moved);
  EXPECT_NEAR(Shown(1, 1), 3, 0.01);
}

// The result of a search is unsaved work: Quit asks about it, whatever the
// table was before (here just saved).
TEST_F(SearchSession, QuitAsksToSaveTheResultOfASearch) {
  const std::string table = trace_.substr(0, trace_.size() - 4) + ".kmr";
  std::remove(table.c_str());
  TypeModel();
  BindFirstTwoRows();
  Type("/SS");
  for (int i = 0; i < 80; ++i) Keys({key::kBackspace});
  Answer(table);
  StartSearch('L', false);
  Keys({kIdle});
  std::string question;
  CaptureRowAt(key::kF8, 2, question);
  Type("/Q");
  Keys({key::kF8});
  Run();
  std::remove(table.c_str());
  EXPECT_NEAR(Shown(1, 1), 3, 0.01);
  EXPECT_EQ(question, Pad(std::string(MessageUtf8(Msg::kTableSaveQuestion)) + " ", 80));
}

TEST_F(SearchSession, RefusedDataDiscardsAnEarlierBinding) {
  TypeModel();
  BindFirstTwoRows();
  Type("/OD");
  Answer("F1");
  Answer("A1:B2");  // refused
  Keys({key::kF9});
  std::string message;
  CaptureRowAt(key::kF8, 3, message);
  Type("/OG");
  Keys({key::kF8});
  Run();
  EXPECT_EQ(message, Pad("Не указаны данные для оптимизации.  Нажмите любую клавишу.", 80));
}

TEST_F(SearchSession, ClearingTheTableKeepsTheBinding) {
  TypeModel();
  BindFirstTwoRows();
  Type("/SC");
  Keys({'N'});  // do not save
  std::string message;
  CaptureRowAt(key::kF8, 3, message);
  Type("/OG");
  Keys({key::kF8});
  Run();
  // The positions are still bound: the empty cells are what is refused.
  EXPECT_EQ(message, Pad("Блоки должны содержать числа или формулы.  Нажмите любую клавишу.", 80));
}

// Data keeps positions only: a table loaded afterwards is searched through
// the same cells, with its own function.
TEST_F(SearchSession, LoadingAnotherTableKeepsTheBindingForItsCells) {
  const std::string table = trace_.substr(0, trace_.size() - 4) + ".KMR";
  std::remove(table.c_str());
  TypeModel();
  Put("F1", "SQR(A1-2)+SQR(A2+2)");  // the saved table's minimum is at (2, -2)
  Type("/SS");
  for (int i = 0; i < 120; ++i) Keys({key::kBackspace});
  Answer(table);
  Put("F1", "SQR(A1-3)+SQR(A2+1)");
  BindFirstTwoRows();
  Type("/SL");
  Keys({'N'});   // do not save the changed table
  Answer("");    // the name offered is the table's
  StartSearch('L', false);
  Keys({kIdle});
  Run();
  std::remove(table.c_str());
  EXPECT_NEAR(Shown(1, 1), 2, 0.01);
  EXPECT_NEAR(Shown(1, 2), -2, 0.01);
}

TEST_F(SearchSession, DivisionByZeroElsewhereRefusesWithTheCursorThere) {
  TypeModel();
  Put("H3", "A1/(A2-A2)");
  Keys({key::kHome});
  BindFirstTwoRows();
  Type("/OL");
  Run();
  EXPECT_EQ(Text(1, 1, 3), "H3 ");
  EXPECT_EQ(Text(5, 1, 3), "3  ");  // the row at the top of the view
  EXPECT_FALSE(std::ifstream(trace_).good());
}

TEST_F(SearchSession, AppendingAskedAndRefusedLeavesTheFileAlone) {
  {
    std::ofstream out(trace_, std::ios::binary);
    out << "old\r\n";
  }
  TypeModel();
  BindFirstTwoRows();
  Type("/OL");
  Keys({'Y', 'N'});
  for (int i = 0; i < 80; ++i) Keys({key::kBackspace});
  Answer(trace_);
  std::string question;
  CaptureRowAt('N', 2, question);
  Keys({'N'});
  Run();
  EXPECT_EQ(question, Pad("Дописать информацию в конец существующего файла ? ", 80));
  EXPECT_EQ(TraceLines(), std::vector<std::string>{"old"});
}

TEST_F(SearchSession, SmallHeapRefusesAndGivesTheMemoryBack) {
  // Room for the model and past the search threshold, not for the work
  // storage.
  options.heap = std::min<std::size_t>(9000, sizeof(search::SearchWork));
  TypeModel();
  BindFirstTwoRows();
  std::string figureBefore, message;
  console.onRead = [&](int k) {
    if (k == key::kF9) figureBefore = Text(1, 41, 8);
    if (k == key::kF8) message = Row(3);
  };
  Keys({key::kF9});  // nothing in the sheet
  Type("/OL");
  Keys({key::kF8});
  Run();
  EXPECT_EQ(message, Pad("Мало памяти.  Нажмите любую клавишу.", 80));
  EXPECT_EQ(Text(1, 41, 8), figureBefore);
}

// G in the results window draws the convergence chart of the search just
// run from the session's record: a line for each descent, the last one
// ending at the value the search left in the function cell; a key returns
// to the window and the sheet keeps its free-memory figure.
TEST_F(SearchSession, ConvergenceChartFromTheResultsWindow) {
  TypeModel();
  BindFirstTwoRows();
  StartSearch('G', false, 3);
  Keys({kIdle});
  std::string figure, windowBefore, windowAfter;
  const auto whole = [this] {
    std::string all;
    for (int row = 1; row <= 25; ++row) all += Row(row) + "\n";
    return all;
  };
  console.onRead = [&](int k) {
    if (k == key::kF9) figure = Text(1, 41, 8);
    if (k == 'G') windowBefore = whole();
    if (k == key::kEsc) windowAfter = whole();
  };
  Keys({key::kF9});
  Type("/OR");
  Keys({'G', key::kF10, key::kEsc});
  app::Session s(options, screen, console);
  app::StartUp(s);
  try {
    app::KeyLoop(s);
  } catch (const platform::ScriptEnded&) {
  }
  ASSERT_EQ(s.course.DescentsSeen(), 4);
  ASSERT_EQ(s.course.Descents(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.course.Descent(i).startNumber, i);
    EXPECT_EQ(s.course.Descent(i).methods, search::kConvergenceGlobal);
    EXPECT_TRUE(s.course.Descent(i).ended);
  }
  EXPECT_EQ(sheet::RawValue(s.sheet, 6, 1), s.course.Descent(3).last.best);
  ASSERT_TRUE(s.charts.output);
  EXPECT_EQ(s.charts.output->Frames(), 1);  // F10 ended the chart
  EXPECT_EQ(s.charts.lastError, charts::ChartResult::kOk);
  EXPECT_EQ(windowAfter, windowBefore);  // the window is back as it was
  EXPECT_EQ(Text(1, 41, 8), figure);
  kaldimo_test::KeepFrame(*s.charts.canvas, "convergence-session");
}

}  // namespace
