// Cells of the trial point that a reference reads as 0 (empty, or marked
// as an error after the translation) read as 0 through the compiled replay
// too, and so does a trial value that is no finite number; a text cell in
// the block is not written; a formula argument, once stored, reads as its
// new value. Every cell holds the same bits as after the plain replay.
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace formula::testing {
namespace {

using Table = ReplayTable;

// Arguments A1:A5: a number, nothing, a text, an error-marked number and a
// formula (its store, column A before column B, comes before B1 and B2 read it).
void Build(Table& t) {
  ASSERT_TRUE(sheet::CreateNumberCell(t.sheet, 1, 1, 2));
  ASSERT_TRUE(sheet::CreateTextCell(t.sheet, 1, 3, platform::FromUtf8("text")));
  ASSERT_TRUE(sheet::CreateNumberCell(t.sheet, 1, 4, 3));
  ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, 1, 5, "A1*10", 0));
  ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, 2, 1, "A1+A2*2+A4*8+A5*16", 0));
  ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, 2, 2, "SQR(A1-A4)+A5+B1", 0));
  ASSERT_TRUE(t.engine.BeginTranslation());
  ASSERT_EQ(t.engine.Translate().result, TranslationResult::kDone);
  ASSERT_TRUE(t.engine.ReplayCheck());
  sheet::CellAt(t.sheet, 1, 4)->SetErrorMark(true);
  t.engine.SetReplayBinding({1, 1, 1, 5, 2, 2});
}

TEST(CompiledArgumentCells, ReadAsAReferenceReadsThem) {
  Table compiled, plain;
  Build(compiled);
  Build(plain);
  plain.engine.ReleaseCompiledReplay();
  ASSERT_TRUE(compiled.engine.ReplayCompiled());
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  const std::vector<std::vector<Real>> points = {
      {1, 2, 3, 4, 5}, {-0.5L, 7, 7, 7, 7}, {nan, 1, 1, 1, 1}, {3, nan, nan, nan, nan}};
  for (const auto& x : points) {
    const Real a = compiled.engine.ReplayRun(x.data());
    const Real b = plain.engine.ReplayRun(x.data());
    EXPECT_EQ(std::memcmp(&a, &b, platform::Variant::kValueSize), 0)
        << "objective at x1 = " << AsDouble(x[0]);
    for (std::uint16_t col = 1; col <= 2; ++col)
      for (std::uint16_t row = 1; row <= 5; ++row)
        EXPECT_EQ(ValueBytes(compiled.sheet, col, row), ValueBytes(plain.sheet, col, row))
            << sheet::AddressText(col, row) << " at x1 = " << AsDouble(x[0]);
  }
}

}  // namespace
}  // namespace formula::testing
