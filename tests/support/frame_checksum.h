#pragma once
// FNV-1a of a chart's frame: a whole chart pinned down in one number.
#include <cstdint>
#include <vector>

namespace kaldimo_test {

inline std::uint64_t FrameChecksum(const std::vector<std::uint8_t>& pixels) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t p : pixels) {
    h ^= p;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace kaldimo_test
