#pragma once
// A plain sheet on its own heap, with cells set up from short texts, for
// the block and matrix function tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "formula/function_table.h"
#include "formula/functions.h"
#include "platform/heap.h"
#include "platform/variant.h"
#include "sheet/sheet.h"
#include "support/real_check.h"

namespace formula::testing {

// The whole-formula functions' numbers: GAUSS and the inverse function
// trade numbers between the builds.
enum {
  TRANSM = 1,
  MULMAT,
  GAUSS = static_cast<int>(formula::Whole::kGauss),
  MATRM1 = static_cast<int>(formula::Whole::kMatrm1),
  INTRPL = 5,
  APPROX
};

using kaldimo_test::AsDouble;
using kaldimo_test::Rounding;

using platform::Real;

struct Pos {
  std::uint16_t col = 0, row = 0;
};

// "B12" -> column 2, row 12 (test input only: one letter, then digits).
inline Pos At(std::string_view a) {
  Pos p;
  p.col = static_cast<std::uint16_t>(a[0] - 'A' + 1);
  p.row = static_cast<std::uint16_t>(std::stoi(std::string(a.substr(1))));
  return p;
}

// "A1:C2" -> the two corners as written.
inline Block B(std::string_view text) {
  const auto colon = text.find(':');
  const Pos a = At(text.substr(0, colon));
  const Pos b = At(text.substr(colon + 1));
  return Block{a.col, a.row, b.col, b.row};
}

// The name of a cell counted from the sheet's last row (24; 25 in the
// 6-byte build): Bottom('G') is "G24" there and Bottom('G', -1) "G23".
inline std::string Bottom(char col, int fromLast = 0) {
  return col + std::to_string(platform::Variant::kRows + fromLast);
}

// The one-cell block of a cell.
inline std::string One(const std::string& cell) { return cell + ":" + cell; }

class SheetTest : public ::testing::Test {
 protected:
  explicit SheetTest(std::size_t budget = platform::Heap::kDefaultBudget)
      : heap(budget), s(heap) {}

  // Space-separated items: "A1=3" a number, "A2='hi" a text, "A3=!" a
  // formula with the error mark, "A4=~7" a formula with value 7.
  void Fill(std::string_view items) {
    std::istringstream in{std::string(items)};
    std::string item;
    while (in >> item) {
      const auto eq = item.find('=');
      const Pos p = At(item.substr(0, eq));
      const std::string v = item.substr(eq + 1);
      sheet::FreeCell(s, p.col, p.row);
      if (v[0] == '\'') {
        ASSERT_TRUE(sheet::CreateTextCell(s, p.col, p.row, v.substr(1)));
      } else if (v[0] == '!') {
        ASSERT_TRUE(sheet::CreateFormulaCell(s, p.col, p.row, "1/0", 0));
        s.cells[p.col][p.row]->SetErrorMark(true);
      } else if (v[0] == '~') {
        ASSERT_TRUE(sheet::CreateFormulaCell(s, p.col, p.row, "A1", std::stold(v.substr(1))));
      } else {
        ASSERT_TRUE(sheet::CreateNumberCell(s, p.col, p.row, std::stold(v)));
      }
    }
  }

  void Num(std::string_view a, Real v) {
    const Pos p = At(a);
    sheet::FreeCell(s, p.col, p.row);
    ASSERT_TRUE(sheet::CreateNumberCell(s, p.col, p.row, v));
  }

  const sheet::CellRecord* Cell(std::string_view a) const {
    const Pos p = At(a);
    return sheet::CellAt(s, p.col, p.row);
  }
  bool Empty(std::string_view a) const { return Cell(a) == nullptr; }
  bool IsNumber(std::string_view a) const { return Cell(a) != nullptr && Cell(a)->IsNumber(); }
  bool IsText(std::string_view a) const { return Cell(a) != nullptr && Cell(a)->IsText(); }
  // The value of a cell that must hold a number; NaN otherwise, so a
  // comparison with it fails loudly.
  Real Val(std::string_view a) const {
    const sheet::CellRecord* rec = Cell(a);
    if (rec == nullptr || !rec->IsNumber()) {
      ADD_FAILURE() << a << " does not hold a number cell";
      return std::numeric_limits<Real>::quiet_NaN();
    }
    return rec->Value();
  }

  Real Whole(int number, std::initializer_list<std::string_view> blocks, bool recording = false) {
    Block b[3];
    int n = 0;
    for (auto t : blocks) b[n++] = B(t);
    return WholeFormulaFunction(s, number, b, n, recording, flags);
  }

  platform::Heap heap;
  sheet::Sheet s;
  EvalFlags flags;
};

}  // namespace formula::testing
