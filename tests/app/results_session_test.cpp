// The results of a search through the real session: the summary at the
// end, which stays until the next key and lets that key act; the Results
// item of the menu; what forgets the results; and that keeping them costs
// the table's memory nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <string>

#include "platform/messages.h"
#include "session_fixture.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;
namespace key = platform::key;
using kaldimo_test::SessionTest;

constexpr int kIdle = platform::HeadlessConsole::kIdle;

class ResultsSession : public SessionTest {
 protected:
  ResultsSession() { Keys({'x'}); }

  // Two valleys, near x = 2 and x = -2 (the lower), bound by Data.
  void TypeAndBind() {
    PutTwoArguments("-4", "1", "4", "8", "SQR(SQR(A1)-4)+SQR(A2)+A1");
    Keys({key::kHome});
    BindFirstTwoRows();
  }
  // A search (G global, L local), no trace, start numbers 1 to `last`,
  // nobody pressing keys.
  void Search(int last, char method = 'G') {
    Type(std::string("/O") + method);
    Keys({'N', 'N'});
    Answer("1");
    Answer(std::to_string(last));
    Keys({kIdle});
  }
  std::string FreeMemory() const { return Text(1, 26, 24); }
};

TEST_F(ResultsSession, TheSummaryStaysUntilTheNextKeyWhichStillActs) {
  TypeAndBind();
  Search(4);
  std::string atKey;
  CaptureRowAt(key::kRight, 3, atKey);
  Keys({key::kRight});
  Run();
  EXPECT_EQ(atKey.rfind(MessageUtf8(Msg::kSummaryFound), 0), 0u) << atKey;
  EXPECT_NE(atKey.find("Results"), std::string::npos) << atKey;
  EXPECT_EQ(Row(3), std::string(80, ' '));      // gone once the key was read
  EXPECT_EQ(Text(1, 1, 3), "B1 ");              // and the key moved the cursor
  EXPECT_EQ(console.Bells(), 0);
}

TEST_F(ResultsSession, ResultsListsTheMinimaLowestFirstAndEnterPutsThePoint) {
  TypeAndBind();
  Search(6, 'L');  // local descents stay in the basin they start in
  // The rows as the last key (the window's Enter) is read.
  std::string first, second;
  console.onRead = [&](int k) {
    if (k != key::kEnter) return;
    first = Text(14, 5, 12);
    second = Text(15, 5, 12);
  };
  Type("/OR");
  Keys({key::kEnter});  // the lowest minimum is chosen when the window opens
  Run();
  ASSERT_NE(second.find('E'), std::string::npos) << first << " / " << second;
  EXPECT_LE(std::stod(first), std::stod(second));
  // F1, recalculated at the point put into A1:A2, shows the row's value.
  EXPECT_NEAR(std::stod(Text(5, 64, 12)), std::stod(first), 1e-3);
}

// The point put from the window is one step of the undo history: Ctrl-Z
// brings back what the search left in the cells.
TEST_F(ResultsSession, PuttingAPointIsOneUndoStep) {
  TypeAndBind();
  Search(2, 'L');
  std::string left, put;
  console.onRead = [&](int k) {
    if (k == '/') left = Text(5, 4, 12);
    if (k == key::kCtrlZ) put = Text(5, 4, 12);
  };
  Type("/OR");
  Keys({key::kHome, key::kEnter, key::kCtrlZ});  // the values before the search, then undo
  Run();
  EXPECT_EQ(put, "       0.000");
  EXPECT_EQ(Text(5, 4, 12), left);
  EXPECT_NE(left, put);
}

// Start number 16 of this problem lies where SQRT fails; ending the search
// at once leaves that descent with the failed objective, which is no minimum:
// the summary finds nothing and the window lists only the values before.
TEST_F(ResultsSession, ADescentEndedWhereTheFunctionFailsFindsNoMinimum) {
  PutTwoArguments("-2", "1", "3", "8", "SQRT(A1)+SQR(A2-1)+LN(A2+1.5)");
  Keys({key::kHome});
  BindFirstTwoRows();
  Type("/OL");
  Keys({'N', 'N'});
  Answer("16");
  Answer("16");
  Keys({'E', 'Y', kIdle});
  std::string summary, firstMinimum;
  console.onRead = [&](int k) {
    if (k == '/') summary = Row(3);
    if (k == key::kEsc) firstMinimum = Row(14);
  };
  Type("/OR");
  Keys({key::kEsc});
  Run();
  EXPECT_EQ(summary, Pad(MessageUtf8(Msg::kSummaryNothing), 80));
  EXPECT_EQ(firstMinimum.find("16"), std::string::npos) << firstMinimum;
  EXPECT_EQ(firstMinimum.find("INF"), std::string::npos) << firstMinimum;
}

// G in the window draws the course of the search as every chart is drawn:
// headless, into --chart-dir; the window is back afterwards.
TEST_F(ResultsSession, GDrawsTheCourseChartIntoTheChartDirectory) {
  char dir[] = "/tmp/kaldimo-course-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  options.chartDir = dir;
  TypeAndBind();
  Search(3);
  std::string title;
  console.onRead = [&](int k) {
    if (k == key::kEsc) title = Row(4);
  };
  Type("/OR");
  Keys({'G', 'x', key::kEsc});
  Run();
  const std::string png = std::string(dir) + "/chart-001.png";
  EXPECT_EQ(::access(png.c_str(), R_OK), 0) << png;
  EXPECT_NE(title.find(MessageUtf8(Msg::kResultsTitle)), std::string::npos) << title;
  std::remove(png.c_str());
  ::rmdir(dir);
}

// Results after `keys`, which forget the search: the message says so.
class ForgetResults : public ResultsSession,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(ForgetResults, ResultsThenSaysThereWasNoSearch) {
  TypeAndBind();
  Search(1);
  bool shown = false;
  console.onRead = [&](int) {
    shown = shown || Row(3).find(MessageUtf8(Msg::kResultsNone)) != std::string::npos;
  };
  Type(GetParam());
  Type("/OR");
  Keys({key::kEsc, key::kEsc});
  Run();
  EXPECT_TRUE(shown) << GetParam();
}

// Data left with Esc at its first prompt; Clear without saving.
INSTANTIATE_TEST_SUITE_P(DataOrClear, ForgetResults, ::testing::Values("/OD\x1b", "/SCN"));

// Load not saving first and left at its file name changes no cell: the
// results stay with the table.
TEST_F(ResultsSession, LoadLeftAtItsPromptKeepsTheResults) {
  TypeAndBind();
  Search(1);
  bool shown = false, none = false;
  console.onRead = [&](int) {
    for (int row = 1; row <= 25; ++row)
      shown = shown || Row(row).find(MessageUtf8(Msg::kResultsHeader)) != std::string::npos;
    none = none || Row(3).find(MessageUtf8(Msg::kResultsNone)) != std::string::npos;
  };
  Type("/SLN\x1b");
  Type("/OR");
  Keys({key::kEsc, key::kEsc});
  Run();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(none);
}

TEST_F(ResultsSession, KeepingTheResultsChangesNoFreeMemoryFigure) {
  TypeAndBind();
  std::string before;
  console.onRead = [&](int k) {
    if (k == '%') before = FreeMemory();
  };
  Keys({'%', key::kEsc});  // a look at row 1 before the search
  Search(3);
  Type("/OR");
  Keys({key::kEsc});
  Run();
  EXPECT_EQ(before, FreeMemory());
  EXPECT_NE(before.find("399"), std::string::npos) << before;
}

}  // namespace
