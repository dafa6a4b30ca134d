// The parser's GOTO table, every rule from every state: an entry too many
// lets a malformed text through, one too few refuses a good one.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "formula/parser.h"

namespace formula {
namespace {

constexpr std::uint8_t kNone = 0xFF;

struct GotoRow {
  std::vector<int> rules;
  std::vector<int> from;
  int to;
};

// One row per target state of each nonterminal.
const GotoRow kTable[] = {
    {{1, 2, 3}, {0}, 1},
    {{1, 2, 3}, {9}, 19},
    {{1, 2, 3}, {20}, 28},
    {{4, 5, 6}, {0, 9, 20}, 2},
    {{4, 5, 6}, {12}, 21},
    {{4, 5, 6}, {13}, 22},
    {{7, 8}, {0, 9, 12, 13, 20}, 3},
    {{7, 8}, {14}, 23},
    {{7, 8}, {15}, 24},
    {{7, 8}, {16}, 25},
    {{9, 10}, {0, 9, 12, 13, 14, 15, 16, 20}, 4},
    {{12}, {0, 9, 12, 13, 14, 15, 16, 20}, 6},
    {{12}, {5}, 17},
    {{13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, {0, 5, 9, 12, 13, 14, 15, 16, 20}, 8},
};

int Expected(int rule, int from) {
  for (const GotoRow& row : kTable)
    for (int r : row.rules)
      if (r == rule)
        for (int f : row.from)
          if (f == from) return row.to;
  return kNone;
}

TEST(ParserGoto, EveryRuleFromEveryState) {
  for (int rule = 0; rule <= 26; ++rule)
    for (int from = 0; from <= 40; ++from)
      EXPECT_EQ(GotoState(rule, static_cast<std::uint8_t>(from)), Expected(rule, from))
          << "rule " << rule << " from state " << from;
}

}  // namespace
}  // namespace formula
