#pragma once
// Accounted heap: every cell record, translation list element, search work
// array and chart buffer is taken from here with its exact size, so the
// free-memory figure on screen is honest and "no memory" paths are real.
#include <cstddef>

namespace platform {

class Heap {
 public:
  static constexpr std::size_t kDefaultBudget = 400000;

  explicit Heap(std::size_t budget = kDefaultBudget) : budget_(budget) {}
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  // Returns nullptr when fewer than `size` bytes are left; never throws.
  void* Allocate(std::size_t size);
  // `size` must be the size given to Allocate for this block.
  void Release(void* block, std::size_t size);

  std::size_t Free() const { return budget_ - used_; }
  std::size_t Used() const { return used_; }
  std::size_t Budget() const { return budget_; }

 private:
  std::size_t budget_;
  std::size_t used_ = 0;
};

}  // namespace platform
