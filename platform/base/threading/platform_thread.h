#ifndef BASE_THREADING_PLATFORM_THREAD_H_
#define BASE_THREADING_PLATFORM_THREAD_H_

#include "base/time/time.h"

namespace base {

class PlatformThread {
 public:
  PlatformThread() = delete;

  // Blocks the calling thread for at least `duration` of real time (mock
  // time does not shorten it). Only in tasks that may block.
  static void Sleep(TimeDelta duration);
};

}  // namespace base

#endif  // BASE_THREADING_PLATFORM_THREAD_H_
