// The compiled replay against the plain replay of the same list: two equal
// tables, one run through each, must hold the same bits in every cell after
// every trial point, on formulas that use every scalar function, the block
// functions, IF and the comparisons, and that fail (division by zero,
// overflow, domain errors) at some points and not at others.
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace formula::testing {
namespace {

// The header and value bytes of every cell with a value.
using Snapshot = std::map<std::string, std::vector<std::uint8_t>>;

Snapshot Take(const sheet::Sheet& s) {
  Snapshot out;
  for (std::uint16_t c = 1; c <= s.usedCols; ++c)
    for (std::uint16_t r = 1; r <= s.usedRows; ++r) {
      const sheet::CellRecord* rec = sheet::CellAt(s, c, r);
      if (rec == nullptr || rec->IsText()) continue;
      const std::uint8_t* b = rec->Bytes();
      out[sheet::AddressText(c, r)].assign(
          b, b + sheet::CellRecord::kValueOffset + platform::Variant::kValueSize);
    }
  return out;
}

// Formulas in B1.. and C1.. over the arguments A1:A4; every one evaluates
// without error at the recorded point (1.5, 0.25, 2, -0.5).
const char* const kFormulas[] = {
    "A1+A2-A3*A4/2",
    "(A1+A2)*(A3-A4)/(A1-A4)+-A2",
    "A1^A3+2^-A2+A3^0.5",
    "ABS(A4)+ATAN(A1)+COSH(A2)+EXP(A3)",
    "LN(A1)+ROUND(A1*3)+SINH(A4)+SQRT(A3)",
    "SQR(A1)+TRUNC(A4*7)+ACOS(A2)+ASIN(A2)",
    "LOG10(A1)+LT(A4)+LE(A2-0.25)+EQ(A2-0.25)",
    "EQEPS(A2-0.25)+GE(A4)+GT(A1)+NEEPS(A4)",
    "NOT(A2)+IF(A3)+SIN(A1)*COS(A1)+TANH(A4)",
    "IF(GT(A1-A3),A1,A2)+IF(A4,A3,A2)",
    "1/A4+A3/(A1-1.25)",         // division by zero at other points
#ifdef KALDIMO_REAL48
    "A3*1E30*A3",                // overflows when A3 is large
    "SQR(A1*1E10)",              // beyond SQR's bound later
    "EXP(A3*40)+LN(A4+1)",       // out of range / no logarithm later
    "(A1-A4)^A2+A1^(A3*40)",     // power of a negative base, exponent beyond bound
#else
    "A3*1E4000*A3",
    "SQR(A1*1E2000)",
    "EXP(A3*5000)+LN(A4+1)",
    "(A1-A4)^A2+A1^(A3*5000)",
#endif
    "SUM(A1:A4)+COUNT(A1:A4)*AVERAGE(A1:A4)",
    "MIN(A1:A4)-MAX(A1:A4)+SUM(B1:B3)",
    "DET(A1:B2)+SUM(B1:C1)",
    "((((A1+A2)*(A3+A4))-((A1-A2)*(A3-A4)))/((A1*A2)+(A3*A4)))",
    "-(-A1)-(-A2)*3--A3",
    "SQR(SQR(A2)-A1)+SQR(1-A1)*100+SQR(A3)^2",
    "A1",
    "5+IF(0.4,A1,A2)",
    "MIN(A1:A4)",                // the sign of a zero shows
    "MAX(A2:A4)",
};

class CompiledReplayTest : public ::testing::Test {
 protected:
  using Table = ReplayTable;

  static void Build(Table& t) {
    const Real args[] = {1.5L, 0.25L, 2, -0.5L};
    for (std::uint16_t r = 1; r <= 4; ++r)
      ASSERT_TRUE(sheet::CreateNumberCell(t.sheet, 1, r, args[r - 1]));
    int k = 0;
    for (const char* text : kFormulas) {
      const auto col = static_cast<std::uint16_t>(2 + k / 12);  // B, C, D
      const auto row = static_cast<std::uint16_t>(1 + k % 12);
      ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, col, row, text, 0)) << text;
      ++k;
    }
    // The objective reads every formula.
    ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, 12, 1, "SUM(B1:B12)+SUM(C1:C12)+SUM(D1:D12)", 0));
    ASSERT_TRUE(t.engine.BeginTranslation());
    const Translated res = t.engine.Translate();
    ASSERT_EQ(res.result, TranslationResult::kDone)
        << sheet::AddressText(res.failedCol, res.failedRow) << " failed";
    ASSERT_TRUE(t.engine.ReplayCheck());
    t.engine.SetReplayBinding({1, 1, 1, 4, 12, 1});
  }

  void SetUp() override {
    Build(compiled);
    Build(plain);
    plain.engine.ReleaseCompiledReplay();
  }

  Table compiled, plain;
};

TEST_F(CompiledReplayTest, EveryCellHoldsTheSameBitsAsThePlainReplay) {
  ASSERT_TRUE(compiled.engine.ReplayCompiled());
  ASSERT_FALSE(plain.engine.ReplayCompiled());
  const std::vector<std::vector<Real>> points = {
      {1.5L, 0.25L, 2, -0.5L},       // the recorded point
      {1.5L, 0, 0, 0},               // 1/0, LN(1), ASIN(0)...
#ifdef KALDIMO_REAL48
      {-3, 0.75L, 1E20L, -2},        // overflows of products, EXP out of range
      {1E20L, -1E-30L, -7, 5},       // beyond SQR's bound, TRUNC/ROUND out of range
      {0.1L, 3E-39L, 0.5L, -1},      // the smallest operands, LN(0)
#else
      {-3, 0.75L, 1E500L, -2},       // overflows of products, EXP out of range
      {1E2500L, -1E-300L, -7, 5},    // beyond SQR's bound, TRUNC/ROUND out of range
      {0.1L, 1E-4000L, 0.5L, -1},    // denormal operands, LN(0)
#endif
      {2.5L, 0.5L, 3.5L, 0.5L},      // halves for ROUND
      {-1E9L, 1E9L, 1.0000001L, 4},
      {-0.0L, 0, -0.0L, 0},          // zeros of both signs
      // values no cell should hold, which a reference reads as 0
      {std::numeric_limits<Real>::quiet_NaN(), std::numeric_limits<Real>::infinity(),
       -std::numeric_limits<Real>::infinity(), std::numeric_limits<Real>::denorm_min()},
  };
  for (const auto& x : points) {
    const Real a = compiled.engine.ReplayRun(x.data());
    const Real b = plain.engine.ReplayRun(x.data());
    EXPECT_EQ(std::memcmp(&a, &b, platform::Variant::kValueSize), 0)
        << "objective at x1 = " << AsDouble(x[0]);
    const Snapshot got = Take(compiled.sheet), want = Take(plain.sheet);
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [address, bytes] : want)
      EXPECT_EQ(got.at(address), bytes) << address << " at x1 = " << AsDouble(x[0]);
  }
}

TEST_F(CompiledReplayTest, SomePointsDoFailAndSomeDoNot) {
  // The error paths above must really be taken: 1/A4 and A3/(A1-1.5) fail
  // at the second point, and the term gives 0 instead.
  const Real x[] = {1.5L, 0, 0, 0};
  compiled.engine.ReplayRun(x);
  EXPECT_EQ(sheet::RawValue(compiled.sheet, 2, 11), 0);
  const Real y[] = {1.5L, 0.25L, 2, -0.5L};
  compiled.engine.ReplayRun(y);
  EXPECT_NE(sheet::RawValue(compiled.sheet, 2, 11), 0);
}

TEST_F(CompiledReplayTest, ItsMemoryIsChargedToTheHeapAndReleased) {
  const std::size_t withCompiled = compiled.heap.Used();
  EXPECT_GT(withCompiled, plain.heap.Used());
  compiled.engine.ReleaseTranslation();
  plain.engine.ReleaseTranslation();
  EXPECT_EQ(compiled.heap.Used(), plain.heap.Used());
}

// Small tables whose trial point or objective is also written by the
// replay itself: the compiled form takes a trial value from the trial point
// and the objective from its last store only while they are still what the
// cells hold.
struct BindingCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> cells;  // address, formula or number
  ReplayBinding binding;
  std::vector<Real> x;
  Real objective;
};

class CompiledBindingTest : public ::testing::TestWithParam<BindingCase> {};

TEST_P(CompiledBindingTest, SameAsThePlainReplay) {
  const BindingCase& c = GetParam();
  FakeHost host;
  platform::Heap heaps[2];
  sheet::Sheet sheets[2] = {sheet::Sheet(heaps[0]), sheet::Sheet(heaps[1])};
  std::unique_ptr<Engine> engines[2];
  for (int e = 0; e < 2; ++e) {
    for (const auto& [address, content] : c.cells) {
      const sheet::ParsedAddress a = sheet::ParseAddress(address, 1);
      const std::string text(content);
      if (text[0] == '=')
        ASSERT_TRUE(sheet::CreateFormulaCell(sheets[e], a.col, a.row, text.substr(1), 0));
      else
        ASSERT_TRUE(sheet::CreateNumberCell(sheets[e], a.col, a.row, std::stold(text)));
    }
    engines[e] = std::make_unique<Engine>(sheets[e], heaps[e], host);
    ASSERT_TRUE(engines[e]->BeginTranslation());
    ASSERT_EQ(engines[e]->Translate().result, TranslationResult::kDone);
    ASSERT_TRUE(engines[e]->ReplayCheck());
    engines[e]->SetReplayBinding(c.binding);
  }
  engines[1]->ReleaseCompiledReplay();
  ASSERT_TRUE(engines[0]->ReplayCompiled()) << c.name;
  for (const Real* x : {c.x.data(), static_cast<const Real*>(nullptr)}) {
    const Real a = engines[0]->ReplayRun(x), b = engines[1]->ReplayRun(x);
    EXPECT_EQ(a, b) << c.name;
    EXPECT_EQ(Take(sheets[0]), Take(sheets[1])) << c.name;
  }
  EXPECT_EQ(engines[0]->ReplayRun(c.x.data()), c.objective) << c.name;
  engines[0].reset();
  engines[1].reset();
}

const BindingCase kBindingCases[] = {
    // A2 is an argument holding a formula: written with 100, then recomputed.
    {"formula argument", {{"A1", "1"}, {"A2", "=A1*2"}, {"B1", "=A2+A1"}}, {1, 1, 1, 2, 2, 1},
     {3, 100}, 9},
    // The objective is a cell TRANSM writes, not one a formula stores.
    {"objective written by TRANSM",
     {{"A1", "1"}, {"B1", "=A1*2"}, {"C1", "=TRANSM(B1:B1,D1:D1)"}}, {1, 1, 1, 1, 4, 1}, {4}, 8},
    // TRANSM writes an argument cell after the trial point went there.
    {"argument written by TRANSM",
     {{"A1", "1"}, {"A2", "5"}, {"B1", "=A1+1"}, {"C1", "=TRANSM(B1:B1,A2:A2)"},
      {"D1", "=A2*10+A1"}},
     {1, 1, 1, 2, 4, 1}, {2, 7}, 32},
    // The objective is an argument cell itself.
    {"objective is an argument", {{"A1", "1"}, {"B1", "=A1+1"}}, {1, 1, 1, 1, 1, 1}, {6}, 6},
    // The objective's formula is not the last one stored.
    {"objective stored before another formula", {{"A1", "2"}, {"B1", "=A1*3"}, {"C1", "=B1+1"}},
     {1, 1, 1, 1, 2, 1}, {5}, 15},
};

INSTANTIATE_TEST_SUITE_P(Cases, CompiledBindingTest, ::testing::ValuesIn(kBindingCases),
                         [](const ::testing::TestParamInfo<BindingCase>& param) {
                           std::string name = param.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

// A binding made again for another function cell takes the objective from
// that cell, whichever formula is stored last.
TEST(CompiledReplayBinding, ABindingMadeAgainMovesTheObjective) {
  FakeHost host;
  platform::Heap heap;
  sheet::Sheet s(heap);
  Engine engine(s, heap, host);
  ASSERT_TRUE(sheet::CreateNumberCell(s, 1, 1, 2));
  ASSERT_TRUE(sheet::CreateFormulaCell(s, 2, 1, "A1*3", 0));
  ASSERT_TRUE(sheet::CreateFormulaCell(s, 3, 1, "B1+1", 0));
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  ASSERT_TRUE(engine.ReplayCheck());
  ASSERT_TRUE(engine.ReplayCompiled());
  const Real x[] = {5};
  engine.SetReplayBinding({1, 1, 1, 1, 3, 1});
  EXPECT_EQ(engine.ReplayRun(x), 16);
  engine.SetReplayBinding({1, 1, 1, 1, 2, 1});
  EXPECT_EQ(engine.ReplayRun(x), 15);
  engine.SetReplayBinding({1, 1, 1, 1, 3, 1});
  EXPECT_EQ(engine.ReplayRun(x), 16);
  engine.SetReplayBinding({1, 1, 1, 1, 1, 1});
  EXPECT_EQ(engine.ReplayRun(x), 5);
}

TEST(CompiledReplayFallback, AHeapTooSmallForItLeavesThePlainReplay) {
  FakeHost host;
  platform::Heap heap;
  sheet::Sheet s(heap);
  Engine engine(s, heap, host);
  ASSERT_TRUE(sheet::CreateNumberCell(s, 1, 1, 2));
  ASSERT_TRUE(sheet::CreateFormulaCell(s, 2, 1, "A1*3+SQR(A1)", 0));
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  ASSERT_NE(engine.TakeWorkStorage(heap.Free() - 16), nullptr);  // nearly all that is left
  ASSERT_TRUE(engine.ReplayCheck());
  EXPECT_FALSE(engine.ReplayCompiled());
  engine.SetReplayBinding({1, 1, 1, 1, 2, 1});
  const Real x[] = {5};
  EXPECT_EQ(engine.ReplayRun(x), 40);
  EXPECT_EQ(host.stackOverflows, 0);
}

// A matrix function whose value is never stored (its evaluation failed while
// recording) would write its cells at a moment the compiled form cannot
// keep: that list is not compiled, and the plain replay still writes them.
TEST(CompiledReplayFallback, AListItCannotCompileLeavesThePlainReplay) {
  FakeHost host;
  platform::Heap heap;
  sheet::Sheet s(heap);
  Engine engine(s, heap, host);
  const Real a[] = {1, 2, 2, 4};  // singular now
  for (std::uint16_t k = 0; k < 4; ++k)
    ASSERT_TRUE(sheet::CreateNumberCell(s, 1 + k / 2, 1 + k % 2, a[k]));
  ASSERT_TRUE(sheet::CreateNumberCell(s, 3, 1, 1));
  ASSERT_TRUE(sheet::CreateNumberCell(s, 3, 2, 1));
  ASSERT_TRUE(engine.BeginTranslation());
  const EvalResult r = engine.Evaluate(4, 1, "GAUSS(A1:B2,C1:C2,E1:E1)", true);
  ASSERT_TRUE(r.failed);
  ASSERT_TRUE(engine.ReplayCheck());
  EXPECT_FALSE(engine.ReplayCompiled());
  engine.SetReplayBinding({1, 1, 1, 1, 5, 1});
  const Real x[] = {3};  // A1 = 3: no longer singular
  engine.ReplayRun(x);
  ASSERT_NE(sheet::CellAt(s, 5, 1), nullptr);
  EXPECT_NEAR(AsDouble(sheet::RawValue(s, 5, 1)), 0.25, Rounding(1e-15L));  // 3x + 2y = 1, 2x + 4y = 1
}

}  // namespace
}  // namespace formula::testing
