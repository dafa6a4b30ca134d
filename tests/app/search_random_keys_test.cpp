// Random keys while searches run: whatever the user presses at the search's
// reports (the run-time menu, its items, their prompts) and between the
// searches, the sheet and the heap hold together, every search gives its
// translation and work storage back, and the session ends normally.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/session.h"
#include "app/session_state.h"
#include "platform/cp866.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "sheet/integrity.h"
#include "support/key_loop.h"

namespace {

namespace key = platform::key;
constexpr int kIdle = platform::HeadlessConsole::kIdle;

class Script {
 public:
  explicit Script(std::uint32_t seed) : rng_(seed) {}

  void Type(std::string_view utf8) {
    for (unsigned char c : platform::FromUtf8(utf8)) keys.push_back(c);
  }
  void Enter(std::string_view utf8) {
    Type(utf8);
    keys.push_back(key::kEnter);
  }
  void Put(std::string_view address, std::string_view utf8) {
    keys.push_back(key::kF5);
    Enter(address);
    Enter(utf8);
  }
  int Range(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  // f = (x - 3)^2 + (y + 1)^2 + SIN(3x): several minima on [-5, 5]^2.
  void Model() {
    keys.push_back('x');
    for (const char* cell : {"A1", "A2"}) Put(cell, "0");
    for (const char* cell : {"B1", "B2"}) Put(cell, "-5");
    for (const char* cell : {"C1", "C2"}) Put(cell, "1");
    for (const char* cell : {"D1", "D2"}) Put(cell, "5");
    for (const char* cell : {"E1", "E2"}) Put(cell, "9");
    Put("F1", "SQR(A1-3)+SQR(A2+1)+SIN(3*A1)");
    keys.push_back(key::kHome);
    Type("/OD");
    for (const char* line : {"F1", "A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "0.5"}) Enter(line);
  }

  // A search with random start numbers, then keys that wait at its reports.
  void Search() {
    Type(Range(0, 1) == 0 ? "/OG" : "/OL");
    keys.push_back('N');  // no trace
    if (Range(0, 2) == 0) {
      keys.push_back('Y');
      Enter("0");
    } else {
      keys.push_back('N');
      const int first = Range(0, 20);
      Enter(std::to_string(first));
      Enter(std::to_string(first + Range(0, 3)));
    }
    const int n = Range(0, 40);
    for (int i = 0; i < n; ++i) keys.push_back(MenuKey());
    // The rest of the search runs undisturbed, then one more key closes
    // whatever prompt a random key left open.
    keys.push_back(kIdle);
    keys.push_back(key::kEsc);
  }

 private:
  int MenuKey() {
    const int roll = Range(0, 99);
    if (roll < 30) return "MVGLNEmvglne"[Range(0, 11)];
    if (roll < 45) return std::vector<int>{key::kUp, key::kDown, key::kLeft, key::kRight, key::kHome,
                                           key::kEnd, key::kPgUp, key::kPgDn, key::kCtrlLeft,
                                           key::kCtrlRight}[static_cast<std::size_t>(Range(0, 9))];
    if (roll < 60) return "0123456789.-+E "[Range(0, 14)];
    if (roll < 70) return std::vector<int>{key::kEnter, key::kEsc, key::kSlash, key::kF10, key::kF1,
                                           key::kF5}[static_cast<std::size_t>(Range(0, 5))];
    if (roll < 80) return "YNyn"[Range(0, 3)];
    if (roll < 90) return "ABxq*()"[Range(0, 6)];
    return Range(1, 255);
  }

  std::mt19937 rng_;

 public:
  std::vector<int> keys;
};

class SearchRandomKeys : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SearchRandomKeys, SheetAndHeapHoldTogether) {
  Script script(GetParam());
  script.Model();
  for (int i = 0; i < 20; ++i) script.Search();

  app::Options options;
  options.programDir = std::string(KALDIMO_SOURCE_DIR) + "/data/";
  platform::TextScreen screen;
  platform::HeadlessConsole console;
  for (int k : script.keys) console.Push(k);
  app::Session s(options, screen, console);
  std::vector<std::string> problems;
  // At the first key of a key-loop pass no search is running: the heap
  // must hold the cell records and nothing else.
  bool loopTop = false;
  int passes = 0;
  console.onRead = [&](int) {
    if (!loopTop) return;
    loopTop = false;
    ++passes;
    if (!problems.empty()) return;
    for (std::string& p : sheet::CheckIntegrity(s.sheet, s.heap))
      problems.push_back("pass " + std::to_string(passes) + ": " + p);
  };
  kaldimo_test::RunKeyLoop(s, [&] { loopTop = true; });
  console.onRead = nullptr;
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_GT(passes, 20);
  EXPECT_GE(console.Refreshes(), 2) << "no search ran to its end";
  app::Exit(s);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SearchRandomKeys, ::testing::Range(1u, 21u));

}  // namespace
