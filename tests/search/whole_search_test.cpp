// Whole searches on small problems, pinned: the evaluation counts, the
// iterations and the best value and point of the descent. The steps behind
// them are checked case by case in the method tests; these catch any change
// of order or rounding anywhere in a descent.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/variant.h"
#include "search/search_driver.h"
#include "search_fixture.h"

namespace {

using search::Real;
using search::SearchEvent;
using search_test::Fixture;

// The true minimum is 0 at (1.3, -0.7, 2.1), which the 8-bit grid of the global case misses. Steps
// of 10/255 from -5 put the nearest points at steps 161, 110 and 181, or about (1.3137, -0.6863,
// 2.0980), hence the pinned value of 0.000577 instead of 0.
Real Quadratic3(const Real* x, int) {
  return (x[0] - 1.3L) * (x[0] - 1.3L) + 2 * (x[1] + 0.7L) * (x[1] + 0.7L) +
         3 * (x[2] - 2.1L) * (x[2] - 2.1L);
}

// With one bit per variable there are just eight points. The start (0, 0, 0) gives 1, and the
// minimum of 0 is at (0, 1, 0).
Real OneBitEach(const Real* x, int) { return x[0] + (1 - x[1]) + 2 * x[2]; }

// What one descent ends with, in one build.
struct Pinned {
  std::int64_t evals, lastImprove, iterations;
  // In the global cases this is the first power of two above the sum of the bits: 20 and 24 bits
  // give 32, 3 give 4 and 70 give 128. The local cases have 16.
  int globality;
  long double value;
  std::vector<long double> point;
};

// The three bounds vectors and bits run in parallel, one entry per variable, and the pinned points
// must have that length too.
struct PinnedCase {
  const char* name;
  bool global;
  std::vector<Real> lower, start, upper;
  std::vector<int> bits;
  Real accuracy;
  std::function<Real(const Real*, int)> function;
  Pinned extended, sixByte;  // the two builds round differently, so part ways
};

void ExpectClose(long double got, long double want, const char* what, const char* name) {
  // Relative for values above 1 and absolute below, so a pinned 0 can still be compared. For a
  // value as small as 8.57e-08 it therefore checks only about eight significant digits.
  const long double tolerance = 1e-15L * std::max(1.0L, std::fabs(want));
  EXPECT_NEAR(static_cast<double>(got), static_cast<double>(want), static_cast<double>(tolerance))
      << name << " " << what;
}

TEST(WholeSearch, PinnedDescents) {
  const PinnedCase cases[] = {
      {"Rosenbrock 2, global", true, {-2, -2}, {-1.2L, 1}, {2, 2}, {10, 10}, 0.5L,
       search_test::Rosenbrock,
       {969, 589, 13, 32, 0.0147621333837749162126L,
        {1.1202346041055718474L, 1.25317693059628543499L}},
       {2143, 1710, 25, 32, 9.63227896183527221297e-05L,
        {0.999022482890723040327L, 0.999022482890723040327L}}},
      {"Rosenbrock 2, local", false, {-2, -2}, {-1.2L, 1}, {2, 2}, {10, 10}, 0.5L,
       search_test::Rosenbrock,
       {322, 321, 1, 16, 8.5743787425828692995e-08L,
        {0.999970497672591054949L, 0.999911863175888807954L}},
       {322, 321, 1, 16, 8.57209280922177283002e-08L,
        {0.999970496153764543124L, 0.999911864077148493379L}}},
      {"quadratic 3, global", true, {-5, -5, -5}, {4, 4, 4}, {5, 5, 5}, {8, 8, 8}, 0.5L, Quadratic3,
       {544, 83, 7, 32, 0.000576701268742791217237L,
        {1.31372549019607843103L, -0.686274509803921568861L, 2.09803921568627450931L}},
       {544, 83, 7, 32, 0.000576701268459878235717L,
        {1.31372549019033613149L, -0.686274509807844879106L, 2.09803921567799989134L}}},
      {"quadratic 3, local", false, {-5, -5, -5}, {4, 4, 4}, {5, 5, 5}, {8, 8, 8}, 0.1L, Quadratic3,
       {168, 167, 1, 16, 2.04646263348332887641e-06L,
        {1.30141278748553991095L, -0.700123994314390821246L, 2.10008112741867507961L}},
       {168, 167, 1, 16, 2.04646585494003274697e-06L,
        {1.30141278857627185062L, -0.700123994030946050771L, 2.10008112798823276535L}}},
      {"one bit each, global", true, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, 0.5L, OneBitEach,
       {24, 1, 3, 4, 0, {0, 1, 0}}, {24, 1, 3, 4, 0, {0, 1, 0}}},
      // Beyond 32767 evaluations: the counters must not wrap.
      {"Rosenbrock 5 at 14 bits, global", true, {-2, -2, -2, -2, -2}, {0, 0, 0, 0, 0},
       {2, 2, 2, 2, 2}, {14, 14, 14, 14, 14}, 0.5L, search_test::Rosenbrock,
       {37873, 36496, 188, 128, 0.00439427786997636461344L,
        {0.992614295306109992059L, 0.985289629493987670133L, 0.970884453396813770342L,
         0.942806567783678202996L, 0.888848196301043764903L}},
       {42013, 40550, 205, 128, 0.00231570462780084085352L,
        {0.994811695049065747298L, 0.989440273453510599211L, 0.978941585789470991585L,
         0.958432521515533153433L, 0.918635170603010919876L}}},
  };
  for (const PinnedCase& c : cases) {
    // A new fixture for each case keeps the reports and the call count of one descent out of the
    // next.
    Fixture f;
    f.Problem(c.lower, c.start, c.upper, c.bits);
    f.host.function = c.function;
    f.state.globalSearch = c.global;
    f.state.nmAccuracy = c.accuracy;
    auto ctx = f.Context();
    // A failed ASSERT leaves the whole test, so the cases after it do not run; the name tells
    // which one stopped it.
    ASSERT_EQ(search::RunSearch(ctx), search::SearchResult::kDone) << c.name;
    // The result is the last report but one, with the end of the search after it. With fewer than
    // two reports the unsigned index below would wrap.
    ASSERT_GE(f.host.reports.size(), 2u) << c.name;
    const auto& result = f.host.reports[f.host.reports.size() - 2];
    // Only the pin of the running build is compared. Even the evaluation counts can differ: the
    // first case takes 969 in the extended build and 2143 in the 6-byte one.
    const Pinned& pin = platform::Variant::kRealSize == 10 ? c.extended : c.sixByte;
    EXPECT_EQ(result.event, SearchEvent::kNewMinimum) << c.name;
    EXPECT_EQ(result.evalCount, pin.evals) << c.name;
    EXPECT_EQ(result.lastImproveCount, pin.lastImprove) << c.name;
    EXPECT_EQ(result.iterCount, pin.iterations) << c.name;
    EXPECT_EQ(result.globality, pin.globality) << c.name;
    ExpectClose(platform::Wide(result.value), pin.value, "value", c.name);
    // Must stop the test on a mismatch, because the loop below indexes result.point by the pinned
    // size.
    ASSERT_EQ(result.point.size(), pin.point.size()) << c.name;
    for (std::size_t i = 0; i < pin.point.size(); ++i)
      ExpectClose(platform::Wide(result.point[i]), pin.point[i], "point", c.name);
    // Counted evaluations plus the driver's uncounted ones: the start, one
    // per global iteration's report, the result and the end.
    const long uncounted = 3 + (c.global ? pin.iterations - 1 : 0);
    // For the global quadratic, 7 iterations give 3 + 6 = 9 uncounted calls, so the host must see
    // 544 + 9 = 553. The local one has 168 + 3 = 171. An extra or dropped call shows up here even
    // when the search's own counter is right.
    EXPECT_EQ(f.host.calls, pin.evals + uncounted) << c.name;
  }
}

}  // namespace
