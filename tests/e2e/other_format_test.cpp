// The two programs, kaldimo and kaldimo6, write their reals in other
// layouts: a table saved by the other program is refused on loading, and
// the sheet on screen stays as it was; the program reads its own back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_run.h"

namespace {

using namespace e2e;

// Line `row` (from 1) of a screen dump.
std::string Row(const std::string& dump, int row) {
  std::istringstream in(dump);
  std::string line;
  for (int i = 0; i < row && std::getline(in, line); ++i) {
  }
  return line;
}

class OtherFormat : public ScratchDirTest {
 protected:
  OtherFormat() : ScratchDirTest("kaldimo_other_format_") {}
  std::string Run(const std::string& binary, const std::string& keys) const {
    return RunKeys(binary, keys);
  }
};

// 123 in A1, saved as T.KMR (the proposed name is the directory and *.KMR).
constexpr const char* kWrite = "x{F5}A1{Enter}123{Enter}/SS{End}{Backspace}{Backspace}{Backspace}"
                               "{Backspace}{Backspace}T.KMR{Enter}";
// 7 in B2, then Load of T.KMR without saving the sheet first.
constexpr const char* kLoad = "x{F5}B2{Enter}7{Enter}/SLN{End}{Backspace}{Backspace}{Backspace}"
                              "{Backspace}{Backspace}T.KMR{Enter}";

TEST_F(OtherFormat, EachProgramRefusesTheOthersTableAndKeepsItsSheet) {
#ifndef KALDIMO_OTHER_BINARY
  GTEST_SKIP() << "only one program is built";
#else
  Run(KALDIMO_OTHER_BINARY, kWrite);
  ASSERT_TRUE(fs::exists(dir_ / "T.KMR"));
  const std::string refused = Run(KALDIMO_BINARY, kLoad);
  EXPECT_EQ(Row(refused, 3).rfind("Вещественные числа были записаны в ином формате.", 0), 0u)
      << refused;
  // After the message: B2 still holds 7, and A1 is empty.
  const std::string after = Run(KALDIMO_BINARY, std::string(kLoad) + " {F5}A1{Enter}");
  EXPECT_EQ(Row(after, 1).rfind("A1 Пусто", 0), 0u) << after;
  EXPECT_EQ(Row(after, 5), std::string(1, '1') + std::string(79, ' ')) << after;
  EXPECT_EQ(Row(after, 6).substr(0, 32), "2                     7.000     ") << after;
#endif
}

TEST_F(OtherFormat, EachProgramReadsItsOwnTable) {
  Run(KALDIMO_BINARY, kWrite);
  const std::string loaded = Run(KALDIMO_BINARY, std::string(kLoad) + "{F5}A1{Enter}");
  EXPECT_EQ(Row(loaded, 3).find("ином формате"), std::string::npos) << loaded;
  EXPECT_EQ(Row(loaded, 1).rfind("A1 Значение", 0), 0u) << loaded;
  EXPECT_EQ(Row(loaded, 5).substr(0, 20), "1       123.000     ") << loaded;
  EXPECT_EQ(Row(loaded, 6), std::string(1, '2') + std::string(79, ' ')) << loaded;
}

}  // namespace
