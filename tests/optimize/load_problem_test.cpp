/*
 * Checks how a search problem is read from sheet cells into the search's work arrays: which inputs
 * load, and which are refused with which message. Each test fills a rig's cells as typed text,
 * calls LoadProblem with one binding and looks at the returned flag, the work arrays or what the
 * console showed. A refusal waits for a key, so that key has to be queued before the call, and the
 * message row is captured when it is read. A second group alters the argument or function cells
 * after filling them, which must refuse as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimize/prepare_search.h"
#include "optimize_fixture.h"
#include "platform/messages.h"
#include "platform/variant.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

namespace key = platform::key;
using sheet::CellBlock;
using kaldimo_test::OptimizeRig;
using kaldimo_test::OptimizeTest;
using optimize::ProblemBinding;
using search::SearchWork;

// Arguments in A1:A2; lower bounds in the row B4:C4, start C1:C2, upper
// D1:D2, accuracies E1:E2; the function in F1.
ProblemBinding Binding() {
  ProblemBinding p = kaldimo_test::FirstRowsBinding();
  // Positions are column first, so this block runs along a row while the others run down columns.
  // Bounds therefore pair with arguments by position in the block: B4 belongs to A1 and C4 to A2.
  p.lowerBlock = {{2, 4}, {3, 4}};
  return p;
}

struct Cells {
  const char* lower[2];
  const char* start[2];
  const char* upper[2];
  const char* accuracy[2];
};

void Fill(OptimizeRig& rig, const Cells& c) {
  // These zeros also feed the formulas used as bounds: A1-1 gives -1 and A2-2 gives -2.
  rig.Put("A1", "0");
  rig.Put("A2", "0");
  rig.Put("F1", "A1+A2");
  // A null text skips the store, so the cell stays as the rig created it.
  const auto put = [&](const char* address, const char* text) {
    if (text != nullptr) rig.Put(address, text);
  };
  put("B4", c.lower[0]);
  put("C4", c.lower[1]);
  put("C1", c.start[0]);
  put("C2", c.start[1]);
  put("D1", c.upper[0]);
  put("D2", c.upper[1]);
  put("E1", c.accuracy[0]);
  put("E2", c.accuracy[1]);
}

struct LoadCase {
  const char* name;
  Cells cells;        // nullptr leaves the position empty
  const char* fault;  // nullptr: loaded
  // Left at 0 in refused cases, where the test returns before reading them.
  int k1 = 0, k2 = 0;  // the rounded accuracies when loaded
};

class Load : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Load, ChecksInOrder) {
  const LoadCase& c = GetParam();
  OptimizeRig rig;
  Fill(rig, c.cells);
  // A loaded problem must read no key, so none is queued for it; for a refusal the Pending check
  // below shows that the error window took its key.
  if (c.fault != nullptr) rig.Keys({key::kF9});
  rig.RecordMessages();
  SearchWork work{};
  EXPECT_EQ(optimize::LoadProblem(rig.ui, Binding(), work), c.fault == nullptr);
  EXPECT_EQ(rig.console.Pending(), 0u);
  if (c.fault != nullptr) {
    EXPECT_TRUE(rig.Showed(c.fault)) << c.fault;
    return;
  }
  EXPECT_EQ(rig.console.Bells(), 0);
  EXPECT_EQ(work.bitCount[0], c.k1);
  EXPECT_EQ(work.bitCount[1], c.k2);
}

const char* const kBounds = MessageUtf8(Msg::kSearchBadBounds);
const char* const kStart = MessageUtf8(Msg::kSearchBadStart);
const char* const kAccuracy = MessageUtf8(Msg::kSearchBadAccuracy);
const char* const kContent = MessageUtf8(Msg::kNumbersOrFormulas);

// BoundsBeforeStart has three faults at once: lower 3 above upper 2 for the second argument, start
// 9 above 1 and accuracy 0 for the first. The bounds win, so the checks go kind by kind over the
// arguments, not argument by argument. In EmptyStartIsZeroOutsideBounds the empty C1 reads 0,
// below its lower bound 1, so the start is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Load,
    ::testing::Values(
        LoadCase{"Plain", {{"-1", "-2"}, {"0", "0"}, {"1", "2"}, {"3", "4"}}, nullptr, 3, 4},
        // 2.5 to the even 2, or away from zero to 3 with 6-byte reals.
        LoadCase{"Halves", {{"-1", "-2"}, {"0", "0"}, {"1", "2"}, {"2.5", "3.5"}}, nullptr,
                 platform::Variant::kRoundHalfEven ? 2 : 3, 4},
        LoadCase{"FifteenPointFourIsFifteen", {{"-1", "-2"}, {"0", "0"}, {"1", "2"}, {"15.4", "1"}},
                 nullptr, 15, 1},
        LoadCase{"PointFourIsZero", {{"-1", "-2"}, {"0", "0"}, {"1", "2"}, {"0.4", "3"}}, kAccuracy},
        LoadCase{"SixteenRefused", {{"-1", "-2"}, {"0", "0"}, {"1", "2"}, {"3", "16"}}, kAccuracy},
        LoadCase{"EqualBoundsAndStartOnThem", {{"1", "-2"}, {"1", "2"}, {"1", "2"}, {"3", "3"}}, nullptr,
                 3, 3},
        LoadCase{"LowerAboveUpper", {{"-1", "3"}, {"0", "0"}, {"1", "2"}, {"3", "3"}}, kBounds},
        LoadCase{"StartBelowLower", {{"-1", "-2"}, {"-1.5", "0"}, {"1", "2"}, {"3", "3"}}, kStart},
        LoadCase{"StartAboveUpper", {{"-1", "-2"}, {"0", "2.01"}, {"1", "2"}, {"3", "3"}}, kStart},
        // Bounds are checked before the start, the start before the accuracies.
        LoadCase{"BoundsBeforeStart", {{"-1", "3"}, {"9", "0"}, {"1", "2"}, {"0", "3"}}, kBounds},
        LoadCase{"StartBeforeAccuracy", {{"-1", "-2"}, {"9", "0"}, {"1", "2"}, {"0", "3"}}, kStart},
        // An empty position reads 0, as a formula reads it.
        LoadCase{"EmptyLowerIsZero", {{nullptr, "-2"}, {"0", "0"}, {"1", "2"}, {"3", "3"}}, nullptr, 3, 3},
        LoadCase{"EmptyStartIsZeroOutsideBounds", {{"1", "-2"}, {nullptr, "0"}, {"2", "2"}, {"3", "3"}},
                 kStart},
        LoadCase{"EmptyAccuracyIsZero", {{"-1", "-2"}, {"0", "0"}, {"1", "2"}, {"3", nullptr}},
                 kAccuracy},
        // A text where a value belongs refuses the search.
        LoadCase{"TextLowerBound", {{"низ", "-2"}, {"0", "0"}, {"1", "2"}, {"3", "3"}}, kContent},
        LoadCase{"TextAccuracy", {{"-1", "-2"}, {"0", "0"}, {"1", "2"}, {"3", "три"}}, kContent},
        LoadCase{"FormulaBounds", {{"A1-1", "A2-2"}, {"0", "0"}, {"A1+1", "2"}, {"3", "3"}}, nullptr, 3,
                 3}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(OptimizeTest, LoadedVectorsAreTheCellValuesInBlockOrder) {
  // Quarters and halves are exact in binary, so the equality checks need no tolerance.
  Fill(*this, {{"-1", "-2"}, {"0.25", "0.5"}, {"1", "2"}, {"3", "4"}});
  SearchWork work{};
  ASSERT_TRUE(optimize::LoadProblem(ui, Binding(), work));
  EXPECT_EQ(work.lowerBound[0], -1);
  EXPECT_EQ(work.lowerBound[1], -2);
  EXPECT_EQ(work.startPoint[0], 0.25L);
  EXPECT_EQ(work.startPoint[1], 0.5L);
  EXPECT_EQ(work.upperBound[0], 1);
  EXPECT_EQ(work.upperBound[1], 2);
}

class CellsChanged : public ::testing::TestWithParam<const char*> {};

// After Data an argument cell or the function cell stopped holding a number
// or formula: the search would write trial values over it, so it refuses.
TEST_P(CellsChanged, RefusesTheSearch) {
  OptimizeRig rig;
  Fill(rig, {{"-1", "-2"}, {"0", "0"}, {"1", "2"}, {"3", "3"}});
  ui::RemoveCell(rig.ui, 1, 1, false);
  const std::string change = GetParam();
  if (change == "argument text") rig.Put("A1", "икс");
  if (change == "function text") rig.Put("F1", "итог");
  if (change == "function empty") {
    // A1 was emptied above; its number returns so that the empty F1 is the only reason left to
    // refuse.
    rig.Put("A1", "0");
    ui::RemoveCell(rig.ui, 6, 1, false);
  }
  rig.Keys({key::kF9});
  rig.RecordMessages();
  SearchWork work{};
  EXPECT_FALSE(optimize::LoadProblem(rig.ui, Binding(), work));
  EXPECT_TRUE(rig.Showed(kContent));
  EXPECT_EQ(rig.console.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Changes, CellsChanged,
                         ::testing::Values("argument empty", "argument text", "function text",
                                           "function empty"));

}  // namespace
