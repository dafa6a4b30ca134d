/*
 * Tests the numeric side of problem checking on plain arrays, with no sheet: rounding an accuracy
 * to a whole number, reporting the first failed check and turning that result into a message. How
 * halves round depends on a build constant, so the tests that round halves pick their expected
 * value from it.
 */
#include "optimize/problem_check.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/cp866.h"
#include "platform/messages.h"
#include "platform/variant.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

using optimize::CheckProblem;
using optimize::ProblemCheckResult;
using optimize::Real;

// Halves go to the even neighbour in the reference build and away from
// zero in the 6-byte build; everything else to the nearest integer.
TEST(RoundAccuracy, HalvesGoAsTheBuildRoundsThem) {
  // The two expected columns differ only where the even neighbour lies nearer zero: 2.5 gives 2 or
  // 3, while 3.5 gives 4 both ways. 0.49999999 and 1.5000001 lie just beside a half and must not
  // round as one.
  const struct {
    Real in, even, away;
  } cases[] = {{2.5L, 2, 3},     {3.5L, 4, 4},   {0.4L, 0, 0},  {15.4L, 15, 15},
               {-2.5L, -2, -3},  {7.0L, 7, 7},   {0.5L, 0, 1},  {14.5L, 14, 15},
               {0.49999999L, 0, 0}, {1.5000001L, 2, 2}, {-0.5L, 0, -1}};
  for (const auto& c : cases) {
    const Real want = platform::Variant::kRoundHalfEven ? c.even : c.away;
    EXPECT_EQ(optimize::RoundAccuracy(c.in), want) << static_cast<double>(platform::Wide(c.in));
  }
}

struct CheckCase {
  const char* name;
  Real lower[2], start[2], upper[2], accuracy[2];
  ProblemCheckResult expected;
};

TEST(CheckProblem, FirstFailingCheckInOrder) {
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  // In "bounds crossed" the start 5 and the accuracy 0 are wrong too, yet the bounds are reported.
  // An ordered comparison with NaN is false, so a check has to refuse unless its condition holds.
  // 1e30 does not fit a 16-bit count, so the range has to be tested before narrowing.
  const CheckCase cases[] = {
      {"valid", {0, -1}, {0, 1}, {7, 1}, {3, 15.4L}, ProblemCheckResult::kOk},
      {"equal bounds", {2, 2}, {2, 2}, {2, 2}, {1, 1}, ProblemCheckResult::kOk},
      {"bounds crossed", {1, 0}, {5, 0}, {0, 1}, {0, 3}, ProblemCheckResult::kBadBounds},
      {"start below", {0, 0}, {-1, 0}, {1, 1}, {0, 3}, ProblemCheckResult::kBadStart},
      {"start above", {0, 0}, {0, 2}, {1, 1}, {3, 3}, ProblemCheckResult::kBadStart},
      {"accuracy 0.4", {0, 0}, {0, 0}, {1, 1}, {0.4L, 3}, ProblemCheckResult::kBadAccuracy},
      {"accuracy 16", {0, 0}, {0, 0}, {1, 1}, {3, 16}, ProblemCheckResult::kBadAccuracy},
      {"accuracy huge", {0, 0}, {0, 0}, {1, 1}, {3, 1e30L}, ProblemCheckResult::kBadAccuracy},
      {"nan bound", {nan, 0}, {0, 0}, {1, 1}, {3, 3}, ProblemCheckResult::kBadBounds},
      {"nan start", {0, 0}, {nan, 0}, {1, 1}, {3, 3}, ProblemCheckResult::kBadStart},
      {"nan accuracy", {0, 0}, {0, 0}, {1, 1}, {nan, 3}, ProblemCheckResult::kBadAccuracy},
  };
  for (const CheckCase& c : cases) {
    std::int16_t bits[2] = {0, 0};
    EXPECT_EQ(CheckProblem(2, c.lower, c.start, c.upper, c.accuracy, bits), c.expected) << c.name;
  }
}

TEST(CheckProblem, FillsTheRoundedBitCounts) {
  const Real lower[] = {0, 0, 0}, start[] = {0, 0, 0}, upper[] = {1, 1, 1};
  // 15.4 rounds to 15, the largest count accepted, as 16 is refused above.
  const Real accuracy[] = {2.5L, 3.5L, 15.4L};
  std::int16_t bits[3] = {};
  ASSERT_EQ(CheckProblem(3, lower, start, upper, accuracy, bits), ProblemCheckResult::kOk);
  EXPECT_EQ(bits[0], platform::Variant::kRoundHalfEven ? 2 : 3);
  EXPECT_EQ(bits[1], 4);
  EXPECT_EQ(bits[2], 15);
}

TEST(CheckProblem, Messages) {
  EXPECT_EQ(optimize::ProblemCheckMessage(ProblemCheckResult::kOk), "");
  EXPECT_EQ(platform::ToUtf8(optimize::ProblemCheckMessage(ProblemCheckResult::kBadAccuracy)),
            MessageUtf8(Msg::kSearchBadAccuracy));
}

}  // namespace
