// A closure that runs `done_closure` once it has itself been run
// `num_closures` times; with 0, `done_closure` runs at once. Runs past the
// count do nothing. Copies share one count.
#ifndef BASE_BARRIER_CLOSURE_H_
#define BASE_BARRIER_CLOSURE_H_

#include <cstddef>

#include "base/functional/callback.h"

namespace base {

RepeatingClosure BarrierClosure(size_t num_closures, OnceClosure done_closure);

}  // namespace base

#endif  // BASE_BARRIER_CLOSURE_H_
