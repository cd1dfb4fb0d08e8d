// Counts the process's heap allocations. A benchmark that links
// allocation_counter.cc gets operator new replaced by a counting one; read
// the count before and after the work measured.
#ifndef BENCH_ALLOCATION_COUNTER_H_
#define BENCH_ALLOCATION_COUNTER_H_

#include <cstdint>

namespace halvex_bench {

// Calls of operator new (and new[]) in the process so far.
int64_t AllocationCount();
// Bytes held by operator new's blocks not yet deleted (as the allocator
// sized them).
int64_t LiveHeapBytes();

}  // namespace halvex_bench

#endif  // BENCH_ALLOCATION_COUNTER_H_
