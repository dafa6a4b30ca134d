// The centroid with kept partial sums against the plain sum over every
// vertex but the high one, bit for bit, while vertices change as a
// descent changes them (the high one, or all but one in a shrink) and as
// it never does (any one vertex).
#include "search/centroid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using search::Real;

// Each coordinate summed over vertices 0..n but `high` in index order
// from 0, then divided by n.
std::vector<Real> PlainCentroid(const std::vector<Real>& vertex, int n, int high) {
  std::vector<Real> c(n);
  for (int i = 0; i < n; ++i) {
    Real sum = 0;
    for (int j = 0; j <= n; ++j)
      if (j != high) sum += vertex[static_cast<std::size_t>(j) * n + i];
    c[i] = sum / n;
  }
  return c;
}

// Coordinates of mixed signs and magnitudes, so that the order of the
// additions shows in the last bits, and zeros of both signs.
struct Values {
  std::mt19937_64 random{20261225};
  Real Next() {
    const int kind = static_cast<int>(random() % 8);
    if (kind == 0) return random() % 2 ? Real(0) : -Real(0);
    const Real scale = kind < 4 ? Real(1) : kind < 6 ? Real(1e6L) : Real(1e-6L);
    const Real unit = static_cast<long double>(random() % 2000001) / 1000000.0L - 1;
    return unit * scale + Real(1) / 3;
  }
  void Vertex(std::vector<Real>& vertex, int n, int j) {
    for (int i = 0; i < n; ++i) vertex[static_cast<std::size_t>(j) * n + i] = Next();
  }
  int Index(int n) { return static_cast<int>(random() % static_cast<unsigned>(n + 1)); }
};

class CentroidSums : public ::testing::TestWithParam<int> {};

TEST_P(CentroidSums, SameBitsAsThePlainSum) {
  const int n = GetParam();
  Values values;
  std::vector<Real> vertex(static_cast<std::size_t>(n + 1) * n);
  for (int j = 0; j <= n; ++j) values.Vertex(vertex, n, j);
  search::CentroidSums sums;
  std::vector<Real> c(n);
  for (int step = 0; step < 2000; ++step) {
    const int high = values.Index(n);
    sums.Centroid(vertex.data(), n, high, c.data());
    const std::vector<Real> want = PlainCentroid(vertex, n, high);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(std::memcmp(&c[i], &want[i], platform::Variant::kValueSize), 0)
          << "step " << step << ", high " << high << ", coordinate " << i;
    const int change = static_cast<int>(values.random() % 16);
    if (change == 0) {  // a shrink: every vertex but one
      const int kept = values.Index(n);
      for (int j = 0; j <= n; ++j)
        if (j != kept) values.Vertex(vertex, n, j);
      sums.ChangedAll();
    } else if (change < 3) {  // some other vertex
      const int j = values.Index(n);
      values.Vertex(vertex, n, j);
      sums.Changed(j);
    } else if (change < 13) {  // the high vertex replaced
      values.Vertex(vertex, n, high);
      sums.Changed(high);
    }  // else nothing changed, as after a step whose high vertex comes again
  }
}

INSTANTIATE_TEST_SUITE_P(Arguments, CentroidSums, ::testing::Values(2, 3, 7, search::kMaxArgs));

}  // namespace
