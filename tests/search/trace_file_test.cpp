/*
 * Checks the text a TraceWriter leaves in its file, against stored traces or by single lines.
 * Trace() prepares the file, runs a search with the writer attached and reads the text back;
 * ExpectFile() compares it with the stored one. PrepareTraceFile has to come first, because the
 * writer appends to an existing file and does not create one. The text is CP866 with CR LF and is
 * turned into UTF-8 where words are compared. The last test hands its reports to the writer itself
 * instead of running a search.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/cp866.h"
#include "platform/messages.h"
#include "platform/variant.h"
#include "search/search_driver.h"
#include "search/trace.h"
#include "search_fixture.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

using search::Real;
using search::TraceMode;
using search::TraceOpenResult;
using search::TraceWriter;
using search_test::Fixture;

// Binary mode keeps CR LF as written. A file that cannot be opened gives an empty string, so a
// missing stored trace shows up as a difference in ExpectFile.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits at CR LF only: "a\r\n\r\nb" gives "a", "" and "b<no CR LF>". The mark makes an unfinished
// last line differ from a finished one; a closing CR LF adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class TraceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/kaldimo-trace-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    if (keep_) return;  // the actual trace of a failed comparison stays for a look
    const std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }

  // Runs a search with a trace into `name` (created first, as AskTrace does).
  std::string Trace(Fixture& f, TraceMode mode, const char* name, int first, int last) {
    const std::string path = Path(name);
    // A name serves once per test: a second call would find the file there and fail this check.
    EXPECT_EQ(search::PrepareTraceFile(path), TraceOpenResult::kCreated);
    TraceWriter trace(mode, path);
    f.state.firstStart = first;
    f.state.lastStart = last;
    auto ctx = f.Context(&trace);
    search::RunSearch(ctx);
    EXPECT_FALSE(trace.WriteFailed());
    // The writer still exists here, so its text must have reached the file by the time RunSearch
    // returns.
    return ReadFile(path);
  }

  // Compares line by line with tests/search/data/<name> (CP866, CR LF),
  // showing the lines as UTF-8. The 6-byte build's traces are in
  // data/real48/: their reals have other digits, and their searches
  // round otherwise.
  void ExpectFile(const std::string& actual, const char* name) {
    const std::string build = platform::Variant::kRealSize == 6 ? "real48/" : "";
    const std::string expectedPath =
        std::string(KALDIMO_SOURCE_DIR) + "/tests/search/data/" + build + name;
    const std::string expected = ReadFile(expectedPath);
    const auto want = Lines(expected), got = Lines(actual);
    // Covers the lines both texts have; a missing or extra tail is caught by the count below.
    for (std::size_t i = 0; i < want.size() && i < got.size(); ++i)
      EXPECT_EQ(platform::ToUtf8(got[i]), platform::ToUtf8(want[i])) << name << " line " << i + 1;
    EXPECT_EQ(got.size(), want.size()) << name;
    // The whole text is compared once more as bytes. On a difference keep_ stops TearDown from
    // removing the directory.
    if (actual != expected) {
      std::ofstream(Path(name), std::ios::binary) << actual;
      ADD_FAILURE() << "actual trace kept in " << Path(name);
      keep_ = true;
    }
  }
  std::string dir_;
  bool keep_ = false;
};

TEST_F(TraceFileTest, GlobalSearchWithStepRecords) {
  Fixture f;
  f.Problem({0, 0}, {0, 0}, {1, 1}, {1, 1});
  // With one bit per argument the grid is the four corners, with the values 3, 2, 1 and 0; the
  // lowest is at (1, 1).
  f.host.function = [](const Real* x, int) { return 3 - x[0] - 2 * x[1]; };
  f.state.globalSearch = true;
  f.state.nmAccuracy = 0.5L;
  ExpectFile(Trace(f, TraceMode::kSteps, "global.trs", 0, 1), "global.trs");
}

TEST_F(TraceFileTest, LocalSearchOfFiveArgumentsWithStepRecords) {
  Fixture f;
  f.Problem({-2, -2, -2, -2, -2}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {4, 4, 4, 4, 4});
  f.host.function = [](const Real* x, int n) {
    Real s = 0;
    // Lowest at x[i] = 0.25 i, that is 0 to 1, where the function is -1. It is 2.125 at the start
    // point, so values of both signs can occur in the trace.
    for (int i = 0; i < n; ++i) s += (i + 1) * (x[i] - 0.25L * i) * (x[i] - 0.25L * i);
    return s - 1;
  };
  f.state.globalSearch = false;
  f.state.nmAccuracy = 0.25L;
  ExpectFile(Trace(f, TraceMode::kSteps, "local.trs", 0, 0), "local.trs");
}

// As many arguments as the longest block holds (a column: 24, or 25 with
// 6-byte reals), a global descent and then a local one from start 1.
TEST_F(TraceFileTest, SearchesOverTheLongestBlock) {
  const int n = search::kMaxArgs;
  Fixture f;
  f.Problem(std::vector<Real>(n, -1), std::vector<Real>(n, 0), std::vector<Real>(n, 2),
            std::vector<int>(n, 3));
  f.host.function = [](const Real* x, int m) {
    Real s = 0;
    // The lowest point repeats 0, 0.25, 0.5, 0.75, 1 over the arguments. None of these lies on the
    // grid, whose step is 3/7 from -1.
    for (int i = 0; i < m; ++i) s += (x[i] - Real(i % 5) / 4) * (x[i] - Real(i % 5) / 4);
    return s;
  };
  f.state.globalSearch = true;
  f.state.nmAccuracy = 0.5L;
  // The first result switches the method, so one file holds a global descent from start 0 and a
  // local one from start 1.
  f.host.onReport = [](std::size_t, const search::SearchReport& r, search::RunState& st) {
    if (r.event == search::SearchEvent::kNewMinimum) st.globalSearch = false;
  };
  ExpectFile(Trace(f, TraceMode::kResults, "longest.trs", 0, 1), "longest.trs");
}

TEST_F(TraceFileTest, ResultsOnlyGiveHeaderAndOneStepRecordPerDescent) {
  Fixture f;
  f.Problem({0, 0}, {0, 0}, {1, 1}, {1, 1});
  f.host.function = [](const Real* x, int) { return 3 - x[0] - 2 * x[1]; };
  f.state.globalSearch = true;
  const auto lines = Lines(Trace(f, TraceMode::kResults, "r.trs", 0, 0));
  // 2 empty, 8 header lines, empty, result, a step record of 6 lines, then
  // an empty and the closing line.
  ASSERT_EQ(lines.size(), 2u + 8u + 2u + 6u + 2u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(platform::ToUtf8(lines[2]), MessageUtf8(Msg::kTraceGlobalTitle));
  // Two empty lines, eight of the header and one more empty line come before it, hence index 11.
  EXPECT_EQ(platform::ToUtf8(lines[11]), "Глобальным поиском найден новый минимум:");
  EXPECT_EQ(platform::ToUtf8(lines.back()), MessageUtf8(Msg::kTraceSearchEnd));
}

TEST_F(TraceFileTest, TheResultNamesTheMethodSelectedWhenTheDescentEnded) {
  Fixture f;
  f.Problem({-1, -1}, {0.5L, 0.5L}, {1, 1}, {8, 8});
  f.host.function = [](const Real* x, int) { return x[0] * x[0] + x[1] * x[1]; };
  f.state.globalSearch = true;
  f.state.nmAccuracy = 1;
  // The header is written at the start of the descent, before this switch, and the result after
  // it. So the title names the global search and the result the local one.
  f.host.onReport = [](std::size_t, const search::SearchReport& r, search::RunState& st) {
    if (r.event == search::SearchEvent::kProgress && r.iterCount == 1) st.globalSearch = false;
  };
  const std::string text = platform::ToUtf8(Trace(f, TraceMode::kResults, "s.trs", 0, 0));
  EXPECT_NE(text.find(MessageUtf8(Msg::kTraceGlobalTitle)), std::string::npos);
  EXPECT_NE(text.find("Локальным  поиском найден новый минимум:"), std::string::npos);
  EXPECT_NE(text.find(MessageUtf8(Msg::kTraceLocalEvals)), std::string::npos);
}

TEST_F(TraceFileTest, AnExistingTraceIsExtendedNeverReplaced) {
  const std::string path = Path("old.trs");
  std::ofstream(path, std::ios::binary) << "old\r\n";
  EXPECT_EQ(search::PrepareTraceFile(path), TraceOpenResult::kExisting);
  Fixture f;
  f.Problem({0, 0}, {0, 0}, {1, 1}, {1, 1});
  f.host.function = [](const Real* x, int) { return x[0] + x[1]; };
  // Trace() cannot be used here, as it insists on a newly created file.
  TraceWriter trace(TraceMode::kResults, path);
  f.state.lastStart = 0;
  auto ctx = f.Context(&trace);
  search::RunSearch(ctx);
  // "old" with its CR LF takes 5 bytes, and the two empty lines that open a header take 4 more.
  EXPECT_EQ(ReadFile(path).substr(0, 9), "old\r\n\r\n\r\n");
}

TEST_F(TraceFileTest, PrepareRefusesWhatCannotBeAFile) {
  // Three cases: a directory, a path whose directory does not exist, and an empty name.
  EXPECT_EQ(search::PrepareTraceFile(dir_), TraceOpenResult::kCannotOpen);
  EXPECT_EQ(search::PrepareTraceFile(Path("no/such/dir.trs")), TraceOpenResult::kCannotOpen);
  EXPECT_EQ(search::PrepareTraceFile(""), TraceOpenResult::kCannotOpen);
}

TEST_F(TraceFileTest, ALostTraceDoesNotStopTheSearchButIsRemembered) {
  const std::string path = Path("gone.trs");
  ASSERT_EQ(search::PrepareTraceFile(path), TraceOpenResult::kCreated);
  ASSERT_EQ(::unlink(path.c_str()), 0);  // appending now fails at every descent
  Fixture f;
  f.Problem({0, 0}, {0, 0}, {1, 1}, {1, 1});
  f.host.function = [](const Real* x, int) { return x[0] + x[1]; };
  TraceWriter trace(TraceMode::kSteps, path);
  // The range goes on to start 2, so the search has to get past a failed write and still report
  // its end.
  f.state.lastStart = 2;
  auto ctx = f.Context(&trace);
  EXPECT_EQ(search::RunSearch(ctx), search::SearchResult::kDone);
  EXPECT_TRUE(trace.WriteFailed());
  EXPECT_EQ(f.host.reports.back().event, search::SearchEvent::kSearchEnd);
  EXPECT_NE(::access(path.c_str(), F_OK), 0);  // and nothing was created behind the user's back
}

TEST_F(TraceFileTest, NoTraceWritesNothing) {
  const std::string path = Path("none.trs");
  TraceWriter trace(TraceMode::kNone, path);
  Fixture f;
  f.Problem({0, 0}, {0, 0}, {1, 1}, {1, 1});
  f.host.function = [](const Real* x, int) { return x[0] + x[1]; };
  auto ctx = f.Context(&trace);
  search::RunSearch(ctx);
  // The file was not prepared, and with kNone its absence must not count as a lost trace.
  EXPECT_FALSE(trace.WriteFailed());
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

}  // namespace

namespace {

// The step record's coordinates, four to a line.
TEST_F(TraceFileTest, CoordinatesFourToALine) {
  // 4 and 8 fill their lines exactly; 5 and 9 leave one coordinate for a further line.
  for (int n : {4, 5, 8, 9}) {
    // The name is the same in each pass, so the old file is removed first; otherwise
    // PrepareTraceFile would answer kExisting and the earlier text would be counted too.
    const std::string path = Path("n.trs");
    ::unlink(path.c_str());
    ASSERT_EQ(search::PrepareTraceFile(path), TraceOpenResult::kCreated);
    Fixture f;
    std::vector<Real> zero(n, 0), one(n, 1);
    f.Problem(zero, zero, one, std::vector<int>(n, 1));
    f.state.globalSearch = false;
    TraceWriter trace(TraceMode::kResults, path);
    // The start report brings the header and the result report the rest. No kSearchEnd is
    // recorded, so the text ends with the coordinates, which the check of lines.back() relies on.
    search::SearchReport start{search::SearchEvent::kDescentStart, n, 0, 0, 0, 0, 0, 0,
                                 f.work->trialPoint.data()};
    trace.Record(start, *f.work, f.state);
    search::SearchReport result = start;
    result.event = search::SearchEvent::kNewMinimum;
    trace.Record(result, *f.work, f.state);
    const auto lines = Lines(ReadFile(path));
    // 2 empty, 5 + n header lines, empty, result, empty, count, value, points.
    const std::size_t pointLines = lines.size() - (2 + 5 + n + 5);
    // Rounded up to whole lines: 1 for 4 arguments, 2 for 5 and 8, 3 for 9.
    EXPECT_EQ(pointLines, static_cast<std::size_t>((n + 3) / 4)) << n;
    // A coordinate takes 16 characters. The last line holds four of them (64) for 4 and 8
    // arguments, and one (16) for 5 and 9.
    EXPECT_EQ(lines.back().size(), static_cast<std::size_t>(((n - 1) % 4 + 1) * 16)) << n;
  }
}

}  // namespace
