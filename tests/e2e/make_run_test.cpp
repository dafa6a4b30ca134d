// `make run`, the first command a newcomer types: it builds the program and
// its help file, not the tests or kaldimo6, and starts the program with the
// options and the table it is given. PACKAGES is emptied so that the check
// of the build dependencies installs nothing from here.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "headless_run.h"

namespace {

using e2e::Lines;
using e2e::OnPath;
using e2e::ReadAll;
using e2e::Shell;

const std::string kMake = "make --no-print-directory -C '" KALDIMO_SOURCE_DIR
                          "' BUILD='" KALDIMO_BUILD_DIR "' PACKAGES= ";

class MakeRun : public e2e::ScratchDirTest {
 protected:
  MakeRun() : ScratchDirTest("kaldimo_make_run_") {}
  void SetUp() override {
    ScratchDirTest::SetUp();
    if (!OnPath("make")) GTEST_SKIP() << "make is not installed";
  }
};

TEST_F(MakeRun, BuildsOnlyTheProgramBeforeStartingIt) {
  std::string out;
  ASSERT_EQ(Shell(kMake + "-n JOBS=3 ARGS=--mono FILE=plan.kmr run 2>&1", &out), 0) << out;
  const std::vector<std::string> lines = Lines(out);
  std::vector<std::string> builds;
  for (const std::string& line : lines) {
    if (line.find("cmake --build") != std::string::npos) builds.push_back(line);
    EXPECT_EQ(line.find("ctest"), std::string::npos) << line;
    EXPECT_EQ(line.find("cpack"), std::string::npos) << line;
  }
  // One build, of the program's target alone (its help file comes with it).
  ASSERT_EQ(builds.size(), 1u) << out;
  EXPECT_EQ(builds[0], "cmake --build " KALDIMO_BUILD_DIR " -j 3 --target kaldimo") << out;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "'" KALDIMO_BUILD_DIR "/kaldimo' --mono plan.kmr") << out;
}

TEST_F(MakeRun, StartsTheProgramOnTheTableWithTheOptions) {
  { std::ofstream(dir_ / "pass.keys") << "{Esc}"; }
  const std::string args = "ARGS=\"--keys '" + (dir_ / "pass.keys").string() + "' --dump '" +
                           (dir_ / "screen.txt").string() + "'\" ";
  std::string out;
  ASSERT_EQ(Shell(kMake + "-s JOBS=2 " + args + "FILE=examples/ROSEN.KMR run 2>&1", &out), 0)
      << out;
  const std::vector<std::string> screen = Lines(ReadAll(dir_ / "screen.txt"));
  ASSERT_EQ(screen.size(), 25u) << out;
  // The table's labels on the sheet: the program ran on the file it was given.
  EXPECT_NE(screen[4].find("Аргумент"), std::string::npos) << screen[4];
  EXPECT_NE(screen[4].find("Функция"), std::string::npos) << screen[4];
}

// The words after `prefix` on the first line of `text` that holds it.
std::set<std::string> WordsAfter(const std::string& text, const std::string& prefix) {
  std::set<std::string> words;
  for (const std::string& line : Lines(text)) {
    const std::size_t at = line.find(prefix);
    if (at == std::string::npos) continue;
    std::istringstream rest(line.substr(at + prefix.size()));
    for (std::string word; rest >> word;) words.insert(word);
    break;
  }
  return words;
}

// A user without root installs with the README's line what make checks for
// (and installs as root): the two lists must be one. Make names them itself,
// the build's packages and the test tools together.
TEST_F(MakeRun, ReadmeInstallLineIsWhatMakeChecks) {
  const std::string source = KALDIMO_SOURCE_DIR;
  std::string listed;
  ASSERT_EQ(Shell("make --no-print-directory -s -C '" + source + "' packages", &listed), 0);
  const std::set<std::string> checked = WordsAfter(listed, "");
  const std::set<std::string> readme =
      WordsAfter(ReadAll(source + "/README.md"), "    sudo apt-get install ");
  ASSERT_FALSE(checked.empty());
  EXPECT_EQ(readme, checked);
  // The packages the package build itself needs are among them.
  for (const char* needed : {"cmake", "g++", "dpkg-dev"})
    EXPECT_EQ(checked.count(needed), 1u) << needed;
}

}  // namespace
