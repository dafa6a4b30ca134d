// Wild formula texts: whatever is typed, the engine answers with a result
// code and a finite value, recording stays consistent with evaluating, and
// a replay of what was recorded stays inside its stack.
#include <cmath>
#include <random>
#include <string>

#include "engine_fixture.h"

namespace formula::testing {
namespace {

const char* const kPieces[] = {
    "+", "-", "*", "/", "^", ":", "(", ")", ",", " ", ".", "E", "1", "0", "9", "2.5", "1E5",
    "1E4000", "A1", "B2", "L24", "M1", "A", "SIN", "IF", "SUM", "COUNT", "DET", "TRANSM",
    "MULMAT", "GAUSS", "EQEPS", "SQRT", "LN", "A1:A3", "B1:C1", "#", "\xE0", "((", "))"};

std::string RandomText(std::mt19937& rng) {
  std::uniform_int_distribution<int> len(0, 14);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::string t;
  for (int i = len(rng); i > 0; --i) t += kPieces[pick(rng)];
  return t;
}

TEST_F(EngineTest, WildTextsGiveACodeAndAFiniteValue) {
  Number("A1", 2);
  Number("A2", 0);
  Number("A3", -1);
  Number("B2", 3);
  Text("C1", "X");
  std::mt19937 rng(20240601);
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomText(rng);
    const EvalResult plain = engine.Evaluate(12, 24, text, false);
    ASSERT_LE(static_cast<int>(plain.kind), static_cast<int>(EvalKind::kFormula)) << text;
    ASSERT_FALSE(plain.failed && plain.kind == EvalKind::kText) << text;
    ASSERT_TRUE(platform::IsFinite(plain.value)) << text;
    const EvalResult recorded = engine.Evaluate(12, 24, text, true);
    ASSERT_EQ(CodeOf(recorded), CodeOf(plain)) << text;
  }
  // Everything recorded above, failures included, replays without harm.
  engine.SetReplayBinding({1, 1, 1, 3, 12, 24});
  const Real x[] = {1, 2, 3};
  EXPECT_TRUE(platform::IsFinite(engine.ReplayRun(x)));
  engine.ReleaseTranslation();
}

}  // namespace
}  // namespace formula::testing
