// A run replay of a table that uses every block and matrix function takes
// no memory at all, and computes bit for bit what evaluating the formula
// texts computes: at the recorded point (what the recording pass left) and
// at another point (what a recalculation from the texts gives there).
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "engine_fixture.h"

namespace formula::testing {
namespace {

// The header bytes and the value bytes of every cell that has a value, so
// that equal snapshots mean equal bits (a NaN or a -0 cannot hide).
using Snapshot = std::map<std::string, std::vector<std::uint8_t>>;

class ReplayAllocationTest : public EngineTest {
 protected:
  // Column by column every formula reads only cells that come before it,
  // or cells that a whole-formula function earlier in the order wrote, so
  // one pass computes the same as a replay.
  void BuildTable() {
    Number("A1", 1.5);  // the arguments
    Number("A2", -0.25);
    Number("A3", 4);
    Formula("B1", "A1*2+1");  // a 3x3 matrix in B1:D3 that moves with them
    Formula("B2", "A2-A3");
    Formula("B3", "SQR(A1)+1");
    Formula("C1", "A1+A2");
    Formula("C2", "A3*A3");
    Formula("C3", "1-A1");
    Number("D1", 2);
    Number("D2", -1);
    Number("D3", 0.5);
    Number("D5", 1);  // knots and points of a fit
    Number("D6", 2);
    Number("D7", 3);
    Number("D8", 4);
    Formula("E1", "SUM(B1:B3)+COUNT(A1:A3)");
    Formula("E2", "AVERAGE(B1:D1)+MIN(B1:B3)-MAX(C1:C3)");
    Formula("E3", "DET(B1:D3)");
    Formula("E5", "A1");
    Formula("E6", "A2*2");
    Formula("E7", "A3");
    Formula("E8", "A1+A3");
    Formula("F1", "MULMAT(B1:D3,A1:A3,G1:G1)");
    Formula("F2", "TRANSM(B1:D3,G9:G9)");
    Formula("F3", "GAUSS(B1:D3,A1:A3,H1:H1)");
    Formula("F4", std::string(platform::Variant::kInverseName) + "(B1:D3,I5:I5,I1:I1)");
    Formula("F5", "INTRPL(D5:D8,E5:E8,G13:H15)");
    Formula("F6", "APPROX(D5:D8,E5:E8,J9:J11)");
    Number("G13", 1.5);
    Number("G14", 2.5);
    Number("G15", 3.75);
    Formula("K13", "G1+H1+I1+I5+G9+H13+H15+J9+J11+K3");
    Formula("L1", "SUM(E1:E3)+K13+F1+F2+F3+F4+F5+F6");
    binding = {1, 1, 1, 3, 12, 1};
  }

  Snapshot Take() {
    Snapshot s;
    for (std::uint16_t c = 1; c <= sheet.usedCols; ++c)
      for (std::uint16_t r = 1; r <= sheet.usedRows; ++r) {
        const sheet::CellRecord* rec = sheet::CellAt(sheet, c, r);
        if (rec == nullptr || rec->IsText()) continue;
        const std::uint8_t* b = rec->Bytes();
        s[sheet::AddressText(c, r)].assign(b, b + sheet::CellRecord::kValueOffset +
                                                  platform::Variant::kValueSize);
      }
    return s;
  }

  void Translated() {
    BuildTable();
    ASSERT_TRUE(engine.BeginTranslation());
    ASSERT_EQ(engine.Translate().result, TranslationResult::kDone);
  }

  ReplayBinding binding;
};

TEST_F(ReplayAllocationTest, TheTableUsesEveryBlockAndMatrixFunction) {
  Translated();
  std::map<int, int> rules, blockNumbers;
  const Translation& t = engine.CurrentTranslation();
  for (std::size_t i = 0; i < t.Instructions().size(); ++i) {
    const Instruction& in = t.Instructions()[i];
    rules[static_cast<int>(in.op)]++;
    if (in.op == Opcode::kPutFunction && i + 3 < t.Instructions().size() &&
        t.Instructions()[i + 3].op == Opcode::kBlock)
      blockNumbers[t.Functions()[in.operand]]++;
  }
  for (int rule = 19; rule <= 24; ++rule) EXPECT_EQ(rules[rule], 1) << "rule " << rule;
  for (int number = 1; number <= 6; ++number)
    EXPECT_GT(blockNumbers[number], 0) << "block function " << number;
  for (const char* cell : {"G3", "H3", "K3", "K7", "I11", "H15", "J11"})
    EXPECT_TRUE(Cell(cell) != nullptr && Cell(cell)->IsNumber()) << cell << " was written";
}

TEST_F(ReplayAllocationTest, RunAtTheRecordedPointAllocatesNothingAndRepeatsTheRecording) {
  Translated();
  const Snapshot recorded = Take();
  ASSERT_TRUE(engine.ReplayCheck());
  EXPECT_EQ(Take(), recorded) << "the check replay wrote other bits";
  EXPECT_TRUE(engine.ReplayCompiled());
  engine.SetReplayBinding(binding);

  const Real x[] = {1.5, -0.25, 4};
  const std::size_t heapUsed = heap.Used();
  Real objective = 0;
  std::size_t allocations = 0;
  {
    const AllocationCount count;
    for (int i = 0; i < 3; ++i) objective = engine.ReplayRun(x);
    allocations = count.Count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(heap.Used(), heapUsed);
  EXPECT_EQ(Take(), recorded);
  EXPECT_EQ(objective, Value("L1"));
  EXPECT_EQ(host.stackOverflows, 0);
}

TEST_F(ReplayAllocationTest, RunAtAnotherPointAllocatesNothingAndMatchesARecalculation) {
  Translated();
  ASSERT_TRUE(engine.ReplayCheck());
  engine.SetReplayBinding(binding);

  const Real x[] = {-0.625, 2.75, 1.125};
  std::size_t allocations = 0;
  {
    const AllocationCount count;
    engine.ReplayRun(x);
    allocations = count.Count();
  }
  EXPECT_EQ(allocations, 0u);
  const Snapshot replayed = Take();
  engine.RecalculateTable();
  EXPECT_EQ(Take(), replayed);
  EXPECT_NE(Value("H15"), 0);  // the spline and the solvers did run there
  EXPECT_NE(Value("E3"), 0);
}

}  // namespace
}  // namespace formula::testing
