// The recorded instruction list: what a formula compiles to, how operands
// are shared, and how the lists account for their memory.
#include "engine_fixture.h"
#include "formula/translation.h"

namespace formula::testing {
namespace {

using Lines = std::vector<std::string>;

struct ListingCase {
  const char* text;
  Lines listing;  // recorded for the cell L24
};

class ListingTest : public EngineTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(ListingTest, Instructions) {
  Number("A1", 2);
  Number("A2", 3);
  Number("A3", 4);
  Number("A4", -2);
  engine.Evaluate(12, 24, GetParam().text, true);
  EXPECT_EQ(engine.CurrentTranslation().Listing(), GetParam().listing) << GetParam().text;
}

const ListingCase kListings[] = {
    {"2+3", {"101 2 #2", "101 4 #3", "1 4", "104 2 L24"}},
    {"2*3-A1", {"101 2 #2", "101 4 #3", "4 4", "102 4 A1", "13 4", "2 4", "104 2 L24"}},
    // the operand is pushed where the sign sits plus one; 9 pops both
    {"-A4^2", {"102 3 A4", "13 3", "9 3", "101 4 #2", "7 4", "104 2 L24"}},
    {"(A1)", {"102 3 A1", "13 3", "14 4", "104 2 L24"}},
    {"SIN(A1)", {"103 2 F23", "102 4 A1", "13 4", "16 5", "104 2 L24"}},
    {"SUM(A1:A3)", {"103 2 F1", "102 3 A1", "102 4 A3", "17 4", "104 2 L24"}},
    // IF's first "," is pushed, the second is not
    {"IF(A1,A2,A3)", {"103 2 F22", "102 4 A1", "13 4", "102 6 A2", "102 7 A3", "18 7", "104 2 L24"}},
    {"TRANSM(A1:A2,C1:C1)", {"102 2 A1", "102 3 A2", "102 4 C1", "102 5 C1", "19 5", "104 2 L24"}},
    {"MULMAT(A1:A1,A2:A2,C1:C1)",
     {"102 2 A1", "102 3 A1", "102 4 A2", "102 5 A2", "102 6 C1", "102 7 C1", "20 7", "104 2 L24"}},
    // a failed evaluation stores nothing
    {"1/0", {"101 2 #1", "101 4 #0", "5 4"}},
};

INSTANTIATE_TEST_SUITE_P(Translation, ListingTest, ::testing::ValuesIn(kListings));

TEST_F(EngineTest, WithoutRecordingNothingIsAppended) {
  const std::size_t used = heap.Used();
  Eval("A1+2*SUM(A1:A3)");
  EXPECT_TRUE(engine.CurrentTranslation().Empty());
  EXPECT_EQ(heap.Used(), used);
}

TEST_F(EngineTest, ConstantsReferencesAndFunctionsAreShared) {
  engine.Evaluate(2, 1, "A1+A1+2+2+SIN(2)", true);
  engine.Evaluate(2, 2, "SIN(A1)*2+B1", true);
  const Translation& t = engine.CurrentTranslation();
  EXPECT_EQ(t.Constants(), std::vector<Real>{2});
  EXPECT_EQ(t.Functions(), std::vector<std::uint16_t>{23});
  // A1, then the owners B1 and B2 (B1 reused when read by the second).
  ASSERT_EQ(t.References().size(), 3u);
  EXPECT_EQ(t.References()[0].col, 1);
  EXPECT_EQ(t.References()[1].row, 1);
  EXPECT_EQ(t.References()[2].row, 2);
}

TEST_F(EngineTest, EveryElementIsAccountedWithItsSize) {
  const std::size_t used = heap.Used();
  engine.Evaluate(3, 1, "2+3", true);
  // constants 2 and 3, the reference C1, four instructions
  EXPECT_EQ(heap.Used() - used, 2 * kConstantElementSize + kReferenceElementSize +
                                    4 * kInstructionElementSize);
  engine.Evaluate(3, 2, "SIN(2)", true);
  EXPECT_EQ(heap.Used() - used, 2 * kConstantElementSize + 2 * kReferenceElementSize +
                                    kFunctionElementSize + 8 * kInstructionElementSize);
  engine.ReleaseTranslation();
  EXPECT_EQ(heap.Used(), used);
  EXPECT_TRUE(engine.CurrentTranslation().Empty());
  engine.ReleaseTranslation();
  EXPECT_EQ(heap.Used(), used);
}

TEST_F(EngineTest, ReleaseAlsoFreesTheWorkStorage) {
  const std::size_t used = heap.Used();
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_NE(engine.TakeWorkStorage(5000), nullptr);
  engine.Evaluate(1, 1, "1+1", true);
  EXPECT_GT(heap.Used(), used + 5000);
  engine.ReleaseTranslation();
  EXPECT_EQ(heap.Used(), used);
  engine.ReleaseTranslation();
  EXPECT_EQ(heap.Used(), used);
}

TEST_F(EngineTest, ARefusedElementClearsTheMemoryFlagAndIsNotAppended) {
  ASSERT_TRUE(engine.BeginTranslation());
  // Leave room for the two constants and one instruction only.
  ASSERT_NE(engine.TakeWorkStorage(heap.Free() - 2 * kConstantElementSize -
                                   kInstructionElementSize),
            nullptr);
  ASSERT_TRUE(engine.MemoryEnough());
  const EvalResult r = engine.Evaluate(3, 1, "2+3", true);
  EXPECT_EQ(r.value, 5);  // the evaluation itself goes on
  EXPECT_FALSE(engine.MemoryEnough());
  EXPECT_EQ(engine.CurrentTranslation().Listing(), Lines{"101 2 #2"});
  engine.ReleaseTranslation();
  EXPECT_EQ(heap.Used(), 0u);
}

class SmallHeapTest : public EngineTest {
 protected:
  SmallHeapTest() : EngineTest(platform::Variant::kSearchThreshold + 100) {}
};

TEST_F(SmallHeapTest, BeginTranslationNeedsTheSearchThreshold) {
  EXPECT_TRUE(engine.BeginTranslation());
  EXPECT_TRUE(engine.MemoryEnough());
  // Number cells (12 bytes each; 8 in the 6-byte build) until less than the
  // threshold is left.
  const std::size_t before = heap.Used();
  for (int row = 1; heap.Used() - before <= 100; ++row) Number("A" + std::to_string(row), 1);
  EXPECT_FALSE(engine.BeginTranslation());
  EXPECT_FALSE(engine.MemoryEnough());
}

// The free memory a translation needs: 5598 bytes in the reference build,
// 4076 in the 6-byte build. The figures stand here as numbers, so a changed
// build constant shows.
struct ThresholdCase {
  const char* name;
  std::size_t free;
  bool enough;
};

class SearchThreshold : public ::testing::TestWithParam<ThresholdCase> {};

// An engine on a heap of a given size, with nothing in the sheet.
struct BareEngine {
  explicit BareEngine(std::size_t budget) : heap(budget), sheet(heap), engine(sheet, heap, host) {}
  FakeHost host;
  platform::Heap heap;
  sheet::Sheet sheet;
  Engine engine;
};

TEST_P(SearchThreshold, IsTheBuildsOwnFigure) {
  BareEngine rig(GetParam().free);
  ASSERT_EQ(rig.heap.Free(), GetParam().free);
  EXPECT_EQ(rig.engine.BeginTranslation(), GetParam().enough);
  EXPECT_EQ(rig.engine.MemoryEnough(), GetParam().enough);
  rig.engine.ReleaseTranslation();
  EXPECT_EQ(rig.heap.Free(), GetParam().free);
}

#ifdef KALDIMO_REAL48
INSTANTIATE_TEST_SUITE_P(Build, SearchThreshold,
                         ::testing::Values(ThresholdCase{"Exactly", 4076, true},
                                           ThresholdCase{"OneByteShort", 4075, false},
                                           ThresholdCase{"BelowTheReferenceFigure", 5597, true}),
                         [](const auto& p) { return std::string(p.param.name); });
#else
INSTANTIATE_TEST_SUITE_P(Build, SearchThreshold,
                         ::testing::Values(ThresholdCase{"Exactly", 5598, true},
                                           ThresholdCase{"OneByteShort", 5597, false},
                                           ThresholdCase{"TheSixByteFigure", 4076, false}),
                         [](const auto& p) { return std::string(p.param.name); });
#endif

TEST_F(EngineTest, TranslateStopsAtTheFirstFailedFormula) {
  Number("A1", 0);
  Formula("A2", "A1+1");
  Formula("B2", "1/A1");
  Formula("C1", "1/A1");
  ASSERT_TRUE(engine.BeginTranslation());
  const Translated r = engine.Translate();
  EXPECT_EQ(r.result, TranslationResult::kFormulaFailed);
  EXPECT_EQ(r.failedCol, 2);
  EXPECT_EQ(r.failedRow, 2);
  EXPECT_TRUE(Marked("B2"));
  EXPECT_TRUE(engine.CurrentTranslation().Empty());  // the error pass records nothing
}

TEST_F(EngineTest, TranslateRefusesAFormulaThatDoesNotParse) {
  Formula("B1", "2+");
  ASSERT_TRUE(engine.BeginTranslation());
  const Translated r = engine.Translate();
  EXPECT_EQ(r.result, TranslationResult::kFormulaFailed);
  EXPECT_EQ(r.failedCol, 2);
  EXPECT_EQ(r.failedRow, 1);
}

TEST_F(EngineTest, TranslateReportsShortMemory) {
  Number("A1", 1);
  for (const char* a : {"B1", "B2", "B3", "B4", "B5"}) Formula(a, "A1+1+2+3+4+5+6+7");
  ASSERT_TRUE(engine.BeginTranslation());
  ASSERT_NE(engine.TakeWorkStorage(heap.Free() - 100), nullptr);
  const Translated r = engine.Translate();
  EXPECT_EQ(r.result, TranslationResult::kNoMemory);
  engine.ReleaseTranslation();
}

TEST_F(EngineTest, TranslateRecordsEveryFormulaInOrder) {
  Number("A1", 2);
  Formula("B2", "A1*3");
  Formula("B1", "A1+1");
  Formula("C1", "B1+B2");
  ASSERT_TRUE(engine.BeginTranslation());
  EXPECT_EQ(engine.Translate().result, TranslationResult::kDone);
  EXPECT_EQ(engine.CurrentTranslation().Listing(),
            (Lines{"102 2 A1", "13 2", "101 4 #1", "1 4", "104 2 B1",
                   "102 2 A1", "13 2", "101 4 #3", "4 4", "104 2 B2",
                   "102 2 B1", "13 2", "102 4 B2", "13 4", "1 4", "104 2 C1"}));
  EXPECT_EQ(Value("C1"), 9);
}

}  // namespace
}  // namespace formula::testing
