// The search command's own dialogue and ending, on the sheet: the start
// numbers, Esc at each question, the messages at its end, memory.
#include "optimize/search_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "optimize/prepare_search.h"
#include "optimize_fixture.h"
#include "platform/messages.h"
#include "search/local_search.h"
#include "support/file_size_limit.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace {

using platform::Message;
using platform::MessageUtf8;
using platform::Msg;

namespace key = platform::key;
using kaldimo_test::OptimizeRig;
using optimize::ProblemBinding;

// f = (x - 3)^2 + (y + 1)^2 on [-5, 5]^2 from (1, 1), 10 bits each.
ProblemBinding Model(OptimizeRig& rig) {
  rig.Put("A1", "0");
  rig.Put("A2", "0");
  rig.Put("B1", "-5");
  rig.Put("B2", "-5");
  rig.Put("C1", "1");
  rig.Put("C2", "1");
  rig.Put("D1", "5");
  rig.Put("D2", "5");
  rig.Put("E1", "10");
  rig.Put("E2", "10");
  rig.Put("F1", "SQR(A1-3)+SQR(A2+1)");
  return kaldimo_test::FirstRowsBinding();
}

struct SearchRig : OptimizeRig {
  explicit SearchRig(std::size_t budget = platform::Heap::kDefaultBudget)
      : OptimizeRig(budget), problem(Model(*this)) {}
  // The whole command: preparation, dialogue, descents, release.
  void Search(bool global, bool bound = true) {
    optimize::SearchSetting setting{ui, engine, heap, files, problem, {}};
    optimize::SearchCommand(setting, bound, global);
  }
  // No trace; `keys` answer the start questions.
  void NoTrace() { Keys({'N'}); }

  files::FileState files;
  ProblemBinding problem;
};

TEST(SearchCommand, WithoutDataSaysSoAndTouchesNothing) {
  SearchRig rig;
  rig.Keys({key::kF9});
  rig.RecordMessages();
  const std::size_t used = rig.heap.Used();
  rig.Search(true, false);
  EXPECT_TRUE(rig.Showed(MessageUtf8(Msg::kSearchNoData)));
  EXPECT_EQ(rig.heap.Used(), used);
  EXPECT_EQ(rig.Value("A1"), 0);
}

TEST(SearchCommand, GivenStartPointRunsOneLocalDescentFromIt) {
  SearchRig rig;
  rig.NoTrace();
  rig.Keys({'Y'});
  rig.Answer({"0"});
  rig.sheet.modified = false;
  const std::size_t used = rig.heap.Used();
  rig.Search(false);
  EXPECT_NEAR(platform::Wide(rig.Value("A1")), 3, 0.01);
  EXPECT_NEAR(platform::Wide(rig.Value("A2")), -1, 0.01);
  EXPECT_TRUE(rig.sheet.modified);   // the result is a change Quit must ask about
  EXPECT_EQ(rig.heap.Used(), used);  // translation and work storage released
  EXPECT_EQ(rig.console.Pending(), 0u);
  EXPECT_EQ(rig.console.Bells(), 0);
}

// Headless, nothing shows the buffer between key reads: only the results
// and the end of the search are drawn, however many progress reports there
// were, and the screen then shows the best point.
TEST(SearchCommand, ProgressReportsNobodySeesAreNotDrawn) {
  SearchRig rig;
  rig.NoTrace();
  rig.Keys({'N'});
  rig.Answer({"1"});
  rig.Answer({"3"});  // three descents
  rig.Search(true);
  EXPECT_EQ(rig.console.Refreshes(), 3 + 1);
  EXPECT_NEAR(std::stod(rig.screen.Text(5, 4, 12)), static_cast<double>(platform::Wide(rig.Value("A1"))), 5e-4);
}

// After its first whole redraw a search redraws only the cells a replay
// writes. At every refresh the screen must be what a whole redraw gives:
// characters, attributes and cursor, with the cell cursor on an argument,
// on the function, on another formula or on an empty cell, values or
// formulas shown.
struct RedrawCase {
  bool global;
  const char* starts;
  std::uint16_t cursorCol, cursorRow;
  bool formulas;
};

class ReportRedraw : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(ReportRedraw, ScreenIsAsAWholeRedrawLeavesIt) {
  const RedrawCase& c = GetParam();
  SearchRig rig;
  rig.Put("F1", "1000*(SQR(SQR(A1)-9)+SQR(A2+1)+A1)");  // minima near A1 = 3 and -3
  // Other formulas, which magnify the changes of arguments and function.
  rig.Put("C5", "1000*A1*A2");
  rig.Put("D6", "1000*F1");
  rig.Put("B7", "a text that spills to the right");
  rig.ui.view.curCol = c.cursorCol;
  rig.ui.view.curRow = c.cursorRow;
  rig.ui.sheet.formDisplay = c.formulas;
  ui::DrawScreen(rig.ui);
  rig.NoTrace();
  rig.Keys({'N'});
  rig.Answer({"1"});
  rig.Answer({c.starts});
  int refreshes = 0;
  int differing = 0;
  rig.console.onRefresh = [&] {
    const platform::TextScreen drawn = rig.screen;
    ui::DrawScreen(rig.ui);
    ui::ShowCellCursor(rig.ui);
    ++refreshes;
    if (!(rig.screen == drawn)) ++differing;
    rig.screen = drawn;
  };
  rig.Search(c.global);
  EXPECT_GE(refreshes, 2);  // a whole redraw and at least one of the cells alone
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportRedraw,
    ::testing::Values(RedrawCase{false, "3", 1, 1, false},  // cursor on an argument
                      RedrawCase{false, "4", 6, 1, false},  // on the function
                      RedrawCase{false, "3", 4, 6, false},  // on another formula
                      RedrawCase{true, "3", 9, 9, false},   // on an empty cell
                      RedrawCase{false, "3", 6, 1, true}));  // formulas shown

TEST(SearchCommand, StartNumberPromptsAndTheirRanges) {
  SearchRig rig;
  std::vector<std::string> prompts;
  rig.console.onRead = [&](int) {
    std::string row = rig.screen.RowText(2);
    row.erase(row.find_last_not_of(' ') + 1);
    if (prompts.empty() || prompts.back() != row) prompts.push_back(row);
  };
  rig.NoTrace();
  rig.Keys({'N'});
  rig.Answer({"5"});
  rig.Answer({"4"});  // below the base: refused
  std::string complaint;
  rig.Keys({key::kF9, key::kBackspace});
  rig.Answer({"5"});
  rig.Search(true);
  ASSERT_GE(prompts.size(), 4u);
  EXPECT_EQ(prompts[1], Message(Msg::kSearchFromStart));
  EXPECT_EQ(prompts[2], Message(Msg::kSearchSeed));
  EXPECT_EQ(prompts[3], Message(Msg::kSearchStarts));
  EXPECT_EQ(rig.console.Bells(), 1);
  EXPECT_EQ(rig.console.Pending(), 0u);
  // Start number 5 lies on the grid near the minimum after the descent.
  EXPECT_NEAR(platform::Wide(rig.Value("A1")), 3, 0.01);
}

TEST(SearchCommand, BaseAboveItsRangeIsRefused) {
  SearchRig rig;
  rig.NoTrace();
  rig.Keys({'N'});
  rig.Answer({"9999"});  // the highest four digits fit the base's range
  rig.Keys({key::kEsc});
  rig.Search(true);
  EXPECT_EQ(rig.console.Bells(), 0);
  EXPECT_EQ(rig.Value("A1"), 0);  // Esc at the last question: no search
}

class EscAt : public ::testing::TestWithParam<int> {};

// Esc at any question of the dialogue ends the command without a search,
// and the memory comes back.
TEST_P(EscAt, EndsWithoutASearch) {
  SearchRig rig;
  const std::vector<std::vector<int>> before = {{}, {'N'}, {'N', 'N'}, {'N', 'Y'}};
  for (int k : before[static_cast<std::size_t>(GetParam())]) rig.Keys({k});
  rig.Keys({key::kEsc});
  rig.sheet.modified = false;
  const std::size_t used = rig.heap.Used();
  rig.Search(true);
  EXPECT_EQ(rig.Value("A1"), 0);
  EXPECT_FALSE(rig.sheet.modified);  // the preparation's recalculation is no change
  EXPECT_EQ(rig.heap.Used(), used);
  EXPECT_EQ(rig.console.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Questions, EscAt, ::testing::Range(0, 4));

TEST(SearchCommand, LoadProblemRefusalEndsTheCommand) {
  SearchRig rig;
  rig.Put("C1", "9");  // start outside the bounds
  rig.Keys({key::kF9});
  rig.RecordMessages();
  const std::size_t used = rig.heap.Used();
  rig.Search(true);
  EXPECT_TRUE(rig.Showed(MessageUtf8(Msg::kSearchBadStart)));
  EXPECT_EQ(rig.heap.Used(), used);
  EXPECT_EQ(rig.console.Pending(), 0u);
}

// The heap a prepared search holds, measured on a roomy heap (0 when the
// preparation fails).
std::size_t HeapUsedWhenPrepared() {
  SearchRig roomy;
  search::SearchWork* work = nullptr;
  if (!optimize::PrepareSearch(roomy.ui, roomy.engine, roomy.problem, work)) return 0;
  const std::size_t used = roomy.heap.Used();
  roomy.engine.ReleaseTranslation();
  return used;
}

// The heap after preparation leaves no room for the Nelder-Mead simplex:
// the search ends there with "Мало памяти." and gives everything back.
TEST(SearchCommand, NoRoomForTheSimplexEndsTheSearch) {
  const std::size_t prepared = HeapUsedWhenPrepared();
  ASSERT_GT(prepared, 0u);
  SearchRig rig(prepared + search::LocalStorageSize(2) - 1);
  const std::size_t used = rig.heap.Used();
  rig.NoTrace();
  rig.Keys({'Y'});
  rig.Answer({"0"});
  rig.Keys({platform::HeadlessConsole::kIdle, key::kF9});  // not waiting during the search
  rig.RecordMessages();
  rig.Search(false);
  EXPECT_TRUE(rig.Showed(MessageUtf8(Msg::kNoMemory)));
  EXPECT_EQ(rig.heap.Used(), used);
  EXPECT_EQ(rig.console.Pending(), 0u);
}

TEST(SearchCommand, JustEnoughHeapSearches) {
  const std::size_t prepared = HeapUsedWhenPrepared();
  ASSERT_GT(prepared, 0u);
  SearchRig rig(prepared + search::LocalStorageSize(2));
  rig.NoTrace();
  rig.Keys({'Y'});
  rig.Answer({"0"});
  rig.Search(false);
  EXPECT_EQ(rig.console.Bells(), 0);
  EXPECT_NEAR(platform::Wide(rig.Value("A1")), 3, 0.01);
}

// Writes beyond a small file-size limit fail (SIGXFSZ ignored): the
// search goes on and says once, at its end, that the trace was not written.
TEST(SearchCommand, TraceWriteFailureIsToldOnceAtTheEnd) {
  const std::string path = "/tmp/ksd" + std::to_string(::getpid()) + ".trs";
  std::remove(path.c_str());
  SearchRig rig;
  rig.Keys({'Y', 'Y'});
  for (int i = 0; i < 80; ++i) rig.Keys({key::kBackspace});
  rig.Answer({path});
  rig.Keys({'Y'});
  rig.Answer({"0"});
  rig.Keys({platform::HeadlessConsole::kIdle, key::kF9});
  rig.RecordMessages();
  {
    const kaldimo_test::FileSizeLimit full(300);
    rig.Search(false);
  }
  std::remove(path.c_str());
  EXPECT_TRUE(rig.Showed(MessageUtf8(Msg::kCannotWriteFile)));
  EXPECT_EQ(rig.console.Bells(), 1);
  EXPECT_EQ(rig.console.Pending(), 0u);
  EXPECT_NEAR(platform::Wide(rig.Value("A1")), 3, 0.01);  // the search itself went on
}

// A trace file the search named and created is removed when the search
// then writes nothing to it; an existing file it was to extend, and a
// trace that was written, stay.
TEST(SearchCommand, ATraceFileCreatedAndNeverWrittenIsRemoved) {
  const struct {
    const char* what;
    const char* before;  // nullptr: no file yet
    std::vector<int> afterName;
    const char* left;    // nullptr: no file afterwards; "*": the trace of a search
  } cases[] = {
      {"Esc at the start question", nullptr, {key::kEsc}, nullptr},
      {"Esc at the number of starts", nullptr, {'Y', key::kEsc}, nullptr},
      {"an existing file to extend, then Esc", "kept\r\n", {'Y', key::kEsc}, "kept\r\n"},
      {"an existing empty file to extend, then Esc", "", {'Y', key::kEsc}, ""},
      {"a search that ran", nullptr, {'Y', '0', key::kEnter}, "*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = "/tmp/ksd" + std::to_string(::getpid()) + "-forget.trs";
    std::remove(path.c_str());
    if (c.before != nullptr) std::ofstream(path, std::ios::binary) << c.before;
    SearchRig rig;
    rig.Keys({'Y', 'N'});
    for (int i = 0; i < 80; ++i) rig.Keys({key::kBackspace});
    rig.Answer({path});
    if (c.before != nullptr) rig.Keys({'Y'});  // extend it
    for (int k : c.afterName) rig.Keys({k});
    rig.Search(false);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (c.left == nullptr) {
      EXPECT_FALSE(in.is_open());
    } else if (std::string(c.left) == "*") {
      EXPECT_NE(text.str().find("\r\n"), std::string::npos) << text.str();
    } else {
      ASSERT_TRUE(in.is_open());
      EXPECT_EQ(text.str(), c.left);
    }
    EXPECT_EQ(rig.console.Pending(), 0u);
    std::remove(path.c_str());
  }
}

}  // namespace
