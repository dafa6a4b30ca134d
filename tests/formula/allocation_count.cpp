// Global operator new and delete for the formula test program, counting
// every allocation so a test can prove a code path allocates nothing.
#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Replaces the global operator new and delete so that each allocation through them raises one
// shared counter, which AllocationCount reads at its start and again in Count(). Relaxed order is
// enough, as the counter guards no other data.
std::atomic<std::size_t> allocations{0};

// A request for 0 bytes becomes 1, because malloc(0) may return null and that would be taken for a
// lack of memory.
void* Take(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* TakeAligned(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
  // 32 become 32.
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace formula::testing {
std::size_t AllocationsSoFar() { return allocations.load(std::memory_order_relaxed); }
}  // namespace formula::testing

void* operator new(std::size_t size) { return Take(size); }
void* operator new[](std::size_t size) { return Take(size); }
void* operator new(std::size_t size, std::align_val_t a) { return TakeAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return TakeAligned(size, a); }
// Memory from both malloc and aligned_alloc is released with free, so every delete form can share
// it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
