#pragma once
// Counts the calls of the global operator new made while an
// AllocationCount is alive. The formula test program replaces operator new
// (allocation_count.cpp) to make this possible; nothing else changes.
#include <cstddef>

namespace formula::testing {

std::size_t AllocationsSoFar();

class AllocationCount {
 public:
  AllocationCount() : start_(AllocationsSoFar()) {}
  std::size_t Count() const { return AllocationsSoFar() - start_; }

 private:
  std::size_t start_;
};

}  // namespace formula::testing
