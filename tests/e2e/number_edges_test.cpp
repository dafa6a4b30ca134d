// Numbers at the edges of each program's reals, typed as a user types them:
// the exponent bound, the SQR bound, the rounding of halves, the largest
// real and the block-function names, each read off the screen. kaldimo and
// kaldimo6 show different texts for the same keys where their reals differ.
#include <gtest/gtest.h>
#include <unistd.h>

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

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The text of sheet column `col` (1 = the first on view, 12 wide) in a
// screen line, counted in bytes: only columns left of any Cyrillic text.
std::string Field(const std::string& line, int col) {
  const std::size_t at = 3 + 12 * static_cast<std::size_t>(col - 1);
  return at < line.size() ? Trim(line.substr(at, 12)) : "";
}

class NumberEdges : public ScratchDirTest {
 protected:
  NumberEdges() : ScratchDirTest("kaldimo_number_edges_") {}
  // The final screen's lines after the keys.
  std::vector<std::string> Run(const std::string& keys) const {
    return Lines(RunKeys(KALDIMO_BINARY, keys));
  }
};

struct EdgeCase {
  const char* typed;
  const char* reference;  // what column A shows in kaldimo
  const char* sixByte;    // and in kaldimo6
};

// Each line typed into A1, A2, ... (column A is 12 wide, 3 decimals).
const EdgeCase kEdges[] = {
    {"ROUND(2.5)", "2.000", "3.000"},
    {"ROUND(-2.5)", "-2.000", "-3.000"},
    {"ROUND(0.5)", "0.000", "1.000"},
    {"ROUND(3.5)", "4.000", "4.000"},
    {"EXP(88)/1E38", "1.652", "1.652"},
    {"EXP(88.1)/1E38", "1.825", "ОШИБКА"},   // past the exponent bound 88
    {"EXP(-88.1)*1E38", "0.548", "ОШИБКА"},
    {"2^126/1E38", "0.851", "0.851"},
    {"2^127/1E38", "1.701", "ОШИБКА"},      // 127 ln 2 is above 88
    {"SQR(1E18)/1E36", "1.000", "1.000"},
    {"SQR(1.5E18)/1E36", "2.250", "ОШИБКА"},  // past the SQR bound 1E18
    {"SQR(2E9)/1E18", "4.000", "4.000"},
    {"1.7E38/1E38", "1.700", "1.700"},
    {"1.8E38/1E38", "1.800", "ОШИБКА"},     // beyond the largest 6-byte real
    {"1E37*100/1E38", "10.000", "ОШИБКА"},  // an overflowing product
    {"1E-39*1E38", "0.100", "0.000"},        // below the smallest 6-byte real: zero
};

TEST_F(NumberEdges, TypedNumbersShowTheProgramsOwnReals) {
  std::string keys = "x";
  for (std::size_t i = 0; i < std::size(kEdges); ++i)
    keys += "{F5}A" + std::to_string(i + 1) + "{Enter}" + kEdges[i].typed + "{Enter}";
  keys += "{Home}";
  const std::vector<std::string> screen = Run(keys);
  ASSERT_GE(screen.size(), 4 + std::size(kEdges));
  for (std::size_t i = 0; i < std::size(kEdges); ++i) {
    const std::string& line = screen[4 + i];  // sheet row i + 1
    EXPECT_EQ(Field(line, 1), kSix ? kEdges[i].sixByte : kEdges[i].reference)
        << kEdges[i].typed << "\n" << line;
  }
}

// The block functions 3 and 4: MATRM and GAUSS in kaldimo6, GAUSS and MATRM1
// in kaldimo. The inverse of 2 1 / 1 3 is 0.6 -0.2 / -0.2 0.4 and its own
// value the determinant 5; the name the program lacks stays a text.
TEST_F(NumberEdges, TheInverseHasEachProgramsName) {
  const std::string matrix = "x{F5}A1{Enter}2{Enter}{F5}B1{Enter}1{Enter}{F5}A2{Enter}1{Enter}"
                             "{F5}B2{Enter}3{Enter}";
  const std::string own = kSix ? "MATRM" : "MATRM1";
  const std::string other = kSix ? "MATRM1" : "MATRM";
  const std::vector<std::string> screen =
      Run(matrix + "{F5}C1{Enter}" + own + "(A1:B2,A5:A5,C3:C3){Enter}{F5}C8{Enter}" + other +
          "(A1:B2,A10:A10,C10:C10){Enter}{F5}D12{Enter}GAUSS(A1:B2,A1:A2,C12:C12){Enter}{Home}");
  ASSERT_GE(screen.size(), 17u);
  const auto at = [&](int row, int col) { return Field(screen[static_cast<std::size_t>(3 + row)], col); };
  EXPECT_EQ(at(1, 3), "5.000") << "the determinant as the formula's value";
  EXPECT_EQ(at(3, 3), "0.600");
  EXPECT_EQ(at(3, 4), "-0.200");
  EXPECT_EQ(at(4, 3), "-0.200");
  EXPECT_EQ(at(4, 4), "0.400");
  EXPECT_EQ(at(5, 1), "1.000") << "the product of A and its inverse";
  EXPECT_EQ(at(6, 2), "1.000");
  // The other program's name is no formula: the line stays a text and writes nothing.
  EXPECT_EQ(Trim(screen[11].substr(3)), other + "(A1:B2,A10:A10,C10:C10)") << screen[11];
  EXPECT_EQ(Trim(screen[13]), "10");
  // GAUSS solves 2x + y = 2, x + 3y = 1 into C12:C13, its value det = 5.
  EXPECT_EQ(at(12, 3), "1.000");
  EXPECT_EQ(at(13, 3), "0.000");
  EXPECT_EQ(at(12, 4), "5.000");
}

}  // namespace
