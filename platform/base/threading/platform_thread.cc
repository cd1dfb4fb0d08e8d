#include "base/threading/platform_thread.h"

#include <chrono>
#include <thread>

namespace base {

// static
void PlatformThread::Sleep(TimeDelta duration) {
  if (!duration.is_positive()) {
    return;
  }
  // sleep_for may wake early on a signal; sleep until the end is reached.
  const TimeTicks end = subtle::TimeTicksNowIgnoringOverride() + duration;
  for (TimeTicks now = subtle::TimeTicksNowIgnoringOverride(); now < end;
       now = subtle::TimeTicksNowIgnoringOverride()) {
    std::this_thread::sleep_for(
        std::chrono::microseconds((end - now).InMicroseconds()));
  }
}

}  // namespace base
