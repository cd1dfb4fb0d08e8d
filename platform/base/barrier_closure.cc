/*
 * Counts down shared state: every copy of the returned closure holds the same BarrierState, and
 * the run that brings the count to zero runs the done closure.
 */
#include "base/barrier_closure.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"

namespace base {

namespace {

struct BarrierState {
  size_t remaining;
  OnceClosure done;
};

void Signal(BarrierState* state) {
  // Late signals stop here; decrementing an unsigned zero would wrap to a huge count.
  if (state->remaining == 0) {
    return;
  }
  if (--state->remaining == 0) {
    // Taken out first: the closure may destroy the barrier's last copy.
    std::move(state->done).Run();
  }
}

}  // namespace

RepeatingClosure BarrierClosure(size_t num_closures, OnceClosure done_closure) {
  if (num_closures == 0) {
    std::move(done_closure).Run();
    return BindRepeating([] {});
  }
  auto state = std::make_shared<BarrierState>(
      BarrierState{num_closures, std::move(done_closure)});
  return BindRepeating(
      [](const std::shared_ptr<BarrierState>& s) { Signal(s.get()); },
      std::move(state));
}

}  // namespace base
