// The last row of each program (24 in kaldimo, 25 in kaldimo6) from the
// keyboard: a model over the whole column is typed, saved, loaded again and
// searched with every row an argument; the row after the last is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_run.h"

namespace {

using namespace e2e;

const bool kSix = std::string(KALDIMO_PROGRAM) == "kaldimo6";
const int kLastRow = kSix ? 25 : 24;

class LastRow : public ScratchDirTest {
 protected:
  LastRow() : ScratchDirTest("kaldimo_last_row_") {}
  std::vector<std::string> Run(const std::string& keys, const std::string& table = "") const {
    return Lines(RunKeys(KALDIMO_BINARY, keys, table));
  }
};

std::string Column(char col, int last) { return std::string(1, col) + "1:" + col + std::to_string(last); }

// Argument i in A (start 0.5 in C, bounds -2 and 3 in B and D, accuracy 2.5
// in E), G_i = i (A_i - 1)^2, and the objective H1 = SUM(G) after them.
std::string ModelKeys(int n) {
  std::string keys = "x";
  for (int i = 1; i <= n; ++i) {
    const std::string r = std::to_string(i);
    keys += "{F5}A" + r + "{Enter}0{Enter}{F5}B" + r + "{Enter}-2{Enter}{F5}C" + r +
            "{Enter}0.5{Enter}{F5}D" + r + "{Enter}3{Enter}{F5}E" + r + "{Enter}2.5{Enter}{F5}G" + r +
            "{Enter}SQR(A" + r + "-1)*" + r + "{Enter}\n";
  }
  return keys + "{F5}H1{Enter}SUM(" + Column('G', n) + "){Enter}";
}

TEST_F(LastRow, TheRowAfterTheLastIsRefused) {
  const std::string past = std::to_string(kLastRow + 1);
  const std::vector<std::string> screen =
      Run("x{F5}A" + std::to_string(kLastRow) + "{Enter}7{Enter}{F5}A" + past + "{Enter}");
  ASSERT_GE(screen.size(), 3u);
  EXPECT_EQ(screen[2].rfind("Это не корректная клетка.", 0), 0u) << screen[2];
  // The cursor stays on the last row, at the bottom of the view.
  EXPECT_EQ(screen[0].rfind("A" + std::to_string(kLastRow) + " ", 0), 0u) << screen[0];
  EXPECT_EQ(screen[23].substr(0, 15), std::to_string(kLastRow) + "        7.000") << screen[23];
}

TEST_F(LastRow, AModelOverTheWholeColumnIsSavedLoadedAndSearched) {
  const int n = kLastRow;
  Run(ModelKeys(n) + "/SS{End}{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}M.KMR{Enter}");
  ASSERT_TRUE(fs::exists(dir_ / "M.KMR"));
  const std::string file = ReadAll(dir_ / "M.KMR");
  ASSERT_GE(file.size(), 34u);
  EXPECT_EQ(file[27], kSix ? 6 : 10) << "the real size";
  EXPECT_EQ(file[30], n) << "the used rows";
  // Loaded from the command line, then the local search over all n rows
  // with a trace of its descent from the start point (and no random ones),
  // and afterwards the cursor to the last row.
  const std::string search = "x/OD\nH1{Enter}" + Column('A', n) + "{Enter}" + Column('B', n) +
                             "{Enter}" + Column('C', n) + "{Enter}" + Column('D', n) + "{Enter}" +
                             Column('E', n) + "{Enter}0.01{Enter}/OL\nYN{Enter}Y0{Enter}{Idle}{F5}A" +
                             std::to_string(n) + "{Enter}";
  const std::vector<std::string> after = Run(search, "M.KMR");
  ASSERT_TRUE(fs::exists(dir_ / "NONAME.TRS"));
  const std::vector<std::string> trace = Lines(ReadAll(dir_ / "NONAME.TRS"));
  // One start line per argument: the start 0.5 and the step of the grid,
  // (3 - -2) / (2^k - 1) times 0.01, where 2.5 rounds to k = 3 in kaldimo6
  // and to k = 2 in kaldimo.
  const std::string step = kSix ? "  5.00000000E-01  7.14285714E-03" : "  5.000000E-0001  1.666667E-0002";
  int starts = 0;
  for (const std::string& line : trace)
    if (line.size() > 8 && line[7] == ')' && line.substr(8) == step) ++starts;
  EXPECT_EQ(starts, n) << ReadAll(dir_ / "NONAME.TRS");
  const std::string last = "     " + std::to_string(n) + ")" + step;
  EXPECT_NE(std::find(trace.begin(), trace.end(), last), trace.end()) << last;
  // The search moved the last argument towards its optimum 1 and wrote it.
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(after[0].rfind("A" + std::to_string(n) + " ", 0), 0u) << after[0];
  const double value = std::stod(after[1]);
  EXPECT_GT(value, 0.5) << after[1];
  EXPECT_LT(value, 1.5) << after[1];
}

}  // namespace
