// The Results window over a record filled as a search fills it: the rows it
// lists, scrolling through the longest argument block, Enter putting a
// point into the argument cells (and the values before the search back),
// Esc leaving them; and the one-line summary at a search's end.
#include "optimize/results_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimize_fixture.h"
#include "platform/messages.h"
#include "search/search_state.h"
#include "search/trace.h"

namespace {

namespace key = platform::key;
using kaldimo_test::OptimizeRig;
using platform::Message;
using platform::Msg;
using search::Real;

constexpr int kN = search::kMaxArgs;  // the longest block: one whole column

// Arguments down column A from row 1, the four other blocks in B to E, the
// function SUM(A1:An) in F1; a record of a search from `before` that kept
// minima at points k + i (k = 1, 2, ...).
struct ResultsRig : OptimizeRig {
  ResultsRig() {
    const std::string last = std::to_string(kN);
    for (int i = 1; i <= kN; ++i) {
      const std::string row = std::to_string(i);
      Put("A" + row, "0");
      Put("B" + row, "-100");
      Put("C" + row, "0");
      Put("D" + row, "100");
      Put("E" + row, "8");
      before[i - 1] = i / Real(4);
    }
    Put("F1", "SUM(A1:A" + last + ")");
    const auto n = static_cast<std::uint16_t>(kN);
    problem = kaldimo_test::FirstRowsBinding(n);
    record.Begin(kN, before, true, 0, 1);
  }
  void Keep(int k) {
    std::vector<Real> p(kN);
    for (int i = 0; i < kN; ++i) p[static_cast<std::size_t>(i)] = k + i;
    search::RunState state;
    state.n = kN;
    const search::SearchReport r{search::SearchEvent::kNewMinimum, kN, 100 * k, 0, 1, 0, k,
                                 static_cast<Real>(k), p.data()};
    record.Note(r, state);
  }
  bool Open() { return optimize::ResultsCommand(ui, problem, record); }
  std::string ScreenRow(int row) const { return platform::ToUtf8(screen.RowText(row)); }

  optimize::ProblemBinding problem;
  search::SearchRecord record;
  Real before[kN] = {};
};

TEST(ResultsWindow, ListsTheValuesBeforeThenTheMinimaLowestFirst) {
  ResultsRig rig;
  for (int k : {3, 1, 2}) rig.Keep(k);
  std::vector<std::string> rows;
  rig.console.onRead = [&](int) {
    for (int r = 13; r <= 16; ++r) rows.push_back(rig.ScreenRow(r));
  };
  rig.Keys({key::kEsc});
  rig.Open();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_NE(rows[0].find(platform::MessageUtf8(Msg::kResultsBefore)), std::string::npos);
  for (int k = 1; k <= 3; ++k) {
    const std::string& row = rows[static_cast<std::size_t>(k)];
    // N, value, start number, evaluations, method, then x1 = k
    std::string value;
    search::AppendReal(value, k, 12);
    EXPECT_NE(row.find(std::to_string(k) + " " + value + "     " + std::to_string(k)),
              std::string::npos)
        << row;
    EXPECT_NE(row.find(std::to_string(100 * k) + " RRR"), std::string::npos) << row;
  }
}

TEST(ResultsWindow, ScrollsToTheLastArgumentAndEnterPutsTheWholePoint) {
  ResultsRig rig;
  rig.Keep(2);
  rig.Keep(1);
  std::string header;
  rig.console.onRead = [&](int k) {
    if (k == key::kEnter) header = rig.ScreenRow(12);
  };
  for (int i = 0; i < kN + 5; ++i) rig.Keys({key::kRight});
  rig.Keys({key::kDown, key::kEnter});  // the second minimum: points 2 + i
  EXPECT_TRUE(rig.Open());  // the cells changed
  EXPECT_NE(header.find("x" + std::to_string(kN)), std::string::npos) << header;
  EXPECT_EQ(header.find("x1 "), std::string::npos) << header;
  Real sum = 0;
  for (int i = 1; i <= kN; ++i) {
    EXPECT_EQ(rig.Value("A" + std::to_string(i)), 2 + (i - 1)) << i;
    sum += 2 + (i - 1);
  }
  EXPECT_EQ(rig.Value("F1"), sum);  // recalculated
}

TEST(ResultsWindow, TheFirstRowRestoresTheValuesBeforeTheSearchAndEscChangesNothing) {
  {
    ResultsRig rig;
    rig.Keep(1);
    rig.Keys({key::kHome, key::kEnter});
    rig.Open();
    for (int i = 1; i <= kN; ++i) EXPECT_EQ(rig.Value("A" + std::to_string(i)), i / Real(4));
  }
  {
    ResultsRig rig;
    rig.Keep(1);
    const auto before = rig.Snapshot();
    rig.Keys({key::kDown, key::kUp, key::kRight, key::kEsc});
    EXPECT_FALSE(rig.Open());
    EXPECT_EQ(rig.Snapshot(), before);
  }
}

TEST(ResultsWindow, WithoutASearchItSaysSo) {
  ResultsRig rig;
  rig.record.Clear();
  rig.RecordMessages();
  rig.Keys({key::kEsc});
  rig.Open();
  EXPECT_TRUE(rig.Showed(platform::MessageUtf8(Msg::kResultsNone)));
}

TEST(SearchSummary, NamesTheLowestValueItsStartAndItsEvaluations) {
  ResultsRig rig;
  EXPECT_EQ(optimize::SearchSummary(rig.record), Message(Msg::kSummaryNothing));
  rig.Keep(7);
  rig.Keep(3);
  std::string value;
  search::AppendReal(value, 3, 12);
  EXPECT_EQ(platform::ToUtf8(optimize::SearchSummary(rig.record)),
            std::string(platform::MessageUtf8(Msg::kSummaryFound)) + platform::ToUtf8(value) +
                " решение 3, вычисл. 300. Все - в Results");
  EXPECT_LE(optimize::SearchSummary(rig.record).size(), 80u);
}

}  // namespace
