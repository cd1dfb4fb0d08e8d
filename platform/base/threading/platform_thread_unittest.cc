/*
 * Runs PlatformThread::Sleep under a mock clock and measures it with the real monotonic one, so
 * that a sleep tied to mock time would fail.
 */
#include "base/threading/platform_thread.h"

#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(PlatformThreadTest, SleepLastsAtLeastItsDurationOfRealTime) {
  // Mock time neither moves nor shortens the sleep.
  test::TaskEnvironment env(test::TaskEnvironment::TimeSource::MOCK_TIME);
  const TimeTicks mock_start = TimeTicks::Now();
  const TimeTicks start = subtle::TimeTicksNowIgnoringOverride();
  PlatformThread::Sleep(Milliseconds(15));
  EXPECT_GE(subtle::TimeTicksNowIgnoringOverride() - start, Milliseconds(15));
  EXPECT_EQ(TimeTicks::Now(), mock_start);
  // A negative duration returns at once, before any clock is read.
  PlatformThread::Sleep(-Seconds(1));
}

}  // namespace
}  // namespace base
