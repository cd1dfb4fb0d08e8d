#ifndef BASE_TEST_SCOPED_RUN_LOOP_TIMEOUT_H_
#define BASE_TEST_SCOPED_RUN_LOOP_TIMEOUT_H_

#include "base/location.h"
#include "base/time/time.h"

namespace base::test {

// Changes, while alive, how long (real time) a RunLoop::Run() of the
// current TaskEnvironment may last before it fails the test and returns.
class ScopedRunLoopTimeout {
 public:
  ScopedRunLoopTimeout(const Location& timeout_set_at, TimeDelta timeout);
  ScopedRunLoopTimeout(const ScopedRunLoopTimeout&) = delete;
  ScopedRunLoopTimeout& operator=(const ScopedRunLoopTimeout&) = delete;
  ~ScopedRunLoopTimeout();

 private:
  TimeDelta previous_;
};

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_RUN_LOOP_TIMEOUT_H_
