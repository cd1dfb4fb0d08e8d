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

void Arrive(BarrierState* state) {
  if (state->remaining == 0) {
    return;
  }
  if (--state->remaining == 0) {
    std::move(state->done).Run();
  }
}

}  // namespace

RepeatingClosure BarrierClosure(size_t num_callbacks, OnceClosure done) {
  if (num_callbacks == 0) {
    std::move(done).Run();
    return BindRepeating([] {});
  }
  return BindRepeating(&Arrive,
                       Owned(std::make_unique<BarrierState>(
                           BarrierState{num_callbacks, std::move(done)})));
}

}  // namespace base
