/*
 * Checks how a tmux pane's position on the terminal is found out: by parsing tmux's one-line
 * answer, by vetting pane ids, and by running a tmux command under a time limit. The parser and
 * the id check are driven directly from tables. The rest goes through AskPaneOffset with a shell
 * script named tmux placed first on PATH, which records its arguments and then acts as the test
 * tells it. PATH is shared by the whole process, so the tests that change it put it back.
 */
#include "graphics/tmux_pane.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace graphics {
namespace {

namespace fs = std::filesystem;

// An answer has four fields parted by single spaces: column, row, status line position and status
// line size. Only a status line at the top moves the pane down: "on" adds 1 (21 becomes 22), a
// number adds itself (10 with 3 becomes 13) and "off" adds nothing. One final newline is optional.
TEST(TmuxPane, AnswersOfTmux) {
  struct Case {
    const char* answer;
    std::optional<PaneOffset> expected;
  } const cases[] = {
      {"0 0 bottom on\n", PaneOffset{0, 0}},
      {"61 0 bottom on\n", PaneOffset{61, 0}},
      {"61 21 bottom on", PaneOffset{61, 21}},
      {"0 21 top on\n", PaneOffset{0, 22}},  // the status line above the window
      {"40 10 top 3\n", PaneOffset{40, 13}},
      {"40 10 top off\n", PaneOffset{40, 10}},
      {"40 10 bottom 2\n", PaneOffset{40, 10}},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"   \n", std::nullopt},  // a pane that is gone expands to nothing
      {"61 0\n", std::nullopt},
      {"61 0 bottom on extra\n", std::nullopt},
      {"61  0 bottom on\n", std::nullopt},
      {"-1 0 bottom on\n", std::nullopt},
      {"6a 0 bottom on\n", std::nullopt},
      {"61 0 middle on\n", std::nullopt},
      {"61 0 top 1\n", std::nullopt},
      {"61 0 top 99\n", std::nullopt},
      {"99999999999999999999 0 bottom on\n", std::nullopt},
      {"61 0 bottom on\n\n", std::nullopt},
      {"can't find pane: %7\n", std::nullopt},
      {"\x1b[31m61 0 bottom on\n", std::nullopt},
  };
  // The ASSERT stops the test on a mismatch, so past it both optionals are full or both empty, and
  // reading c.expected is sound.
  for (const Case& c : cases) {
    const std::optional<PaneOffset> got = ParsePaneOffset(c.answer);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.answer << '"';
    if (!got) continue;
    EXPECT_EQ(got->cols, c.expected->cols) << c.answer;
    EXPECT_EQ(got->rows, c.expected->rows) << c.answer;
  }
}

// An id is a percent sign followed by digits and nothing else, not even a newline; a number of
// eleven digits is refused as well.
TEST(TmuxPane, OnlyAPaneIdNamesThePane) {
  for (const char* pane : {"%0", "%12", "%4096"}) EXPECT_TRUE(IsPaneId(pane)) << pane;
  for (const char* pane :
       {"", "%", "12", "%1;rm", "%1 -F", "-t", "%-1", "%1\n", "main:0.1", "%99999999999"})
    EXPECT_FALSE(IsPaneId(pane)) << pane;
}

// A stand-in for tmux first on PATH: what it is asked is kept in a file,
// what it does is the fixture's.
class FakeTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kaldimo-fake-tmux-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const char* path = std::getenv("PATH");
    oldPath_ = path != nullptr ? path : "";
    ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
  }
  // The script writes its arguments, one to a line, before it runs the body, so argv exists even
  // when the body fails or never ends. The stream is a temporary that closes at the end of its
  // statement, so the script is complete before it is run.
  void Tmux(const std::string& body) {
    const fs::path tmux = dir_ / "tmux";
    std::ofstream(tmux) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >"
                        << (dir_ / "argv").string() << "\n"
                        << body << "\n";
    fs::permissions(tmux, fs::perms::owner_all);
  }
  std::string Argv() {
    std::ifstream in(dir_ / "argv");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::string oldPath_;
};

TEST_F(FakeTmux, AsksForThePaneAloneByAFixedCommandLine) {
  Tmux("echo '61 21 bottom on'");
  const std::optional<PaneOffset> got = AskPaneOffset("%3", 2000);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->cols, 61);
  EXPECT_EQ(got->rows, 21);
  EXPECT_EQ(Argv(), "display-message\n-p\n-t\n%3\n" + std::string(PaneOffsetFormat()) + "\n");
}

// With exec the shell itself becomes sleep or yes, so a single process holds the output. Even a
// good first line counts for nothing when the exit status is bad or the end does not come within
// 300 ms.
TEST_F(FakeTmux, NothingIsTakenFromATmuxThatFailsOrIsLate) {
  struct Case {
    const char* label;
    const char* body;
  } const cases[] = {
      {"fails", "echo '61 21 bottom on'; exit 1"},
      {"answers junk", "echo 'no server running'"},
      {"says nothing", "exit 0"},
      {"never ends", "echo '61 21 bottom on'; exec sleep 30"},
      {"never answers", "exec sleep 30"},
      {"talks without end", "exec yes '61 21 bottom on'"},
  };
  for (const Case& c : cases) {
    Tmux(c.body);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(AskPaneOffset("%3", 300).has_value()) << c.label;
    // Given up at the time-out, not when the stand-in would have ended.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.label;
  }
}

// The script writes argv first of all, so its absence shows that tmux was never started.
TEST_F(FakeTmux, WhatIsNotAPaneIdIsNotPassedToTmux) {
  Tmux("echo '61 21 bottom on'");
  EXPECT_FALSE(AskPaneOffset("%3; touch x", 2000).has_value());
  EXPECT_FALSE(fs::exists(dir_ / "argv"));
}

TEST(TmuxPane, NoTmuxOnThePathMeansNoOffset) {
  const char* path = std::getenv("PATH");
  const std::string old = path != nullptr ? path : "";
  ::setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(AskPaneOffset("%3", 300).has_value());
  ::setenv("PATH", old.c_str(), 1);
}

}  // namespace
}  // namespace graphics
