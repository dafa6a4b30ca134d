/*
 * Hands out malloc blocks against a fixed byte budget; no size is stored per block, so used_ stays
 * right only while callers release the size they allocated.
 */
#include "platform/heap.h"

#include <cassert>
#include <cstdlib>

namespace platform {

void* Heap::Allocate(std::size_t size) {
  if (size == 0 || size > Free()) return nullptr;
  void* block = std::malloc(size);
  if (block == nullptr) return nullptr;
  used_ += size;
  return block;
}

void Heap::Release(void* block, std::size_t size) {
  if (block == nullptr) return;
  assert(size <= used_ && "heap release larger than what is in use");
  used_ -= size;
  std::free(block);
}

}  // namespace platform
