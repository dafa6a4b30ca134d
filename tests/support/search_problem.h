#pragma once
// A search problem on plain numbers, written into the work storage and the
// run state as the sheet side's LoadProblem leaves them, and the function
// most tests and benchmarks of the search methods minimise.
#include <cstdint>
#include <vector>

#include "search/search_state.h"

namespace kaldimo_test {

struct SearchProblem {
  std::vector<search::Real> lower, start, upper;
  std::vector<int> bits;  // the grid's bits per argument (the accuracies)

  // n arguments alike.
  static SearchProblem Uniform(int n, search::Real lower, search::Real start, search::Real upper,
                               int bits) {
    return {std::vector<search::Real>(n, lower), std::vector<search::Real>(n, start),
            std::vector<search::Real>(n, upper), std::vector<int>(n, bits)};
  }

  // The bounds, start point and bit counts into `work`, the argument count
  // into `state`.
  void Load(search::SearchWork& work, search::RunState& state) const {
    state.n = static_cast<int>(lower.size());
    for (int i = 0; i < state.n; ++i) {
      work.lowerBound[i] = lower[i];
      work.startPoint[i] = start[i];
      work.upperBound[i] = upper[i];
      work.bitCount[i] = static_cast<std::int16_t>(bits[i]);
    }
  }
};

// The Rosenbrock function of n arguments; its minimum is 0 at (1, ..., 1).
inline search::Real Rosenbrock(const search::Real* x, int n) {
  search::Real sum = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const search::Real a = x[i + 1] - x[i] * x[i];
    const search::Real b = 1 - x[i];
    sum += 100 * a * a + b * b;
  }
  return sum;
}

}  // namespace kaldimo_test
