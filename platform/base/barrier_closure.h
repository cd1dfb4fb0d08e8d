// A closure that runs `done` once it has itself been run `num_callbacks`
// times; with 0, `done` runs at once. Runs past the count do nothing.
// Not thread-safe: run every copy on one sequence.
#ifndef BASE_BARRIER_CLOSURE_H_
#define BASE_BARRIER_CLOSURE_H_

#include <cstddef>

#include "base/functional/callback.h"

namespace base {

RepeatingClosure BarrierClosure(size_t num_callbacks, OnceClosure done);

}  // namespace base

#endif  // BASE_BARRIER_CLOSURE_H_
