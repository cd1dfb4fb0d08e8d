/*
 * Replaces the global operator new and delete with malloc and free, tallying calls and bytes in
 * two process-wide atomics that the accessors read. Both sides size a block with
 * malloc_usable_size, so an unsized delete subtracts exactly what its new added.
 */
#include "bench/allocation_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int64_t> g_allocations{0};
std::atomic<int64_t> g_live_bytes{0};

void Release(void* p) {
  if (p) {
    g_live_bytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)),
                           std::memory_order_relaxed);
  }
  std::free(p);
}
}  // namespace

namespace halvex_bench {

int64_t AllocationCount() {
  return g_allocations.load(std::memory_order_relaxed);
}

int64_t LiveHeapBytes() {
  return g_live_bytes.load(std::memory_order_relaxed);
}

}  // namespace halvex_bench

// The replacements pair malloc with free by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  // A zero-size request must still yield a non-null pointer, but malloc(0) may return null, which
  // the check below would take for failure.
  void* p = std::malloc(size ? size : 1);
  if (!p) {
    throw std::bad_alloc();
  }
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  g_live_bytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)),
                         std::memory_order_relaxed);
  return p;
}
void* operator new[](size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t) noexcept {
  Release(p);
}
#pragma GCC diagnostic pop
