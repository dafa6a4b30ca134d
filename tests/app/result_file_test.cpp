// --result: a real session's last search written as JSON, parsed back and
// held to the fields and types docs/result-file.md gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/messages.h"
#include "session_fixture.h"

namespace {

using nlohmann::json;
namespace key = platform::key;
using kaldimo_test::SessionTest;

constexpr int kIdle = platform::HeadlessConsole::kIdle;

// Each test queues its input, calls Run() to play the session and only then calls Read(), because
// the file exists only once the session has written it.
class ResultFile : public SessionTest {
 protected:
  ResultFile() {
    path_ = ScratchPath("kres", "json");
    // A file left by an earlier run would otherwise let Read() succeed on old results.
    std::remove(path_.c_str());
    options.resultFile = path_;
    // Queued ahead of the test's own keys, so the title screen takes this one and not the first
    // character typed.
    Keys({'x'});
  }
  ~ResultFile() override { std::remove(path_.c_str()); }

  // f = (x - 3)^2 + (y + 1)^2 on [-5, 5]^2 from (1, 1), 10 bits each.
  void TypeAndBind() {
    // Both rows get the same lower bound, start, upper bound and bits, which land in columns B to
    // E; the formula is lowest at (3, -1), where it is 0.
    PutTwoArguments("-5", "1", "5", "10", "SQR(A1-3)+SQR(A2+1)");
    BindFirstTwoRows();
  }
  // A missing file gives an empty string, on which json::parse throws, so the test fails there.
  json Read() const {
    std::ifstream in(path_);
    std::stringstream all;
    all << in.rdbuf();
    return json::parse(all.str());
  }
  std::string path_;
};

TEST_F(ResultFile, AGlobalSearchIsWrittenWithItsProblemAndItsMinima) {
  TypeAndBind();
  Type("/OG");
  Keys({'N', 'N'});
  Answer("1");
  Answer("3");
  Keys({kIdle});
  EXPECT_EQ(Run(), 0);
  const json r = Read();
  EXPECT_EQ(r["program"], platform::Variant::kProgramName);
  EXPECT_EQ(r["searched"], true);
  ASSERT_TRUE(r["x"].is_array());
  ASSERT_EQ(r["x"].size(), 2u);
  EXPECT_NEAR(r["x"][0].get<double>(), 3, 0.01);
  EXPECT_NEAR(r["x"][1].get<double>(), -1, 0.01);
  // Looser than the two checks above: an error of 0.01 in both arguments gives only 0.0001 +
  // 0.0001 = 0.0002.
  EXPECT_LT(r["fun"].get<double>(), 1e-3);
  EXPECT_EQ(r["method"], "global");
  EXPECT_EQ(r["starts"]["first"], 1);
  EXPECT_EQ(r["starts"]["last"], 3);
  EXPECT_EQ(r["descents"], 3);
  EXPECT_TRUE(r["success"].get<bool>());
  // The function has a single minimum, so a later start may end at one already found.
  EXPECT_TRUE(r["status"] == "converged" || r["status"] == "known_minimum") << r["status"];
  EXPECT_TRUE(r["message"].is_string());
  const json& p = r["problem"];
  EXPECT_EQ(p["function"], "F1");
  EXPECT_EQ(p["arguments"]["cells"], "A1:A2");
  EXPECT_EQ(p["lower"]["cells"], "B1:B2");
  EXPECT_EQ(p["start"]["cells"], "C1:C2");
  EXPECT_EQ(p["upper"]["cells"], "D1:D2");
  EXPECT_EQ(p["bits"]["cells"], "E1:E2");
  EXPECT_EQ(p["bits"]["values"], json::array({10, 10}));
  EXPECT_EQ(p["lower"]["values"], json::array({-5, -5}));
  EXPECT_EQ(p["accuracy"], 0.5);
  // The values the argument cells held before the search, not the start point (1, 1).
  EXPECT_EQ(r["before"], json::array({0, 0}));
  const json& m = r["minima"];
  ASSERT_TRUE(m.is_array());
  ASSERT_GE(m.size(), 1u);
  EXPECT_EQ(m[0]["x"], r["x"]);
  EXPECT_EQ(m[0]["fun"], r["fun"]);
  long long evals = 0;
  for (std::size_t i = 0; i < m.size(); ++i) {
    EXPECT_EQ(m[i]["method"], "global");
    EXPECT_GE(m[i]["start"].get<int>(), 1);
    EXPECT_LE(m[i]["start"].get<int>(), 3);
    EXPECT_GT(m[i]["nfev"].get<long long>(), 0);
    evals += m[i]["nfev"].get<long long>();
    if (i > 0) {
      EXPECT_LE(m[i - 1]["fun"].get<double>(), m[i]["fun"].get<double>());
    }
  }
  // Not an equality: descents that share a minimum may leave fewer entries than the three that
  // were run.
  EXPECT_GE(r["nfev"].get<long long>(), evals);
  EXPECT_GE(r["nit"].get<long long>(), 3);
}

TEST_F(ResultFile, ALocalSearchEndedByTheUserSaysSo) {
  TypeAndBind();
  Type("/OL");
  Keys({'N', 'Y'});
  Answer("0");
  // A key waiting at the first report opens the run-time menu: End of search, Y.
  Keys({'E', 'Y', kIdle});
  EXPECT_EQ(Run(), 0);
  const json r = Read();
  EXPECT_EQ(r["method"], "local");
  EXPECT_EQ(r["status"], "ended_by_user");
  // Ending a search early is no success, yet the session itself still exits with 0.
  EXPECT_EQ(r["success"], false);
  EXPECT_EQ(r["message"], platform::MessageUtf8(platform::Msg::kResultEndedByUser));
}

TEST_F(ResultFile, WithoutASearchTheFileSaysSoAndKeepsTheProblem) {
  TypeAndBind();
  EXPECT_EQ(Run(), 0);
  const json r = Read();
  EXPECT_EQ(r["searched"], false);
  EXPECT_EQ(r["message"], platform::MessageUtf8(platform::Msg::kResultsNone));
  EXPECT_EQ(r["problem"]["function"], "F1");
  // On a const json, operator[] requires the key to exist, so absence is tested with contains.
  EXPECT_FALSE(r.contains("x"));
}

TEST_F(ResultFile, AFileThatCannotBeWrittenEndsWithCodeOne) {
  // No search is needed: the file is written without one too, so the code 1 comes from the failed
  // write.
  options.resultFile = "/nonexistent-dir/result.json";
  EXPECT_EQ(Run(), 1);
}

}  // namespace
