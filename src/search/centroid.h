#pragma once
// The Nelder-Mead centroid and the partial sums it keeps from step to step.
#include <cstdint>

#include "search/search_state.h"

namespace search {

// The centroid of every vertex but the high one is each coordinate summed
// over the other vertices in index order from 0, then divided by n. The
// sum up to a high index h (vertices 0..h-1) is the same at the next step
// unless one of those vertices changed, and a step changes one vertex (the
// high one): so the sum to h is kept, and a later centroid starts from the
// nearest kept sum at or below its high index instead of from 0. The
// additions are the same, in the same order; fewer are made again.
class CentroidSums {
 public:
  CentroidSums() { sum_[0].fill(0); }
  // Vertex j has changed: the sums that include it are dropped.
  void Changed(int j) { kept_ &= (std::uint64_t{2} << j) - 1; }
  // Every vertex may have changed (a shrink).
  void ChangedAll() { kept_ = 1; }
  // c := the centroid of the n + 1 vertices (vertex j at vertex + j * n)
  // but vertex `high`.
  void Centroid(const Real* vertex, int n, int high, Real* c);

 private:
  // sum_[k]: each coordinate's sum over vertices 0..k-1; sum_[0] is 0.
  std::array<Point, kMaxArgs + 1> sum_;
  std::uint64_t kept_ = 1;  // bit k: sum_[k] is current
};

}  // namespace search
