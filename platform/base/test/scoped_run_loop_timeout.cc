/*
 * Swaps the current TaskEnvironment's run-loop timeout and restores the earlier one on
 * destruction. The environment must outlive this object, because the destructor looks it up again
 * and checks that it exists.
 */
#include "base/test/scoped_run_loop_timeout.h"

#include "base/logging.h"
#include "base/test/task_environment.h"

namespace base::test {

ScopedRunLoopTimeout::ScopedRunLoopTimeout(const Location& timeout_set_at,
                                           TimeDelta timeout) {
  TaskEnvironment* environment = TaskEnvironment::GetCurrent();
  CHECK(environment) << "ScopedRunLoopTimeout needs a TaskEnvironment ("
                     << timeout_set_at.ToString() << ")";
  // Zero is refused as well as negative values.
  CHECK(timeout.is_positive());
  previous_ = environment->SetRunLoopTimeout(timeout);
}

ScopedRunLoopTimeout::~ScopedRunLoopTimeout() {
  TaskEnvironment* environment = TaskEnvironment::GetCurrent();
  CHECK(environment);
  environment->SetRunLoopTimeout(previous_);
}

}  // namespace base::test
