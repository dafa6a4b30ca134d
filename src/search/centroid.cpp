#include "search/centroid.h"

#include <bit>

namespace search {

// A coordinate's sum stays in a register: storing an extended real costs
// several times adding one, so the sums do not run row by row through c,
// and only the sum to the high index is kept (one store a coordinate).
void CentroidSums::Centroid(const Real* vertex, int n, int high, Real* c) {
  const std::size_t stride = static_cast<std::size_t>(n);
  const int from = std::bit_width(kept_ & ((std::uint64_t{2} << high) - 1)) - 1;
  const bool keep = from < high;
  const Real* start = vertex + stride * static_cast<std::size_t>(from);
  const Real* skip = vertex + stride * static_cast<std::size_t>(high);
  const Real* end = vertex + stride * (stride + 1);
  const Real* partial = sum_[from].data();
  Real* kept = sum_[high].data();
  for (std::size_t i = 0; i < stride; ++i) {
    Real sum = partial[i];
    const Real* v = start + i;
    for (const Real* h = skip + i; v != h; v += stride) sum += *v;
    if (keep) kept[i] = sum;
    for (v += stride; v < end; v += stride) sum += *v;
    c[i] = sum / n;
  }
  kept_ |= std::uint64_t{1} << high;
}

}  // namespace search
